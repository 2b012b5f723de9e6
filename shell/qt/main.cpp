// zepo — the game on the desktop.
#include <QApplication>
#include <QIcon>
#include <cstdlib>

#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/qt/display.h"
#include "shell/qt/host.h"
#include "shell/qt/painting.h"
#include "shell/qt/program_end.h"

int main(int argc, char** argv) {
    // Before any thread: the jukebox's last resort, JACK, must not start a
    // sound server of its own that would outlive the game.
    setenv("JACK_NO_START_SERVER", "1", 0);
    const auto app = zepo::qt::application_or_exit(argc, argv);
    zepo::qt::name_application();

    zepo::qt::QtHost host;
    // Message boxes speak in the scenes' default font.
    QApplication::setFont(host.assets().font(zepo::Font{}));

    zepo::Runtime runtime(zepo::scenes::catalog(), zepo::scenes::kStartScene, host);
    host.attach(runtime);
    // The program's icon is the closing screen's; the scenes without one
    // show none (the host gives them a blank icon), so nothing shows it
    // before the first frame, which need not wait for its image plug-in.
    host.after_first_paint([] {
        QApplication::setWindowIcon(
            QIcon(QStringLiteral(":/assets/%1.ico").arg(QString::fromUtf8(zepo::pictures::program_icon.id))));
    });
    // The jukebox is reached only through the bar room: once that has been
    // painted, the media module loads on the media thread, and the jukebox's
    // window does not wait for its ninety libraries.
    host.after_painting(zepo::scenes::kBarRoomScene, [&host] { host.media().prepare(); });
    host.warm_up(*runtime.type(zepo::scenes::kStartScene)->design);
    runtime.start();
    // An end during start-up came before the event loop could be told.
    if (host.ended()) return host.exit_code();
    const int code = QApplication::exec();
    return zepo::qt::finish_program(host.media(), host.ended() ? host.exit_code() : code);
}
