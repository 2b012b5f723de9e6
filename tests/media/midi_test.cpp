// The music files' contents, as the media module reads them before the
// synthesiser sees them: RMID files unwrapped.
#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "shell/media/clip_object.h"
#include "tests/support/made_midi.h"

namespace zepo::qt {
namespace {

using media::midi_of_rmid;
using test_support::riff;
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

}  // namespace
}  // namespace zepo::qt
