// The washrooms. Objects sit at the pixel boxes of the picture descriptions
// (both ends included), their outlines laid inside the boxes. Polygon
// corners are pixel edges: a polygon from x = a to x = b + 1 covers the
// columns a to b.
#include "washrooms.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <cmath>
#include <vector>

#include "canvas.h"
#include "palette.h"
#include "scenes/pictures.h"
#include "shapes.h"

namespace zepo::painter {

namespace {

using namespace palette;

void outlined(QPainter& painter, const Shape& shape, QRgb fill) {
    paint_outlined(painter, shape, fill, wash_ink);
}

// A straight pen line between pixel centres.
Shape line(QPointF from, QPointF to, int width = 1) {
    QPainterPath path(from + QPointF(0.5, 0.5));
    path.lineTo(to + QPointF(0.5, 0.5));
    return Shape::stroke(path, width);
}

// --- The washbasin cabinet, in both views -------------------------------

// A box seen from the front, its top and right side receding up and to
// the right; the left door shut, the right one ajar towards the viewer.
struct Cabinet {
    QRect front;   // the front face
    QPoint depth;  // the back edges lie this far right and this far up
    QRect basin;
    QRect bowl;    // the basin's inner rim
    QRect water;
    std::vector<QRect> tap;
    QRect left_door;
    QRect left_knob;
    QRect opening;  // the black gap behind the ajar door
    int door_edge;  // first column of the ajar door's dark edge
    int door_face;  // first column of its face
    int door_drop;  // its free side hangs this much lower, coming towards us
    QRect right_knob;
};

constexpr int door_shade = 5;  // dark brown down the left door's free side

void draw_cabinet(QPainter& painter, const Cabinet& c) {
    const QRect f = c.front;
    const double l = f.left(), r = f.right() + 1, t = f.top(), b = f.bottom() + 1;
    const double dx = c.depth.x(), dy = c.depth.y();
    // Top and side reach one pixel into the front, so the front's outline
    // is the only line between them.
    outlined(painter, Shape::polygon({{l, t + 1}, {r, t + 1}, {r + dx, t - dy}, {l + dx, t - dy}}),
             wash_brown);
    outlined(painter, Shape::polygon({{r - 1, t + 1}, {r + dx, t - dy}, {r + dx, b - dy}, {r - 1, b}}),
             wash_dark_brown);
    outlined(painter, Shape::box(f), wash_brown);

    outlined(painter, Shape::ellipse(c.basin), wash_basin);
    Shape::ellipse(c.bowl).edge().paint(painter, wash_ink);
    (Shape::ellipse(c.water) - Shape::ellipse(c.bowl).edge()).paint(painter, wash_water);
    Shape tap;
    for (const QRect part : c.tap) tap = tap | Shape::box(part);
    outlined(painter, tap, wash_metal);

    const QRect d = c.left_door;
    outlined(painter, Shape::box(d), wash_brown);
    Shape::box(span(d.right() - door_shade, d.top() + 1, d.right() - 1, d.bottom() - 1))
        .paint(painter, wash_dark_brown);
    outlined(painter, Shape::ellipse(c.left_knob), wash_knob);

    const QRect o = c.opening;
    Shape::box(o).paint(painter, wash_ink);
    const int drop = c.door_drop;
    outlined(painter, Shape::box(span(c.door_edge, o.top() + drop, c.door_face, o.bottom() + drop)),
             wash_dark_brown);
    const double face = c.door_face, hinge = o.right() + 1;
    outlined(painter,
             Shape::polygon({{face, double(o.top() + drop)},
                             {hinge, double(o.top())},
                             {hinge, o.bottom() + 1.0},
                             {face, o.bottom() + 1.0 + drop}}),
             wash_brown);
    outlined(painter, Shape::ellipse(c.right_knob), wash_knob);
}

// --- The washroom seen from its door ------------------------------------

// The back wall's corners; the side walls, ceiling and floor recede to them.
constexpr QRect back_wall = span(100, 10, 470, 190);

void draw_room(QPainter& painter) {
    const QRect w = back_wall;
    Shape edges = line(w.topLeft(), w.topRight()) | line(w.bottomLeft(), w.bottomRight()) |
                  line(w.topLeft(), w.bottomLeft()) | line(w.topRight(), w.bottomRight());
    edges = edges | line({0, 0}, w.topLeft()) | line({0, 300}, w.bottomLeft()) |
            line({499, 0}, w.topRight()) | line({499, 215}, w.bottomRight());
    edges.paint(painter, wash_ink);
}

// Four panes on the left wall, its top and bottom following the wall.
void draw_window(QPainter& painter) {
    const Shape window = Shape::polygon({{16, 19}, {87, 21}, {87, 152}, {16, 206}});
    outlined(painter, window, wash_window);
    ((line({51, 19}, {51, 205}, 2) | line({16, 112}, {86, 86}, 2)) & window).paint(painter, wash_ink);
}

const Cabinet washroom_cabinet{
    .front = span(126, 80, 390, 227),
    .depth = {44, 37},
    .basin = span(182, 50, 346, 76),
    .bowl = span(194, 54, 334, 73),
    .water = span(238, 62, 290, 73),
    .tap = {span(261, 45, 267, 60), span(255, 45, 273, 49)},
    .left_door = span(132, 86, 255, 221),
    .left_knob = span(236, 143, 245, 162),
    .opening = span(261, 86, 384, 221),
    .door_edge = 267,
    .door_face = 272,
    .door_drop = 3,
    .right_knob = span(281, 143, 290, 162),
};

// A leaf from its stalk end to its tip, pointed at both.
Shape leaf(QPointF base, QPointF tip, double width) {
    constexpr int steps = 16;
    constexpr double pi = 3.14159265358979323846;
    const QPointF along = tip - base;
    const double length = std::hypot(along.x(), along.y());
    const QPointF across(-along.y() / length, along.x() / length);
    QPolygonF outline;
    for (int side : {1, -1})
        for (int i = 0; i <= steps; ++i) {
            const double t = side > 0 ? double(i) / steps : 1.0 - double(i) / steps;
            outline << base + along * t + across * (side * width / 2 * std::sin(pi * t));
        }
    return Shape::polygon(outline.translated(0.5, 0.5));
}

void draw_leaf(QPainter& painter, QPointF base, QPointF tip, double width, bool patched) {
    const Shape blade = leaf(base, tip, width);
    outlined(painter, blade, wash_leaf);
    if (!patched) return;
    const QPointF spot = base + (tip - base) * 0.6;
    const int x = int(spot.x()), y = int(spot.y());
    (Shape::ellipse(span(x - 3, y - 2, x + 3, y + 2)) & (blade - blade.edge()))
        .paint(painter, wash_brown);
}

// A short plant in a flowerpot that runs off the bottom of the picture.
void draw_plant(QPainter& painter) {
    outlined(painter, Shape::polygon({{371, 300}, {472, 300}, {459, 420}, {384, 420}}), wash_brown);
    outlined(painter,
             Shape::ellipse(span(368, 272, 472, 292)) | Shape::box(span(368, 282, 472, 301)),
             wash_brown);
    Shape::ellipse(span(373, 275, 467, 289)).paint(painter, wash_ink);

    line({420, 283}, {420, 256}, 2).paint(painter, wash_leaf);
    draw_leaf(painter, {420, 272}, {349, 259}, 15, true);
    draw_leaf(painter, {421, 267}, {474, 254}, 13, false);
    draw_leaf(painter, {421, 259}, {441, 251}, 8, false);
    draw_leaf(painter, {419, 262}, {398, 253}, 8, false);
    draw_leaf(painter, {419, 279}, {358, 310}, 13, true);
    // The one that has fallen, lying on the soil.
    draw_leaf(painter, {434, 284}, {460, 280}, 8, true);
}

void draw_washroom(QPainter& painter) {
    draw_room(painter);
    draw_window(painter);
    draw_cabinet(painter, washroom_cabinet);
    draw_plant(painter);
}

// --- The cabinet close up ------------------------------------------------

void draw_close_room(QPainter& painter) {
    // The floor meets the wall where the cabinet's back stands.
    (line({12, 0}, {12, 264}) | line({487, 0}, {487, 264}) | line({12, 264}, {487, 264}) |
     line({12, 264}, {0, 276}) | line({487, 264}, {499, 276}))
        .paint(painter, wash_ink);
}

const Cabinet close_cabinet{
    .front = span(30, 135, 395, 333),
    .depth = {44, 69},
    .basin = span(200, 67, 379, 125),
    .bowl = span(214, 74, 365, 119),
    .water = span(256, 97, 324, 119),
    .tap = {span(383, 79, 391, 108), span(360, 79, 391, 86)},
    .left_door = span(36, 141, 210, 327),
    .left_knob = span(188, 229, 200, 254),
    .opening = span(216, 141, 389, 327),
    .door_edge = 231,
    .door_face = 238,
    .door_drop = 4,
    .right_knob = span(247, 229, 259, 254),
};

// --- The urinals ----------------------------------------------------------

constexpr int floor_line = 295;

void draw_machine(QPainter& painter) {
    outlined(painter, Shape::polygon({{14, 81}, {97, 81}, {115, 70}, {32, 70}}), wash_white);
    outlined(painter, Shape::polygon({{96, 81}, {115, 70}, {115, 208}, {96, 218}}), wash_white);
    outlined(painter, Shape::box(span(14, 80, 96, 217)), wash_white);

    outlined(painter, Shape::box(span(22, 88, 88, 150)), wash_panel);
    // Scrawled on the panel: three crosses, each a little askew, and a heart.
    for (int i = 0; i < 3; ++i) {
        const int x = 26 + 17 * i, y = 94 + (i % 2) * 2;
        (line(QPoint(x, y), QPoint(x + 9, y + 12), 2) |
         line(QPoint(x + 10, y + 1), QPoint(x, y + 11), 2))
            .paint(painter, wash_scrawl);
    }
    QPainterPath heart(QPointF(66.5, 122.5));
    heart.cubicTo(QPointF(62, 111), QPointF(50, 116), QPointF(54, 128));
    heart.lineTo(QPointF(66.5, 143));
    heart.lineTo(QPointF(79, 127));
    heart.cubicTo(QPointF(83, 115), QPointF(70, 111), QPointF(66.5, 122.5));
    Shape::stroke(heart, 2).paint(painter, wash_scrawl);

    outlined(painter, Shape::ellipse(span(24, 162, 46, 184)), wash_metal);
    outlined(painter, Shape::ellipse(span(32, 165, 38, 181)), wash_slot);

    outlined(painter, Shape::box(span(54, 160, 88, 202)), wash_metal);
    (line({54, 160}, {71, 180}) | line({71, 180}, {88, 160})).paint(painter, wash_ink);
}

// A urinal `dx` pixels right of the left one.
void draw_urinal(QPainter& painter, int dx) {
    // The flush pipe comes out of the wall, bends and goes down into the
    // top, behind the urinal. Short enough that the right one ends left of
    // where the corner logo lies over the picture (from x 445).
    QPainterPath pipe(QPointF(250.5 + dx, 26.5));
    pipe.lineTo(QPointF(228.5 + dx, 26.5));
    pipe.quadTo(QPointF(218.5 + dx, 26.5), QPointF(218.5 + dx, 36.5));
    pipe.lineTo(QPointF(218.5 + dx, 62.5));
    outlined(painter, Shape::stroke(pipe, 9), wash_metal);
    // Its collar on the wall.
    outlined(painter, Shape::box(span(249 + dx, 19, 254 + dx, 34)), wash_metal);
    // The drain pipe down to the floor, with a joint.
    outlined(painter, Shape::box(span(212 + dx, 220, 224 + dx, floor_line)), wash_white);
    outlined(painter, Shape::box(span(208 + dx, 250, 228 + dx, 259)), wash_white);

    outlined(painter,
             Shape::ellipse(span(146 + dx, 56, 291 + dx, 110)) |
                 Shape::box(span(146 + dx, 83, 291 + dx, 227)),
             wash_urinal);
    // The bowl, cut off below by the sloping rim.
    const auto rim = [dx](int x) { return 186 + (x - 164 - dx) * 18.0 / 109; };
    const QRect inside = span(164 + dx, 97, 273 + dx, 210);
    const Shape bowl = (Shape::ellipse(span(164 + dx, 72, 273 + dx, 122)) | Shape::box(inside))
                           .where([&](int x, int y) { return y <= rim(x); });
    outlined(painter, bowl, wash_white);
    // The rim's edge, a row heavier than the bowl's sides.
    Shape::box(inside)
        .where([&](int x, int y) { return y > rim(x) && y <= rim(x) + 1; })
        .paint(painter, wash_ink);
}

void draw_urinals(QPainter& painter) {
    draw_machine(painter);
    draw_urinal(painter, 0);
    draw_urinal(painter, 185);
    Shape::box(span(0, floor_line, 499, floor_line)).paint(painter, wash_ink);
    // A small mark on the floor under the right urinal's drain.
    (line({399, 298}, {397, 303}) | line({403, 298}, {403, 304}) | line({407, 298}, {409, 303}))
        .paint(painter, wash_ink);
}

}  // namespace

QImage paint_washroom() { return paint_canvas(pictures::washroom, wash_white, draw_washroom); }

QImage paint_washroom_plant() { return paint_washroom().copy(span(344, 250, 478, 373)); }

QImage paint_basin_cabinet() {
    return paint_canvas(pictures::basin_cabinet, wash_white, [](QPainter& p) {
        draw_close_room(p);
        draw_cabinet(p, close_cabinet);
    });
}

QImage paint_basin_cabinet_door() {
    QImage door = paint_basin_cabinet().copy(span(218, 188, 330, 296));
    const int last = door.width() - 1;
    for (int y = 0; y < door.height(); ++y)
        if (door.pixel(last, y) == wash_brown) door.setPixel(last, y, wash_door_line);
    return door;
}

QImage paint_urinals() { return paint_canvas(pictures::urinals, wash_white, draw_urinals); }

QImage paint_urinals_machine() { return paint_urinals().copy(span(0, 44, 122, 258)); }

QImage paint_urinals_bowl() { return paint_urinals().copy(span(170, 107, 271, 211)); }

}  // namespace zepo::painter
