// MIDI files on any bytes, as the media module reads them before the
// synthesiser sees them: counted, then read into a score. An RMID file's
// MIDI file is read as the game reads it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <variant>

#include "shell/media/clip_object.h"
#include "shell/media/midi_score.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zepo::media;
    const QByteArrayView bytes(data, qsizetype(size));
    const QByteArrayView midi = midi_of_rmid(bytes).value_or(bytes);
    const auto count = count_midi_events(midi);
    const auto read = read_score(midi, 44100);
    // The count and the reading agree on what is refused.
    if (count && *count > kMaxScoreEvents + 1) std::abort();
    const auto* error = std::get_if<ScoreError>(&read);
    if (!count != (error && *error == ScoreError::NotMidi)) std::abort();
    if (count && *count > kMaxScoreEvents && !(error && *error == ScoreError::TooManyEvents)) std::abort();
    if (error) return 0;
    // What is read is whole: in time order, no more events than counted,
    // every system exclusive there and within its bound.
    const Score& score = std::get<Score>(read);
    if (qint64(score.events.size()) > *count) std::abort();
    quint32 last = 0;
    for (const ScoreEvent& e : score.events) {
        if (e.frame < last || e.frame > score.end) std::abort();
        last = e.frame;
        if ((e.message & 0xFF) == 0xF0 && (e.message >> 8) >= score.exclusives.size()) std::abort();
        if ((e.message & 0x80) == 0) std::abort();
    }
    for (const QByteArray& x : score.exclusives)
        if (x.size() > kMaxExclusiveSize) std::abort();
    return 0;
}
