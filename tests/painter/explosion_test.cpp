// The explosion and the jukebox side on the way out: the 8-bit start
// picture and its palette, its file read back by Qt, the pictures that must
// repeat another one but for one place, the bomb shrinking as it flies, and
// what the last frame shows.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSet>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "tests/painter/picture_checks.h"
#include "tools/painter/canvas.h"
#include "tools/painter/explosion.h"
#include "tools/painter/jukebox_mug.h"
#include "tools/painter/rooms.h"

namespace zepo::painter {
namespace {

using checks::ByName;
using checks::colours_of;
using checks::differs_only_inside;
using checks::Paint;
using checks::Recolour;
using checks::share_in;
using checks::show;
using checks::Sight;
using checks::span;
using checks::u16;
using checks::u32;

bool in_cube(QRgb c) { return qRed(c) % 51 == 0 && qGreen(c) % 51 == 0 && qBlue(c) % 51 == 0; }

// --- The files ------------------------------------------------------------

struct Encoding {
    const char* name;
    Paint paint;
    int bits;
};

void PrintTo(const Encoding& e, std::ostream* os) { *os << e.name; }

const Encoding encodings[] = {
    {"StartPicture", paint_boom_start, 8},
    {"LastFrame", paint_boom_frame7, 24},
    {"EscapeJukebox", paint_escape_jukebox, 24},
};

class BmpFile : public ::testing::TestWithParam<Encoding> {};

// The bytes say what they hold, and Qt, reading them the way the game
// does, gets back every pixel.
TEST_P(BmpFile, HasItsDepthAndReadsBackPixelForPixel) {
    const Encoding& e = GetParam();
    const QImage painted = e.paint();
    const QByteArray bytes = encode_bmp(painted);
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(u16(bytes, 28), e.bits) << "bits per pixel";
    const quint32 colours = e.bits == 8 ? 256 : 0;
    EXPECT_EQ(u32(bytes, 46), colours) << "colours used";
    EXPECT_EQ(u32(bytes, 10), 54 + 4 * colours) << "pixel offset";
    const int stride = (painted.width() * e.bits / 8 + 3) & ~3;
    EXPECT_EQ(bytes.size(), qsizetype(u32(bytes, 10)) + qsizetype(stride) * painted.height());

    const QImage loaded = QImage::fromData(bytes, "BMP");
    ASSERT_FALSE(loaded.isNull()) << "Qt cannot read it";
    if (e.bits == 8) {
        EXPECT_EQ(loaded.format(), QImage::Format_Indexed8);
        EXPECT_EQ(loaded.colorTable(), painted.colorTable());
    }
    EXPECT_EQ(loaded.convertToFormat(QImage::Format_RGB32),
              painted.convertToFormat(QImage::Format_RGB32));
}

INSTANTIATE_TEST_SUITE_P(Explosion, BmpFile, ::testing::ValuesIn(encodings), ByName());

// 256 different entries, so that every colour has exactly one index; the
// whole cube among them; and only cube colours in the picture.
TEST(StartPicture, HoldsTheColourCubeAndPaintsWithItAlone) {
    const QImage start = paint_boom_start();
    ASSERT_EQ(start.format(), QImage::Format_Indexed8);
    const QList<QRgb> table = start.colorTable();
    ASSERT_EQ(table.size(), 256);
    const QSet<QRgb> entries(table.begin(), table.end());
    EXPECT_EQ(entries.size(), 256) << "entries repeat";
    for (int r = 0; r <= 255; r += 51)
        for (int g = 0; g <= 255; g += 51)
            for (int b = 0; b <= 255; b += 51)
                EXPECT_TRUE(entries.contains(qRgb(r, g, b))) << r << ", " << g << ", " << b;

    for (QRgb c : colours_of(start))
        EXPECT_TRUE(in_cube(c)) << qRed(c) << ", " << qGreen(c) << ", " << qBlue(c);
}

// --- Pictures that repeat another one -------------------------------------

// The start picture's wood, dark wood and pale yellow become the frames'
// colours; everything else keeps its colour.
QRgb as_in_frames(QRgb c) {
    switch (c & 0xffffffu) {
    case 0x993300: return qRgb(128, 64, 0);
    case 0x333300: return qRgb(64, 32, 0);
    case 0xffff99: return qRgb(255, 255, 128);
    default: return c | 0xff000000u;
    }
}

QRgb as_is(QRgb c) { return c; }

struct Repeat {
    const char* name;
    Paint base;
    Recolour recolour;
    Paint variant;
    QRect allowed;  // where the variant may differ
};

void PrintTo(const Repeat& r, std::ostream* os) { *os << r.name; }

const Repeat repeats[] = {
    // The flame above the lighter and the thumb moving up onto the wheel.
    {"FrameOneLightsTheStartPicture", paint_boom_start, as_in_frames, paint_boom_frame1,
     span(94, 226, 156, 346)},
    // The lighter, the left hand and the flame go; a spark takes the
    // flame's place at the end of the fuse; the bomb stays in the hand.
    {"FrameTwoDropsOnlyTheLighter", paint_boom_frame1, as_is, paint_boom_frame2,
     span(0, 205, 175, 399)},
    {"EscapeJukeboxAddsOnlyTheMug", paint_jukebox_side, as_is, paint_escape_jukebox,
     span(73, 319, 120, 350)},
};

class Repeats : public ::testing::TestWithParam<Repeat> {};

TEST_P(Repeats, DiffersOnlyInItsPlace) {
    const Repeat& r = GetParam();
    EXPECT_TRUE(differs_only_inside(r.base(), r.variant(), r.allowed, r.recolour));
}

INSTANTIATE_TEST_SUITE_P(Explosion, Repeats, ::testing::ValuesIn(repeats), ByName());

// --- The flight and the blast ---------------------------------------------

// The bomb's pixels in front of the door: black where the bare front is not.
int bomb_pixels(const QImage& frame, const QImage& front) {
    const QRect door = span(130, 120, 330, 300);
    int count = 0;
    for (int y = door.top(); y <= door.bottom(); ++y)
        for (int x = door.left(); x <= door.right(); ++x)
            count += frame.pixel(x, y) == qRgb(0, 0, 0) && front.pixel(x, y) != qRgb(0, 0, 0);
    return count;
}

TEST(Flight, TheBombShrinksFromFrameThreeToSix) {
    const QImage front = paint_bar_front();
    const Paint frames[] = {paint_boom_frame3, paint_boom_frame4, paint_boom_frame5,
                            paint_boom_frame6};
    int previous = 0;
    for (int i = 0; i < 4; ++i) {
        const int now = bomb_pixels(frames[i](), front);
        SCOPED_TRACE("frame " + std::to_string(i + 3));
        EXPECT_GT(now, 0) << "no bomb";
        if (i > 0) {
            EXPECT_LT(now, previous);
        }
        previous = now;
    }
}

// Regions of the last frame and how much of each, at least, has one colour.
const Sight blast[] = {
    // Inside the doorway's outline, beside the pale-yellow panel and above the star.
    {"DoorwayLeftOfThePanelIsBrown", span(139, 65, 171, 115), qRgb(128, 64, 0), 1.0},
    {"DoorwayRightOfThePanelIsBrown", span(219, 65, 284, 115), qRgb(128, 64, 0), 1.0},
    {"PaleYellowPanelShows", span(173, 65, 217, 114), qRgb(255, 255, 128), 1.0},
    {"SignLettersShow", span(173, 22, 270, 38), qRgb(0, 0, 255), 0.1},
    {"StarIsRed", span(60, 180, 440, 340), qRgb(255, 0, 0), 0.5},
    {"WordIsBlack", span(110, 228, 390, 288), qRgb(0, 0, 0), 0.25},
};

class LastFrame : public ::testing::TestWithParam<Sight> {};

TEST_P(LastFrame, Shows) {
    static const QImage frame = paint_boom_frame7();
    const Sight& s = GetParam();
    EXPECT_GE(share_in(frame, s.region, s.colour), s.share) << "in " << show(s.region);
}

INSTANTIATE_TEST_SUITE_P(Explosion, LastFrame, ::testing::ValuesIn(blast), ByName());

}  // namespace
}  // namespace zepo::painter
