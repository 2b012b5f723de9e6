// The views around the bar room and the street: flat colours, the door
// views sharing everything outside the door, and the objects whose colour
// is their own staying inside their boxes. The application object that the
// fonts need comes from the environment of pictures_test.cpp.
#include <QImage>
#include <QRect>
#include <QSet>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "tools/painter/rooms.h"

namespace zepo::painter {
namespace {

using Paint = QImage (*)();

QRect span(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

std::string show(QRect r) {
    if (r.isNull()) return "nothing";
    return "x " + std::to_string(r.left()) + " to " + std::to_string(r.right()) + ", y " +
           std::to_string(r.top()) + " to " + std::to_string(r.bottom());
}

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
    const QImage image = GetParam().paint();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    EXPECT_GE(colours.size(), 6);
    EXPECT_LE(colours.size(), 22);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomView, ::testing::ValuesIn(views),
                         [](const auto& info) { return std::string(info.param.name); });

// Opening the door changes the door, its knobs and the plate above it, and
// nothing else: the skirting either side and the table stay pixel for pixel.
TEST(DoorViews, DifferOnlyAtTheDoorAndItsPlate) {
    const QImage closed = paint_door_closed(), open = paint_door_open();
    const QRect door_and_plate = span(113, 23, 299, 318);
    QRect changed;
    for (int y = 0; y < closed.height(); ++y)
        for (int x = 0; x < closed.width(); ++x)
            if (closed.pixel(x, y) != open.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    ASSERT_FALSE(changed.isNull()) << "the door does not open";
    EXPECT_TRUE(door_and_plate.contains(changed))
        << "differ at " << show(changed) << ", door and plate at " << show(door_and_plate);
}

// A colour that only one object of a view has, and that object's box.
struct Placed {
    const char* name;
    Paint paint;
    QRgb colour;
    QRect box;
};

void PrintTo(const Placed& p, std::ostream* os) { *os << p.name; }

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
    const QImage image = p.paint();
    QRect found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == p.colour) found |= QRect(x, y, 1, 1);
    ASSERT_FALSE(found.isNull()) << "the colour is not used";
    EXPECT_TRUE(p.box.contains(found)) << "found at " << show(found) << ", object at " << show(p.box);
}

INSTANTIATE_TEST_SUITE_P(Rooms, OwnColour, ::testing::ValuesIn(placed),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zepo::painter
