// The media module's synthesiser on its own: what it says when it cannot
// sound. Its libraries say nothing; the host tells the player, once.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

#include "shell/media/media_module.h"
#include "shell/qt/media_loader.h"
#include "tests/support/made_midi.h"

namespace zepo::qt {
namespace {

struct Font {
    const char* name;
    QByteArray bytes;
};

void PrintTo(const Font& f, std::ostream* os) { *os << f.name; }

const Font damaged_fonts[] = {
    // libinstpatch, which FluidSynth asks after its own reader, trips on
    // this one in several lines of its own.
    {"RiffWithoutItsLists", QByteArray("RIFF\x10\x00\x00\x00sfbkLIST", 16)},
    {"Garbage", QByteArray(100000, 'g')},
    {"Empty", QByteArray()},
};

class DamagedSoundFont : public ::testing::TestWithParam<Font> {};

TEST_P(DamagedSoundFont, IsOneNoticeAndNothingFromTheLibraries) {
    QTemporaryDir tmp;
    const QString font = tmp.filePath(QStringLiteral("font.sf2"));
    QFile f(font);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GetParam().bytes);
    f.close();
    media::MediaModule* module = media_module();
    ASSERT_NE(module, nullptr);
    const auto sound = module->new_sound({QStringLiteral("file"), tmp.filePath(QStringLiteral("out.wav")), {font}});
    ASSERT_NE(sound, nullptr);
    const media::Loaded loaded = sound->load(test_support::tiny_rmi(), {});
    ASSERT_NE(loaded.piece, nullptr);
    ::testing::internal::CaptureStderr();
    const bool played = sound->play(loaded.piece);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(played);
    EXPECT_EQ(said, "");
    EXPECT_EQ(sound->notices(), QStringList{QStringLiteral("no General MIDI sound font")});
    EXPECT_FALSE(sound->play(loaded.piece));
    EXPECT_EQ(sound->notices(), QStringList()) << "said twice";
}

INSTANTIATE_TEST_SUITE_P(Media, DamagedSoundFont, ::testing::ValuesIn(damaged_fonts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zepo::qt
