// The painted pictures, checked in memory: each has its catalogue size,
// pictures of one family differ only where the face changes, the stated
// colours sit inside their objects' boxes, and the drink labels lie on
// the notice's bare face.
#include <QImage>
#include <QRect>
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "scenes/pictures.h"
#include "tests/painter/picture_checks.h"
#include "tools/painter/bar.h"
#include "tools/painter/murder.h"
#include "tools/painter/opening.h"
#include "tools/painter/police.h"
#include "tools/painter/registry.h"
#include "tools/painter/washrooms.h"

namespace zepo::painter {
namespace {

using checks::ByName;
using checks::differs_only_inside;
using checks::only_inside;
using checks::Paint;
using checks::Placed;
using checks::show;
using checks::span;
using checks::where;

TEST(Pictures, EveryCataloguePictureIsPaintedAtItsSize) {
    for (const Picture* picture : pictures::all) {
        SCOPED_TRACE(picture->id);
        const Painting* painting = painting_of(*picture);
        ASSERT_NE(painting, nullptr);
        const QImage image = painting->paint();
        EXPECT_EQ(image.width(), picture->width);
        EXPECT_EQ(image.height(), picture->height);
    }
}

// The opening logo's white ground, seen from outside its frame: along the
// straight part of every side it begins at one depth. On the opening's
// black window the black frame is lost in the black around it, so a step
// in that depth would show as a notch in the ground's edge.
TEST(Logos, TheOpeningLogosGroundRunsStraightAlongEverySide) {
    const QImage img = paint_opening_logo().convertToFormat(QImage::Format_RGB32);
    const QRect r = img.rect();
    constexpr QRgb white = 0xFFFFFFFF;
    constexpr int corner = 6;  // beyond the rounded corners
    // From a side inwards: how many pixels until the ground.
    const auto depth = [&](QPoint from, QPoint step) {
        int d = 0;
        for (QPoint p = from; r.contains(p) && img.pixel(p) != white; p += step) ++d;
        return d;
    };
    std::set<int> left, right, top, bottom;
    for (int y = r.top() + corner; y <= r.bottom() - corner; ++y) {
        left.insert(depth({r.left(), y}, {1, 0}));
        right.insert(depth({r.right(), y}, {-1, 0}));
    }
    for (int x = r.left() + corner; x <= r.right() - corner; ++x) {
        top.insert(depth({x, r.top()}, {0, 1}));
        bottom.insert(depth({x, r.bottom()}, {0, -1}));
    }
    EXPECT_EQ(left, std::set<int>{2});
    EXPECT_EQ(right, std::set<int>{2});
    EXPECT_EQ(top, std::set<int>{2});
    EXPECT_EQ(bottom, std::set<int>{2});
}

// Two pictures of a family, and the only place where they may differ.
struct Variant {
    const char* name;
    Paint base;
    Paint variant;
    QRect allowed;
};

void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

const Variant variants[] = {
    // The portrait, 129 x 114: the mouth lies between nose and chin, the
    // eyes and brows above the nose.
    {"PortraitOpensOnlyTheMouth", paint_bartender_closed, paint_bartender_open, span(46, 64, 82, 86)},
    {"PortraitFrownsOnlyWithLidsAndBrows", paint_bartender_open, paint_bartender_frown,
     span(30, 14, 98, 50)},
    // The bar room: a glance is a band 34 wide and 3 high across the eyes.
    {"RoomGlanceMovesOnlyThePupils", paint_bar_ahead, paint_bar_glance, QRect(279, 48, 34, 3)},
    {"RoomSmileChangesOnlyTheMouth", paint_bar_ahead, paint_bar_smile, span(276, 68, 320, 86)},
};

class FamilyVariant : public ::testing::TestWithParam<Variant> {};

TEST_P(FamilyVariant, DiffersOnlyInsideItsBox) {
    const Variant& v = GetParam();
    EXPECT_TRUE(differs_only_inside(v.base(), v.variant(), v.allowed));
}

INSTANTIATE_TEST_SUITE_P(Bartender, FamilyVariant, ::testing::ValuesIn(variants), ByName());

constexpr QRgb skin = qRgb(240, 200, 127);
constexpr QRgb jacket = qRgb(192, 192, 192);
constexpr QRgb shirt = qRgb(0, 0, 255);
constexpr QRgb notice_face = qRgb(207, 200, 0);

const QRect whole_portrait(0, 0, 129, 114);
const QRect bartender = span(235, 7, 361, 121);
const QRect notice = span(37, 9, 112, 102);

const Placed placed[] = {
    {"PortraitSkin", paint_bartender_closed, skin, whole_portrait},
    {"PortraitJacket", paint_bartender_closed, jacket, whole_portrait},
    {"PortraitShirt", paint_bartender_closed, shirt, whole_portrait},
    {"RoomSkin", paint_bar_ahead, skin, bartender},
    {"RoomJacket", paint_bar_ahead, jacket, bartender},
    {"RoomShirt", paint_bar_ahead, shirt, bartender},
    {"RoomNotice", paint_bar_ahead, notice_face, notice},
};

class StatedColour : public ::testing::TestWithParam<Placed> {};

TEST_P(StatedColour, AppearsOnlyInsideItsObject) {
    const Placed& p = GetParam();
    EXPECT_TRUE(only_inside(p.paint(), p.colour, p.box));
}

INSTANTIATE_TEST_SUITE_P(Bartender, StatedColour, ::testing::ValuesIn(placed), ByName());

// The drink labels are controls laid over the scene picture; around their
// text the notice must show its bare face, whichever picture is up.
TEST(Pictures, DrinkLabelsLieOnTheNoticeFace) {
    const QRect labels[] = {span(48, 24, 104, 40), span(48, 48, 104, 64)};
    for (const Paint paint : {paint_bar_ahead, paint_bar_glance, paint_bar_smile}) {
        const QImage image = paint();
        for (const QRect label : labels)
            for (int y = label.top(); y <= label.bottom(); ++y)
                for (int x = label.left(); x <= label.right(); ++x)
                    ASSERT_EQ(image.pixel(x, y), notice_face) << "at " << x << ", " << y;
    }
}

// --- The washrooms ------------------------------------------------------

constexpr QRgb wash_white = qRgb(255, 255, 255);
constexpr QRgb wash_black = qRgb(0, 0, 0);
constexpr QRgb wash_brown = qRgb(128, 64, 0);
constexpr QRgb wash_dark_brown = qRgb(64, 32, 0);
constexpr QRgb wash_olive = qRgb(128, 128, 1);
constexpr QRgb wash_cyan = qRgb(0, 255, 255);
constexpr QRgb wash_light_cyan = qRgb(128, 255, 255);
constexpr QRgb wash_light_grey = qRgb(192, 192, 192);
constexpr QRgb wash_grey = qRgb(128, 128, 128);
constexpr QRgb wash_yellow = qRgb(255, 255, 0);
constexpr QRgb wash_green = qRgb(0, 128, 0);
constexpr QRgb wash_pale_yellow = qRgb(255, 255, 128);
constexpr QRgb wash_red = qRgb(255, 0, 0);

// The objects' boxes in the scene pictures, and the rectangles the
// cut-outs copy.
const QRect wash_window = span(16, 19, 86, 205);
const QRect wash_cabinet = span(126, 43, 434, 227);
const QRect wash_pot = span(368, 272, 472, 399);
const QRect wash_plant = span(344, 250, 478, 373);
const QRect close_cabinet = span(30, 66, 439, 333);
const QRect close_basin = span(200, 67, 379, 125);
const QRect close_knobs = span(30, 229, 439, 254);  // only their rows are given
const QRect close_door = span(218, 188, 330, 296);
const QRect urinal_left = span(146, 56, 291, 227);
const QRect urinal_right = span(331, 56, 476, 227);
const QRect urinal_machine = span(14, 70, 114, 217);
const QRect machine_cut = span(0, 44, 122, 258);
const QRect bowl_cut = span(170, 107, 271, 211);
// Above each urinal its flush pipe; the right one's ends left of the corner
// logo, which tab2toilette3 lays over the picture's x 445 to 494, y 0 to 49.
const QRect flush_left = span(146, 0, 291, 62);
const QRect flush_right = span(331, 0, 444, 62);

// A colour of a washroom picture and the boxes of the objects that have
// it: it shows in each of them and nowhere else.
struct Kept {
    const char* name;
    Paint paint;
    QRgb colour;
    std::vector<QRect> boxes;
};

void PrintTo(const Kept& k, std::ostream* os) { *os << k.name; }

const Kept kept[] = {
    {"WashroomWindowPanes", paint_washroom, wash_cyan, {wash_window}},
    // The leaves' patches are the pot's brown.
    {"WashroomWood", paint_washroom, wash_brown, {wash_cabinet, wash_pot, wash_plant}},
    // All of the plant above the pot's lower part: the cut-out holds it.
    {"WashroomLeaves", paint_washroom, wash_green, {wash_plant}},
    {"WashroomBasin", paint_washroom, wash_light_grey, {wash_cabinet}},
    {"WashroomTap", paint_washroom, wash_grey, {wash_cabinet}},
    {"WashroomWater", paint_washroom, wash_light_cyan, {wash_cabinet}},
    {"WashroomKnobs", paint_washroom, wash_yellow, {wash_cabinet}},
    {"WashroomShading", paint_washroom, wash_dark_brown, {wash_cabinet}},
    {"CabinetWood", paint_basin_cabinet, wash_brown, {close_cabinet}},
    {"CabinetBasin", paint_basin_cabinet, wash_light_grey, {close_basin}},
    {"CabinetWater", paint_basin_cabinet, wash_light_cyan, {close_basin}},
    {"CabinetTap", paint_basin_cabinet, wash_grey, {close_cabinet}},
    {"CabinetKnobs", paint_basin_cabinet, wash_yellow, {close_knobs}},
    {"CabinetShading", paint_basin_cabinet, wash_dark_brown, {close_cabinet}},
    {"UrinalFrames", paint_urinals, wash_pale_yellow, {urinal_left, urinal_right}},
    {"MachinePanel", paint_urinals, wash_light_grey, {urinal_machine}},
    {"MachineScrawl", paint_urinals, wash_red, {urinal_machine}},
    // The machine's knob and flap, and the flush pipes.
    {"UrinalsMetal", paint_urinals, wash_grey, {urinal_machine, flush_left, flush_right}},
};

class WashroomColour : public ::testing::TestWithParam<Kept> {};

TEST_P(WashroomColour, ShowsInItsObjectsOnly) {
    const Kept& k = GetParam();
    const QImage image = k.paint();
    std::vector<bool> used(k.boxes.size(), false);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != k.colour) continue;
            bool inside = false;
            for (std::size_t i = 0; i < k.boxes.size(); ++i)
                if (k.boxes[i].contains(x, y)) inside = used[i] = true;
            ASSERT_TRUE(inside) << "found at " << x << ", " << y;
        }
    for (std::size_t i = 0; i < k.boxes.size(); ++i)
        EXPECT_TRUE(used[i]) << "not in the object at " << show(k.boxes[i]);
}

INSTANTIATE_TEST_SUITE_P(Washrooms, WashroomColour, ::testing::ValuesIn(kept), ByName());

// An object filled with its colours out to its outline, so that it really
// spans its stated box.
struct Filled {
    const char* name;
    Paint paint;
    std::vector<QRgb> colours;
    QRect box;
};

void PrintTo(const Filled& f, std::ostream* os) { *os << f.name; }

const Filled filled[] = {
    {"WashroomWindow", paint_washroom, {wash_cyan}, wash_window},
    // The right side is shaded, so the box is both browns.
    {"WashroomCabinet", paint_washroom, {wash_brown, wash_dark_brown}, wash_cabinet},
    {"WashroomPot", paint_washroom, {wash_brown}, wash_pot},
    {"CabinetBox", paint_basin_cabinet, {wash_brown, wash_dark_brown}, close_cabinet},
    {"CabinetBasin", paint_basin_cabinet, {wash_light_grey}, close_basin},
    {"UrinalLeft", paint_urinals, {wash_pale_yellow}, urinal_left},
    {"UrinalRight", paint_urinals, {wash_pale_yellow}, urinal_right},
    // A white box on a white wall: its outline shows where it is.
    {"Machine", paint_urinals, {wash_black}, urinal_machine},
};

class WashroomObject : public ::testing::TestWithParam<Filled> {};

TEST_P(WashroomObject, ReachesEverySideOfItsBox) {
    const Filled& f = GetParam();
    const QImage image = f.paint();
    QRect found;
    for (int y = f.box.top(); y <= f.box.bottom(); ++y)
        for (int x = f.box.left(); x <= f.box.right(); ++x)
            for (const QRgb colour : f.colours)
                if (image.pixel(x, y) == colour) found |= QRect(x, y, 1, 1);
    // An outline two pixels thick at a corner is the most it may leave.
    EXPECT_TRUE(found.adjusted(-2, -2, 2, 2).contains(f.box))
        << "reaches " << show(found) << " of " << show(f.box);
}

INSTANTIATE_TEST_SUITE_P(Washrooms, WashroomObject, ::testing::ValuesIn(filled), ByName());

// A cut-out, the scene picture it is copied from, the rectangle it copies
// and colours its object must show.
struct CutOut {
    const char* name;
    Paint cut_out;
    Paint scene;
    QRect from;
    std::vector<QRgb> shows;
    bool olive_edge;  // its last column olive where the scene is brown
};

void PrintTo(const CutOut& c, std::ostream* os) { *os << c.name; }

const CutOut cut_outs[] = {
    {"Plant", paint_washroom_plant, paint_washroom, wash_plant,
     {wash_green, wash_brown, wash_black}, false},
    {"CabinetDoor", paint_basin_cabinet_door, paint_basin_cabinet, close_door,
     {wash_black, wash_dark_brown, wash_brown, wash_yellow}, true},
    {"VendingMachine", paint_urinals_machine, paint_urinals, machine_cut,
     {wash_white, wash_light_grey, wash_red, wash_grey}, false},
    {"UrinalBowl", paint_urinals_bowl, paint_urinals, bowl_cut,
     {wash_white, wash_black, wash_pale_yellow}, false},
};

class WashroomCutOut : public ::testing::TestWithParam<CutOut> {};

TEST_P(WashroomCutOut, CopiesItsScenePixels) {
    const CutOut& c = GetParam();
    const QImage cut = c.cut_out(), scene = c.scene();
    ASSERT_EQ(cut.size(), c.from.size());
    const int last = cut.width() - 1;
    int olive = 0;
    for (int y = 0; y < cut.height(); ++y)
        for (int x = 0; x < cut.width(); ++x) {
            QRgb expected = scene.pixel(c.from.topLeft() + QPoint(x, y));
            if (c.olive_edge && x == last && expected == wash_brown) {
                expected = wash_olive;
                ++olive;
            }
            ASSERT_EQ(cut.pixel(x, y), expected) << "at " << x << ", " << y;
        }
    if (c.olive_edge) {
        EXPECT_GT(olive, 0) << "no brown under the olive line";
    }
}

TEST_P(WashroomCutOut, ShowsItsObject) {
    const CutOut& c = GetParam();
    const QImage cut = c.cut_out();
    for (const QRgb colour : c.shows)
        EXPECT_FALSE(where(cut, colour).isNull()) << "no " << std::hex << colour;
}

INSTANTIATE_TEST_SUITE_P(Washrooms, WashroomCutOut, ::testing::ValuesIn(cut_outs), ByName());

// The bowl's cut-out is its white inside down to the black edge and the
// pale-yellow rim below it, in every column.
TEST(Washrooms, BowlCutOutRunsWhiteThenEdgeThenRim) {
    const QImage cut = paint_urinals_bowl();
    const std::vector<QRgb> order = {wash_white, wash_black, wash_pale_yellow};
    for (int x = 0; x < cut.width(); ++x) {
        std::vector<QRgb> runs;
        for (int y = 0; y < cut.height(); ++y)
            if (runs.empty() || runs.back() != cut.pixel(x, y)) runs.push_back(cut.pixel(x, y));
        EXPECT_EQ(runs, order) << "in column " << x;
    }
}

// --- The murder, the bar room after it, the police station ---------------

constexpr QRgb ground = qRgb(255, 255, 255);
constexpr QRgb blade = qRgb(128, 128, 128);
constexpr QRgb start_skin = qRgb(240, 200, 125);
constexpr QRgb pale_yellow = qRgb(255, 255, 128);
constexpr QRgb red = qRgb(255, 0, 0);

const QRect player = span(3, 4, 186, 387);
const QRect standing_bartender = span(249, 2, 440, 392);
const QRect fallen_legs = span(316, 289, 499, 394);
const QRect left_of_stage = span(0, 0, 219, 399);
const QRect right_of_stage = span(220, 0, 499, 399);
// Where the knife is held: across his belly, cocked at his shoulder, or
// thrust into the bartender's chest.
const QRect at_hip = span(3, 230, 186, 290);
const QRect at_shoulder = span(3, 140, 186, 200);
const QRect in_chest = span(249, 100, 440, 250);
const QRect spray_on_wall = span(232, 49, 334, 95);

const Placed murder_placed[] = {
    {"Frame1KnifeAtHip", paint_murder_frame1, blade, at_hip},
    {"Frame2KnifeRaised", paint_murder_frame2, blade, at_shoulder},
    {"Frame3KnifeInChest", paint_murder_frame3, blade, in_chest},
    {"Frame4KnifeRaised", paint_murder_frame4, blade, at_shoulder},
    {"Frame5KnifeInChest", paint_murder_frame5, blade, in_chest},
    {"Frame6KnifeRaised", paint_murder_frame6, blade, at_shoulder},
    {"Frame7KnifeInChest", paint_murder_frame7, blade, in_chest},
    {"Frame8KnifeRaised", paint_murder_frame8, blade, at_shoulder},
    {"StartSkinOnTheBartender", paint_murder_start, start_skin, standing_bartender},
    {"FrameSkinOnTheBartender", paint_murder_frame7, skin, standing_bartender},
    {"EscapeSprayWhereHisHeadStood", paint_escape_bar, red, spray_on_wall},
};

INSTANTIATE_TEST_SUITE_P(Murder, StatedColour, ::testing::ValuesIn(murder_placed), ByName());

// A colour that must show somewhere inside a box, or, with no box, nowhere.
struct Shown {
    const char* name;
    Paint paint;
    QRgb colour;
    QRect box;
};

void PrintTo(const Shown& s, std::ostream* os) { *os << s.name; }

const Shown murder_shown[] = {
    {"PlayerFaceAndHands", paint_murder_start, pale_yellow, player},
    {"PlayerHatAndTrousers", paint_murder_start, qRgb(0, 128, 0), player},
    {"PlayerShirt", paint_murder_start, red, player},
    {"PlayerCollarAndBelt", paint_murder_start, qRgb(0, 0, 255), player},
    {"PlayerShoes", paint_murder_start, qRgb(128, 64, 0), player},
    {"StartHoldsNoKnife", paint_murder_start, blade, {}},
    {"Frame8HasNoBartenderSkin", paint_murder_frame8, skin, {}},
    {"Frame8HasNoBartenderSweater", paint_murder_frame8, jacket, {}},
};

class MurderColour : public ::testing::TestWithParam<Shown> {};

TEST_P(MurderColour, ShowsInsideItsBoxOrNowhere) {
    const Shown& s = GetParam();
    const QImage image = s.paint();
    if (s.box.isNull()) {
        EXPECT_TRUE(where(image, s.colour).isNull()) << "found at " << show(where(image, s.colour));
        return;
    }
    EXPECT_FALSE(where(image.copy(s.box), s.colour).isNull()) << "not inside " << show(s.box);
}

INSTANTIATE_TEST_SUITE_P(Murder, MurderColour, ::testing::ValuesIn(murder_shown), ByName());

// Everything drawn within a part of the stage fills exactly this box.
struct Extent {
    const char* name;
    Paint paint;
    QRect area;
    QRect drawn;
};

void PrintTo(const Extent& e, std::ostream* os) { *os << e.name; }

const Extent extents[] = {
    {"StartPlayerCharacter", paint_murder_start, left_of_stage, player},
    {"StartBartenderFullLength", paint_murder_start, right_of_stage, standing_bartender},
    {"Frame8OnlyHisLegsShow", paint_murder_frame8, right_of_stage, fallen_legs},
};

class MurderExtent : public ::testing::TestWithParam<Extent> {};

TEST_P(MurderExtent, FillsItsBoxExactly) {
    const Extent& e = GetParam();
    const QImage image = e.paint();
    QRect drawn;
    for (int y = e.area.top(); y <= e.area.bottom(); ++y)
        for (int x = e.area.left(); x <= e.area.right(); ++x)
            if (image.pixel(x, y) != ground) drawn |= QRect(x, y, 1, 1);
    EXPECT_EQ(drawn, e.drawn) << "drawn at " << show(drawn) << ", stated " << show(e.drawn);
}

INSTANTIATE_TEST_SUITE_P(Murder, MurderExtent, ::testing::ValuesIn(extents), ByName());

// The copy is the start picture with the frames' skin shade, and nothing else.
TEST(Murder, StartCopyDiffersOnlyInTheSkinShade) {
    const QImage start = paint_murder_start(), copy = paint_murder_start_copy();
    int shaded = 0;
    for (int y = 0; y < start.height(); ++y)
        for (int x = 0; x < start.width(); ++x) {
            if (start.pixel(x, y) == copy.pixel(x, y)) continue;
            ASSERT_EQ(start.pixel(x, y), start_skin) << "at " << x << ", " << y;
            ASSERT_EQ(copy.pixel(x, y), skin) << "at " << x << ", " << y;
            ++shaded;
        }
    EXPECT_GT(shaded, 0);
}

// The bar room after the murder: the bartender gone, leaving white wall and
// red dots within the spray's box, and every other pixel as before.
TEST(Murder, EscapeBarIsTheBarRoomWithoutItsBartender) {
    const QImage before = paint_bar_ahead(), after = paint_escape_bar();
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const QRgb p = after.pixel(x, y);
            if (bartender.contains(x, y) || spray_on_wall.contains(x, y)) {
                ASSERT_TRUE(p == ground || (p == red && spray_on_wall.contains(x, y)))
                    << "at " << x << ", " << y;
            } else {
                ASSERT_EQ(p, before.pixel(x, y)) << "at " << x << ", " << y;
            }
        }
}

// The police station's pictures differ only by one arm each: the one on
// the viewer's left reaches the cell, the other points to the way out.
// The policeman's middle is x 289.5.
const Variant police_variants[] = {
    {"RightArmReachesTheCell", paint_police_waiting, paint_police_at_cell, span(0, 160, 289, 310)},
    {"LeftArmPointsTheWayOut", paint_police_waiting, paint_police_pointing, span(290, 0, 499, 310)},
};

INSTANTIATE_TEST_SUITE_P(Police, FamilyVariant, ::testing::ValuesIn(police_variants), ByName());

// Flat colours only: the lettering too is black or nothing.
TEST(Police, StationIsFlatColoured) {
    const std::vector<QRgb> colours = {ground,      qRgb(0, 0, 0),     qRgb(0, 0, 255),
                                       pale_yellow, qRgb(0, 255, 255), qRgb(255, 255, 0)};
    for (const Paint paint : {paint_police_waiting, paint_police_at_cell, paint_police_pointing}) {
        const QImage image = paint();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                ASSERT_NE(std::find(colours.begin(), colours.end(), p), colours.end())
                    << std::hex << p << " at " << std::dec << x << ", " << y;
            }
    }
}

}  // namespace
}  // namespace zepo::painter
