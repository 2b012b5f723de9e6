#pragma once
// The game's start, one for the game itself, the tests' probe of the game
// and the benchmarks, so that each runs the process as the game does.
//
// start_process() owns what belongs to the whole process, set on the main
// thread before any other thread starts: the environment the libraries
// read, the signals' dispositions and the timer slack. Then comes the
// application object. A Game is the host and the run time on the game's
// scenes; its run() is the event loop and the end of the program.
//
// SIGPIPE is ignored: a write to a pipe that nobody reads fails and says
// so, and no reader going away ends the game. SIGTERM, SIGINT and SIGHUP
// end the game through its own end, from the event loop (a message box's
// too), and the process then dies of the same signal; a second one, or one
// that comes before the game can end itself, ends it at once. A signal
// ignored when the game was started (nohup) stays ignored.
#include <QApplication>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "scenes/catalog.h"
#include "shell/qt/host.h"
#include "shell/runtime/runtime.h"

class QSocketNotifier;

namespace zepo::qt {

// The process's settings, then the application object, named; where no
// window system answers, one line on standard error and status 1.
std::unique_ptr<QApplication> start_process(int& argc, char** argv);

// The ending signal that asked for the end of the game; 0 if none did.
int ending_signal();
// The process dies of `signal`, by its default disposition, so that
// whoever started it sees which.
[[noreturn]] void die_of_signal(int signal);

class Game {
public:
    explicit Game(std::string_view first_scene = scenes::kStartScene);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    QtHost& host() { return host_; }
    Runtime& runtime() { return runtime_; }

    // Pays the toolkit's first-use costs for the first scene (start() does
    // it when it has not been done).
    void warm_up();
    // Shows the first scene; from then on an ending signal ends the game.
    void start();
    // Runs `job` once the first scene's window has been painted.
    void after_first_paint(std::function<void()> job) { host_.after_first_paint(std::move(job)); }
    // The event loop until the game ends, then the end of the program:
    // the status for main() to return (or the process ends here, of the
    // signal that asked for the end).
    int run();

private:
    QtHost host_;
    Runtime runtime_;
    std::string first_;
    bool warmed_ = false;
    std::unique_ptr<QSocketNotifier> ending_;  // an ending signal came
};

}  // namespace zepo::qt
