#pragma once
// The end of the program, once the game's own work is done.
#include "shell/qt/media.h"

namespace zepo::qt {

// Gives back `status`, unless the sound's worker is still held by the
// audio system (a sound server that never answers, a pipe that nobody
// reads) a moment later; then the process ends here, with `status`,
// without waiting for it.
int finish_program(Media& media, int status);

}  // namespace zepo::qt
