// A score played block by block: what each block hands to the synthesiser
// when a file piles events onto one moment. Whatever is dropped, no
// note-off is, so no note is left sounding.
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "shell/media/performance.h"

namespace zepo::media {
namespace {

class Heard final : public Performance::Sink {
public:
    void channel(quint32 m) override { messages.push_back(m); }
    void exclusive(const QByteArray& body) override { exclusives.push_back(body); }
    std::vector<quint32> messages;
    std::vector<QByteArray> exclusives;
};

quint32 note_on(int key, int velocity = 100) { return 0x90u | quint32(key) << 8 | quint32(velocity) << 16; }
quint32 note_off(int key) { return 0x80u | quint32(key) << 8; }
quint32 controller(int value) { return 0xB0u | 7u << 8 | quint32(value) << 16; }

std::shared_ptr<Score> score_at_zero(const std::vector<quint32>& messages) {
    auto s = std::make_shared<Score>();
    for (quint32 m : messages) s->events.push_back({0, m});
    return s;
}

int count(const std::vector<quint32>& heard, int kind) {
    int n = 0;
    for (quint32 m : heard) n += int((m & 0xF0) == quint32(kind));
    return n;
}

struct Pile {
    const char* name;
    std::vector<quint32> messages;  // all at one moment
    int note_ons, note_offs;        // heard in the first block (a velocity-0 note-on counted as a note-off)
};

void PrintTo(const Pile& p, std::ostream* os) { *os << p.name; }

std::vector<quint32> ons_then_offs(int ons, int offs, bool offs_as_silent_ons = false) {
    std::vector<quint32> m;
    for (int i = 0; i < ons; ++i) m.push_back(note_on(i % 128));
    for (int i = 0; i < offs; ++i) m.push_back(offs_as_silent_ons ? note_on(i % 128, 0) : note_off(i % 128));
    return m;
}

const Pile piles[] = {
    {"FewNotes", ons_then_offs(10, 10), 10, 10},
    {"NoteOnsBeyondTheShare", ons_then_offs(300, 0), Performance::kNoteOnsPerBlock, 0},
    {"NoteOffsAfterThemAllHeard", ons_then_offs(300, 300), Performance::kNoteOnsPerBlock, 300},
    {"SilentNoteOnsAreNoteOffs", ons_then_offs(300, 300, true), Performance::kNoteOnsPerBlock, 300},
    {"NoteOffsFirst", [] {
         auto m = ons_then_offs(0, 300);
         for (int i = 0; i < 300; ++i) m.push_back(note_on(i % 128));
         return m;
     }(), Performance::kNoteOnsPerBlock, 300},
};

class DenseMoment : public ::testing::TestWithParam<Pile> {};

TEST_P(DenseMoment, DropsNoteOnsOnlyAndNoNoteOff) {
    Performance p(score_at_zero(GetParam().messages));
    Heard first;
    p.block(64, first);
    int offs = count(first.messages, 0x80);
    for (quint32 m : first.messages) offs += int((m & 0xF0) == 0x90 && (m >> 16) == 0);
    EXPECT_EQ(int(first.messages.size()) - offs, GetParam().note_ons);
    EXPECT_EQ(offs, GetParam().note_offs);
    Heard rest;
    p.block(64, rest);
    EXPECT_TRUE(rest.messages.empty()) << "a dropped note comes back late";
    EXPECT_TRUE(p.finished());
}

INSTANTIATE_TEST_SUITE_P(Media, DenseMoment, ::testing::ValuesIn(piles),
                         [](const auto& info) { return std::string(info.param.name); });

// Beyond a block's share the messages wait for the next blocks, in order:
// late, not lost, and a note-off among them is heard too.
TEST(Performance, MessagesBeyondTheShareComeLateInOrder) {
    std::vector<quint32> messages;
    const int total = 2 * Performance::kSentPerBlock + 100;
    for (int i = 0; i < total - 1; ++i) messages.push_back(controller(i % 128));
    messages.push_back(note_off(60));
    Performance p(score_at_zero(messages));
    std::vector<quint32> heard;
    std::vector<std::size_t> per_block;
    for (int block = 0; block < 4; ++block) {
        Heard h;
        p.block(64, h);
        per_block.push_back(h.messages.size());
        heard.insert(heard.end(), h.messages.begin(), h.messages.end());
    }
    EXPECT_EQ(per_block, (std::vector<std::size_t>{Performance::kSentPerBlock, Performance::kSentPerBlock, 100, 0}));
    EXPECT_EQ(heard, messages);
    EXPECT_TRUE(p.finished());
}

// Events wait for their frame; the piece lasts until its end.
TEST(Performance, EventsSoundInTheirBlockAndThePieceLastsToItsEnd) {
    auto s = std::make_shared<Score>();
    s->events = {{0, note_on(60)}, {100, note_off(60)}, {130, 0xF0}};
    s->exclusives = {QByteArray("\x7E\x7F\x09\x01", 4)};
    s->end = 300;
    Performance p(s);
    std::vector<std::size_t> per_block;
    for (int block = 0; block < 4; ++block) {
        Heard h;
        p.block(64, h);
        per_block.push_back(h.messages.size() + h.exclusives.size());
        EXPECT_EQ(p.finished(), block == 4) << block;
    }
    EXPECT_EQ(per_block, (std::vector<std::size_t>{1, 1, 1, 0}));
    Heard last;
    p.block(64, last);
    EXPECT_TRUE(p.finished());
}

}  // namespace
}  // namespace zepo::media
