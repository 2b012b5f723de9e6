/*
 * Turns points and boxes into flat Shape values: a pen line, a band with round ends and bends, a
 * mirrored outline, and a fist that is painted outlined before its two finger lines.
 */
#include "limbs.h"

#include <QPainterPath>
#include <QPainterPathStroker>
#include <iterator>

namespace zepo::painter {

Shape pen_line(QPointF from, QPointF to, int width) {
    // Moving both ends by half a pixel puts them on pixel centres.
    QPainterPath path(from + QPointF(0.5, 0.5));
    path.lineTo(to + QPointF(0.5, 0.5));
    return Shape::stroke(path, width);
}

Shape limb(std::initializer_list<QPointF> points, double width) {
    QPainterPath path(*points.begin());
    // The first point starts the path; each later one adds a straight segment.
    for (auto p = points.begin() + 1; p != points.end(); ++p) path.lineTo(*p);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return Shape::fill(stroker.createStroke(path));
}

QPolygonF both_halves(double axis, std::initializer_list<QPointF> left) {
    QPolygonF points(left.begin(), left.end());
    // The left half is walked backwards, so the outline goes on round from its last point; with
    // axis 10, (4, 20) becomes (16, 20).
    for (auto p = std::rbegin(left); p != std::rend(left); ++p)
        points << QPointF(2 * axis - p->x(), p->y());
    return points;
}

void paint_fist(QPainter& painter, QRect box, QRgb skin, QRgb ink) {
    paint_outlined(painter, Shape::ellipse(box), skin, ink);
    // For a box at x 0, 12 wide and 9 high, the lines run from x 4 to x 8, at y 3 and 6.
    const int x0 = box.left() + box.width() / 3, x1 = box.right() - box.width() / 4;
    for (int i = 1; i <= 2; ++i) {
        const int y = box.top() + box.height() * i / 3;
        pen_line(QPointF(x0, y), QPointF(x1, y)).paint(painter, ink);
    }
}

}  // namespace zepo::painter
