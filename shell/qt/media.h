#pragma once
// The media clips of the Qt host. Each clip's embedded object, a compound
// file among the program's resources, gives the file that the clip plays
// and the picture that it shows; the music plays through FluidSynth, whose
// audio driver runs on a thread of its own. Nothing here reports a failure
// to the player: a clip whose object, file, sound font or audio device is
// missing stays silent, and a clip without a readable picture stays blank.
// The synthesiser comes up on a thread of its own at the first play, which
// returns at once: the music starts when it is up.
//
// Choices left to the host: activating a clip that plays starts it over;
// one clip sounds at a time, so activating another clip stops the one that
// plays (once the new one has its music); closing a clip that is silent
// does nothing.
#include <QImage>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <utility>

#include "shell/qt/clip_object.h"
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

// How the music reaches the speakers. Empty fields keep FluidSynth's defaults.
struct SoundSettings {
    QString driver;          // FluidSynth's audio.driver
    QString file;            // audio.file.name, for the "file" driver
    QStringList soundfonts;  // tried in order; empty: the system's General MIDI fonts

    // $ZEPO_AUDIO_DRIVER and $ZEPO_AUDIO_FILE, for runs without a sound card.
    static SoundSettings from_environment();
};

class Sound;

class Media {
public:
    explicit Media(SoundSettings settings = SoundSettings::from_environment());
    ~Media();  // everything stops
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
    // These three wait for a synthesiser that is coming up to be up or to
    // have failed: a clip whose music waits for it is not yet known to play.
    bool playing(const Scene& scene, int control) const;
    bool anything_playing() const;
    // Whether the synthesiser and its audio driver came up (after a first play).
    bool sound_available() const;

private:
    struct Clip;
    using Key = std::pair<const Scene*, int>;

    void play(Clip& clip);
    void stop(Clip& clip);
    Sound& sound();

    SoundSettings settings_;
    std::map<Key, Clip> clips_;
    std::unique_ptr<Sound> sound_;
};

}  // namespace zepo::qt
