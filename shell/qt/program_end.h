#pragma once
// The end of the program, once the game's own work is done; part of the
// game's start and end (program_start.h), beside main().
#include "shell/qt/media.h"

namespace zepo::qt {

// Stops the sound's worker (a recording is closed whole), then gives back
// `status` for main() to return. The process ends here instead: of the
// ending signal (SIGTERM, SIGINT, SIGHUP) that asked for the end, if one
// did; or with `status`, without waiting for it, when the worker is still
// held by the audio system (a sound server that never answers, a pipe that
// nobody reads) a moment later.
int finish_program(Media& media, int status);

}  // namespace zepo::qt
