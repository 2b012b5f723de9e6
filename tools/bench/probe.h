#pragma once
// What the benchmark's programs report about themselves: the monotonic
// clock (shared with the parent), CPU time, peak memory and the shared
// libraries mapped. Each child prints "key value" lines for its parent.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "shell/qt/monotonic.h"

namespace zepo::bench {

using qt::monotonic_ns;

// User and system time of every thread of this process.
inline long long cpu_ns() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ns = [](const timeval& t) { return (long long)t.tv_sec * 1'000'000'000 + (long long)t.tv_usec * 1000; };
    return ns(u.ru_utime) + ns(u.ru_stime);
}

inline int mapped_libraries() {
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> libs;
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        if (path.find(".so") != std::string::npos) libs.insert(path);
    }
    return int(libs.size());
}

// A field of /proc/self/status in KiB (VmHWM: peak resident, VmRSS: now).
inline long status_kib(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string key = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
    return -1;
}

// Events until the window is on screen (the window system has exposed it),
// so that painting it goes all the way to the screen.
template <class Window>
void wait_exposed(Window& w) {
    const long long give_up = monotonic_ns() + 2'000'000'000LL;
    while (!(w.windowHandle() && w.windowHandle()->isExposed()) && monotonic_ns() < give_up)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

inline void report(const char* key, double value) {
    std::printf("%s %.6f\n", key, value);
    std::fflush(stdout);
}

}  // namespace zepo::bench
