#pragma once
#include <algorithm>

#include "shell/runtime/runtime.h"

namespace zepo {

// Moves a virtual clock (the one the host's now() reads) on to target,
// stopping at every due time on the way so that each tick comes exactly on
// time. A tick may open a message box whose nested loop moves the clock
// further; the target stays as it was.
inline void advance_virtual_clock(Runtime& rt, Millis& clock, Millis target) {
    while (!rt.ended()) {
        const auto due = rt.next_due();
        if (!due || *due > target) break;
        clock = std::max(clock, *due);
        rt.clock();
    }
    clock = std::max(clock, target);
    rt.clock();
}

}  // namespace zepo
