// zepo-jukebox-probe — for the tests of the end of the program: the game's
// own host and scenes, started on the jukebox rather than at the opening.
// It presses the first "Jouer", waits WAIT_MS, then closes the jukebox,
// the last window, as a player would; the program ends as the game does.
// On standard output: whether the first clip shows its picture, whether
// FluidSynth and libgsf are mapped, and when the window was closed:
//   picture 0|1
//   mapped fluidsynth=0|1 gsf=0|1
//   closing <CLOCK_MONOTONIC in ns>
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <string>

#include "scenes/catalog.h"
#include "shell/qt/host.h"
#include "shell/qt/media.h"
#include "shell/qt/monotonic.h"
#include "shell/qt/program_end.h"

using namespace zepo;

namespace {

int control_named(const Scene& s, std::string_view name) {
    for (std::size_t i = 0; i < s.controls().size(); ++i)
        if (s.control_name(int(i)) == name) return int(i);
    return -1;
}

bool mapped(const char* library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int wait_ms = argc > 1 ? std::stoi(argv[1]) : 300;

    qt::QtHost host;
    Runtime rt(scenes::catalog(), "tab2box", host);
    host.attach(rt);
    rt.start();
    Scene& box = *rt.find("tab2box");
    const Rect r = box.control(control_named(box, "jouer")).design->rect;
    rt.mouse_down(box, r.left + r.width / 2, r.top + r.height / 2);
    rt.mouse_up(box, r.left + r.width / 2, r.top + r.height / 2);
    std::printf("picture %d\n", host.media().picture(box, control_named(box, "OLE1")) != nullptr);
    std::printf("mapped fluidsynth=%d gsf=%d\n", mapped("libfluidsynth"), mapped("libgsf"));

    QTimer::singleShot(wait_ms, [&] {
        std::printf("closing %lld\n", qt::monotonic_ns());
        std::fflush(stdout);
        rt.close_request(box);
    });
    const int code = QApplication::exec();
    return qt::finish_program(host.media(), host.ended() ? host.exit_code() : code);
}
