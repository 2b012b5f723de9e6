#include "shell/qt/program_end.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "shell/qt/program_start.h"

namespace zepo::qt {

int finish_program(Media& media, int status) {
    const bool stopped = media.shut_down(std::chrono::milliseconds(300));
    // Nothing is saved, and a thread stuck in the audio system cannot be
    // stopped: ending without the static destructors keeps it from running
    // on into them.
    std::fflush(nullptr);
    if (const int signal = ending_signal()) die_of_signal(signal);
    if (stopped) return status;
    std::_Exit(status);
}

}  // namespace zepo::qt
