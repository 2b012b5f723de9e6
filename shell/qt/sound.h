#pragma once
// The media module's music: FluidSynth behind the Sound interface.
#include <memory>

#include "shell/qt/media_module.h"

namespace zepo::qt {

std::unique_ptr<Sound> new_fluid_sound(const SoundSettings&);

}  // namespace zepo::qt
