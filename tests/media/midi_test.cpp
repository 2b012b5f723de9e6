// The music files' contents, as the media module reads them before the
// synthesiser sees them: RMID files unwrapped, MIDI files counted, refused
// or read into the events that sound, all tracks merged in time.
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "shell/media/clip_object.h"
#include "shell/media/midi_score.h"
#include "tests/support/made_midi.h"

namespace zepo::qt {
namespace {

using media::midi_of_rmid;
using test_support::be32;
using test_support::riff;
using test_support::smf;
using test_support::tiny_midi;
using test_support::tiny_rmi;

// --- RMID files ---------------------------------------------------------------------

struct RmidCase {
    const char* name;
    QByteArray bytes;
    bool gives_midi;
};

void PrintTo(const RmidCase& r, std::ostream* os) { *os << r.name; }

QByteArray cut_data_chunk() {
    QByteArray b = tiny_rmi();
    b.chop(10);
    return b;
}

const RmidCase rmid_cases[] = {
    {"DataChunk", tiny_rmi(), true},
    {"DataAfterAnOddSizedChunk", riff("RMID", {{"LIST", "odd"}, {"data", tiny_midi()}}), true},
    {"BareMidiFile", tiny_midi(), true},
    {"WaveNotMidi", riff("WAVE", {{"data", tiny_midi()}}), false},
    {"NoDataChunk", riff("RMID", {{"LIST", "info"}}), false},
    {"DataChunkCut", cut_data_chunk(), false},
    {"DataNotMidi", riff("RMID", {{"data", "MTrk...."}}), false},
    {"TooShort", QByteArray("RIFF"), false},
};

class Rmid : public ::testing::TestWithParam<RmidCase> {};

TEST_P(Rmid, UnwrapsTheStandardMidiFile) {
    const auto midi = midi_of_rmid(GetParam().bytes);
    ASSERT_EQ(midi.has_value(), GetParam().gives_midi);
    if (midi) {
        EXPECT_EQ(midi->toByteArray(), tiny_midi());
    }
}

INSTANTIATE_TEST_SUITE_P(Media, Rmid, ::testing::ValuesIn(rmid_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- MIDI files: counted, then read -----------------------------------------------

const QByteArray kEnd("\x00\xFF\x2F\x00", 4);

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values) b.append(char(v));
    return b;
}

struct CountCase {
    const char* name;
    QByteArray midi;
    std::optional<qint64> events;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

// Every case's track is counted as the player reads it: a truncated track
// ends at its last whole event; bytes no event starts with spoil the file.
const CountCase count_cases[] = {
    {"Scale", tiny_midi(), 18},  // a program change, eight notes on and off, the end
    {"RunningStatus", smf(0, {bytes({0, 0x90, 60, 100, 10, 62, 100, 10, 0x80, 60, 0, 0, 62, 0}) + kEnd}), 5},
    {"MetaAndExclusiveCount", smf(0, {bytes({0, 0xFF, 0x01, 2, 'h', 'i', 0, 0xF0, 3, 0x7E, 0x7F, 0xF7}) + kEnd}), 3},
    {"TwoTracks", smf(1, {kEnd, bytes({0, 0xC0, 5}) + kEnd}), 3},
    {"TrackCutInAnEvent", smf(0, {bytes({0, 0x90, 60, 100, 0, 0x90, 60})}), 1},
    {"TrackCutInItsLength", smf(0, {bytes({0, 0xF0, 0x81})}), 0},
    {"ChunkLongerThanTheFile", smf(0, {bytes({0, 0x90, 60, 100})}).replace(18, 4, be32(1000)), 1},
    {"OtherChunksSkipped",
     QByteArray("MThd").append(be32(6)).append(bytes({0, 0, 0, 1, 0, 96})).append("XYZW").append(be32(2)).append("ab")
         .append("MTrk").append(be32(4)).append(kEnd), 1},
    {"DataWithoutStatus", smf(0, {bytes({0, 60, 100}) + kEnd}), std::nullopt},
    {"DataByteAboveItsRange", smf(0, {bytes({0, 0x90, 60, 0x80}) + kEnd}), std::nullopt},
    {"SystemCommonInAFile", smf(0, {bytes({0, 0xF4}) + kEnd}), std::nullopt},
    {"DeltaOfFiveBytes", smf(0, {bytes({0x81, 0x81, 0x81, 0x81, 0x01, 0xC0, 0}) + kEnd}), std::nullopt},
    {"NoTrack", smf(0, {}), std::nullopt},
    {"NotMidi", QByteArray("RIFF....RMID"), std::nullopt},
    {"ZeroDivision", smf(0, {kEnd}).replace(12, 2, QByteArray(2, '\0')), std::nullopt},
};

class MidiCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(MidiCount, CountsEveryWholeEvent) { EXPECT_EQ(media::count_midi_events(GetParam().midi), GetParam().events); }

INSTANTIATE_TEST_SUITE_P(Media, MidiCount, ::testing::ValuesIn(count_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The count stops past its bound, so that a file of millions of events costs
// no more than the bound to refuse.
TEST(MidiCount, StopsPastTheBound) {
    EXPECT_EQ(media::count_midi_events(test_support::notes_at_one_moment(1000), 100), 101);
}

media::Score score_of(const QByteArray& midi) {
    auto read = media::read_score(midi, 44100);
    if (!std::holds_alternative<media::Score>(read)) {
        ADD_FAILURE() << "not read";
        return {};
    }
    return std::get<media::Score>(std::move(read));
}

struct Timed {
    quint32 frame, message;
    bool operator==(const Timed&) const = default;
};

void PrintTo(const Timed& t, std::ostream* os) { *os << t.frame << ":" << std::hex << t.message << std::dec; }

std::vector<Timed> timed(const media::Score& s) {
    std::vector<Timed> out;
    for (const auto& e : s.events) out.push_back({e.frame, e.message});
    return out;
}

// At 96 ticks a quarter note: 120 beats a minute until the tempo track
// says one second a quarter at tick 96; the second track's events fall
// between and after, in time order; at one tick, the earlier track first.
TEST(MidiScore, MergesTheTracksInTimeWithTheTempo) {
    const QByteArray tempo = bytes({0x60, 0xFF, 0x51, 3, 0x0F, 0x42, 0x40}) + kEnd;  // 1,000,000 us
    const QByteArray notes = bytes({0, 0x91, 60, 100, 0x60, 0x81, 60, 0, 0x60, 0x91, 62, 90, 0x60, 0x81, 62, 0}) +
                             bytes({0, 0xFF, 0x2F, 0});
    const QByteArray first = bytes({0x60, 0xC2, 7}) + kEnd;  // on tick 96 too, in an earlier track
    const media::Score s = score_of(smf(1, {tempo, first, notes}));
    const std::vector<Timed> expected = {
        {0, 0x643C91},            // note on at 0
        {22050, 0x07C2},          // tick 96: half a second; the earlier track first
        {22050, 0x3C81},          // its note off
        {66150, 0x5A3E91},        // tick 192: then a second a quarter
        {66150 + 44100, 0x3E81},  // 96 ticks more: a second later
    };
    EXPECT_EQ(timed(s), expected);
    EXPECT_EQ(s.end, 66150u + 44100u);
}

// SMPTE time: 25 frames a second of 40 ticks, a millisecond a tick; tempo
// events change nothing.
TEST(MidiScore, SmpteTime) {
    QByteArray midi = smf(0, {bytes({0, 0xFF, 0x51, 3, 0x0F, 0x42, 0x40, 0x87, 0x68, 0xC0, 1}) + kEnd});  // tick 1000
    midi[12] = char(-25);
    midi[13] = 40;
    EXPECT_EQ(timed(score_of(midi)), (std::vector<Timed>{{44100, 0x01C0}}));
}

TEST(MidiScore, KeepsExclusivesWithoutTheirFraming) {
    QByteArray track = bytes({0, 0xF0, 5, 0x7E, 0x7F, 0x09, 0x01, 0xF7});  // General MIDI on
    track += bytes({0, 0xF0, 0x88, 0x01}) + QByteArray(1025, '\x01');          // longer than any kept
    const media::Score s = score_of(smf(0, {track + kEnd}));
    ASSERT_EQ(s.exclusives.size(), 1u);
    EXPECT_EQ(s.exclusives[0], bytes({0x7E, 0x7F, 0x09, 0x01}));
    EXPECT_EQ(timed(s), (std::vector<Timed>{{0, 0xF0}}));
}

// A million events is the most a piece may have: refused beyond, before
// anything is built for it.
TEST(MidiScore, RefusesMoreEventsThanAnyPiece) {
    // Two events a pair, and the end of the track.
    const int pairs = int(media::kMaxScoreEvents / 2);
    EXPECT_TRUE(std::holds_alternative<media::Score>(media::read_score(test_support::notes_at_one_moment(pairs - 1), 44100)));
    const auto refused = media::read_score(test_support::notes_at_one_moment(pairs), 44100);
    ASSERT_TRUE(std::holds_alternative<media::ScoreError>(refused));
    EXPECT_EQ(std::get<media::ScoreError>(refused), media::ScoreError::TooManyEvents);
}

TEST(MidiScore, GivesUpWhenAsked) {
    int asked = 0;
    const auto read = media::read_score(test_support::notes_at_one_moment(100000), 44100, [&] { return ++asked > 2; });
    ASSERT_TRUE(std::holds_alternative<media::ScoreError>(read));
    EXPECT_EQ(std::get<media::ScoreError>(read), media::ScoreError::GivenUp);
}

}  // namespace
}  // namespace zepo::qt
