#include "shell/qt/display.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "zepo/build_info.h"

namespace zepo::qt {

namespace {

struct Held {
    QtMsgType type;
    std::string category;
    QString text;
};

// While the application starts: Qt's own lines are held back, so that a
// failure to reach the window system says one thing only.
std::vector<Held>* held = nullptr;

std::string reason() {
    const QByteArray x = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY");
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return "the platform \"" + qgetenv("QT_QPA_PLATFORM").toStdString() + "\" cannot be started";
    if (x.isEmpty() && wayland.isEmpty()) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    if (!x.isEmpty()) return "cannot open a window on DISPLAY=" + x.toStdString();
    return "cannot open a window on WAYLAND_DISPLAY=" + wayland.toStdString();
}

void starting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Only the platform's start can fail this early.
        std::fprintf(stderr, "zepo: no display: %s\n", reason().c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    held->push_back({type, context.category ? context.category : "", text});
}

}  // namespace

std::unique_ptr<QApplication> application_or_exit(int& argc, char** argv) {
    std::vector<Held> lines;
    held = &lines;
    const QtMessageHandler before = qInstallMessageHandler(starting);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(before);
    held = nullptr;
    // It started: what Qt said meanwhile goes out as usual.
    for (const Held& h : lines) {
        const QMessageLogContext context(nullptr, 0, nullptr, h.category.c_str());
        before(h.type, context, h.text);
    }
    return app;
}

void name_application() {
    QCoreApplication::setApplicationName(QStringLiteral("Z.E.P.O."));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(build::version));
    // Wayland names the window after its desktop entry, not after the program.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(build::app_id));
}

}  // namespace zepo::qt
