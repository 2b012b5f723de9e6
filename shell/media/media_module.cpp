// The media module's entry point (built into zepo_media).
#include "shell/media/media_module.h"

#include <new>

#include "shell/media/clip_object.h"
#include "shell/media/library_logs.h"
#include "shell/media/sound.h"

namespace zepo::media {
namespace {

// Each method forwards to the module's free functions.
class Module final : public MediaModule {
public:
    void install_log_handlers() override { install_library_log_handlers(); }
    std::optional<ClipContent> read_clip_object(QByteArrayView bytes) override { return media::read_clip_object(bytes); }
    std::unique_ptr<Sound> new_sound(const SoundSettings& s) override {
        // Running out of memory while building the synthesiser becomes null, as the interface
        // promises; other exceptions propagate.
        try {
            return new_fluid_sound(s);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
};

}  // namespace
}  // namespace zepo::media

extern "C" __attribute__((visibility("default"))) zepo::media::MediaModule* zepo_media_module(int version) {
    // Built on the first call, whatever version is asked for, and kept for the whole run.
    static zepo::media::Module module;
    return version == zepo::media::kMediaModuleVersion ? &module : nullptr;
}
