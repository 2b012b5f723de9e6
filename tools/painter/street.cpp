// The blood is painted before the policeman and kept inside its box, so
// that the front shows through everywhere else.
#include "street.h"

#include <QPainter>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <random>

#include "canvas.h"
#include "limbs.h"
#include "palette.h"
#include "police.h"
#include "rooms.h"
#include "scenes/pictures.h"

namespace zepo::painter {

namespace {

using namespace palette;

// minstd_rand's sequence is fixed by the standard, unlike the library's
// distributions, so the spatter is the same on every machine.
class Dice {
public:
    explicit Dice(unsigned seed) : engine_(seed) {}
    double fraction() { return double(engine_() - engine_.min()) / double(engine_.max()); }

private:
    std::minstd_rand engine_;
};

// A splash thrown at the doorway: a wet patch where it struck, drops thrown
// out round it to the edges of `box`, the far ones smaller and some drawn
// out into streaks, and two runs down the white.
Shape spatter(QRect box, QPoint hit, unsigned seed) {
    constexpr double pi = 3.14159265358979323846;
    Dice dice(seed);
    Shape wet = Shape::ellipse(span(hit.x() - 6, hit.y() - 4, hit.x() + 5, hit.y() + 4));
    for (int i = 0; i < 6; ++i) {
        const int x = hit.x() + int((dice.fraction() - 0.5) * 16);
        const int y = hit.y() + int((dice.fraction() - 0.5) * 10);
        const int w = 3 + int(dice.fraction() * 4), h = 3 + int(dice.fraction() * 3);
        wet = wet | Shape::ellipse(span(x - w / 2, y - h / 2, x + w / 2, y + h / 2));
    }
    // Out to the box's far corner, so that the drops reach its every side.
    const QPointF reach(std::max(hit.x() - box.left(), box.right() - hit.x()),
                        std::max(hit.y() - box.top(), box.bottom() - hit.y()));
    for (int i = 0; i < 90; ++i) {
        const double angle = 2 * pi * dice.fraction();
        const double r = 0.3 + 0.7 * dice.fraction();
        const QPointF way(std::cos(angle), std::sin(angle));
        const QPointF at = QPointF(hit) + QPointF(way.x() * reach.x(), way.y() * reach.y()) * r;
        if (i % 6 == 0) {
            // Thrown out flat: a streak pointing away from the hit.
            wet = wet | pen_line(at - way * (2 + 4 * dice.fraction()), at, 1);
            continue;
        }
        const int size = std::max(1, int((1 - r) * 6 * dice.fraction() + 1.5));
        const QPoint c = at.toPoint();
        const QRect drop(c.x() - size / 2, c.y() - size / 2, size, size);
        wet = wet | (size <= 2 ? Shape::box(drop) : Shape::ellipse(drop));
    }
    for (const int dx : {-4, 3}) {
        const int x = hit.x() + dx, foot = box.bottom() - 1 - int(dice.fraction() * 6);
        wet = wet | Shape::box(span(x, hit.y(), x, foot)) |
              Shape::ellipse(span(x - 1, foot - 1, x + 1, foot + 1));
    }
    return wet & Shape::box(box);
}

}  // namespace

QImage paint_escape_street() {
    QImage image = make_canvas(pictures::escape_street, room_white);
    QPainter painter(&image);
    draw_bar_front(painter);
    spatter(street_blood_box, QPoint(262, 96), 7).paint(painter, street_blood);
    draw_policeman(painter, street_policeman_box, Arms::hanging);
    return image;
}

}  // namespace zepo::painter
