// zepo-bench-opening — plays the opening of the game in a real window on
// the real clock and reports, per timer, how late its ticks came; times the
// closing screen's end of the program; then plays the opening again and
// again on a virtual clock and reports the speed.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "scenes/catalog.h"
#include "shell/qt/host.h"
#include "shell/qt/program_start.h"
#include "shell/runtime/virtual_clock.h"

using namespace zepo;

namespace {

constexpr Millis kOpeningEnd = 22700;  // Timer17's one tick
constexpr int kOpeningTicks = 154;

// The tick count of every timer of the opening, from its scene's table.
const std::map<std::string, int> kExpected = {
    {"Timer1", 19}, {"Timer2", 21},  {"Timer3", 22},  {"Timer4", 23},  {"Timer5", 16},  {"Timer6", 14},
    {"Timer7", 13}, {"Timer8", 17},  {"Timer9", 1},   {"Timer10", 1},  {"Timer11", 1},  {"Timer12", 1},
    {"Timer13", 1}, {"Timer14", 1},  {"Timer15", 1},  {"Timer16", 1},  {"Timer17", 1},
};

struct Tick {
    std::string timer;
    Millis due;
    double at;  // ms on the host's clock, to the nanosecond
};

int number_of(const std::string& timer) { return std::stoi(timer.substr(5)); }

bool real_clock_run() {
    std::vector<Tick> ticks;
    ticks.reserve(256);
    qt::QtHost host;
    Runtime rt(scenes::catalog(), "feudebut", host);
    host.attach(rt);
    rt.set_tick_observer([&](const Scene& s, int timer, Millis due, Millis) {
        const double at = double(host.elapsed_ns()) / 1e6;
        if (s.name() != "feudebut") return;
        ticks.push_back({std::string(s.control_name(timer)), due, at});
        // exit(), not quit(): quit() first asks every window to close, and
        // feudebut refuses.
        if (ticks.back().timer == "Timer17") QCoreApplication::exit(0);
    });
    QTimer::singleShot(2 * kOpeningEnd, [] {
        std::fprintf(stderr, "the opening did not end in time\n");
        QCoreApplication::exit(1);
    });
    host.warm_up(*rt.type("feudebut")->design);
    const double started = double(host.elapsed_ns()) / 1e6;
    rt.start();
    if (QApplication::exec() != 0 || ticks.empty()) return false;

    struct Stats {
        int ticks = 0;
        double sum = 0, worst = 0;
    };
    std::map<int, Stats> by_timer;
    for (const Tick& t : ticks) {
        Stats& s = by_timer[number_of(t.timer)];
        const double late = t.at - double(t.due);
        ++s.ticks;
        s.sum += late;
        s.worst = std::max(s.worst, late);
    }

    std::printf("Real clock, real window: lateness of each tick (delivery - due)\n");
    std::printf("%-8s %6s %9s %11s %11s\n", "timer", "ticks", "expected", "mean (ms)", "worst (ms)");
    bool counts_ok = true;
    double mean_all = 0, worst_all = 0;
    for (const auto& [n, s] : by_timer) {
        const std::string name = "Timer" + std::to_string(n);
        const int want = kExpected.count(name) ? kExpected.at(name) : 0;
        counts_ok = counts_ok && s.ticks == want;
        const double mean = s.sum / s.ticks;
        mean_all += s.sum;
        worst_all = std::max(worst_all, s.worst);
        std::printf("%-8s %6d %9d %11.3f %11.3f\n", name.c_str(), s.ticks, want, mean, s.worst);
    }
    counts_ok = counts_ok && by_timer.size() == kExpected.size() && int(ticks.size()) == kOpeningTicks;
    mean_all /= double(ticks.size());
    // What an idle machine gives: the host waits for each due time itself.
    const bool on_time = mean_all <= 0.2 && worst_all <= 2.0;
    // The run time's time 0 is when start() ran: Timer1's first tick is due 10 ms later.
    const Tick& first = *std::find_if(ticks.begin(), ticks.end(), [](const Tick& t) { return t.timer == "Timer1"; });
    const double origin = double(first.due - 10);
    const double drift = ticks.back().at - origin - double(kOpeningEnd);
    std::printf("all      %6zu %9d %11.3f %11.3f\n", ticks.size(), kOpeningTicks, mean_all, worst_all);
    std::printf("start() called at %.3f ms, the run time's time 0 at %.0f ms\n", started, origin);
    std::printf("Timer17 ticked %.3f ms after time 0: drift at %lld ms = %+.3f ms\n", ticks.back().at - origin,
                static_cast<long long>(kOpeningEnd), drift);
    std::printf("tick counts: %s; lateness: %s\n", counts_ok ? "as expected" : "WRONG",
                on_time ? "within 0.2 ms mean, 2 ms worst" : "OUT OF BOUNDS");
    return counts_ok && on_time;
}

// The closing screen ends the program 18000 ms after its creation: one long
// wait, whose last stretch the host waits for separately.
bool closing_screen_run() {
    qt::QtHost host;
    Runtime rt(scenes::catalog(), "feudebut", host);
    host.attach(rt);
    double created = 0, ended = 0;
    Millis due = 0;
    rt.set_tick_observer([&](const Scene& s, int timer, Millis d, Millis) {
        if (s.name() == "tab3" && s.control_name(timer) == "Timer1") {
            ended = double(host.elapsed_ns()) / 1e6;
            due = d;
        }
    });
    QTimer::singleShot(20000 + 2000, [] {
        std::fprintf(stderr, "the closing screen did not end the program in time\n");
        QCoreApplication::exit(1);
    });
    host.warm_up(*rt.type("feudebut")->design);
    rt.start();
    QTimer::singleShot(100, [&] {
        created = double(host.elapsed_ns()) / 1e6;
        rt.show_scene("tab3");
    });
    const int status = QApplication::exec();
    const double after = ended - created;
    const bool ok = status == 0 && rt.ended() && std::abs(after - 18000.0) <= 5.0;
    std::printf("\nClosing screen, real clock: created at %.3f ms, its end due at %lld ms, ended at %.3f ms\n",
                created, static_cast<long long>(due), ended);
    std::printf("the program ended %.3f ms after the closing screen's creation (%+.3f ms): %s\n", after,
                after - 18000.0, ok ? "within 5 ms" : "OUT OF BOUNDS");
    return ok;
}

bool virtual_clock_runs() {
    QElapsedTimer timer;
    timer.start();
    int runs = 0;
    bool counts_ok = true;
    while (runs < 20 || timer.elapsed() < 3000) {
        Millis clock = 0;
        int ticks = 0;
        qt::QtHost host([&clock] { return clock; });
        Runtime rt(scenes::catalog(), "feudebut", host);
        host.attach(rt);
        rt.set_tick_observer([&](const Scene&, int, Millis, Millis) { ++ticks; });
        rt.start();
        advance_virtual_clock(rt, clock, kOpeningEnd);
        counts_ok = counts_ok && ticks == kOpeningTicks;
        ++runs;
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("\nVirtual clock, real window: %d openings in %.0f ms\n", runs, ms);
    std::printf("%.1f openings per second; %.0f ms of virtual time per ms of real time; tick counts %s\n",
                runs * 1000.0 / ms, runs * double(kOpeningEnd) / ms, counts_ok ? "as expected" : "WRONG");
    return counts_ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: %s\nPlays the opening on the real clock and prints how late each tick came, then the\n"
                    "closing screen's end and the speed on a virtual clock.\n",
                    argv[0]);
        return 0;
    }
    const auto app = qt::start_process(argc, argv);
    const bool real_ok = real_clock_run();
    const bool closing_ok = closing_screen_run();
    const bool virtual_ok = virtual_clock_runs();
    return real_ok && closing_ok && virtual_ok ? 0 : 1;
}
