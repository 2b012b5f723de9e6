#include "shell/qt/program_end.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace zepo::qt {

int finish_program(Media& media, int status) {
    if (media.shut_down(std::chrono::milliseconds(300))) return status;
    // Nothing is saved, and a thread stuck in the audio system cannot be
    // stopped: ending without the static destructors keeps it from running
    // on into them.
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace zepo::qt
