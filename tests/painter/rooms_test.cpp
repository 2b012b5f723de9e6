// The views around the bar room and the street: flat colours, the door
// views sharing everything outside the door, and the objects whose colour
// is their own staying inside their boxes.
#include <QImage>
#include <QRect>
#include <gtest/gtest.h>
#include <ostream>

#include "tests/painter/picture_checks.h"
#include "tools/painter/rooms.h"

namespace zepo::painter {
namespace {

using checks::ByName;
using checks::colours_of;
using checks::differs_only_inside;
using checks::only_inside;
using checks::Paint;
using checks::Placed;
using checks::span;

struct View {
    const char* name;
    Paint paint;
};

void PrintTo(const View& v, std::ostream* os) { *os << v.name; }

const View views[] = {
    {"DoorClosed", paint_door_closed}, {"DoorOpen", paint_door_open},
    {"Exit", paint_exit_view},         {"JukeboxSide", paint_jukebox_side},
    {"BarFront", paint_bar_front},
};

class RoomView : public ::testing::TestWithParam<View> {};

// Flat colours: a handful, never the ramp that smoothing leaves.
TEST_P(RoomView, HasSixToTwentyTwoColours) {
    const auto colours = colours_of(GetParam().paint());
    EXPECT_GE(colours.size(), 6);
    EXPECT_LE(colours.size(), 22);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomView, ::testing::ValuesIn(views), ByName());

// Opening the door changes the door, its knobs and the plate above it, and
// nothing else: the skirting either side and the table stay pixel for pixel.
TEST(DoorViews, DifferOnlyAtTheDoorAndItsPlate) {
    const QImage closed = paint_door_closed(), open = paint_door_open();
    const QRect door_and_plate = span(113, 23, 299, 318);
    EXPECT_TRUE(differs_only_inside(closed, open, door_and_plate));
}

// Colours that only one object of a view has, and that object's box.
constexpr QRgb yellow = qRgb(255, 255, 0);
constexpr QRgb blue = qRgb(0, 0, 255);
constexpr QRgb red = qRgb(255, 0, 0);
constexpr QRgb brown = qRgb(128, 64, 0);
constexpr QRgb pale_yellow = qRgb(255, 255, 128);

const Placed placed[] = {
    {"ClosedDoorKnob", paint_door_closed, yellow, span(250, 200, 268, 214)},
    {"ClosedDoorPlate", paint_door_closed, blue, span(170, 23, 252, 46)},
    {"ClosedDoorPlateRedEnd", paint_door_closed, red, span(170, 23, 252, 46)},
    {"OpenDoorKnobs", paint_door_open, yellow, span(113, 180, 161, 204)},
    {"ExitTreeTrunk", paint_exit_view, brown, span(198, 99, 288, 229)},
    {"ExitSignPlate", paint_exit_view, red, span(134, 7, 290, 52)},
    {"JukeboxArchBandAndPrice", paint_jukebox_side, blue, span(131, 23, 293, 281)},
    {"FrontHangingPanel", paint_bar_front, pale_yellow, span(172, 64, 218, 115)},
    {"FrontSignLetters", paint_bar_front, blue, span(167, 18, 276, 42)},
    {"FrontPaintedWord", paint_bar_front, red, span(77, 153, 123, 177)},
};

class OwnColour : public ::testing::TestWithParam<Placed> {};

TEST_P(OwnColour, StaysInsideItsObject) {
    const Placed& p = GetParam();
    EXPECT_TRUE(only_inside(p.paint(), p.colour, p.box));
}

INSTANTIATE_TEST_SUITE_P(Rooms, OwnColour, ::testing::ValuesIn(placed), ByName());

// The red "entre" on the bar's front reads as five letters at its own
// size: between each two a column of the wall shows through.
TEST(BarFront, PaintedWordKeepsItsLettersApart) {
    const QImage front = paint_bar_front();
    const QRect word = span(77, 153, 123, 177);
    int letters = 0;
    bool in_letter = false;
    for (int x = word.left(); x <= word.right() + 1; ++x) {
        bool red_here = false;
        for (int y = word.top(); y <= word.bottom(); ++y) red_here |= front.pixel(x, y) == red;
        letters += red_here && !in_letter;
        in_letter = red_here;
    }
    EXPECT_EQ(letters, 5);
}

}  // namespace
}  // namespace zepo::painter
