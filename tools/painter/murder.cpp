// The murder, drawn like the bar room: flat colours, black outlines, no
// smoothing. One stage function draws every picture; the pictures are calls
// of it that differ only in the parameters that the story changes, so they
// differ nowhere else.
#include "murder.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "bar.h"
#include "canvas.h"
#include "limbs.h"
#include "palette.h"
#include "scenes/pictures.h"
#include "shapes.h"

namespace zepo::painter {

namespace {

using namespace palette;

void outlined(QPainter& painter, const Shape& shape, QRgb fill, int rim = 1) {
    paint_outlined(painter, shape, fill, murder_ink, rim);
}

// A fraction in [0, 1) that looks random but is fixed by its arguments, so
// the blood falls the same way on every run and every machine.
double chance(unsigned seed, int i, int k) {
    unsigned h = seed * 0x9e3779b9u ^ unsigned(i) * 0x85ebca6bu ^ unsigned(k) * 0xc2b2ae35u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return double(h >> 8) / double(1u << 24);
}

// Dots about `centre`, crowded in the middle and thinning outwards: each
// lies at a random angle, at a distance that is the square of a random
// fraction of `reach`, and the nearer the middle, the larger it may be.
Shape spray(QPointF centre, QSizeF reach, int count, unsigned seed, int largest) {
    constexpr double pi = 3.14159265358979323846;
    const QRect bounds = QRectF(centre.x() - reach.width(), centre.y() - reach.height(),
                                2 * reach.width(), 2 * reach.height())
                             .toAlignedRect()
                             .adjusted(-largest, -largest, largest, largest);
    std::vector<char> wet(std::size_t(bounds.width() * bounds.height()), 0);
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * pi * chance(seed, i, 0);
        const double r = chance(seed, i, 1) * chance(seed, i, 1);
        const QPointF at = centre + QPointF(std::cos(angle) * reach.width() * r,
                                            std::sin(angle) * reach.height() * r);
        const int size = 1 + int((largest - 1) * (1 - r) * chance(seed, i, 2) + 0.5);
        const QRect box(int(std::floor(at.x() - size / 2.0)), int(std::floor(at.y() - size / 2.0)),
                        size, size);
        const Shape dot = size <= 2 ? Shape::box(box) : Shape::ellipse(box);
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (dot.at(x, y))
                    wet[std::size_t((y - bounds.top()) * bounds.width() + x - bounds.left())] = 1;
    }
    return Shape::box(bounds).where([&](int x, int y) {
        return wet[std::size_t((y - bounds.top()) * bounds.width() + x - bounds.left())] != 0;
    });
}

// ---------------------------------------------------------------------------
// What changes from picture to picture.

enum class Knife { none, at_hip, raised, thrust };
// Each of the bartender's eyes: heavy-lidded as in the bar, the same gone
// red, wide open as a black disc rimmed with red, or wide open as a thick
// red ring about a small pupil.
enum class Eye { sleepy, sleepy_red, disc, ring };
// Blood on his chest, from a splash at the wound to a spray over chest and arm.
enum class Blood { none, splash, patch, spray, drenched };
enum class Mug { in_hand, on_floor };
enum class Victim { standing, fallen };

struct Stage {
    Knife knife = Knife::none;
    bool bloody_blade = false;
    Eye left_eye = Eye::sleepy;  // on the viewer's left
    Eye right_eye = Eye::sleepy;
    Blood blood = Blood::none;
    Mug mug = Mug::in_hand;
    Victim victim = Victim::standing;
    QRgb skin = murder_skin;
};

// ---------------------------------------------------------------------------
// The knife: a dark handle in the fist, a dark guard, a grey blade with a
// saw-toothed back.

struct KnifeAt {
    QPointF guard;   // middle of the guard
    QPointF toward;  // unit vector from the guard to the tip
    QPointF back;    // unit vector across the blade to its toothed back
    double length;   // guard to tip
};

QPointF along(const KnifeAt& k, double forward, double across) {
    return k.guard + k.toward * forward + k.back * across;
}

void draw_handle(QPainter& painter, const KnifeAt& k) {
    outlined(
        painter,
        Shape::polygon({along(k, -24, 4), along(k, -1, 4), along(k, -1, -4), along(k, -24, -4)}),
        murder_handle);
}

void draw_blade(QPainter& painter, const KnifeAt& k, bool bloody) {
    constexpr double half = 5, tooth = 2.5;
    const double l = k.length;
    QPolygonF blade{along(k, 1, half)};
    for (double t = 5; t < l * 0.55; t += 5)
        blade << along(k, t, half + tooth) << along(k, t + 2.5, half);
    blade << along(k, l * 0.7, half) << along(k, l, -1.5) << along(k, l * 0.8, -half)
          << along(k, 1, -half);
    const Shape steel = Shape::polygon(blade);
    outlined(painter, steel, murder_blade);
    if (bloody) {
        // Red from half way to the tip; the steel by the guard stays grey.
        const QPointF guard = k.guard, toward = k.toward;
        const double from = l * 0.45;
        (steel - steel.edge())
            .where([=](int x, int y) {
                const QPointF d = QPointF(x + 0.5, y + 0.5) - guard;
                return QPointF::dotProduct(d, toward) > from;
            })
            .paint(painter, murder_blood);
    }
    outlined(painter,
             Shape::polygon({along(k, -2, half + 5), along(k, 3, half + 5), along(k, 3, -half - 5),
                             along(k, -2, -half - 5)}),
             murder_guard);
}

// ---------------------------------------------------------------------------
// The player's character, full length, turned to the right.

void draw_hand(QPainter& painter, QRect box) {
    paint_fist(painter, box, murder_pale_yellow, murder_ink);
}

void draw_legs(QPainter& painter) {
    outlined(painter,
             Shape::polygon(
                 {{46, 276}, {134, 276}, {152, 366}, {114, 366}, {90, 302}, {68, 366}, {30, 366}}),
             murder_green);
    // Both shoes point at the bartender, the near one reaching furthest.
    for (const QRect shoe : {span(26, 362, 104, 387), span(110, 362, 186, 387)}) {
        const Shape toe = Shape::ellipse(shoe.adjusted(0, 0, 0, shoe.height())) & Shape::box(shoe);
        outlined(painter, toe | Shape::box(shoe.adjusted(0, 6, -shoe.width() + 18, 0)),
                 murder_brown);
    }
}

void draw_shirt(QPainter& painter) {
    outlined(painter, Shape::box(span(76, 150, 104, 180)), murder_pale_yellow);  // neck
    outlined(painter,
             Shape::polygon({{36, 198},
                             {44, 182},
                             {62, 174},
                             {120, 174},
                             {136, 182},
                             {142, 198},
                             {134, 272},
                             {44, 272}}),
             murder_red);
    // Open over a blue collar, cut to a V.
    outlined(painter, Shape::polygon({{70, 174}, {110, 174}, {90, 214}}), murder_blue);
    outlined(painter, Shape::box(span(44, 266, 135, 279)), murder_blue);  // belt
}

void draw_head(QPainter& painter) {
    outlined(painter, Shape::ellipse(span(50, 50, 128, 160)), murder_pale_yellow);
    outlined(painter, Shape::ellipse(span(42, 94, 58, 120)), murder_pale_yellow);  // ear

    // Eyes glancing to the right under brows drawn down in a scowl.
    for (const QRect eye : {span(78, 89, 95, 101), span(101, 88, 118, 100)}) {
        outlined(painter, Shape::ellipse(eye), murder_eye);
        Shape::box(span(eye.right() - 6, eye.top() + 3, eye.right() - 3, eye.bottom() - 3))
            .paint(painter, murder_ink);
    }
    pen_line({77, 81}, {96, 87}, 3).paint(painter, murder_ink);
    pen_line({101, 87}, {120, 80}, 3).paint(painter, murder_ink);

    // The big hooked nose, its tip bent down.
    outlined(painter,
             Shape::polygon({{108, 100},
                             {126, 104},
                             {148, 114},
                             {157, 126},
                             {155, 138},
                             {147, 144},
                             {141, 137},
                             {130, 135},
                             {118, 131},
                             {110, 123}}),
             murder_pale_yellow);
    // A mouth turned down.
    pen_line({99, 151}, {104, 147}, 2).paint(painter, murder_ink);
    pen_line({104, 147}, {115, 147}, 2).paint(painter, murder_ink);
    pen_line({115, 147}, {120, 151}, 2).paint(painter, murder_ink);
}

void draw_hat(QPainter& painter) {
    // A small notch bitten out of the brim's right side.
    const Shape notch = Shape::polygon({{149, 50}, {160, 50}, {154.5, 61}});
    outlined(painter, Shape::ellipse(span(3, 50, 170, 77)) - notch, murder_green);
    outlined(painter, Shape::ellipse(span(52, 4, 128, 44)) | Shape::box(span(52, 24, 128, 60)),
             murder_green);
    outlined(painter, Shape::box(span(52, 44, 128, 56)), murder_red);  // band
}

// The arm nearer the bartender, with the knife if he holds it.
void draw_knife_arm(QPainter& painter, const Stage& s) {
    const QPointF shoulder(134, 192);
    auto arm = [&](std::initializer_list<QPointF> points) {
        outlined(painter, limb(points, 24), murder_red);
    };
    auto armed = [&](QRect fist, const KnifeAt& knife) {
        draw_handle(painter, knife);
        draw_hand(painter, fist);
        draw_blade(painter, knife, s.bloody_blade);
    };
    switch (s.knife) {
        case Knife::none:
            arm({shoulder, {146, 244}, {151, 292}});
            draw_hand(painter, span(138, 286, 164, 316));
            break;
        case Knife::at_hip:  // the blade across his belly
            arm({shoulder, {160, 234}, {134, 262}});
            armed(span(114, 248, 140, 274), {{112, 261}, {-1, 0}, {0, -1}, 50});
            break;
        case Knife::raised: {  // cocked back past his neck
            arm({shoulder, {176, 226}});
            outlined(painter, limb({{176, 226}, {146, 186}}, 22), murder_red);
            const QPointF toward = QPointF(-1, -0.4) / std::hypot(1, 0.4);
            armed(span(128, 170, 154, 196), {{127, 182}, toward, {-toward.y(), toward.x()}, 60});
            break;
        }
        case Knife::thrust:  // straight out, the blade in his chest
            arm({{130, 190}, {252, 178}});
            armed(span(244, 165, 270, 191), {{271, 178}, {1, 0}, {0, -1}, 48});
            break;
    }
}

void draw_player(QPainter& painter, const Stage& s) {
    // The far arm hangs behind him, empty, in every picture.
    outlined(painter, limb({{46, 192}, {36, 244}, {31, 292}}, 24), murder_red);
    draw_hand(painter, span(18, 286, 44, 316));
    draw_legs(painter);
    draw_shirt(painter);
    draw_head(painter);
    draw_hat(painter);
    draw_knife_arm(painter, s);
}

// ---------------------------------------------------------------------------
// The bartender, full length, facing the viewer: the bar room's man, bald
// with his spiky crest, heavy lids and faint smile. Symmetric about x 344.5
// but for his arms.

constexpr double middle = 344.5;

QRect mirrored(QRect r) {
    return QRect(QPoint(int(2 * middle) - r.right(), r.top()),
                 QPoint(int(2 * middle) - r.left(), r.bottom()));
}

const QRect head = span(309, 12, 380, 90);
const QRect sleepy_eye = span(322, 38, 340, 51);  // left; a lid over its top rows
constexpr int lid_rows = 7;
const QRect wide_eye = span(321, 34, 341, 54);  // left, staring
const QPointF wound(318, 178);

Shape sweater() {
    return Shape::polygon(both_halves(
        middle,
        {{344.5, 254}, {302, 254}, {298, 132}, {292, 118}, {302, 104}, {326, 98}, {344.5, 98}}));
}

Shape sleeves() {
    return limb({{300, 114}, {286, 180}, {266, 238}}, 26) |
           limb({{389, 114}, {410, 172}, {404, 220}}, 26);
}

void draw_eye(QPainter& painter, QRect sleepy, QRect wide, Eye eye, QRgb skin) {
    switch (eye) {
        case Eye::sleepy:
        case Eye::sleepy_red: {
            const Shape ball = Shape::ellipse(sleepy);
            outlined(painter, ball, eye == Eye::sleepy ? murder_eye : murder_blood);
            const int lid_line = sleepy.top() + lid_rows;
            if (eye == Eye::sleepy) {
                const int across = sleepy.left() + sleepy.width() / 2;
                Shape::box(span(across - 2, lid_line, across + 2, lid_line + 2))
                    .paint(painter, murder_ink);
            }
            outlined(painter, ball.where([=](int, int y) { return y < lid_line; }), skin, 2);
            break;
        }
        case Eye::disc:
            outlined(painter, Shape::ellipse(wide), murder_blood);
            Shape::ellipse(wide.adjusted(4, 4, -4, -4)).paint(painter, murder_ink);
            break;
        case Eye::ring: {
            outlined(painter, Shape::ellipse(wide), murder_blood);
            const QPoint c = wide.center();
            Shape::ellipse(span(c.x() - 2, c.y() - 2, c.x() + 3, c.y() + 3))
                .paint(painter, murder_ink);
            break;
        }
    }
}

void draw_bartender_head(QPainter& painter, const Stage& s) {
    outlined(painter, Shape::box(span(333, 84, 356, 104)), s.skin);  // neck
    for (const QRect ear : {span(302, 42, 314, 62), mirrored(span(302, 42, 314, 62))})
        outlined(painter, Shape::ellipse(ear), s.skin);
    outlined(painter, Shape::ellipse(head), s.skin);

    // The crest: strokes fanning up from the crown, every other one shorter.
    constexpr int hairs = 9;
    constexpr double spread = 13, crown = 15, top = 2;
    for (int i = 0; i < hairs; ++i) {
        const double across = (2.0 * i / (hairs - 1) - 1) * spread;
        const double bow = across / spread;
        const double tip = (i % 2 == 0 ? top : top + 0.3 * (crown - top)) + 2 * bow * bow;
        pen_line({344 + across, crown + 2 * bow * bow}, {344 + across * 1.5, tip}, 2)
            .paint(painter, murder_ink);
    }

    draw_eye(painter, sleepy_eye, wide_eye, s.left_eye, s.skin);
    draw_eye(painter, mirrored(sleepy_eye), mirrored(wide_eye), s.right_eye, s.skin);
    outlined(painter, Shape::ellipse(span(339, 54, 350, 64)), s.skin);  // nose
    QPainterPath smile(QPointF(334.5, 71.5));
    smile.quadTo(QPointF(344.5, 78), QPointF(354.5, 71.5));
    Shape::stroke(smile).paint(painter, murder_ink);
}

// A glass beer mug standing, its handle on the left.
void draw_mug_standing(QPainter& painter) {
    const Shape handle = Shape::ellipse(span(403, 208, 420, 236));
    (handle - Shape::ellipse(span(406, 211, 417, 233))).paint(painter, murder_ink);
    outlined(painter, Shape::box(span(414, 204, 440, 246)), murder_beer);
    outlined(painter,
             Shape::box(span(414, 204, 440, 212)) | Shape::ellipse(span(414, 197, 424, 207)) |
                 Shape::ellipse(span(421, 195, 432, 206)) |
                 Shape::ellipse(span(430, 197, 440, 207)),
             murder_froth);
}

// The mug on its side at his feet, spilling, among drops of blood.
void draw_mug_fallen(QPainter& painter) {
    outlined(painter, Shape::ellipse(span(404, 384, 440, 392)), murder_beer);  // the spill
    outlined(painter, Shape::box(span(394, 368, 428, 390)), murder_beer);
    Shape::box(span(394, 368, 397, 390)).paint(painter, murder_ink);  // the thick glass bottom
    outlined(painter,
             Shape::ellipse(span(422, 366, 434, 392)) | Shape::ellipse(span(428, 376, 440, 392)),
             murder_froth);
    for (const QRect drop :
         {span(390, 356, 393, 359), span(428, 358, 432, 362), span(436, 348, 439, 351),
          span(274, 384, 279, 388), span(284, 378, 286, 380), span(398, 342, 400, 344)})
        Shape::ellipse(drop).paint(painter, murder_blood);
}

void draw_blood(QPainter& painter, Blood blood) {
    const Shape body = sweater() | sleeves();
    switch (blood) {
        case Blood::none:
            return;
        case Blood::splash:
            break;
        case Blood::patch:
            (spray(wound, {26, 22}, 120, 4, 3) & body).paint(painter, murder_blood);
            break;
        case Blood::spray:
            (spray(wound, {44, 36}, 220, 5, 4) & body).paint(painter, murder_blood);
            break;
        case Blood::drenched:
            (spray(wound, {80, 80}, 500, 7, 5) & body).paint(painter, murder_blood);
            break;
    }
    // The splash at the wound itself: a star of short spikes.
    constexpr double pi = 3.14159265358979323846;
    QPolygonF star;
    for (int i = 0; i < 14; ++i) {
        const double a = pi * i / 7, r = i % 2 == 0 ? 12.0 : 5.0;
        star << wound + QPointF(std::cos(a) * r, std::sin(a) * r * 0.9);
    }
    Shape::polygon(star).paint(painter, murder_blood);
}

void draw_bartender(QPainter& painter, const Stage& s) {
    outlined(painter,
             Shape::polygon(both_halves(
                 middle, {{344.5, 292}, {341, 372}, {304, 372}, {302, 248}, {344.5, 248}})),
             murder_blue);
    for (const QRect shoe : {span(294, 366, 342, 392), span(347, 366, 395, 392)})
        Shape::ellipse(shoe.adjusted(0, 0, 0, shoe.height()))
            .where([&](int, int y) { return y <= shoe.bottom(); })
            .paint(painter, murder_ink);
    if (s.mug == Mug::in_hand) draw_mug_standing(painter);
    outlined(painter, sleeves(), murder_sweater);
    outlined(painter, sweater(), murder_sweater);
    outlined(painter, Shape::polygon(both_halves(middle, {{344.5, 128}, {328, 99}, {344.5, 99}})),
             murder_blue);
    draw_bartender_head(painter, s);
    draw_blood(painter, s.blood);
    draw_hand(painter, span(249, 234, 277, 266));
    draw_hand(painter, span(396, 212, 420, 238));
    if (s.mug == Mug::on_floor) draw_mug_fallen(painter);
}

// Fallen, only his legs show at the lower right: a shoe upright, toe up,
// and a trouser leg running off the edge.
void draw_fallen_legs(QPainter& painter) {
    Shape::polygon({{320, 366},
                    {316, 302},
                    {319, 292},
                    {328, 289},
                    {340, 292},
                    {348, 302},
                    {354, 318},
                    {368, 330},
                    {364, 356}})
        .paint(painter, murder_ink);
    outlined(painter, Shape::polygon({{352, 318}, {500, 344}, {500, 395}, {346, 364}}),
             murder_blue);
}

QImage stage(const Picture& picture, const Stage& s) {
    QImage image = make_canvas(picture, murder_ground);
    QPainter painter(&image);
    if (s.victim == Victim::standing)
        draw_bartender(painter, s);
    else
        draw_fallen_legs(painter);
    draw_player(painter, s);
    return image;
}

}  // namespace

QImage paint_murder_start() { return stage(pictures::murder_start, {.skin = murder_start_skin}); }

QImage paint_murder_start_copy() { return stage(pictures::murder_start_copy, {}); }

QImage paint_murder_frame1() { return stage(pictures::murder_frame1, {.knife = Knife::at_hip}); }

QImage paint_murder_frame2() { return stage(pictures::murder_frame2, {.knife = Knife::raised}); }

QImage paint_murder_frame3() {
    return stage(pictures::murder_frame3, {.knife = Knife::thrust,
                                           .left_eye = Eye::disc,
                                           .right_eye = Eye::disc,
                                           .blood = Blood::splash});
}

QImage paint_murder_frame4() {
    return stage(pictures::murder_frame4, {.knife = Knife::raised,
                                           .left_eye = Eye::sleepy_red,
                                           .right_eye = Eye::sleepy_red,
                                           .blood = Blood::patch});
}

QImage paint_murder_frame5() {
    return stage(pictures::murder_frame5, {.knife = Knife::thrust,
                                           .left_eye = Eye::disc,
                                           .right_eye = Eye::ring,
                                           .blood = Blood::spray});
}

QImage paint_murder_frame6() {
    return stage(pictures::murder_frame6, {.knife = Knife::raised,
                                           .bloody_blade = true,
                                           .left_eye = Eye::sleepy_red,
                                           .right_eye = Eye::sleepy_red,
                                           .blood = Blood::patch,
                                           .mug = Mug::on_floor});
}

QImage paint_murder_frame7() {
    return stage(pictures::murder_frame7, {.knife = Knife::thrust,
                                           .bloody_blade = true,
                                           .left_eye = Eye::ring,
                                           .right_eye = Eye::disc,
                                           .blood = Blood::drenched,
                                           .mug = Mug::on_floor});
}

QImage paint_murder_frame8() {
    return stage(pictures::murder_frame8,
                 {.knife = Knife::raised, .bloody_blade = true, .victim = Victim::fallen});
}

QImage paint_escape_bar() {
    QImage image = paint_empty_bar(pictures::escape_bar);
    QPainter painter(&image);
    const QRect wall = span(232, 49, 334, 95);
    (spray(QRectF(wall).center(), QSizeF(wall.size()) * 0.55, 560, 11, 3) & Shape::box(wall))
        .paint(painter, escape_spray);
    return image;
}

}  // namespace zepo::painter
