#pragma once
// The media clips of the Qt host. Each clip's embedded object, a compound
// file among the program's resources, gives the file that the clip plays
// and the picture that it shows; the music plays through FluidSynth. Both
// come from the media module (media_module.h), loaded when a scene with
// clips is first created. Nothing here reports a failure to the player: a
// clip whose object, file, sound font, audio device or module is missing
// stays silent, and a clip without a readable picture stays blank.
//
// The sound lives on a worker thread of its own: the window thread only
// posts to it and reads what it last reported, so that no file, sound
// font, synthesiser or audio system can hold the game up.
//
// Choices left to the host: activating a clip that plays starts it over;
// one clip sounds at a time, so activating another clip stops the one that
// plays (once the new one has its music); closing a clip that is silent
// does nothing.
#include <QImage>
#include <QString>
#include <QStringList>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "shell/qt/media_module.h"
#include "shell/runtime/scene.h"

namespace zepo::qt {

// Where the files of the stored media folder are looked for, in order:
// $ZEPO_MEDIA_DIR alone if it is set; else $XDG_DATA_HOME/zepo/media
// (~/.local/share/zepo/media), then zepo/media in each of $XDG_DATA_DIRS
// (/usr/local/share:/usr/share), relative folders ignored as the XDG rules
// say.
QStringList media_folders();

// The file that a stored path names (its name after the last backslash),
// in the first media folder that has it; empty when none has.
QString find_media_file(const QString& stored_path);

// Music files larger than this are refused unread: no real piece comes near.
inline constexpr qint64 kMaxMusicFile = 32 << 20;

// A music file's bytes, read whole when it is no larger than the cap;
// nothing for a larger file (it is not read) or one that cannot be read.
std::optional<QByteArray> read_music_file(const QString& path);

// Where the media module is looked for, in order: beside the executable,
// then in <executable's folder>/../<libdir>/zepo.
QStringList media_module_paths();

// The media module of this process, loaded at the first call; null when it
// cannot be (then every clip stays silent and blank). Tests that link the
// media code in give its entry point first; nothing is loaded then.
MediaModule* media_module();
void use_linked_media_module(MediaModule* (*entry)(int version));

class Media {
public:
    explicit Media(SoundSettings settings = SoundSettings::from_environment());
    // Everything stops; a worker stuck in the audio system is left behind.
    ~Media();
    Media(const Media&) = delete;
    Media& operator=(const Media&) = delete;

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

    // Stops the worker, waiting at most `grace` for it: false when it is
    // still held by the audio system (then nothing more can be asked of it).
    bool shut_down(std::chrono::milliseconds grace);

private:
    struct Clip;
    struct Worker;
    using Key = std::pair<const Scene*, int>;

    void play(Clip& clip);
    void stop(Clip& clip);

    SoundSettings settings_;
    std::map<Key, Clip> clips_;
    std::shared_ptr<Worker> worker_;  // shared with its thread, which may outlive us
    std::thread thread_;
    Sound::Voice last_voice_ = 0;
};

// The end of the program, once the game's own work is done: gives back
// `status`, unless the sound's worker is still held by the audio system (a
// sound server that never answers, a pipe that nobody reads) a moment
// later; then the process ends here, with `status`, without waiting for it.
int finish_program(Media& media, int status);

}  // namespace zepo::qt
