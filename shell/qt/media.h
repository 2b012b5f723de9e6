#pragma once
// The media clips of the Qt host. Each clip's embedded object, a compound
// file among the program's resources, gives the file that the clip plays
// and the picture that it shows; the music plays through FluidSynth. Both
// come from the media module (shell/media/media_module.h), which the
// worker thread loads ahead of need (prepare()), or at the latest when a
// scene with clips is first created. The game shows no failure: a clip
// whose object, file, sound font, audio device or module is missing stays
// silent, saying why once on standard error, and a clip without a
// readable picture stays blank.
//
// The sound lives on a worker thread of its own (media_worker.h): the
// window thread only posts to it and reads what it last reported, so that
// no module, file, sound font, synthesiser or audio system can hold the
// game up.
//
// Choices left to the host: activating a clip that plays starts it over;
// one clip sounds at a time, so activating another clip stops the one that
// plays (once the new one has its music); closing a clip that is silent
// does nothing.
#include <QImage>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "shell/media/media_module.h"
#include "shell/runtime/scene.h"

namespace zepo::qt {

class MediaWorker;
class MediaNotices;

// $ZEPO_AUDIO_DRIVER and $ZEPO_AUDIO_FILE, for runs without a sound card.
media::SoundSettings sound_settings_from_environment();

class Media {
public:
    explicit Media(media::SoundSettings settings = sound_settings_from_environment());
    // Everything stops; a worker stuck in the audio system is left behind.
    ~Media();
    Media(const Media&) = delete;
    Media& operator=(const Media&) = delete;

    // The worker starts and loads the media module, off the window thread:
    // for a moment when the game can tell that clips are near.
    void prepare();
    // The scene's clips load their objects, silent.
    void scene_created(const Scene& scene);
    // Its clips stop and go.
    void scene_destroyed(const Scene& scene);
    // A clip's Action: 7 plays it, 9 closes it; other values do nothing.
    void action(const Scene& scene, int control, int action);
    void stop_all();

    // The clip's cached picture; null when its object gave none.
    const QImage* picture(const Scene& scene, int control) const;
    // What the worker last reported, without waiting for it: a clip just
    // activated plays once its music has started; one just closed or
    // taken over by another is silent at once.
    bool playing(const Scene& scene, int control) const;
    bool anything_playing() const;
    // Whether the synthesiser and an audio output came up (after a first play).
    bool sound_available() const;
    // Whether the worker has handled every press and close posted so far.
    bool settled() const;

    // Stops the worker, waiting at most `grace` for it: false when it is
    // still held by the audio system (then nothing more can be asked of it).
    bool shut_down(std::chrono::milliseconds grace);

private:
    struct Clip {
        int number = 0;  // for the whole run
        const char* object = nullptr;
        std::optional<media::ClipContent> content;
        int since = 0;  // the first press since it was last closed; 0: closed
    };
    using Key = std::pair<const Scene*, int>;

    bool start_worker();
    void play(Clip& clip);
    void stop(Clip& clip);
    bool reports_playing(const Clip& clip) const;

    media::SoundSettings settings_;
    std::map<Key, Clip> clips_;
    std::shared_ptr<MediaNotices> notices_;
    std::shared_ptr<MediaWorker> worker_;  // shared with its thread, which may outlive us
    std::thread thread_;
    int last_clip_ = 0;
    int last_press_ = 0;
};

}  // namespace zepo::qt
