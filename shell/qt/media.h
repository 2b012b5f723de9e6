#pragma once
// The media clips of the Qt host. Each clip's embedded object, a compound
// file among the program's resources, gives the file that the clip plays
// and the picture that it shows; the music plays through FluidSynth, whose
// audio driver runs on a thread of its own. Nothing here reports a failure
// to the player: a clip whose object, file, sound font or audio device is
// missing stays silent, and a clip without a readable picture stays blank.
//
// Choices left to the host: activating a clip that plays starts it over;
// one clip sounds at a time, so activating another clip stops the one that
// plays (once the new one has its music); closing a clip that is silent
// does nothing.
#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "shell/runtime/scene.h"

namespace zepo::qt {

// What the host reads from a clip's object.
struct ClipContent {
    QString path;     // as stored, in the host's media folder C:\WINDOWS\MEDIA\ .
    QString options;  // the device type first: "sequencer,..."
    QImage picture;   // the cached picture
};

// Empty when the bytes are not a whole, well-formed media-player object.
std::optional<ClipContent> read_clip_object(QByteArrayView bytes);

// Where the files of the stored media folder are looked for, in order:
// $ZEPO_MEDIA_DIR alone if it is set; else $XDG_DATA_HOME/zepo/media
// (~/.local/share/zepo/media), then zepo/media in each of $XDG_DATA_DIRS
// (/usr/local/share:/usr/share).
QStringList media_folders();

// The file that a stored path names (its name after the last backslash),
// in the first media folder that has it; empty when none has.
QString find_media_file(const QString& stored_path);

// The standard MIDI file inside an RMID file; a bare MIDI file passes as it is.
std::optional<QByteArray> midi_of_rmid(QByteArrayView bytes);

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
    bool playing(const Scene& scene, int control) const;
    bool anything_playing() const;
    // Whether the synthesiser and its audio driver came up (after a first play).
    bool sound_available() const;

private:
    struct Clip;
    using Key = std::pair<const Scene*, int>;

    void play(Clip& clip);
    void stop(Clip& clip);
    Sound* sound();

    SoundSettings settings_;
    std::map<Key, Clip> clips_;
    std::unique_ptr<Sound> sound_;
    bool sound_tried_ = false;
};

}  // namespace zepo::qt
