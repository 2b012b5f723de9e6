#pragma once
// What crosses into the media module, the shared library that holds
// everything that needs libgsf or FluidSynth. The game loads it when a
// scene with media clips is first created, so that a game that never
// shows the jukebox never maps them; without it the clips stay silent and
// blank. Both sides are built together: the entry point refuses any other
// version of this interface.
#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace zepo::media {

inline constexpr int kMediaModuleVersion = 1;

// What the host reads from a clip's embedded object.
struct ClipContent {
    QString path;     // as stored, in the host's media folder C:\WINDOWS\MEDIA\ .
    QString options;  // the device type first: "sequencer,..."
    QImage picture;   // the cached picture
};

// How the music reaches the speakers. Empty fields keep the defaults.
struct SoundSettings {
    QString driver;          // one audio driver, forced; empty: the system's, then the others
    QString file;            // where the "file" driver records (a 16-bit WAV file)
    QStringList soundfonts;  // tried in order; empty: the system's General MIDI fonts
};

// One synthesiser and its audio output. Every call comes from one thread,
// the host's media worker, and may take its time (a sound font loads, an
// audio system answers slowly); rendering runs on the output's own thread.
class Sound {
public:
    using Voice = int;

    virtual ~Sound() = default;
    // When `file` (an RMID or MIDI file's bytes) holds music: every other
    // voice stops, and this one plays from its beginning. False: nothing
    // changed, or nothing can sound (no sound font, no audio output).
    virtual bool play(Voice, QByteArrayView file) = 0;
    virtual void stop(Voice) = 0;
    // The voices still playing. Once none is, the output goes down and the
    // processor rests; the next play brings it up again.
    virtual std::vector<Voice> playing() = 0;
    // Whether the output is up: something plays, or its last notes ring.
    virtual bool sounding() const = 0;
    // Whether the synthesiser and an audio output have come up once.
    virtual bool up() const = 0;
};

class MediaModule {
public:
    virtual std::optional<ClipContent> read_clip_object(QByteArrayView bytes) = 0;
    virtual std::unique_ptr<Sound> new_sound(const SoundSettings&) = 0;

protected:
    ~MediaModule() = default;  // the module's own, for the whole run
};

}  // namespace zepo::media

// The module's one entry point; null for any other interface version.
extern "C" zepo::media::MediaModule* zepo_media_module(int version);
