#pragma once
// The media module's music: FluidSynth behind the Sound interface.
#include <memory>

#include "shell/media/media_module.h"

namespace zepo::media {

std::unique_ptr<Sound> new_fluid_sound(const SoundSettings&);

}  // namespace zepo::media
