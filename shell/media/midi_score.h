#pragma once
// A standard MIDI file read into what the synthesiser plays: its channel
// messages and system exclusive messages, all tracks merged, each at the
// frame where it sounds. The file is the player's: every count and length
// in it is checked, and a file holding more events than any piece does is
// refused by a first pass that counts them and allocates nothing, before
// anything is built for it. Plain parsing, no synthesiser: fuzzers call it.
#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "shell/media/media_module.h"

namespace zepo::media {

inline constexpr qint64 kMaxScoreEvents = kMaxPieceEvents;
// System exclusive messages kept of a piece, and their longest: resets and
// settings of a few bytes each in real pieces; the others are left out.
inline constexpr int kMaxExclusives = 256;
inline constexpr int kMaxExclusiveSize = 1024;

// The events of the standard MIDI file `midi`, every track's, counting no
// further than `bound` + 1; nothing when the file is malformed.
std::optional<qint64> count_midi_events(QByteArrayView midi, qint64 bound = kMaxScoreEvents);

struct ScoreEvent {
    quint32 frame;    // when it sounds, from the piece's start
    quint32 message;  // status | data 1 << 8 | data 2 << 16; a system exclusive: 0xF0 | its index << 8
};

struct Score {
    std::vector<ScoreEvent> events;  // in the order they sound
    std::vector<QByteArray> exclusives;  // without their leading 0xF0 and closing 0xF7
    quint32 end = 0;  // when the last track ends
};

enum class ScoreError {
    NotMidi,        // not a standard MIDI file, a malformed one, or one without a track
    TooManyEvents,  // more than kMaxScoreEvents
    GivenUp,        // `give_up` said so
};

// The piece at `sample_rate` frames a second. Events later than the
// frame counter can tell (27 hours at 44.1 kHz) are left out. `give_up` is
// asked now and then, so that a newer request need not wait for this one.
std::variant<Score, ScoreError> read_score(QByteArrayView midi, int sample_rate,
                                           const std::function<bool()>& give_up = {});

}  // namespace zepo::media
