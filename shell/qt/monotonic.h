#pragma once
// The monotonic clock in nanoseconds: the real host's clock, and the one on
// which the tests and the benchmarks compare moments across processes.
// Plain POSIX, so that programs without the host (the bare Qt programs of
// the benchmark) read it too.
#include <ctime>

namespace zepo::qt {

inline long long monotonic_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace zepo::qt
