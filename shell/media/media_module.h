#pragma once
// What crosses into the media module, the shared library that holds
// everything that needs libgsf or FluidSynth; the one header of it that
// the host sees. The game loads the module off the window thread ahead of
// need, so that a game that never nears the jukebox never maps them;
// without it the clips stay silent and blank. Both sides are built
// together: the entry point refuses any other version of this interface.
#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace zepo::media {

inline constexpr int kMediaModuleVersion = 2;

// Events of every kind in a whole music file (notes, controllers, system
// exclusive and meta events) beyond which it is refused unplayed. A long
// orchestral piece holds some tens of thousands; a million still reads in
// tens of milliseconds into 8 MB.
inline constexpr qint64 kMaxPieceEvents = 1'000'000;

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

// A music file read, ready to play: the module's own.
class Piece {
public:
    virtual ~Piece() = default;
};

enum class LoadError {
    None,
    NotMidi,        // neither a MIDI file nor one inside an RMID file, or a malformed one
    TooManyEvents,  // more than kMaxPieceEvents
    OutOfMemory,
    GivenUp,        // the caller's give_up() said so
};

struct Loaded {
    std::shared_ptr<const Piece> piece;  // null: see `error`
    LoadError error = LoadError::None;
};

// One synthesiser and its audio output. Every call comes from one thread,
// the host's media worker, and may take its time (a sound font loads, an
// audio system answers slowly); rendering runs on the output's own thread.
class Sound {
public:
    virtual ~Sound() = default;
    // Reads a music file (an RMID or MIDI file's bytes). It asks `give_up`
    // now and then, and gives up once that says so.
    virtual Loaded load(QByteArray file, const std::function<bool()>& give_up) = 0;
    // The piece plays from its beginning, in place of whatever played.
    // False: nothing can sound (no sound font, no audio output); nothing
    // plays then.
    virtual bool play(const std::shared_ptr<const Piece>&) = 0;
    virtual void stop() = 0;
    // Whether a piece plays. Once its end has come, the output goes down
    // (after its last notes) and the processor rests; the next play brings
    // it up again.
    virtual bool playing() = 0;
    // Whether the output is up: something plays, or its last notes ring.
    virtual bool sounding() const = 0;
    // Whether the synthesiser and an audio output have come up once.
    virtual bool up() const = 0;
    // Why the music is silent, a few words each, since the last call: no
    // sound font, no audio output, a recording that ended. The host tells
    // the player, once each.
    virtual QStringList notices() = 0;
};

class MediaModule {
public:
    // What the module's libraries print (FluidSynth, ALSA, JACK, GLib's)
    // is process-wide state: the loader calls this once, right after the
    // entry point, before anything else of the module runs.
    virtual void install_log_handlers() = 0;
    virtual std::optional<ClipContent> read_clip_object(QByteArrayView bytes) = 0;
    // Null when no thread or memory can be had for it.
    virtual std::unique_ptr<Sound> new_sound(const SoundSettings&) = 0;

protected:
    ~MediaModule() = default;  // the module's own, for the whole run
};

}  // namespace zepo::media

// The module's one entry point; null for any other interface version.
extern "C" zepo::media::MediaModule* zepo_media_module(int version);
