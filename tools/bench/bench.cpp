// zepo-bench — measures the game beside bare Qt 6 programs (zepo-bench-bare,
// built beside it) on this machine, in one run, and prints the figures, the
// ratios and the goals. Not a test: run it by hand, ideally on an idle
// machine, under a display (xvfb-run -a) to have the window-system rows too.
//   zepo-bench [ROUNDS]      every measure, ROUNDS paired runs (default 5), medians
//                            (start-up: two pairs a round, game first, then bare first)
//   zepo-bench start [ROUNDS]  the start-up alone, ROUNDS rounds (default 20)
// The same program runs the game's side of each measure as a child:
//   --start --idle --tour --frame --decode (see the functions below);
// ZEPO_BENCH_TRACE=1 prints each step of the play-through and where it led.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/qt/host.h"
#include "shell/qt/painting.h"
#include "shell/qt/program_start.h"
#include "shell/runtime/virtual_clock.h"
#include "tools/bench/probe.h"

// Declared here so run() can copy the parent's own environment into each child's, dropping and
// replacing only the platform variable.
extern char** environ;

using namespace zepo;
using namespace zepo::bench;

namespace {

// The same settle and measuring windows as zepo-bench-bare uses, so the game's and the bare
// program's idle CPU figures cover spans of equal length.
constexpr int kSettleMs = 1000;
constexpr int kMeasureMs = 4000;

// --- the game's side ------------------------------------------------------

void click(Runtime& rt, std::string_view scene, std::string_view control) {
    // A missing scene leaves s null and id at -1, so a missing scene and a missing control both
    // end in the same message and no click.
    Scene* s = rt.find(scene);
    const int id = s ? s->find_control(control) : -1;
    if (id < 0) {
        std::fprintf(stderr, "zepo-bench: no %.*s.%.*s to click\n", int(scene.size()), scene.data(),
                     int(control.size()), control.data());
        return;
    }
    // Press and release at the centre of the control's placement, in integer division: a control
    // at left 100, width 51 is clicked at x 125.
    const Rect r = s->placement_of(id);
    rt.mouse_down(*s, r.left + r.width / 2, r.top + r.height / 2);
    rt.mouse_up(*s, r.left + r.width / 2, r.top + r.height / 2);
}

// Message boxes are answered as soon as they are up.
void answer_boxes(QTimer& t) {
    // Polls every millisecond for the active modal widget and closes it with result 0 only if it
    // is a QDialog; the caller owns the timer, which must stay alive for as long as boxes can
    // appear.
    QObject::connect(&t, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) box->done(0);
    });
    t.start(1);
}

// Start to the end of the first paint, as main() starts the game.
int game_start(QApplication& app) {
    // Stays disarmed until just before game.start(), so paints during the host's construction and
    // warm_up() are not taken as the first paint.
    struct FirstPaint : QObject {
        bool armed = false, done = false;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (armed && !done && e->type() == QEvent::Paint) {
                done = true;
                // Queued, so the time is taken after the paint event itself has been handled
                // rather than inside the filter.
                QMetaObject::invokeMethod(
                    qApp,
                    [] {
                        report("first_paint_ns", double(monotonic_ns()));
                        report("libraries", mapped_libraries());
                        // After what waited for the first paint.
                        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
                    },
                    Qt::QueuedConnection);
            }
            return QObject::eventFilter(o, e);
        }
    } watch;
    app.installEventFilter(&watch);
    // The game's own start, its steps timed.
    const long long t0 = monotonic_ns();
    qt::Game game;
    const long long t1 = monotonic_ns();
    game.warm_up();
    const long long t2 = monotonic_ns();
    // The program's icon, which the start sets once the first frame is out.
    long long i0 = 0;
    // Registered on either side of start(): whatever start() itself queues for after the first
    // paint falls between the two stamps, and icon_ns is the time between them.
    game.after_first_paint([&i0] { i0 = monotonic_ns(); });
    watch.armed = true;
    game.start();
    game.after_first_paint([&i0] { report("icon_ns", double(monotonic_ns() - i0)); });
    // Reported only now, after start() has been called, so that writing these lines is not part of
    // what the first paint waits for.
    report("host_ns", double(t1 - t0));
    report("warm_up_ns", double(t2 - t1));
    return game.run();
}

// The bar room shown, the briefing hidden behind it with its 100 ms timers
// still ticking: CPU over a few seconds of the real clock.
int game_idle() {
    // Starts at "mission2" rather than the start scene, skipping the opening.
    qt::Game game("mission2");
    Runtime& rt = game.runtime();
    int ticks = 0;
    // Counts every tick of every scene; the parent divides the CPU time over the measuring window
    // by the ticks in it.
    rt.set_tick_observer([&](const Scene&, int, Millis, Millis) { ++ticks; });
    game.start();
    long long cpu0 = 0, t0 = 0;
    int ticks0 = 0;
    // The bar is reached by a click 300 ms in, and the later timers are shifted by those 300 ms:
    // the window opens at 1.3 s and closes at 5.3 s. The lambdas capture locals by reference,
    // which holds because game.run() does not return before exit.
    QTimer::singleShot(300, [&] { click(rt, "mission2", "Command2"); });
    QTimer::singleShot(300 + kSettleMs, [&] {
        cpu0 = cpu_ns();
        t0 = monotonic_ns();
        ticks0 = ticks;
    });
    QTimer::singleShot(300 + kSettleMs + kMeasureMs, [&] {
        report("cpu_ns", double(cpu_ns() - cpu0));
        report("wall_ns", double(monotonic_ns() - t0));
        report("ticks", ticks - ticks0);
        QCoreApplication::exit(0);
    });
    return game.run();
}

// A play-through on a virtual clock in real windows: the opening, the
// briefing, the bar, the ring of views with the washrooms and the jukebox
// (twice), the street, the murder road, then the explosion, to the end.
struct Step {
    // Advance uses only ms; Click uses scene and the control's name; Key uses scene and a key name
    // in what; Show uses only scene.
    enum Op { Advance, Click, Key, Show } op;
    const char* scene = "";
    const char* what = "";
    Millis ms = 0;
};

// Walked three times back to back, so its last click must leave the game where its first click
// expects; otherwise each later click finds nothing and only prints a message.
const Step kRing[] = {
    {Step::Click, "tab2", "Label1"},
    {Step::Click, "tab2", "Command1"},
    {Step::Click, "tab2gauche", "Command2"},
    {Step::Click, "tab2toilette", "Command1"},
    {Step::Click, "tab2toilette2", "Command3"},
    {Step::Click, "tab2toilette3", "Command1"},
    {Step::Click, "tab2toilette2", "Command4"},
    {Step::Click, "tab2toilette", "Command4"},
    {Step::Click, "tab2gauche", "Command1"},
    {Step::Click, "tab2exit", "Command1"},
    {Step::Click, "tab2droit", "Command2"},
    {Step::Click, "tab2box", "Command1"},
    {Step::Click, "tab2droit", "Command1"},
    {Step::Click, "tab2", "Command1"},
    {Step::Click, "tab2gauche", "Command1"},
    {Step::Click, "tab2exit", "Command2"},
    {Step::Click, "tab2out", "Command2"},
};

// The Advance steps move the virtual clock, for example by 8400 ms, so timed scenes move on
// without real waiting; "boom" is shown directly rather than reached by a click.
const Step kEnd[] = {
    {Step::Click, "tab2", "Command4"},   {Step::Key, "fin", "Enter"},         {Step::Advance, "", "", 8400},
    {Step::Key, "fin", "Enter"},        {Step::Click, "fin2", "Command3"},   {Step::Click, "fin3", "Command3"},
    {Step::Click, "fin4", "Command2"},  {Step::Click, "fin5", "Command4"},   {Step::Advance, "", "", 1500},
    {Step::Show, "boom"},               {Step::Advance, "", "", 20000},      {Step::Advance, "", "", 20000},
};

// The host reads the local clock, which only advance_virtual_clock moves, so scene timers fire
// only during Advance steps.
int game_tour() {
    Millis clock = 0;
    qt::QtHost host([&clock] { return clock; });
    Runtime rt(scenes::catalog(), scenes::kStartScene, host);
    // Attached only after the run time exists, since the run time is built from the host.
    host.attach(rt);
    QTimer boxes;
    // Message boxes in real windows would otherwise wait for a person and stall the play-through.
    answer_boxes(boxes);
    // How many steps each scene was visible after; only the number of distinct names is reported.
    std::map<std::string, int> shown;
    auto run = [&](const Step& s) {
        switch (s.op) {
            case Step::Advance: advance_virtual_clock(rt, clock, clock + s.ms); break;
            case Step::Click: click(rt, s.scene, s.what); break;
            case Step::Key:
                if (Scene* sc = rt.find(s.scene)) {
                    const std::string_view k = s.what;
                    // Any key name other than Tab or Space becomes Enter; a missing scene skips
                    // the step without a message.
                    rt.key(*sc, k == "Tab" ? Key::Tab : k == "Space" ? Key::Space : Key::Enter);
                }
                break;
            case Step::Show: rt.show_scene(s.scene); break;
        }
        // Lets the windows paint and the box timer fire before the next step looks at what is
        // visible.
        QCoreApplication::processEvents();
        for (Scene* sc : rt.scenes())
            if (sc->visible()) ++shown[std::string(sc->name())];
        if (std::getenv("ZEPO_BENCH_TRACE"))
            std::fprintf(stderr, "%s %s -> %s\n", s.scene, s.what,
                         rt.active() ? std::string(rt.active()->name()).c_str() : "-");
    };
    rt.start();
    QCoreApplication::processEvents();
    // The opening: 22.7 s of virtual time, the first scene's button, half a second, then the
    // briefing's button into the bar.
    for (const Step& s : {Step{Step::Advance, "", "", 22700}, Step{Step::Click, "feudebut", "Command1"},
                          Step{Step::Advance, "", "", 500}, Step{Step::Click, "mission2", "Command2"}})
        run(s);
    for (const Step& s : kRing) run(s);
    // VmHWM is the peak resident size so far; the parent calls memory flat when the third ring
    // raised it by less than 0.5 MiB over the second.
    report("after_first_ring_kib", double(status_kib("VmHWM")));
    for (const Step& s : kRing) run(s);
    report("after_second_ring_kib", double(status_kib("VmHWM")));
    for (const Step& s : kRing) run(s);
    report("after_third_ring_kib", double(status_kib("VmHWM")));
    for (const Step& s : kEnd) run(s);
    report("scenes_shown", double(shown.size()));
    report("peak_kib", double(status_kib("VmHWM")));
    report("ended", rt.ended());
    return 0;
}

// One full-window animation frame: the murder's display image repainted.
int game_frame() {
    Millis clock = 0;
    qt::QtHost host([&clock] { return clock; });
    // Starts directly at "fin", the scene that holds Image10.
    Runtime rt(scenes::catalog(), "fin", host);
    host.attach(rt);
    rt.start();
    Scene& s = *rt.find("fin");
    // Frames are timed only once the window is exposed, so none of the 2000 repaints goes to an
    // unmapped window.
    wait_exposed(*host.window_of(s));
    const PixelRect r = s.pixel_bounds(s.find_control("Image10"));
    constexpr int kFrames = 2000;
    const long long t0 = monotonic_ns();
    // Each frame marks only Image10's pixel bounds dirty and flushes; frame_ns is the mean of 2000
    // frames.
    for (int i = 0; i < kFrames; ++i) {
        host.window_dirty(s, r);
        host.flush();
    }
    report("frame_ns", double(monotonic_ns() - t0) / kFrames);
    return 0;
}

// Every picture decoded from the program's resources, from nothing cached.
int game_decode() {
    constexpr int kPasses = 5;
    long long total = 0;
    int n = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        // A fresh Assets each pass, so no decode finds a picture left from an earlier one; n
        // counts every decode over all five passes.
        qt::Assets assets;
        for (const Picture* p : pictures::all) {
            const long long t0 = monotonic_ns();
            assets.picture(*p);
            total += monotonic_ns() - t0;
            ++n;
        }
    }
    report("decode_ns", double(total) / n);
    return 0;
}

// --- the parent -----------------------------------------------------------

std::string self_dir;

// values holds the child's "key value" lines; spawned_ns is stamped on the same monotonic clock as
// the child's first_paint_ns, so their difference is the start-up time; ok is false on a failed
// pipe or spawn, or a non-zero exit.
struct Child {
    std::map<std::string, double> values;
    long long spawned_ns = 0;
    long max_rss_kib = 0;
    bool ok = false;
};

// Runs a program with its platform set; its "key value" lines and its
// peak memory as the kernel counted it.
Child run(const std::string& program, const char* mode, const char* platform) {
    Child c;
    int out[2];
    if (pipe(out) != 0) return c;
    std::vector<std::string> env_s;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0) env_s.emplace_back(*e);
    if (platform) env_s.push_back(std::string("QT_QPA_PLATFORM=") + platform);
    std::vector<char*> envp;
    // envp points into env_s's strings, which must stay unchanged until posix_spawn has run.
    for (auto& s : env_s) envp.push_back(s.data());
    envp.push_back(nullptr);
    const std::string path = self_dir + "/" + program;
    std::vector<char*> argv{const_cast<char*>(path.c_str()), const_cast<char*>(mode), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The child's standard output goes into the pipe, its copy of the read end is closed, and its
    // standard error goes to /dev/null so its messages do not mix with the table.
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    c.spawned_ns = monotonic_ns();
    const int err = posix_spawn(&pid, path.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    // The parent closes its write end before reading; otherwise read() would never see the end of
    // the pipe once the child exits.
    close(out[1]);
    if (err != 0) {
        close(out[0]);
        return c;
    }
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, std::size_t(n));
    close(out[0]);
    int status = 0;
    rusage u{};
    // wait4 reaps the child and fills its resource use; ru_maxrss is in kilobytes on Linux.
    wait4(pid, &status, 0, &u);
    c.max_rss_kib = u.ru_maxrss;
    // A child killed by a signal or exiting non-zero is not ok, but whatever lines it wrote are
    // still parsed.
    c.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::size_t at = 0;
    // The key is the text before a line's first space and the value is atof of the rest: "cpu_ns
    // 1.5e+07" gives 15000000; lines without a space are skipped, a repeated key keeps its last
    // value, and a last line without a newline is still read.
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const std::size_t sp = line.find(' ');
        if (sp != std::string::npos) c.values[line.substr(0, sp)] = std::atof(line.c_str() + sp + 1);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return c;
}

// A missing key reads as 0, so a failed child adds zeros to the medians rather than being left
// out.
double value(const Child& c, const char* key) {
    const auto it = c.values.find(key);
    return it == c.values.end() ? 0.0 : it->second;
}

// Takes the vector by value, so the caller's order is kept; {3, 1, 2} gives 2, {4, 1, 3, 2} gives
// (2 + 3) / 2 = 2.5, and an empty vector gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Row {
    std::string measure, unit;
    double game = 0, bare = 0;
    std::string bare_is, goal;
};

// The ratio is printed only when the bare figure is above 0, else "-"; bare_is, when set, goes on
// its own line under the row.
void print(const std::vector<Row>& rows) {
    std::printf("\n%-58s %12s %12s %8s  %s\n", "measure (medians)", "game", "bare Qt", "ratio", "goal");
    for (const Row& r : rows) {
        char g[32], b[32], ratio[16] = "-";
        std::snprintf(g, sizeof g, "%.3f %s", r.game, r.unit.c_str());
        std::snprintf(b, sizeof b, "%.3f %s", r.bare, r.unit.c_str());
        if (r.bare > 0) std::snprintf(ratio, sizeof ratio, "%.2fx", r.game / r.bare);
        std::printf("%-58s %12s %12s %8s  %s\n", r.measure.c_str(), g, b, ratio, r.goal.c_str());
        if (!r.bare_is.empty()) std::printf("%-58s %s\n", "", ("bare: " + r.bare_is).c_str());
    }
}

int parent(int rounds, bool start_only) {
    // With a display, every start-up measure runs on both offscreen and xcb; without one,
    // offscreen only.
    const bool display = std::getenv("DISPLAY") != nullptr;
    std::vector<const char*> platforms{"offscreen"};
    if (display) platforms.push_back("xcb");
    // The rows that need no window system's view run on the display if any.
    const char* shown = display ? "xcb" : "offscreen";
    std::map<std::string, std::vector<double>> m;
    bool failed = false;
    // Records the failure but still hands back the child, so the round goes on and the exit status
    // becomes 1 at the end.
    auto take = [&](const Child& c, const std::string& what) {
        if (!c.ok) {
            failed = true;
            std::fprintf(stderr, "zepo-bench: a run of %s failed\n", what.c_str());
        }
        return c;
    };
    for (int round = 0; round < rounds; ++round) {
        std::fprintf(stderr, "round %d of %d\n", round + 1, rounds);
        for (const char* p : platforms) {
            const std::string tag = p;
            // Game, bare, bare, game: whichever runs first after the other
            // measures (a colder machine) does so once each.
            for (const bool game_first : {true, false}) {
                auto start = [&](bool game) {
                    const Child c = game ? take(run("zepo-bench", "--start", p), "the game's start")
                                         : take(run("zepo-bench-bare", "--start", p), "the bare start");
                    const std::string who = game ? "game_" : "bare_";
                    // Start-up in ms: a first paint 250000000 ns after the spawn stamp gives 250.
                    m["start_" + who + tag].push_back((value(c, "first_paint_ns") - double(c.spawned_ns)) / 1e6);
                    m["libs_" + who + tag].push_back(value(c, "libraries"));
                    if (!game) return;
                    m["host_" + tag].push_back(value(c, "host_ns") / 1e6);
                    m["icon_" + tag].push_back(value(c, "icon_ns") / 1e6);
                    m["warm_" + tag].push_back(value(c, "warm_up_ns") / 1e6);
                };
                start(game_first);
                start(!game_first);
            }
        }
        // The start-up alone: the idle, play-through, frame and decode runs are skipped.
        if (start_only) continue;
        const Child gi = take(run("zepo-bench", "--idle", shown), "the game's idle bar");
        const Child bi = take(run("zepo-bench-bare", "--idle", shown), "the bare idle window");
        const Child bt = take(run("zepo-bench-bare", "--timer", shown), "the bare timer");
        // Percent of one core: 20 ms of CPU over 4000 ms of wall time gives 0.5.
        auto pct = [](const Child& c) { return 100.0 * value(c, "cpu_ns") / value(c, "wall_ns"); };
        // Milliseconds of CPU per tick, with the tick count floored at 1: 40 ms over 400 ticks
        // gives 0.1 ms.
        auto per_tick = [](const Child& c) { return value(c, "cpu_ns") / 1e6 / std::max(1.0, value(c, "ticks")); };
        m["idle_game"].push_back(pct(gi));
        m["idle_bare"].push_back(pct(bi));
        m["timer_bare"].push_back(pct(bt));
        m["tick_game"].push_back(per_tick(gi));
        m["tick_bare"].push_back(per_tick(bt));
        m["ticks_game"].push_back(value(gi, "ticks"));
        const Child gt = take(run("zepo-bench", "--tour", shown), "the game's play-through");
        const Child bw = take(run("zepo-bench-bare", "--windows", shown), "the bare windows");
        // The children report KiB; dividing by 1024 gives MiB.
        m["peak_game"].push_back(value(gt, "peak_kib") / 1024);
        m["peak_bare"].push_back(value(bw, "peak_kib") / 1024);
        m["ring1"].push_back(value(gt, "after_first_ring_kib") / 1024);
        m["ring2"].push_back(value(gt, "after_second_ring_kib") / 1024);
        m["ring3"].push_back(value(gt, "after_third_ring_kib") / 1024);
        m["scenes"].push_back(value(gt, "scenes_shown"));
        const Child gf = take(run("zepo-bench", "--frame", shown), "the game's frame");
        const Child bf = take(run("zepo-bench-bare", "--frame", shown), "the bare frame");
        m["frame_game"].push_back(value(gf, "frame_ns") / 1e6);
        m["frame_bare"].push_back(value(bf, "frame_ns") / 1e6);
        // Decoding draws nothing to a window, so it always runs offscreen.
        const Child gd = take(run("zepo-bench", "--decode", "offscreen"), "the game's pictures");
        m["decode"].push_back(value(gd, "decode_ns") / 1e6);
    }
    // m[k] inserts an empty vector for a key never filled, whose median is 0.
    auto md = [&](const std::string& k) { return median(m[k]); };
    std::vector<Row> rows;
    if (!start_only) {
        // std::to_string gives six decimals and substr keeps the first six characters: "0.123456"
        // becomes "0.1234".
        rows.push_back({"CPU in the bar room, nothing moving (% of one core)", "%", md("idle_game"), md("idle_bare"),
                        "idle window; one 10 ms timer: " + std::to_string(md("timer_bare")).substr(0, 6) + " %",
                        "<= 0.1 %"});
        rows.push_back({"CPU per tick (ms)", "ms", md("tick_game"), md("tick_bare"), "one 10 ms timer", "<= 0.15 ms"});
    }
    for (const char* p : platforms) {
        const std::string tag = p;
        rows.push_back({"start to first window painted, " + tag + " (ms)", "ms", md("start_game_" + tag),
                        md("start_bare_" + tag), "one window, one label", "<= 1.1x"});
        rows.push_back({"  shared libraries mapped at first paint, " + tag, "", md("libs_game_" + tag),
                        md("libs_bare_" + tag), "", ""});
    }
    if (!start_only) {
        rows.push_back({"peak memory over a play-through of every scene (MiB)", "MiB", md("peak_game"),
                        md("peak_bare"), "19 windows + 40 pictures", "<= 70 MiB"});
        rows.push_back({"one full-window animation frame painted (ms)", "ms", md("frame_game"), md("frame_bare"),
                        "one full-window picture", "<= 1.5x"});
    }
    print(rows);
    // platforms.back() is xcb when a display is present, else offscreen.
    std::printf("\nstart-up of the game, %s: host, font database and run time %.2f ms, warm-up %.2f ms; "
                "the program's icon, after the first paint, %.2f ms\n",
                platforms.back(), md(std::string("host_") + platforms.back()),
                md(std::string("warm_") + platforms.back()), md(std::string("icon_") + platforms.back()));
    if (start_only) {
        std::printf("%d rounds of two pairs, %s\n", rounds,
                    display ? "offscreen and the display" : "offscreen only (no DISPLAY)");
        return failed ? 1 : 0;
    }
    struct stat game {};
    // The game's program is looked for beside this one and its size printed only if stat finds it.
    if (stat((self_dir + "/zepo").c_str(), &game) == 0)
        std::printf("the game's program: %.1f MB\n", double(game.st_size) / 1e6);
    std::printf("a picture decoded from the program: %.3f ms on average\n", md("decode"));
    std::printf("bar room: %.0f ticks in %d ms\n", md("ticks_game"), kMeasureMs);
    std::printf("play-through: %.0f scenes shown; peak after the ring walked once %.1f, twice %.1f, three times "
                "%.1f MiB (flat: %s)\n",
                md("scenes"), md("ring1"), md("ring2"), md("ring3"),
                md("ring3") - md("ring2") < 0.5 ? "yes" : "NO");
    std::printf("%d rounds, %s\n", rounds, display ? "offscreen and the display" : "offscreen only (no DISPLAY)");
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Stamped before anything else, so main_ns marks the entry to main().
    const long long entered = monotonic_ns();
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--help" || mode == "-h") {
        std::printf("usage: %s [ROUNDS] | %s start [ROUNDS]\n"
                    "Measures the game beside bare Qt programs, ROUNDS paired runs (5; the start-up alone: 20),\n"
                    "and prints the medians, the ratios and the goals.\n",
                    argv[0], argv[0]);
        return 0;
    }
    // Any first argument not starting with "--", a number, "start" or none at all, makes this the
    // parent; children are always spawned with a "--" mode.
    if (mode.rfind("--", 0) != 0) {
        const std::string self = argv[0];
        // The children are found beside this program: "./build/zepo-bench" gives "./build"; a name
        // with no slash gives ".".
        self_dir = self.find('/') == std::string::npos ? "." : self.substr(0, self.rfind('/'));
        // "start [ROUNDS]": the start-up alone, 20 rounds by default.
        const bool start_only = mode == "start";
        // "zepo-bench 3" gives 3 rounds and "zepo-bench start" 20; an argument atoi reads as 0 or
        // less is raised to 1.
        const char* rounds = argc > (start_only ? 2 : 1) ? argv[start_only ? 2 : 1] : nullptr;
        return parent(rounds ? std::max(1, std::atoi(rounds)) : start_only ? 20 : 5, start_only);
    }
    // Only the child modes start the Qt process; the parent never does.
    const auto app = qt::start_process(argc, argv);
    if (mode == "--start") {
        report("main_ns", double(entered));
        report("app_ns", double(monotonic_ns()));
        return game_start(*app);
    }
    if (mode == "--idle") return game_idle();
    if (mode == "--tour") return game_tour();
    if (mode == "--frame") return game_frame();
    if (mode == "--decode") return game_decode();
    // An unknown mode exits with 2, which the parent counts as a failed run.
    std::fprintf(stderr, "zepo-bench: unknown mode %s\n", mode.c_str());
    return 2;
}
