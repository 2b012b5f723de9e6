#include "shell/qt/program_start.h"

#include <QIcon>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include "scenes/pictures.h"
#include "shell/qt/display.h"
#include "shell/qt/program_end.h"

namespace zepo::qt {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The ending signals' way into the event loop: the handler writes, the
// loop reads.
int wake[2] = {-1, -1};
// The event loop listens; the signal that asked for the end.
volatile std::sig_atomic_t watched = 0;
volatile std::sig_atomic_t asked = 0;

// The default disposition, then the signal again (in its own handler,
// where it is blocked, it comes on return).
void die_of(int sig) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void on_ending_signal(int sig) {
    const int saved = errno;
    if (!watched || asked) {
        // Nothing of the game's to close yet, or a second signal while it
        // ends: at once.
        die_of(sig);
    } else {
        asked = sig;
        [[maybe_unused]] const ssize_t n = ::write(wake[1], "", 1);
    }
    errno = saved;
}

void prepare_process() {
    // The jukebox's last resort, JACK, must not start a sound server of its
    // own that would outlive the game.
    setenv("JACK_NO_START_SERVER", "1", 0);
    std::signal(SIGPIPE, SIG_IGN);
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
        struct sigaction ending {};
        ending.sa_handler = on_ending_signal;
        sigemptyset(&ending.sa_mask);
        for (int sig : kEndingSignals) sigaddset(&ending.sa_mask, sig);  // one handler at a time
        ending.sa_flags = SA_RESTART;
        for (int sig : kEndingSignals) {
            struct sigaction was {};
            if (sigaction(sig, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) continue;
            sigaction(sig, &ending, nullptr);
        }
    }
#ifdef __linux__
    // Timer wake-ups come on time rather than up to 50 us late; threads
    // started from here on inherit the slack.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
}

}  // namespace

int ending_signal() { return asked; }

void die_of_signal(int signal) {
    sigset_t just;
    sigemptyset(&just);
    sigaddset(&just, signal);
    pthread_sigmask(SIG_UNBLOCK, &just, nullptr);
    die_of(signal);
    std::_Exit(128 + signal);  // not reached
}

std::unique_ptr<QApplication> start_process(int& argc, char** argv) {
    prepare_process();
    auto app = application_or_exit(argc, argv);
    name_application();
    return app;
}

Game::Game(std::string_view first_scene)
    : runtime_(scenes::catalog(), first_scene, host_), first_(first_scene) {
    host_.attach(runtime_);
    // Message boxes speak in the scenes' default font.
    QApplication::setFont(host_.assets().font(Font{}));
}

Game::~Game() {
    // The event loop listens no more: a signal now ends the process at once.
    watched = 0;
}

void Game::warm_up() {
    host_.warm_up(*runtime_.type(first_)->design);
    warmed_ = true;
}

void Game::start() {
    if (!warmed_) warm_up();
    // The program's icon is the closing screen's; the scenes without one
    // show none (the host gives them a blank icon), so nothing shows it
    // before the first frame, which need not wait for its image plug-in.
    after_first_paint([] {
        QApplication::setWindowIcon(
            QIcon(QStringLiteral(":/assets/%1.ico").arg(QString::fromUtf8(pictures::program_icon.id))));
    });
    // The jukebox is reached only through the bar room: once that has been
    // painted, the media module loads on the media thread, and the jukebox's
    // window does not wait for its ninety libraries.
    host_.after_painting(scenes::kBarRoomScene, [this] { host_.media().prepare(); });
    if (wake[0] >= 0 && !watched) {
        ending_ = std::make_unique<QSocketNotifier>(wake[0], QSocketNotifier::Read);
        QObject::connect(ending_.get(), &QSocketNotifier::activated, [this] {
            char drained[16];
            while (::read(wake[0], drained, sizeof drained) > 0) {
            }
            ending_->setEnabled(false);
            runtime_.end();
        });
        watched = 1;
    }
    runtime_.start();
}

int Game::run() {
    // An end during start-up came before the event loop could be told.
    const int code = host_.ended() ? host_.exit_code() : QApplication::exec();
    return finish_program(host_.media(), host_.ended() ? host_.exit_code() : code);
}

}  // namespace zepo::qt
