// The bartender and his bar room, drawn the way a simple paint program
// would: flat colours, one-pixel black outlines, no smoothing. One drawing
// of the bartender serves the portrait and the room at two sizes, and the
// pictures of each family differ only in the face they pass to it, so they
// differ nowhere else.
#include "bar.h"

#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

#include "canvas.h"
#include "palette.h"
#include "scenes/pictures.h"

namespace zepo::painter {

namespace {

// Whether a point, in pixel units, lies inside. Shapes are sampled at
// pixel centres and may be asked about points beyond the picture, so a
// shape cut by an edge gets no outline there.
using Shape = std::function<bool(double x, double y)>;

// The ellipse that just fills an inclusive pixel box.
Shape ellipse(QRect box) {
    const double rx = box.width() / 2.0, ry = box.height() / 2.0;
    const double cx = box.left() + rx, cy = box.top() + ry;
    return [=](double x, double y) {
        const double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
}

Shape polygon(const QPolygonF& points) {
    return [=](double x, double y) { return points.containsPoint({x, y}, Qt::OddEvenFill); };
}

Shape rectangle(QRect box) {
    return [=](double x, double y) { return box.contains(int(std::floor(x)), int(std::floor(y))); };
}

// A band of colour inside a shape's edge, `width` pixels deep.
struct Ring {
    int width;
    QRgb colour;
};

// Paints into a picture, never outside `clip`.
class Sketch {
public:
    Sketch(QImage& image, QRect clip) : image_(image), clip_(clip & image.rect()) {}

    void put(int x, int y, QRgb colour) const {
        if (clip_.contains(x, y)) image_.setPixel(x, y, colour);
    }

    // The pixels of `shape` within `bounds`: the rings from the edge inwards,
    // then `fill`.
    void fill(const Shape& shape, QRect bounds, QRgb fill, std::initializer_list<Ring> rings) const {
        int reach = 0;
        for (const Ring& ring : rings) reach += ring.width;
        const QRect area = bounds & clip_;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                if (!shape(x + 0.5, y + 0.5)) continue;
                const int depth = depth_inside(shape, x, y, reach);
                QRgb colour = fill;
                int edge = 0;
                for (const Ring& ring : rings) {
                    edge += ring.width;
                    if (depth <= edge * edge) {
                        colour = ring.colour;
                        break;
                    }
                }
                image_.setPixel(x, y, colour);
            }
    }

    // Flat colour with a black outline.
    void fill(const Shape& shape, QRect bounds, QRgb colour, int outline = 1) const {
        fill(shape, bounds, colour, {{outline, palette::bar_ink}});
    }

    // A one-pixel line, step by step as a paint program draws it.
    void line(QPoint from, QPoint to, QRgb colour) const {
        const int dx = std::abs(to.x() - from.x()), dy = -std::abs(to.y() - from.y());
        const int sx = from.x() < to.x() ? 1 : -1, sy = from.y() < to.y() ? 1 : -1;
        int err = dx + dy;
        for (QPoint p = from;;) {
            put(p.x(), p.y(), colour);
            if (p == to) break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                p.rx() += sx;
            }
            if (e2 <= dx) {
                err += dx;
                p.ry() += sy;
            }
        }
    }

    // A line `width` pixels thick.
    void stroke(QPointF from, QPointF to, double width, QRgb colour) const {
        if (width <= 1) {
            line(from.toPoint(), to.toPoint(), colour);
            return;
        }
        const QPointF d = to - from;
        const double length2 = QPointF::dotProduct(d, d);
        const double r = width / 2;
        const QRect bounds = QRectF(from, to).normalized().adjusted(-r - 1, -r - 1, r + 1, r + 1).toRect();
        fill(
            [=](double x, double y) {
                const QPointF p(x, y);
                const double t = std::clamp(QPointF::dotProduct(p - from, d) / length2, 0.0, 1.0);
                const QPointF off = p - (from + t * d);
                return QPointF::dotProduct(off, off) <= r * r;
            },
            bounds, colour, {});
    }

    // The curve y = f(x) from column `left` to `right`, `thickness` rows
    // deep, its columns joined where it climbs.
    void curve(int left, int right, const std::function<double(double)>& f, int thickness,
               QRgb colour) const {
        int previous = 0;
        for (int x = left; x <= right; ++x) {
            const int y = int(std::floor(f(x + 0.5) + 0.5));
            int top = y, bottom = y + thickness - 1;
            if (x > left) {
                top = std::min(top, previous + 1);
                bottom = std::max(bottom, previous - 1);
            }
            for (int row = top; row <= bottom; ++row) put(x, row, colour);
            previous = y;
        }
    }

private:
    // Squared distance from pixel (x, y) to the nearest centre outside the
    // shape, looking no further than `reach`; beyond that, a large number.
    static int depth_inside(const Shape& shape, int x, int y, int reach) {
        int nearest = (reach + 1) * (reach + 1);
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int d = dx * dx + dy * dy;
                if (d < nearest && !shape(x + dx + 0.5, y + dy + 0.5)) nearest = d;
            }
        return nearest;
    }

    QImage& image_;
    QRect clip_;
};

// ---------------------------------------------------------------------------
// The bartender.

enum class Gaze { ahead, aside };
enum class Mouth { closed, open, smile };

// What changes from picture to picture: the face.
struct Face {
    Gaze gaze = Gaze::ahead;
    Mouth mouth = Mouth::closed;
    bool frown = false;
};

// Where his parts go, in picture pixels; boxes are inclusive. Everything
// is symmetric about the middle of `box`; a part given on the viewer's
// left has its twin mirrored on the right.
struct Figure {
    QRect box;          // nothing of him outside it
    QRect head;
    QRect ear;          // left
    QRect eye;          // left
    int lid_rows;       // rows of the eye under the lid, its line included
    QSize pupil;        // hangs just under the lid line
    int glance;         // how far the pupils move to the viewer's left
    int frown_lower;    // frowning lid: rows further down at the outer corner
    int frown_slant;    // ... and further still at the inner corner
    int brow_rise;      // frowning brows: how far above the eye they start
    double brow_width;
    QRect nose;
    QRect mouth;        // the closed mouth: its middle on the bottom row,
    int mouth_lift;     // its ends this many rows higher
    int lens_rows;      // half the height of the open mouth
    int smile_widen;    // columns the smile adds on each side
    int smile_lift;     // rows the smile's ends rise
    int stroke;         // thickness of the brows and the mouth
    int lid_line;       // thickness of the lid's edge: heavy lids
    double hair_width;
    int hair_count;
    double hair_spread;  // half the width of the crest where it grows
    double hair_fan;     // how far the strokes lean outwards
    std::vector<QPointF> jacket;  // left half, from the bottom middle round
    std::vector<QPointF> shirt;   // left half
};

double mirror_axis(const Figure& f) { return f.box.left() + f.box.width() / 2.0; }

QRect mirrored(const Figure& f, QRect r) {
    const int twice = f.box.left() + f.box.right();
    return QRect(QPoint(twice - r.right(), r.top()), QPoint(twice - r.left(), r.bottom()));
}

Shape mirrored(const Figure& f, const Shape& shape) {
    const double twice = 2 * mirror_axis(f);
    return [=](double x, double y) { return shape(twice - x, y); };
}

// The left half and its mirror image, as one closed outline.
QPolygonF both_halves(const Figure& f, const std::vector<QPointF>& left) {
    QPolygonF points(left.begin(), left.end());
    const double twice = 2 * mirror_axis(f);
    for (auto p = left.rbegin(); p != left.rend(); ++p) points << QPointF(twice - p->x(), p->y());
    return points;
}

void draw_body(const Sketch& sketch, const Figure& f) {
    const QPolygonF jacket = both_halves(f, f.jacket);
    sketch.fill(polygon(jacket), jacket.boundingRect().toAlignedRect(), palette::bartender_jacket);
    const QPolygonF shirt = both_halves(f, f.shirt);
    sketch.fill(polygon(shirt), shirt.boundingRect().toAlignedRect(), palette::bartender_shirt);
}

void draw_head(const Sketch& sketch, const Figure& f) {
    for (QRect ear : {f.ear, mirrored(f, f.ear)}) sketch.fill(ellipse(ear), ear, palette::bartender_skin);
    sketch.fill(ellipse(f.head), f.head, palette::bartender_skin);

    // The crest: strokes from the crown fanning upwards, every other one
    // shorter, the tallest reaching the top of the box.
    const double middle = mirror_axis(f);
    const double crown = f.head.top() + 3;
    for (int i = 0; i < f.hair_count; ++i) {
        const double across = (2.0 * i / (f.hair_count - 1) - 1) * f.hair_spread;
        const double tip_y = f.box.top() + (i % 2 == 0 ? 0.0 : 0.3 * (crown - f.box.top()));
        const double bow = across / f.hair_spread;
        const QPointF root(middle + across, crown + 2 * bow * bow);
        const QPointF tip(middle + across * (1 + f.hair_fan), tip_y + 2 * bow * bow);
        sketch.stroke(root, tip, f.hair_width, palette::bar_ink);
    }
}

// The left eye's lid: the part of the eye above its line.
Shape lid(const Figure& f, bool frown) {
    const QRect eye = f.eye;
    const Shape white = ellipse(eye);
    const double line = eye.top() + f.lid_rows;
    if (!frown) return [=](double x, double y) { return white(x, y) && y < line; };
    const double outer = line + f.frown_lower, inner = outer + f.frown_slant;
    return [=](double x, double y) {
        const double t = (x - eye.left()) / eye.width();
        return white(x, y) && y < outer + (inner - outer) * t;
    };
}

void draw_eyes(const Sketch& sketch, const Figure& f, const Face& face) {
    const Shape white = ellipse(f.eye);
    const int shift = face.gaze == Gaze::aside ? -f.glance : 0;
    const int pupil_left = f.eye.left() + (f.eye.width() - f.pupil.width()) / 2 + shift;
    const QRect pupil(QPoint(pupil_left, f.eye.top() + f.lid_rows), f.pupil);
    // Mirroring would send the right pupil the other way: place it by hand.
    const QRect right_pupil = mirrored(f, pupil).translated(2 * shift, 0);
    const Shape lid_left = lid(f, face.frown);

    for (const bool right : {false, true}) {
        const QRect eye = right ? mirrored(f, f.eye) : f.eye;
        sketch.fill(right ? mirrored(f, white) : white, eye, palette::bartender_eye);
        sketch.fill(rectangle(right ? right_pupil : pupil), eye, palette::bar_ink, {});
        sketch.fill(right ? mirrored(f, lid_left) : lid_left, eye, palette::bartender_skin,
                    {{f.lid_line, palette::bar_ink}});
    }
    if (!face.frown) return;
    // Short brows over the eyes, lower towards the nose: a stern look.
    const QPointF outer(f.eye.left() + f.eye.width() * 0.2, f.eye.top() - f.brow_rise);
    const QPointF inner(f.eye.right() - f.eye.width() * 0.1, f.eye.top() - 1.5);
    const double twice = 2 * mirror_axis(f);
    sketch.stroke(outer, inner, f.brow_width, palette::bar_ink);
    sketch.stroke({twice - outer.x(), outer.y()}, {twice - inner.x(), inner.y()}, f.brow_width,
                  palette::bar_ink);
}

void draw_mouth(const Sketch& sketch, const Figure& f, Mouth mouth) {
    const QRect m = f.mouth;
    const double middle = mirror_axis(f);
    const double row = m.bottom() + 1 - f.stroke;  // top of the line at its middle
    switch (mouth) {
        case Mouth::closed: {
            const double half = m.width() / 2.0;
            sketch.curve(
                m.left(), m.right(),
                [&](double x) {
                    const double t = (x - middle) / half;
                    return row - f.mouth_lift * t * t;
                },
                f.stroke, palette::bar_ink);
            break;
        }
        case Mouth::open: {
            const double half = m.width() / 2.0;
            const double centre = m.bottom() + 0.5;
            const double lens = f.lens_rows;
            sketch.fill(
                [=](double x, double y) {
                    const double t = (x - middle) / half;
                    return std::abs(y - centre) <= lens * (1 - t * t) + 0.5;
                },
                m.adjusted(0, -f.lens_rows - 1, 0, f.lens_rows + 1), palette::bar_ink, {});
            break;
        }
        case Mouth::smile: {
            // Wider, curving up more, its ends turned up sharply.
            const double half = m.width() / 2.0 + f.smile_widen;
            sketch.curve(
                m.left() - f.smile_widen, m.right() + f.smile_widen,
                [&](double x) {
                    const double t = std::abs(x - middle) / half;
                    const double end = std::max(0.0, t - 0.8) / 0.2;
                    return row - f.smile_lift * t * t - f.smile_lift * end * end;
                },
                f.stroke, palette::bar_ink);
            break;
        }
    }
}

void draw_bartender(QImage& image, const Figure& f, const Face& face) {
    const Sketch sketch(image, f.box);
    draw_body(sketch, f);
    draw_head(sketch, f);
    draw_eyes(sketch, f, face);
    sketch.fill(ellipse(f.nose), f.nose, palette::bartender_skin, f.stroke);
    draw_mouth(sketch, f, face.mouth);
}

// ---------------------------------------------------------------------------
// The portrait: head and shoulders filling the picture, shown stretched
// about 1.7 times across and 2 times down, so its features are drawn two
// pixels thick.

const Figure portrait{
    .box = QRect(0, 0, 129, 114),
    .head = QRect(QPoint(22, 11), QPoint(106, 93)),
    .ear = QRect(QPoint(15, 44), QPoint(28, 65)),
    .eye = QRect(QPoint(37, 30), QPoint(61, 49)),
    .lid_rows = 10,
    .pupil = QSize(7, 5),
    .glance = 6,
    .frown_lower = 1,
    .frown_slant = 4,
    .brow_rise = 9,
    .brow_width = 3,
    .nose = QRect(QPoint(58, 51), QPoint(70, 62)),
    .mouth = QRect(QPoint(54, 72), QPoint(74, 75)),
    .mouth_lift = 2,
    .lens_rows = 4,
    .smile_widen = 4,
    .smile_lift = 4,
    .stroke = 2,
    .lid_line = 2,
    .hair_width = 2,
    .hair_count = 9,
    .hair_spread = 14,
    .hair_fan = 0.5,
    .jacket = {{64.5, 130}, {2, 130}, {2, 106}, {8, 97}, {22, 90}, {46, 87}, {64.5, 87}},
    .shirt = {{64.5, 130}, {50, 84}, {64.5, 84}},
};

QImage portrait_picture(const Picture& picture, const Face& face) {
    QImage image = make_canvas(picture, palette::bar_ground);
    draw_bartender(image, portrait, face);
    return image;
}

// ---------------------------------------------------------------------------
// The bar room.

// The bartender behind his counter, from the chest up.
const Figure barman{
    .box = QRect(QPoint(235, 7), QPoint(361, 121)),
    .head = QRect(QPoint(261, 18), QPoint(335, 96)),
    .ear = QRect(QPoint(255, 47), QPoint(265, 66)),
    .eye = QRect(QPoint(277, 40), QPoint(295, 54)),
    .lid_rows = 8,
    .pupil = QSize(5, 3),
    .glance = 5,
    .frown_lower = 1,
    .frown_slant = 4,
    .brow_rise = 6,
    .brow_width = 2,
    .nose = QRect(QPoint(293, 57), QPoint(303, 66)),
    .mouth = QRect(QPoint(288, 76), QPoint(308, 78)),
    .mouth_lift = 2,
    .lens_rows = 3,
    .smile_widen = 5,
    .smile_lift = 4,
    .stroke = 1,
    .lid_line = 2,
    .hair_width = 2,
    .hair_count = 9,
    .hair_spread = 13,
    .hair_fan = 0.5,
    .jacket = {{298.5, 140}, {235, 140}, {235, 108}, {242, 98}, {258, 91}, {282, 88}, {298.5, 88}},
    .shirt = {{298.5, 122}, {284, 86}, {298.5, 86}},
};

// The notice on the wall. The drink labels are laid over its face.
const QRect notice(QPoint(37, 9), QPoint(112, 102));
constexpr int notice_curl = 18;  // how far the curled corner reaches in

// The counter, seen a little from above.
const QRect counter(QPoint(80, 122), QPoint(405, 248));
constexpr int counter_band_top = 162, counter_band_bottom = 177;
constexpr int counter_back_inset = 12;  // the top's far edge is shorter
const QRect glass(QPoint(162, 128), QPoint(176, 152));

const QRect chair(QPoint(10, 260), QPoint(93, 387));

void draw_rail(const Sketch& sketch, const QImage& image) {
    // Lower at the left, behind everything; ends run off the picture.
    const double left = 150, right = 138, thick = 8;
    const QPolygonF rail{{-10, left}, {double(image.width() + 10), right},
                         {double(image.width() + 10), right + thick}, {-10, left + thick}};
    sketch.fill(polygon(rail), rail.boundingRect().toAlignedRect(), palette::bar_dark_wood);
}

void draw_notice(const Sketch& sketch) {
    const QPointF corner(notice.right() + 1, notice.bottom() + 1);
    const QPolygonF paper{QPointF(notice.topLeft()),
                          {corner.x(), double(notice.top())},
                          {corner.x(), corner.y() - notice_curl},
                          {corner.x() - notice_curl, corner.y()},
                          {double(notice.left()), corner.y()}};
    sketch.fill(polygon(paper), notice, palette::notice_face,
                {{1, palette::bar_ink}, {3, palette::notice_rim}});
    // The corner curls back over the face, its underside showing.
    const QPointF fold(corner.x() - notice_curl, corner.y() - notice_curl);
    const QPolygonF flap{{corner.x(), corner.y() - notice_curl},
                         {corner.x() - notice_curl, corner.y()},
                         fold + QPointF(3, 3)};
    sketch.fill(polygon(flap), flap.boundingRect().toAlignedRect(), palette::notice_rim);
}

void draw_counter(const Sketch& sketch) {
    const double left = counter.left(), right = counter.right() + 1;
    const QPolygonF top{{left + counter_back_inset, double(counter.top())},
                        {right - counter_back_inset, double(counter.top())},
                        {right, double(counter_band_top)},
                        {left, double(counter_band_top)}};
    sketch.fill(polygon(top), counter, palette::counter_top);
    sketch.fill(rectangle(QRect(QPoint(counter.left(), counter_band_top),
                                QPoint(counter.right(), counter_band_bottom))),
                counter, palette::bar_ink, {});
    const QRect front(QPoint(counter.left(), counter_band_bottom + 1), counter.bottomRight());
    sketch.fill(rectangle(front), front, palette::bar_dark_wood);
    // The boards of the front.
    constexpr int boards = 6;
    for (int i = 1; i < boards; ++i) {
        const int x = front.left() + front.width() * i / boards;
        sketch.line({x, front.top()}, {x, front.bottom()}, palette::bar_ink);
    }

    const double g_left = glass.left(), g_right = glass.right() + 1;
    const QPolygonF cup{{g_left, double(glass.top())},
                        {g_right, double(glass.top())},
                        {g_right - 2, double(glass.bottom() + 1)},
                        {g_left + 2, double(glass.bottom() + 1)}};
    sketch.fill(polygon(cup), glass, palette::glass_beer);
}

void draw_chair(const Sketch& sketch) {
    const int l = chair.left(), r = chair.right(), t = chair.top(), b = chair.bottom();
    // Back: two posts and two cross rails.
    for (const QRect post : {QRect(QPoint(l + 5, t), QPoint(l + 12, t + 62)),
                             QRect(QPoint(r - 12, t), QPoint(r - 5, t + 62))})
        sketch.fill(rectangle(post), post, palette::chair_wood);
    for (const QRect rail : {QRect(QPoint(l, t), QPoint(r, t + 12)),
                             QRect(QPoint(l + 5, t + 28), QPoint(r - 5, t + 37))})
        sketch.fill(rectangle(rail), rail, palette::chair_wood);
    // Seat, its front edge wider than its back.
    const QPolygonF seat{{l + 6.0, t + 60.0}, {r - 5.0, t + 60.0}, {r + 1.0, t + 76.0}, {double(l), t + 76.0}};
    sketch.fill(polygon(seat), chair, palette::chair_wood);
    const QRect apron(QPoint(l, t + 76), QPoint(r, t + 82));
    sketch.fill(rectangle(apron), apron, palette::chair_wood);
    // Legs: the back pair shorter, further in.
    const int leg = 5, foot = t + 83;
    for (const QRect legs : {QRect(QPoint(l + 15, foot), QPoint(l + 15 + leg - 1, b - 14)),
                             QRect(QPoint(r - 15 - leg + 1, foot), QPoint(r - 15, b - 14)),
                             QRect(QPoint(l + 1, foot), QPoint(l + leg, b)),
                             QRect(QPoint(r - leg, foot), QPoint(r - 1, b))})
        sketch.fill(rectangle(legs), legs, palette::bar_ink, {});
}

// He stands clear of the counter and everything else, so the room can be
// drawn first and he can be left out.
QImage bar_picture(const Picture& picture, const Face& face) {
    QImage image = paint_empty_bar(picture);
    draw_bartender(image, barman, face);
    return image;
}

}  // namespace

QImage paint_empty_bar(const Picture& picture) {
    QImage image = make_canvas(picture, palette::bar_ground);
    const Sketch sketch(image, image.rect());
    draw_rail(sketch, image);
    draw_notice(sketch);
    draw_counter(sketch);
    draw_chair(sketch);
    return image;
}

QImage paint_bartender_closed() { return portrait_picture(pictures::bartender_closed, {}); }

QImage paint_bartender_open() {
    return portrait_picture(pictures::bartender_open, {.mouth = Mouth::open});
}

QImage paint_bartender_frown() {
    return portrait_picture(pictures::bartender_frown, {.mouth = Mouth::open, .frown = true});
}

QImage paint_bar_ahead() { return bar_picture(pictures::bar_ahead, {}); }

QImage paint_bar_glance() { return bar_picture(pictures::bar_glance, {.gaze = Gaze::aside}); }

QImage paint_bar_smile() { return bar_picture(pictures::bar_smile, {.mouth = Mouth::smile}); }

}  // namespace zepo::painter
