/*
 * Plays the game with seeded random steps and reduces any failing play to a short scenario. One
 * process runs in one of two roles. Started with "--play SEED SECONDS STEPS", it runs a single
 * game in-process: `Player` serves as the `Scenario`'s step source, picks each step at random and
 * prints "scene", "step" and "end" lines to stdout. Otherwise it is the parent: it spawns itself
 * (found through /proc/self/exe) as a child per game, reads those lines, and judges the child's
 * exit, signal, stderr text and silence into a `Verdict`. On the first failing game it writes the
 * steps out as a scenario file, checks that the separate scenario runner fails the same way, and
 * shrinks the steps with `Shrinker`. It ends by printing totals and the scenes that were reached.
 */
#include "shell/headless/monkey.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/headless/scenario.h"
#include "shell/runtime/scene.h"

// Passed to posix_spawn so that every child inherits this process's environment.
extern char** environ;

namespace zepo::headless {

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

std::uint64_t mix(std::uint64_t x) {
    // splitmix64: one seed per game, far apart from its neighbours'.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// --- the player: one game in this process, its steps told to the parent ---

class Player final : public StepSource {
public:
    // `until` is a wall-clock deadline and `max_steps` caps the steps of this one game. The seed
    // fixes every choice made through `rng_`.
    Player(Scenario& sc, std::uint64_t seed, Clock::time_point until, long max_steps)
        : sc_(sc), rng_(seed), until_(until), max_steps_(max_steps) {}

    // Newly visible scenes are reported first; `seen_` names each scene once per game. The "ended"
    // check comes before the limits, so a game that ends on its last allowed step still counts as
    // ended. With `max_steps` 4000, steps 1..4000 run and the next call returns "cut". Returning
    // nullopt ends the run.
    std::optional<std::string> next_step() override {
        Runtime& rt = sc_.runtime();
        for (Scene* s : rt.scenes())
            if (s->visible() && seen_.insert(std::string(s->name())).second) say("scene " + std::string(s->name()));
        if (rt.ended()) return end("ended");
        if (steps_ >= max_steps_ || Clock::now() >= until_) return end("cut");
        ++steps_;
        std::string step = choose(rt);
        if (step.empty()) return end("stuck");
        say("step " + step);
        return step;
    }

private:
    // Told before the step runs, so that the parent has it even if the step
    // never returns or brings the process down.
    static void say(const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    // The parent reads "ended", "cut" or "stuck" from this line and turns a passing exit into the
    // matching `Ending`.
    std::optional<std::string> end(const char* how) {
        say(std::string("end ") + how);
        return std::nullopt;
    }

    // Uniform in 0..n-1, so n must be at least 1. Each caller checks that its vector is not empty
    // first.
    int below(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng_)); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

    std::string advance() {
        // Mostly within an animation's frames; now and then long enough
        // for a chain of scenes or the closing screen's end.
        const int r = below(100);
        // Of every 100 draws, 60 give 1..500 ms, 30 give 500..4999 ms and 10 give 5000..29999 ms.
        // The top range is longer than tab3's 18000, so a single step can reach its end.
        const int ms = r < 60 ? 1 + below(500) : r < 90 ? 500 + below(4500) : 5000 + below(25000);
        return "advance " + std::to_string(ms);
    }

    // Gives "name x y" with x and y drawn inside the design placement's width and height. `max(1,
    // ...)` keeps the range non-empty when a size is 0 or negative.
    static std::string point(const Scene& s, std::mt19937_64& rng) {
        const Rect& p = s.design().placement;
        const auto w = std::max(1, p.width), h = std::max(1, p.height);
        return std::string(s.name()) + " " + std::to_string(std::uniform_int_distribution<int>(0, w - 1)(rng)) +
               " " + std::to_string(std::uniform_int_distribution<int>(0, h - 1)(rng));
    }

    // A control to click or move over: the visible ones that answer weigh
    // the most, the rest a little, so that play goes deep but still tries
    // what should do nothing.
    std::string control(const std::vector<Scene*>& shown, Event e) {
        // Timers, lines and shapes are never picked, and neither is any control that is not on
        // screen. Worked example: 3 answering controls and 4 others give weights 36 and 4, so each
        // answering control has a 12/40 chance and each other control 1/40. An empty string means
        // nothing qualified.
        struct Pick {
            const Scene* s;
            int id;
        };
        std::vector<Pick> picks;
        std::vector<int> weights;
        for (const Scene* s : shown) {
            for (int id = 0; id < int(s->controls().size()); ++id) {
                const ControlState& c = s->control(id);
                if (c.kind() == Kind::Timer || c.kind() == Kind::Line || c.kind() == Kind::Shape) continue;
                if (!s->shown_on_screen(id)) continue;
                const bool answers = s->handlers().find(id, e) && (c.kind() != Kind::Button || c.enabled);
                picks.push_back({s, id});
                weights.push_back(answers ? 12 : 1);
            }
        }
        if (picks.empty()) return "";
        std::discrete_distribution<int> d(weights.begin(), weights.end());
        const Pick& p = picks[std::size_t(d(rng_))];
        return std::string(p.s->name()) + "." + std::string(p.s->control_name(p.id));
    }

    // While a box is open, 80% of steps answer "ok", 12% advance time, and 8% click a point in any
    // scene, shown or hidden, which the box must refuse.
    std::string choose(Runtime& rt) {
        if (rt.box_open()) {
            // Mostly OK; sometimes time goes on or input the box must refuse.
            const int r = below(100);
            if (r < 80) return "ok";
            if (r < 92) return advance();
            std::vector<Scene*> any = rt.scenes();
            if (any.empty()) return "ok";
            return "click " + point(*any[std::size_t(below(int(any.size())))], rng_);
        }
        std::vector<Scene*> shown;
        for (Scene* s : rt.scenes())
            if (s->visible()) shown.push_back(s);
        // With no window shown, time jumps to the next due timer, clamped to 1 ms .. one day. With
        // no timer due, the empty step reports the game as stuck.
        if (shown.empty()) {
            // Nothing on screen: only a running timer can bring a window back.
            if (!rt.next_due()) return "";
            return "advance " + std::to_string(std::clamp<Millis>(*rt.next_due() - sc_.now(), 1, 86'400'000));
        }
        // Keys, moves over a point and the close fallback go to the active scene when it is
        // visible; otherwise they go to a random shown scene.
        Scene& s = rt.active() && rt.active()->visible() ? *rt.active() : *shown[std::size_t(below(int(shown.size())))];
        const int r = below(100);
        // The bands are 42% clicks on controls, 8% clicks on points, 10% moves, 10% keys, 3%
        // closes and 27% time. A control draw that finds nothing falls through to a time step.
        if (r < 42) {
            if (auto c = control(shown, Event::Click); !c.empty()) return "click " + c;
        } else if (r < 50) {
            return "click " + point(*shown[std::size_t(below(int(shown.size())))], rng_);
        } else if (r < 60) {
            if (chance(0.5))
                if (auto c = control(shown, Event::MouseMove); !c.empty()) return "move " + c;
            return "move " + point(s, rng_);
        } else if (r < 70) {
            static const char* const keys[] = {"Tab", "Shift+Tab", "Enter", "Space"};
            return "key " + std::string(s.name()) + " " + keys[below(4)];
        } else if (r < 73) {
            // A window counts as closable only if it has a border and a control box. In 10% of
            // close steps, or when no window qualifies, the target scene is closed regardless.
            std::vector<Scene*> closable;
            for (Scene* c : shown)
                if (c->design().window.border_style != 0 && c->design().window.control_box) closable.push_back(c);
            Scene& c = closable.empty() || chance(0.1) ? s : *closable[std::size_t(below(int(closable.size())))];
            return "close " + std::string(c.name());
        }
        return advance();
    }

    Scenario& sc_;
    std::mt19937_64 rng_;
    Clock::time_point until_;
    long max_steps_;
    long steps_ = 0;
    std::set<std::string> seen_;
};

// Entry point of a "--play" child. The `seconds` given become its wall-clock deadline, and the
// value returned by `Scenario::run` becomes its exit status, which the parent reads in `judge`.
int play(std::span<const SceneType* const> catalog, std::string_view start, std::uint64_t seed, double seconds,
         long max_steps) {
    Scenario sc(catalog, start);
    Player player(sc, seed, Clock::now() + std::chrono::milliseconds(long(seconds * 1000)), max_steps);
    return int(sc.run("monkey", player, std::cerr));
}

// --- the parent: children, their verdicts, the shortening -----------------

enum class Ending { Passed, Ended, Cut, Stuck, Malformed, Failure, Sanitizer, Crash, Hang, Status };

// `same` is the test that decides whether a shrunk scenario still fails the way the whole play
// did. Only the four non-failing kinds let the parent start another game.
struct Verdict {
    Ending kind = Ending::Passed;
    int code = 0;  // the signal or the exit status

    bool same(const Verdict& o) const { return kind == o.kind && code == o.code; }
    bool failing() const { return kind != Ending::Passed && kind != Ending::Ended && kind != Ending::Cut && kind != Ending::Stuck; }
    std::string text() const {
        switch (kind) {
            case Ending::Passed: return "passed";
            case Ending::Ended: return "ended by itself";
            case Ending::Cut: return "cut";
            case Ending::Stuck: return "no window left and nothing running";
            case Ending::Malformed: return "a malformed step";
            case Ending::Failure: return "the run time reported a failure";
            case Ending::Sanitizer: return "a sanitizer's report";
            case Ending::Crash: return "killed by signal " + std::to_string(code) + " (" + strsignal(code) + ")";
            case Ending::Hang: return "a step that did not return";
            case Ending::Status: return "exit status " + std::to_string(code);
        }
        return "?";
    }
};

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream o;
    o << in.rdbuf();
    return o.str();
}

// The order of checks matters. A timeout comes first, then a sanitizer or undefined-behaviour
// report in stderr, so such a report wins over the signal or status it brings. Status 1 counts as
// a run-time failure only when stderr says so; otherwise it becomes `Status` with code 1. A child
// that neither exited nor was signalled gets code -1.
Verdict judge(int status, bool timed_out, const std::string& err) {
    if (timed_out) return {Ending::Hang, 0};
    if (err.find("Sanitizer") != std::string::npos || err.find("runtime error:") != std::string::npos)
        return {Ending::Sanitizer, 0};
    if (WIFSIGNALED(status)) return {Ending::Crash, WTERMSIG(status)};
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 0) return {Ending::Passed, 0};
    if (code == 1 && err.find("the run time failed") != std::string::npos) return {Ending::Failure, 0};
    if (code == 2) return {Ending::Malformed, 0};
    return {Ending::Status, code};
}

struct Child {
    pid_t pid = -1;
    int out = -1;  // its standard output, when read
};

// argv[0] must be a path, because posix_spawn does not search PATH. The pipe ends close on exec,
// but the copy made onto fd 1 does not. Closing the write end here afterwards means `read` returns
// 0 once the child exits. stderr always goes to `err_file`, truncated first.
Child spawn(const std::vector<std::string>& args, const fs::path& err_file, bool read_out) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    int fds[2] = {-1, -1};
    if (read_out) {
        if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&fa, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Child c;
    const int rc = posix_spawn(&c.pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (read_out) {
        close(fds[1]);
        c.out = fds[0];
    }
    if (rc != 0) throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(rc));
    return c;
}

// Waits for the child until the deadline; kills it after. True: it ended.
bool reap(pid_t pid, Clock::time_point deadline, int& status) {
    for (;;) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return true;
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Defaults: a 30 s budget for all games, 20 s of silence per step, 120 s for shrinking and 4000
// steps per game. An empty runner means zepo-scenario next to this executable.
struct Options {
    std::uint64_t seed = 0;
    double budget = 30;
    double step_timeout = 20;
    double shrink_budget = 120;
    long max_steps = 4000;
    std::string runner;
    fs::path out = ".";
    std::string self;
};

struct Game {
    std::vector<std::string> steps;
    std::set<std::string> scenes;
    Verdict verdict;
    std::string err;
};

// The child prints each step before running it, so `step_timeout` seconds without a line means a
// step never returned. Partial lines wait in `pending` until their newline arrives. Worked
// example: exit 0 with "end cut" gives `Cut`, while exit 0 with no "end" line gives `Status` 0,
// which counts as failing.
Game run_game(const Options& o, std::uint64_t seed, double seconds, const fs::path& err_file) {
    Child c = spawn({o.self, "--play", std::to_string(seed), std::to_string(seconds), std::to_string(o.max_steps)},
                    err_file, true);
    Game g;
    std::string pending, how;
    bool timed_out = false;
    char buf[4096];
    for (;;) {
        pollfd p{c.out, POLLIN, 0};
        const int n = poll(&p, 1, int(o.step_timeout * 1000));
        if (n == 0) {
            timed_out = true;
            kill(c.pid, SIGKILL);
            break;
        }
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        const ssize_t got = read(c.out, buf, sizeof buf);
        if (got <= 0) break;
        pending.append(buf, std::size_t(got));
        for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
            const std::string line = pending.substr(0, nl);
            if (line.starts_with("step ")) g.steps.push_back(line.substr(5));
            else if (line.starts_with("scene ")) g.scenes.insert(line.substr(6));
            else if (line.starts_with("end ")) how = line.substr(4);
        }
    }
    close(c.out);
    int status = 0;
    // The end of the process (a leak check among it) gets a step's time too.
    if (!reap(c.pid, Clock::now() + std::chrono::milliseconds(long(o.step_timeout * 1000)), status)) timed_out = true;
    g.err = read_text(err_file);
    g.verdict = judge(status, timed_out, g.err);
    if (g.verdict.kind == Ending::Passed) {
        if (how == "ended") g.verdict.kind = Ending::Ended;
        else if (how == "cut") g.verdict.kind = Ending::Cut;
        else if (how == "stuck") g.verdict.kind = Ending::Stuck;
        else g.verdict = {Ending::Status, 0};  // ended without saying how
    }
    return g;
}

// Steps are written one per line in the runner's syntax, for example "click tab2.Command1" or
// "advance 250".
void write_scenario(const fs::path& p, const std::string& header, const std::vector<std::string>& steps) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << header;
    for (const auto& s : steps) f << s << '\n';
}

class Shrinker {
public:
    Shrinker(const Options& o, Verdict want, fs::path work) : o_(o), want_(want), work_(std::move(work)) {}

    // The candidate runs in the external runner, not in this process. The whole file gets a single
    // `step_timeout` as its deadline, and the result must match the wanted kind and code exactly.
    bool reproduces(const std::vector<std::string>& steps) {
        ++replays_;
        const fs::path scn = work_ / "candidate.scn", err = work_ / "candidate.err";
        write_scenario(scn, "", steps);
        Child c = spawn({o_.runner, scn.string()}, err, false);
        int status = 0;
        const bool ended =
            reap(c.pid, Clock::now() + std::chrono::milliseconds(long(o_.step_timeout * 1000)), status);
        return judge(status, !ended, read_text(err)).same(want_);
    }

    // Delta debugging: drops chunks of steps, smaller and smaller, for as
    // long as the play still fails the same way and time is left.
    std::vector<std::string> shorten(std::vector<std::string> steps) {
        // Worked example: 10 steps with n 2 give chunks of 5, and removing steps 0-4, then 5-9, is
        // tried. If neither still fails, n becomes 4 and the chunks are 0-2, 3-5, 6-8 and 9. A
        // success lowers n by one (never below 2) and starts over. An empty scenario is never
        // tried.
        const auto started = Clock::now();
        std::size_t n = 2;
        while (steps.size() >= 2 && seconds_since(started) < o_.shrink_budget) {
            const std::size_t chunk = (steps.size() + n - 1) / n;
            bool reduced = false;
            for (std::size_t i = 0; i * chunk < steps.size() && !reduced; ++i) {
                std::vector<std::string> rest;
                for (std::size_t j = 0; j < steps.size(); ++j)
                    if (j / chunk != i) rest.push_back(steps[j]);
                if (!rest.empty() && reproduces(rest)) {
                    steps = std::move(rest);
                    n = std::max<std::size_t>(n - 1, 2);
                    reduced = true;
                }
                if (seconds_since(started) >= o_.shrink_budget) break;
            }
            if (reduced) continue;
            // n doubles but never exceeds the step count. Once n equals it, each chunk is a single
            // step.
            if (n < steps.size()) {
                n = std::min(n * 2, steps.size());
                continue;
            }
            // One step at a time leaves pairs that only go together (a
            // click that opens a box and its "ok"): try those too.
            for (std::size_t i = 0; i + 1 < steps.size() && !reduced; ++i) {
                std::vector<std::string> rest = steps;
                rest.erase(rest.begin() + std::ptrdiff_t(i), rest.begin() + std::ptrdiff_t(i) + 2);
                if (!rest.empty() && reproduces(rest)) {
                    steps = std::move(rest);
                    reduced = true;
                }
                if (seconds_since(started) >= o_.shrink_budget) break;
            }
            if (!reduced) break;
            n = 2;
        }
        return steps;
    }

    int replays() const { return replays_; }

private:
    const Options& o_;
    Verdict want_;
    fs::path work_;
    int replays_ = 0;
};

// Linux only. Returns an empty string when the link cannot be read.
std::string self_path() {
    std::error_code ec;
    const auto p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

// The default seed is 64 bits built from two `random_device` draws. Options come in flag-value
// pairs. A flag without a value, an unknown flag or an unparsable number returns false, which
// leads to the usage text and exit status 2.
bool parse(int argc, char** argv, Options& o) {
    o.seed = std::random_device{}();
    o.seed = (o.seed << 32) ^ std::random_device{}();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const std::string v = argv[++i];
        try {
            if (a == "--seed") o.seed = std::stoull(v);
            else if (a == "--budget") o.budget = std::stod(v);
            else if (a == "--step-timeout") o.step_timeout = std::stod(v);
            else if (a == "--shrink-budget") o.shrink_budget = std::stod(v);
            else if (a == "--max-steps") o.max_steps = std::stol(v);
            else if (a == "--runner") o.runner = v;
            else if (a == "--out") o.out = v;
            else return false;
        } catch (const std::exception&) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Exactly four arguments starting with "--play" select the child role. The parent never passes any
// other form to its children.
int monkey_main(int argc, char** argv, std::span<const SceneType* const> catalog, std::string_view start) {
    if (argc == 5 && std::string_view(argv[1]) == "--play")
        return play(catalog, start, std::stoull(argv[2]), std::stod(argv[3]), std::stol(argv[4]));

    constexpr const char* options =
        " [--seed N] [--budget S] [--step-timeout S] [--shrink-budget S] [--max-steps N]"
        " [--runner PATH] [--out DIR]\n";
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::cout << "usage: " << argv[0] << options
                  << "Plays the game from program start with seeded random steps until the budget (seconds)\n"
                     "runs out; a play that ends otherwise than by the game's own end is written out as a\n"
                     "scenario file and shortened with the scenario runner.\n";
        return 0;
    }
    Options o;
    if (!parse(argc, argv, o)) {
        std::cerr << "usage: " << argv[0] << options;
        return 2;
    }
    o.self = self_path();
    if (o.runner.empty()) o.runner = (fs::path(o.self).parent_path() / "zepo-scenario").string();
    if (access(o.runner.c_str(), X_OK) != 0) {
        std::cerr << "monkey: no scenario runner at " << o.runner << " (give one with --runner)\n";
        return 2;
    }
    std::error_code ec;
    fs::create_directories(o.out, ec);
    // The work directory is named after the seed and holds only the scratch files `play.err` and
    // `candidate.*`. It is removed at the end, while the scenario files are written in `out` and
    // kept.
    const fs::path work = o.out / ("monkey-" + std::to_string(o.seed) + ".work");
    fs::create_directories(work, ec);
    if (ec) {
        std::cerr << "monkey: cannot write into " << o.out << ": " << ec.message() << '\n';
        return 2;
    }
    // The seed is printed and flushed before any game starts, so it survives even if this process
    // is stopped.
    std::cout << "monkey: seed " << o.seed << " (replay with --seed " << o.seed << ")" << std::endl;

    const auto started = Clock::now();
    std::set<std::string> reached;
    long games = 0, ended = 0, cut = 0, stuck = 0, steps = 0;
    int result = 0;
    while (seconds_since(started) < o.budget) {
        // Game k gets `mix(seed + k)`: game 0 uses `mix(seed)`, game 1 `mix(seed + 1)`. Giving
        // `--seed` again therefore repeats the same seeds, game by game.
        const std::uint64_t seed = mix(o.seed + std::uint64_t(games));
        // Each game may use the whole remaining budget, so its own "cut" comes at about the time
        // the loop's budget runs out.
        const double left = o.budget - seconds_since(started);
        Game g = run_game(o, seed, left, work / "play.err");
        ++games;
        steps += long(g.steps.size());
        reached.insert(g.scenes.begin(), g.scenes.end());
        if (g.verdict.kind == Ending::Ended) ++ended;
        else if (g.verdict.kind == Ending::Cut) ++cut;
        else if (g.verdict.kind == Ending::Stuck) ++stuck;
        if (!g.verdict.failing()) continue;

        // A failing play: written out whole, then shortened.
        const std::string name = "monkey-" + std::to_string(o.seed) + "-" + std::to_string(games);
        // Only the first 6000 characters of the child's stderr are printed.
        std::cout << "monkey: game " << games << " failed after " << g.steps.size() << " steps: "
                  << g.verdict.text() << "\n--- its standard error:\n"
                  << g.err.substr(0, 6000) << (g.err.size() > 6000 ? "\n[...]\n" : "") << "---" << std::endl;
        const std::string header = "# The monkey, seed " + std::to_string(o.seed) + ", game " +
                                   std::to_string(games) + ": " + g.verdict.text() + "\n";
        const fs::path whole = fs::absolute(o.out / (name + ".scn"));
        write_scenario(whole, header, g.steps);
        std::cout << "monkey: the whole play: " << whole.string() << std::endl;
        Shrinker shrinker(o, g.verdict, work);
        // The whole play is shortened only if the runner reproduces its verdict. Running in the
        // runner can differ from running in the play, for example in the single deadline it gives
        // the whole file.
        if (!shrinker.reproduces(g.steps)) {
            std::cout << "monkey: " << o.runner << " does not fail that way on the whole play; not shortened"
                      << std::endl;
        } else {
            const auto t = Clock::now();
            const auto shortest = shrinker.shorten(g.steps);
            const fs::path small = fs::absolute(o.out / (name + "-short.scn"));
            write_scenario(small, header + "# shortened from " + std::to_string(g.steps.size()) + " steps\n",
                           shortest);
            std::printf("monkey: shortened to %zu steps in %d replays, %.1f s: %s\n", shortest.size(),
                        shrinker.replays(), seconds_since(t), small.c_str());
            std::cout << "monkey: replay with " << o.runner << " " << small.string() << std::endl;
        }
        // The first failing game ends the loop, and the exit status becomes 1.
        result = 1;
        break;
    }
    fs::remove_all(work, ec);
    std::printf("monkey: %ld games, %ld steps in %.1f s: %ld ended by themselves, %ld cut, %ld left no window\n",
                games, steps, seconds_since(started), ended, cut, stuck);
    std::string names;
    for (const auto& s : reached) names += " " + s;
    // Counts only scenes that some game reported as visible, out of every scene in the catalog.
    std::printf("monkey: scenes reached (%zu of %zu):%s\n", reached.size(), catalog.size(), names.c_str());
    return result;
}

}  // namespace zepo::headless
