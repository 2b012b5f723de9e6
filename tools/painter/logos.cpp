// The studio logo: the handle "Qel" in a rounded frame. The same drawing
// serves the big opening logo and the small corner logo; only the frame and
// the outlining differ. Flat colours only, so the pixels stay crisp when a
// scene stretches the picture.
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "opening.h"
#include "palette.h"
#include "scenes/pictures.h"

namespace zepo::painter {

namespace {

// The logo's own box, inside which everything below is placed.
constexpr int logo_width = 40;
constexpr int logo_height = 36;
constexpr int frame_radius = 5;

// A set of pixels of the logo box.
class Mask {
public:
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < logo_width && y < logo_height && bits_[index(x, y)];
    }
    void set(int x, int y) {
        if (x >= 0 && y >= 0 && x < logo_width && y < logo_height) bits_[index(x, y)] = true;
    }
    template <class Test>
    void set_where(Test test) {
        for (int y = 0; y < logo_height; ++y)
            for (int x = 0; x < logo_width; ++x)
                if (test(x, y)) set(x, y);
    }

private:
    static int index(int x, int y) { return y * logo_width + x; }
    std::array<bool, logo_width * logo_height> bits_{};
};

// Pixels whose centres lie in `rect` with its corners rounded by `radius`.
Mask rounded_rect(QRectF rect, double radius) {
    Mask mask;
    mask.set_where([&](int x, int y) {
        const double px = x + 0.5, py = y + 0.5;
        if (!rect.contains(px, py)) return false;
        const double cx = std::clamp(px, rect.left() + radius, rect.right() - radius);
        const double cy = std::clamp(py, rect.top() + radius, rect.bottom() - radius);
        return std::hypot(px - cx, py - cy) <= radius;
    });
    return mask;
}

// One knot of a brush stroke: where the brush passes and how wide it is.
struct Knot {
    QPointF at;
    double radius;
};

// A brush stroke through the knots, smoothed as a Catmull-Rom curve, the
// brush widening and narrowing between knots.
void brush(Mask& mask, const std::vector<Knot>& knots) {
    constexpr int samples = 24;
    const auto knot = [&](int i) {
        return knots[std::clamp(i, 0, int(knots.size()) - 1)];
    };
    for (int i = 0; i + 1 < int(knots.size()); ++i) {
        const QPointF p0 = knot(i - 1).at, p1 = knot(i).at, p2 = knot(i + 1).at,
                      p3 = knot(i + 2).at;
        for (int s = 0; s <= samples; ++s) {
            const double t = double(s) / samples;
            const double t2 = t * t, t3 = t2 * t;
            const QPointF c = 0.5 * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                                     (3 * p1 - p0 - 3 * p2 + p3) * t3);
            const double r = knot(i).radius + (knot(i + 1).radius - knot(i).radius) * t;
            mask.set_where([&](int x, int y) { return std::hypot(x + 0.5 - c.x(), y + 0.5 - c.y()) <= r; });
        }
    }
}

// A small picture in text, '#' for a set pixel, placed with its top left at
// (left, top).
template <std::size_t Rows>
void stamp(Mask& mask, int left, int top, const std::array<std::string_view, Rows>& rows) {
    for (int y = 0; y < int(Rows); ++y)
        for (int x = 0; x < int(rows[y].size()); ++x)
            if (rows[y][x] == '#') mask.set(left + x, top + y);
}

// The black block letters of the handle.
Mask block_letters() {
    Mask mask;
    stamp<13>(mask, 3, 8,
              {
                  "..#######..",
                  ".#########.",
                  "###.....###",
                  "###.....###",
                  "###.....###",
                  "###.....###",
                  "###.....###",
                  "###..##.###",
                  "###...#####",
                  ".#########.",
                  "..#########",
                  ".........##",
                  "..........#",
              });
    stamp<9>(mask, 15, 12,
             {
                 ".######.",
                 "###..###",
                 "##....##",
                 "########",
                 "########",
                 "##......",
                 "###...##",
                 "########",
                 ".######.",
             });
    return mask;
}

// The brush-stroke "l": one stroke sweeps from under the block letters up
// to the top middle, turns, and comes down upright at the right.
Mask brush_letter() {
    Mask mask;
    brush(mask, {
                    {{4.5, 30.5}, 0.7},
                    {{10.0, 29.5}, 1.5},
                    {{19.0, 26.5}, 2.1},
                    {{25.0, 20.5}, 2.3},
                    {{27.0, 11.0}, 2.1},
                    {{28.5, 6.5}, 1.9},
                    {{31.0, 5.0}, 1.9},
                    {{32.5, 8.0}, 2.2},
                    {{32.5, 20.0}, 2.4},
                    {{32.0, 30.5}, 1.6},
                });
    return mask;
}

// The red dab above the "e".
Mask dab() {
    Mask mask;
    brush(mask, {{{18.9, 9.2}, 1.4}, {{20.3, 8.7}, 1.5}});
    return mask;
}

struct FrameStyle {
    bool double_sides;  // inner line also down the left and right sides
    int break_across;   // the frame thins to one line, middle of top and bottom
    int break_down;     // the frame thins to one line, middle of the sides
    // Which line the thinning takes: the inner one lets the ground in, the
    // outer one the surround. On a dark surround a break in the inner line
    // would stand out of the ground's edge as a notch.
    bool thin_outside;
};
struct LogoStyle {
    FrameStyle frame;
    bool outline_red;  // black edge around the red shapes, for small sizes
    QRgb surround;     // outside the rounded frame
};

void paint_logo(QImage& image, QPoint origin, const LogoStyle& style) {
    const auto put = [&](const Mask& mask, QRgb colour) {
        for (int y = 0; y < logo_height; ++y)
            for (int x = 0; x < logo_width; ++x)
                if (mask.at(x, y)) image.setPixel(origin.x() + x, origin.y() + y, colour);
    };
    const auto inset = [](int by) {
        return rounded_rect(QRectF(by, by, logo_width - 2 * by, logo_height - 2 * by), frame_radius - by);
    };

    const Mask outside_edge = inset(0), inside_edge = inset(1), ground = inset(2);
    Mask surround, frame;
    frame.set_where([&](int x, int y) {
        if (!outside_edge.at(x, y) || ground.at(x, y)) return false;
        const bool outer = !inside_edge.at(x, y);
        const bool top_or_bottom = y < frame_radius || y >= logo_height - frame_radius;
        // Single sides: only the outer line runs down them.
        if (!top_or_bottom && !outer && !style.frame.double_sides) return false;
        const bool middle = top_or_bottom ? std::abs(2 * x + 1 - logo_width) < style.frame.break_across
                                          : std::abs(2 * y + 1 - logo_height) < style.frame.break_down;
        return !(middle && outer == style.frame.thin_outside);
    });
    // Outside the rounded frame, and where the outer line is broken.
    surround.set_where([&](int x, int y) { return !outside_edge.at(x, y) || (!inside_edge.at(x, y) && !frame.at(x, y)); });
    put(surround, style.surround);
    put(frame, palette::logo_ink);
    put(block_letters(), palette::logo_ink);

    const Mask letter = brush_letter(), spot = dab();
    if (style.outline_red) {
        Mask edge;
        edge.set_where([&](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (letter.at(x + dx, y + dy) || spot.at(x + dx, y + dy)) return true;
            return false;
        });
        put(edge, palette::logo_ink);
    }
    // The light comes from the upper left: the lower right edges of the
    // stroke fall into shade, the outermost pixel darkest.
    Mask deep, shade, lit;
    deep.set_where([&](int x, int y) { return letter.at(x, y) && !letter.at(x + 1, y + 1); });
    shade.set_where([&](int x, int y) {
        return letter.at(x, y) && letter.at(x + 1, y + 1) && !letter.at(x + 2, y + 2);
    });
    lit.set_where([&](int x, int y) { return letter.at(x, y) && letter.at(x + 2, y + 2); });
    put(deep, palette::logo_deep);
    put(shade, palette::logo_shade);
    put(lit, palette::logo_red);
    put(spot, palette::logo_red);
}

}  // namespace

QImage paint_opening_logo() {
    QImage image = make_canvas(pictures::opening_logo, palette::logo_ground);
    paint_logo(image, {0, 0},
               {.frame = {.double_sides = true, .break_across = 8, .break_down = 6, .thin_outside = true},
                .outline_red = false,
                .surround = palette::logo_surround});
    return image;
}

QImage paint_corner_logo() {
    QImage image = make_canvas(pictures::corner_logo, palette::logo_ground);
    const QPoint centred((pictures::corner_logo.width - logo_width) / 2,
                         (pictures::corner_logo.height - logo_height) / 2);
    paint_logo(image, centred,
               {.frame = {.double_sides = false, .break_across = 8, .break_down = 0, .thin_outside = false},
                .outline_red = true,
                .surround = palette::logo_ground});
    return image;
}

}  // namespace zepo::painter
