// The explosion, drawn over the bar's front like the rest of the street:
// flat colours, black outlines, no smoothing. One function draws every
// picture from a description of the moment (hands, lighter, bomb, spark,
// star), so the pictures differ only where the moment does.
#include "explosion.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>

#include "canvas.h"
#include "limbs.h"
#include "palette.h"
#include "rooms.h"
#include "scenes/pictures.h"
#include "shapes.h"

namespace zepo::painter {

namespace {

using namespace palette;

constexpr const char* serif_bold = "/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf";
constexpr double pi = 3.14159265358979323846;

void outlined(QPainter& painter, const Shape& shape, QRgb fill, int rim = 1) {
    paint_outlined(painter, shape, fill, boom_ink, rim);
}

QPointF polar(double angle_degrees, double radius) {
    const double a = angle_degrees * pi / 180.0;
    return {radius * std::cos(a), radius * std::sin(a)};
}

// A star about `centre` with one tip for each entry of `reach`: the tips
// reach that many times the radii, the notches between them `notch` times.
Shape star(QPointF centre, QPointF radii, std::initializer_list<double> reach, double notch,
           double turn_degrees) {
    const int points = int(reach.size());
    QPolygonF corners;
    int i = 0;
    for (double tip : reach) {
        for (const auto& [k, r] : {std::pair{0.0, tip}, std::pair{0.5, notch}}) {
            const QPointF d = polar(turn_degrees + (i + k) * 360.0 / points, 1.0);
            corners << centre + QPointF(d.x() * radii.x() * r, d.y() * radii.y() * r);
        }
        ++i;
    }
    return Shape::polygon(corners);
}

// --- What a picture shows ----------------------------------------------

struct Colours {
    BarFrontColours front;
    QRgb skin = boom_skin;
};

enum class LeftHand { none, thumb_aside, thumb_on_wheel };
enum class RightHand { none, holding, spread };
enum class Spark { none, flame, glow, yellow, red };

struct Bomb {
    QPointF centre;
    double radius;
    double neck_angle;  // degrees, clockwise from the right: the fuse's way out
    QPointF fuse_via;   // the fuse bends towards this point
    QPointF fuse_end;
    int fuse_width;
};

struct Moment {
    LeftHand left = LeftHand::none;
    RightHand right = RightHand::none;
    std::optional<Bomb> bomb{};
    Spark spark = Spark::none;
    double spark_size = 0;  // pixels from the fuse's end to a tip
    bool boom = false;
};

// --- The left hand and the lighter --------------------------------------

constexpr QRect lighter_body = span(96, 282, 130, 352);
constexpr QRect lighter_head = span(96, 266, 130, 281);
constexpr QRect lighter_wheel = span(118, 256, 131, 269);
constexpr QPointF lighter_nozzle(106.5, 265.5);

void draw_lighter(QPainter& painter) {
    Shape::box(lighter_body).paint(painter, boom_bomb);
    // A dull stripe down the black body, so that it reads as a box.
    Shape::box(span(101, 285, 102, 349)).paint(painter, boom_dark_metal);
    outlined(painter, Shape::box(lighter_head), boom_metal);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            Shape::box(QRect(100 + 5 * col, 271 + 5 * row, 2, 2)).paint(painter, boom_ink);
    outlined(painter, Shape::ellipse(lighter_wheel), boom_dark_metal);
    for (int x : {121, 124, 127}) Shape::box(span(x, 259, x, 266)).paint(painter, boom_ink);
}

void draw_left_hand(QPainter& painter, LeftHand pose, QRgb skin) {
    outlined(painter, limb({{92, 420}, {100, 352}}, 62), skin);  // the wrist and the back of the fist
    for (int row = 0; row < 4; ++row) {
        const double y = 300 + 13 * row;
        outlined(painter, limb({{84, y}, {134, y + 2}}, 14), skin);
    }
    if (pose == LeftHand::thumb_on_wheel)
        outlined(painter, limb({{146, 334}, {142, 270}, {129, 255}}, 13), skin);
    else
        outlined(painter, limb({{144, 338}, {142, 292}}, 14), skin);
}

// The flame from the nozzle up to `tip`: red at its edge, yellow inside,
// orange at its foot.
void draw_flame(QPainter& painter, QPointF tip) {
    const QPointF foot = lighter_nozzle;
    const double half = 11;
    QPainterPath outline(tip);
    outline.cubicTo(tip + QPointF(2, 12), foot + QPointF(half, -14), foot + QPointF(half * 0.6, 0));
    outline.quadTo(foot + QPointF(0, 4), foot + QPointF(-half * 0.6, 0));
    outline.cubicTo(foot + QPointF(-half, -14), tip + QPointF(-2, 12), tip);
    const Shape flame = Shape::fill(outline);
    flame.paint(painter, boom_flame_edge);
    const Shape inside = flame - flame.edge(2);
    inside.paint(painter, boom_flame_core);
    (inside & Shape::box(span(0, int(foot.y()) - 7, 499, 399))).paint(painter, boom_flame_base);
}

// --- The right hand and the bomb ----------------------------------------

// The hand under the bomb, its thumb across the bomb's near side; drawn
// in two parts, the palm before the bomb and the fingers after it.
void draw_holding_palm(QPainter& painter, QRgb skin) {
    outlined(painter, limb({{440, 430}, {430, 372}}, 70), skin);
    outlined(painter, Shape::ellipse(span(352, 330, 478, 398)), skin);
}

void draw_holding_fingers(QPainter& painter, QRgb skin) {
    outlined(painter, limb({{462, 350}, {458, 296}}, 14), skin);
    outlined(painter, limb({{466, 366}, {466, 318}}, 14), skin);
    outlined(painter, limb({{464, 380}, {468, 342}}, 14), skin);
    outlined(painter, limb({{372, 386}, {344, 334}}, 16), skin);  // the thumb
}

// The empty hand, open, its fingers spread: one outline round the whole
// hand, so that only the gaps between the fingers part them.
void draw_spread_hand(QPainter& painter, QRgb skin) {
    const Shape hand = limb({{430, 430}, {425, 380}}, 68) | limb({{392, 372}, {346, 336}}, 16) |
                       limb({{398, 340}, {384, 270}}, 16) | limb({{416, 336}, {416, 258}}, 16) |
                       limb({{434, 340}, {448, 266}}, 16) | limb({{450, 350}, {478, 292}}, 14) |
                       Shape::ellipse(span(380, 324, 462, 398));
    outlined(painter, hand, skin);
}

QPointF neck_tip(const Bomb& bomb) {
    return bomb.centre + polar(bomb.neck_angle, bomb.radius * 1.3);
}

void draw_bomb(QPainter& painter, const Bomb& bomb) {
    const double r = bomb.radius;
    const QPointF c = bomb.centre;

    // The neck first, the ball over its foot.
    const QPointF along = polar(bomb.neck_angle, 1), across(-along.y(), along.x());
    const double half = std::max(1.5, r * 0.2);
    const QPointF base = c + along * (r * 0.8), tip = neck_tip(bomb);
    outlined(painter,
             Shape::polygon({base + across * half, tip + across * half, tip - across * half,
                             base - across * half}),
             boom_dark_metal);

    const QRect ball = QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r).toRect();
    Shape::ellipse(ball).paint(painter, boom_bomb);
    const QPointF shine = c + QPointF(-0.42 * r, -0.42 * r);
    const double sw = std::max(1.0, 0.16 * r), sh = std::max(1.0, 0.11 * r);
    Shape::ellipse(QRectF(shine.x() - sw, shine.y() - sh, 2 * sw, 2 * sh).toRect())
        .paint(painter, boom_highlight);

    QPainterPath fuse(tip);
    fuse.quadTo(bomb.fuse_via, bomb.fuse_end);
    if (bomb.fuse_width > 1) Shape::stroke(fuse, bomb.fuse_width + 2).paint(painter, boom_ink);
    Shape::stroke(fuse, bomb.fuse_width).paint(painter, boom_fuse);
}

// --- Sparks and the explosion -------------------------------------------

// A spark at `at`: a core of `core` in a ring of `rays` rays of `ray`,
// reaching `size` pixels out. Only larger cores get an outline: a small
// one would be all outline.
void draw_burst(QPainter& painter, QPointF at, double size, int rays, QRgb ray, QRgb core) {
    const int width = size >= 8 ? 2 : 1;
    for (int i = 0; i < rays; ++i) {
        const double a = 90.0 / rays + i * 360.0 / rays;
        QPainterPath line(at + polar(a, size * 0.5));
        line.lineTo(at + polar(a, size));
        Shape::stroke(line, width).paint(painter, ray);
    }
    const double r = std::max(1.0, size * 0.3);
    const Shape dot = Shape::ellipse(QRectF(at.x() - r, at.y() - r, 2 * r + 1, 2 * r + 1).toRect());
    if (r >= 3)
        outlined(painter, dot, core);
    else
        dot.paint(painter, core);
}

void draw_spark(QPainter& painter, Spark spark, QPointF at, double size) {
    switch (spark) {
    case Spark::none:
    case Spark::flame:
        return;
    case Spark::glow:
        draw_burst(painter, at, size, 10, boom_spark_yellow, boom_spark_red);
        return;
    case Spark::yellow:
        draw_burst(painter, at, size, 8, boom_spark_yellow, boom_spark_yellow);
        return;
    case Spark::red:
        draw_burst(painter, at, size, 4, boom_spark_red, boom_spark_red);
        return;
    }
}

// The red star over the middle of the picture and the word across it.
void draw_boom(QPainter& painter) {
    const QPointF centre(250, 258);
    outlined(painter,
             star(centre, {238, 134},
                  {1.0, 0.8, 0.95, 0.74, 0.98, 0.84, 0.9, 0.76, 1.0, 0.82, 0.94, 0.72, 0.97, 0.86,
                   0.9, 0.78},
                  0.7, -90),
             boom_star, 2);
    const QPainterPath word = united(glyph_paths(serif_bold, QStringLiteral("BOOM"), 0.02));
    const QRectF ink = word.boundingRect();
    constexpr int height = 66;
    const int width = int(std::lround(ink.width() * height / ink.height()));
    Shape::fill(fit_height(ink, QPoint(250 - width / 2, 258 - height / 2), height).map(word))
        .paint(painter, boom_letters);
}

void draw_moment(QPainter& painter, const Moment& m, const Colours& colours) {
    BarFrontColours front = colours.front;
    if (m.boom) front.doorway = front.wood;
    draw_bar_front(painter, front);

    if (m.right == RightHand::holding) draw_holding_palm(painter, colours.skin);
    if (m.right == RightHand::spread) draw_spread_hand(painter, colours.skin);
    if (m.bomb) draw_bomb(painter, *m.bomb);
    if (m.right == RightHand::holding) draw_holding_fingers(painter, colours.skin);

    if (m.left != LeftHand::none) {
        draw_lighter(painter);
        draw_left_hand(painter, m.left, colours.skin);
    }
    if (m.bomb && m.spark == Spark::flame) draw_flame(painter, m.bomb->fuse_end);
    if (m.bomb) draw_spark(painter, m.spark, m.bomb->fuse_end, m.spark_size);
    if (m.boom) draw_boom(painter);
}

QImage paint_moment(const Picture& picture, const Moment& m, const Colours& colours = {}) {
    QImage image = make_canvas(picture, colours.front.street);
    QPainter painter(&image);
    draw_moment(painter, m, colours);
    return image;
}

// --- The moments of the story -------------------------------------------

// The bomb in the hand: its fuse arcs over to the left and hangs its end
// over the lighter.
constexpr Bomb held{{392, 300}, 60, -125, {226, 70}, {107, 232}, 3};

constexpr Moment lighting{LeftHand::thumb_on_wheel, RightHand::holding, held, Spark::flame};

// The start picture's colours: all of them in the cube of its palette.
const Colours start_colours{
    .front = {.wood = boom_start_wood, .dark_wood = boom_start_dark_wood, .hanging = boom_start_pale},
    .skin = boom_start_pale,
};

}  // namespace

QList<QRgb> boom_start_palette() {
    QList<QRgb> colours;
    for (int r = 0; r < boom_cube_levels; ++r)
        for (int g = 0; g < boom_cube_levels; ++g)
            for (int b = 0; b < boom_cube_levels; ++b)
                colours << qRgb(r * boom_cube_step, g * boom_cube_step, b * boom_cube_step);
    for (int i = 1; i <= boom_extra_greys; ++i) {
        const int level = int(std::lround(255.0 * i / (boom_extra_greys + 1)));
        colours << qRgb(level, level, level);
    }
    return colours;
}

QImage paint_boom_start() {
    Moment unlit = lighting;
    unlit.left = LeftHand::thumb_aside;
    unlit.spark = Spark::none;
    return to_indexed(paint_moment(pictures::boom_start, unlit, start_colours), boom_start_palette());
}

QImage paint_boom_frame1() { return paint_moment(pictures::boom_frame1, lighting); }

QImage paint_boom_frame2() {
    return paint_moment(pictures::boom_frame2,
                        {LeftHand::none, RightHand::holding, held, Spark::glow, 18});
}

QImage paint_boom_frame3() {
    return paint_moment(pictures::boom_frame3,
                        {LeftHand::none, RightHand::spread,
                         Bomb{{240, 192}, 30, -55, {276, 132}, {300, 124}, 3}, Spark::yellow, 10});
}

QImage paint_boom_frame4() {
    return paint_moment(pictures::boom_frame4,
                        {LeftHand::none, RightHand::none,
                         Bomb{{212, 190}, 19, -55, {232, 156}, {246, 150}, 2}, Spark::yellow, 8});
}

QImage paint_boom_frame5() {
    return paint_moment(pictures::boom_frame5,
                        {LeftHand::none, RightHand::none,
                         Bomb{{190, 206}, 12, -55, {202, 186}, {210, 182}, 2}, Spark::yellow, 6});
}

QImage paint_boom_frame6() {
    return paint_moment(pictures::boom_frame6,
                        {LeftHand::none, RightHand::none,
                         Bomb{{147, 289}, 5, -55, {152, 280}, {155, 278}, 1}, Spark::red, 4});
}

QImage paint_boom_frame7() {
    return paint_moment(pictures::boom_frame7, {.boom = true});
}

}  // namespace zepo::painter
