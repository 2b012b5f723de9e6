// zepo-jukebox-probe — for the tests of the end of the program: the game's
// own start, host and scenes, started on the jukebox rather than at the
// opening. It presses the first "Jouer", then:
//   WAIT_MS (300 by default): waits that long, then closes the jukebox,
//     the last window, as a player would; the program ends as the game does;
//   wait: waits for the end from outside (a signal), once the clip plays;
//   box:  the same, with a message box open;
//   slow-end: as wait, but its end, once begun, takes a minute (a second
//     signal must not wait for it).
// With ZEPO_PROBE_SPARE_THREADS=N, it may start no more than N threads
// from the press on (RLIMIT_NPROC: for a user of its own, not root).
// On standard output: whether the first clip shows its picture, whether
// FluidSynth and libgsf are mapped, and when the window was closed, or
// what it waits in:
//   picture 0|1
//   mapped fluidsynth=0|1 gsf=0|1
//   closing <CLOCK_MONOTONIC in ns> | playing | box
//   ending  (slow-end, once the end has begun)
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "shell/qt/monotonic.h"
#include "shell/qt/program_start.h"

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

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const auto app = qt::start_process(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "300";

    qt::Game game("tab2box");
    game.start();
    Runtime& rt = game.runtime();
    qt::QtHost& host = game.host();
    Scene& box = *rt.find("tab2box");
    rlimit processes{};
    getrlimit(RLIMIT_NPROC, &processes);
    if (const QByteArray spare = qgetenv("ZEPO_PROBE_SPARE_THREADS"); !spare.isEmpty()) {
        const auto threads = rlim_t(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
        const rlimit limit{threads + rlim_t(spare.toInt()), processes.rlim_max};
        setrlimit(RLIMIT_NPROC, &limit);
    }
    // The game's end as it is; a leak checker's own thread at exit, if any, finds room.
    QObject::connect(app.get(), &QCoreApplication::aboutToQuit, [&processes] { setrlimit(RLIMIT_NPROC, &processes); });
    const Rect r = box.control(control_named(box, "jouer")).design->rect;
    rt.mouse_down(box, r.left + r.width / 2, r.top + r.height / 2);
    rt.mouse_up(box, r.left + r.width / 2, r.top + r.height / 2);
    const int clip = control_named(box, "OLE1");
    std::printf("picture %d\n", host.media().picture(box, clip) != nullptr);
    std::printf("mapped fluidsynth=%d gsf=%d\n", mapped("libfluidsynth"), mapped("libgsf"));
    std::fflush(stdout);

    QTimer playing;
    if (mode == "slow-end")
        QObject::connect(app.get(), &QCoreApplication::aboutToQuit, [] {
            say("ending");
            std::this_thread::sleep_for(std::chrono::minutes(1));
        });
    if (mode == "wait" || mode == "box" || mode == "slow-end") {
        // Once the music plays: the recording has begun.
        QObject::connect(&playing, &QTimer::timeout, [&] {
            if (!host.media().playing(box, clip)) return;
            playing.stop();
            if (mode != "box") return say("playing");
            QTimer::singleShot(0, [] { say("box"); });  // from inside the box's own loop
            host.message_box("une bonne piss", "haaa");
        });
        playing.start(10);
    } else {
        QTimer::singleShot(std::stoi(mode), [&] {
            std::printf("closing %lld\n", qt::monotonic_ns());
            std::fflush(stdout);
            rt.close_request(box);
        });
    }
    return game.run();
}
