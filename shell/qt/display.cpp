#include "shell/qt/display.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/mman.h>
#endif

#include "zepo/build_info.h"

// Where a sanitizer writes its reports; only in sanitized builds.
extern "C" void __sanitizer_set_report_fd(void* fd) __attribute__((weak));

namespace zepo::qt {

namespace {

// How long the window system may take to answer before the game gives up.
constexpr unsigned kAnswerSeconds = 5;

struct Held {
    QtMsgType type;
    std::string category;
    QString text;
};

// While the application starts: Qt's own lines are held back, so that a
// failure to reach the window system says one thing only.
std::vector<Held>* held = nullptr;

// The libraries under the platform (libxcb, libwayland) write to standard
// error themselves: meanwhile it goes into a file in memory, replayed
// once the platform is up, dropped if it fails. The real one stays here.
int real_stderr = 2;

// What the watchdog says, made before it may have to: a signal handler
// only writes.
char silent_line[512];
std::size_t silent_length = 0;

// Where the game looked for a window system.
std::string place() {
    const QByteArray x = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY");
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return "the platform \"" + qgetenv("QT_QPA_PLATFORM").toStdString() + "\"";
    if (!x.isEmpty()) return "DISPLAY=" + x.toStdString();
    return "WAYLAND_DISPLAY=" + wayland.toStdString();
}

std::string reason() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return place() + " cannot be started";
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return "cannot open a window on " + place();
}

void say(const std::string& line) {
    const std::string text = "zepo: no display: " + line + "\n";
    [[maybe_unused]] const ssize_t n = ::write(real_stderr, text.data(), text.size());
}

void starting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Only the platform's start can fail this early.
        say(reason());
        std::_Exit(1);
    }
    held->push_back({type, context.category ? context.category : "", text});
}

void no_answer(int) {
    [[maybe_unused]] const ssize_t n = ::write(real_stderr, silent_line, silent_length);
    ::_exit(1);
}

// Standard error held in memory while it lives (where the system has such files).
class HeldStderr {
public:
    HeldStderr() {
#ifdef __linux__
        memory_ = memfd_create("zepo-stderr", MFD_CLOEXEC);
        if (memory_ < 0) return;
        real_stderr = fcntl(2, F_DUPFD_CLOEXEC, 3);
        if (real_stderr < 0) {
            real_stderr = 2;
            ::close(memory_);
            memory_ = -1;
            return;
        }
        std::fflush(stderr);
        ::dup2(memory_, 2);
        // A sanitizer's report must still be seen if it comes meanwhile.
        if (__sanitizer_set_report_fd) __sanitizer_set_report_fd(reinterpret_cast<void*>(std::intptr_t(real_stderr)));
#endif
    }
    ~HeldStderr() { give_back(false); }
    HeldStderr(const HeldStderr&) = delete;
    HeldStderr& operator=(const HeldStderr&) = delete;

    // Standard error is the real one again; what was held goes out to it
    // with `replay`, else nowhere.
    void give_back(bool replay) {
        if (memory_ < 0) return;
        std::fflush(stderr);
        ::dup2(real_stderr, 2);
        ::close(real_stderr);
        real_stderr = 2;
        if (__sanitizer_set_report_fd) __sanitizer_set_report_fd(reinterpret_cast<void*>(std::intptr_t(2)));
        if (replay) {
            char buffer[4096];
            ::lseek(memory_, 0, SEEK_SET);
            for (ssize_t n; (n = ::read(memory_, buffer, sizeof buffer)) > 0;)
                for (ssize_t done = 0, w; done < n && (w = ::write(2, buffer + done, std::size_t(n - done))) > 0;)
                    done += w;
        }
        ::close(memory_);
        memory_ = -1;
    }

private:
    int memory_ = -1;
};

}  // namespace

std::unique_ptr<QApplication> application_or_exit(int& argc, char** argv) {
    std::vector<Held> lines;
    held = &lines;
    const QtMessageHandler before = qInstallMessageHandler(starting);
    HeldStderr held_stderr;
    // A window system that takes the connection and never answers would
    // hold the game for ever, silent.
    const std::string silent = "zepo: no display: no answer from " + place() + " within " +
                               std::to_string(kAnswerSeconds) + " s\n";
    silent_length = std::min(silent.size(), sizeof silent_line);
    silent.copy(silent_line, silent_length);
    struct sigaction watchdog {}, was {};
    watchdog.sa_handler = no_answer;
    sigemptyset(&watchdog.sa_mask);
    sigaction(SIGALRM, &watchdog, &was);
    alarm(kAnswerSeconds);
    auto app = std::make_unique<QApplication>(argc, argv);
    alarm(0);
    sigaction(SIGALRM, &was, nullptr);
    held_stderr.give_back(true);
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
