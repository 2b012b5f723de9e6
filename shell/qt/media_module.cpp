// The media module's entry point (built into zepo_media).
#include "shell/qt/media_module.h"

#include "shell/qt/sound.h"

namespace zepo::qt {
namespace {

class Module final : public MediaModule {
public:
    // Hands the module's two services to the host's own clip reader and FluidSynth sound.
    std::optional<ClipContent> read_clip_object(QByteArrayView bytes) override { return qt::read_clip_object(bytes); }
    std::unique_ptr<Sound> new_sound(const SoundSettings& s) override { return new_fluid_sound(s); }
};

}  // namespace
}  // namespace zepo::qt

extern "C" __attribute__((visibility("default"))) zepo::qt::MediaModule* zepo_media_module(int version) {
    static zepo::qt::Module module;
    // A caller built for another kMediaModuleVersion gets null, so the loader says this is not the
    // game's module and tries its next place.
    return version == zepo::qt::kMediaModuleVersion ? &module : nullptr;
}
