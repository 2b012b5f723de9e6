// The street at the end of the escape walk: the bar's front, blood on the
// doorway and the policeman beside it, each in its own box.
#include <QImage>
#include <QRect>
#include <QSet>
#include <gtest/gtest.h>

#include "tests/painter/picture_checks.h"
#include "tools/painter/rooms.h"
#include "tools/painter/street.h"

namespace zepo::painter {
namespace {

using checks::ByName;
using checks::colours_of;
using checks::share_in;
using checks::show;
using checks::Sight;
using checks::span;

const QRect blood_box = span(241, 85, 282, 110);
const QRect policeman_box = span(330, 76, 462, 341);

const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
const QRgb blue = qRgb(0, 0, 255), yellow = qRgb(255, 255, 0);
const QRgb pale_yellow = qRgb(255, 255, 128), cyan = qRgb(0, 255, 255);

const QImage& street() {
    static const QImage image = paint_escape_street();
    return image;
}

// Everything else is the front, pixel for pixel; the blood stays in its
// box, and the policeman, arms hanging, reaches every side of his.
TEST(EscapeStreet, IsTheBarFrontButForTheBloodAndThePoliceman) {
    const QImage front = paint_bar_front();
    ASSERT_EQ(street().size(), front.size());
    QRect blood, policeman, elsewhere;
    for (int y = 0; y < front.height(); ++y)
        for (int x = 0; x < front.width(); ++x) {
            if (street().pixel(x, y) == front.pixel(x, y)) continue;
            QRect& in = blood_box.contains(x, y)       ? blood
                        : policeman_box.contains(x, y) ? policeman
                                                       : elsewhere;
            in |= QRect(x, y, 1, 1);
        }
    EXPECT_TRUE(elsewhere.isNull()) << "differs at " << show(elsewhere);
    EXPECT_FALSE(blood.isNull()) << "no blood";
    EXPECT_EQ(show(policeman), show(policeman_box));
}

// Flat colours: the front's and the policeman's, never a blend.
TEST(EscapeStreet, PaintsWithTheFrontsAndThePolicemansColoursOnly) {
    const QImage front = paint_bar_front();
    QSet<QRgb> allowed = colours_of(front);
    allowed.unite(QSet<QRgb>{red, white, black, blue, yellow, pale_yellow, cyan});
    QRect strange;
    for (int y = 0; y < street().height(); ++y)
        for (int x = 0; x < street().width(); ++x)
            if (!allowed.contains(street().pixel(x, y))) strange |= QRect(x, y, 1, 1);
    EXPECT_TRUE(strange.isNull()) << "other colours at " << show(strange);
}

// The blood lies on the doorway's white and nothing else shows there.
TEST(EscapeStreet, BloodIsRedOnWhite) {
    QRect other;
    for (int y = blood_box.top(); y <= blood_box.bottom(); ++y)
        for (int x = blood_box.left(); x <= blood_box.right(); ++x)
            if (street().pixel(x, y) != red && street().pixel(x, y) != white)
                other |= QRect(x, y, 1, 1);
    EXPECT_TRUE(other.isNull()) << "neither red nor white at " << show(other);
}

// Regions of the street and the share of each, at least, that has one colour.
const Sight sights[] = {
    {"BloodIsRed", blood_box, red, 0.2},
    {"DoorwayStillWhiteUnderIt", blood_box, white, 0.4},
    {"CapIsBlue", span(360, 78, 432, 92), blue, 0.5},
    {"CapBadgeIsYellow", span(389, 85, 403, 100), yellow, 0.4},
    {"FaceIsPaleYellow", span(370, 145, 422, 172), pale_yellow, 0.6},
    {"GlassesAreDark", span(376, 131, 392, 138), black, 0.7},
    {"FrownIsBlack", span(385, 160, 408, 168), black, 0.1},
    {"CollarIsCyan", span(372, 182, 420, 194), cyan, 0.25},
    {"UniformIsBlue", span(366, 230, 426, 270), blue, 0.8},
    {"ChestBadgeIsYellow", span(407, 205, 428, 223), yellow, 0.1},
    {"BeltIsBlack", span(356, 277, 436, 284), black, 0.9},
    {"LeftHandIsPaleYellow", span(331, 273, 355, 293), pale_yellow, 0.5},
    {"RightHandIsPaleYellow", span(438, 273, 461, 293), pale_yellow, 0.5},
    {"ShoesAreBlack", span(352, 330, 442, 341), black, 0.6},
};

class EscapeStreetShows : public ::testing::TestWithParam<Sight> {};

TEST_P(EscapeStreetShows, ItsColourInItsPlace) {
    const Sight& s = GetParam();
    EXPECT_GE(share_in(street(), s.region, s.colour), s.share) << "in " << show(s.region);
}

INSTANTIATE_TEST_SUITE_P(Street, EscapeStreetShows, ::testing::ValuesIn(sights), ByName());

}  // namespace
}  // namespace zepo::painter
