// zepo — the game on the desktop.
#include <QApplication>
#include <QIcon>

#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/qt/display.h"
#include "shell/qt/host.h"
#include "shell/qt/painting.h"

int main(int argc, char** argv) {
    const auto app = zepo::qt::application_or_exit(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Z.E.P.O."));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.00.0005"));

    zepo::qt::QtHost host;
    // The program's icon is the closing screen's; the scenes without one
    // show none (the host gives them a blank icon).
    QApplication::setWindowIcon(
        QIcon(QStringLiteral(":/assets/%1.ico").arg(QString::fromUtf8(zepo::pictures::program_icon.id))));
    // Message boxes speak in the scenes' default font.
    QApplication::setFont(host.assets().font(zepo::Font{}));

    zepo::Runtime runtime(zepo::scenes::catalog(), zepo::scenes::kStartScene, host);
    host.attach(runtime);
    host.warm_up();
    runtime.start();
    // An end during start-up came before the event loop could be told.
    if (host.ended()) return host.exit_code();
    const int code = QApplication::exec();
    return host.ended() ? host.exit_code() : code;
}
