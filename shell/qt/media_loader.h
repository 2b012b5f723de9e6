#pragma once
// Loading the media module (shell/media), which brings libgsf and
// FluidSynth into the process: once, when a scene with media clips is
// first created.
#include <QStringList>

#include "shell/media/media_module.h"

namespace zepo::qt {

// Where the media module is looked for, in order: beside the executable,
// then in <executable's folder>/../<libdir>/zepo.
QStringList media_module_paths();

// The media module of this process, loaded at the first call, whichever
// thread makes it (others wait for it); null when it cannot be: then every
// clip stays silent and blank, and the loader's error is told once on
// standard error. Tests that link the media code in give its entry point
// first; nothing is loaded then.
media::MediaModule* media_module();
void use_linked_media_module(media::MediaModule* (*entry)(int version));

}  // namespace zepo::qt
