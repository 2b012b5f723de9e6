// The police station, drawn like the murder: flat colours, black outlines,
// no smoothing, lettering filled without grey edges. One function draws the
// station; the three pictures pass it the pose of the arms only.
#include "police.h"

#include <QPainter>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "canvas.h"
#include "limbs.h"
#include "palette.h"
#include "scenes/pictures.h"
#include "shapes.h"

namespace zepo::painter {

namespace {

using namespace palette;

constexpr const char* serif = "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf";

void outlined(QPainter& painter, const Shape& shape, QRgb fill) {
    paint_outlined(painter, shape, fill, police_ink);
}

// The ink of `word`, `height` pixels tall from its highest to its lowest
// point, its top left at `top_left`: every pixel black or untouched.
Shape lettering(const QString& word, QPoint top_left, int height) {
    const QPainterPath ink = united(glyph_paths(serif, word));
    return Shape::fill(fit_height(ink.boundingRect(), top_left, height).map(ink));
}

// The cell: thick bars round white squares, its right side at x 170, the
// grid running on past the left edge.
constexpr int bar = 7, pitch = 38, rows = 7;
constexpr int cell_right = 170, cell_top = 84;
constexpr int cell_bottom = cell_top + rows * pitch + bar - 1;
// The bar his hand grips, and the floor he stands on.
constexpr int gripped_bar = cell_right - bar + 1;
constexpr int floor_y = cell_bottom - 1;

void draw_cell(QPainter& painter) {
    for (int y = cell_top; y <= cell_bottom; y += pitch)
        Shape::box(span(0, y, cell_right, y + bar - 1)).paint(painter, police_ink);
    for (int x = gripped_bar; x > -bar; x -= pitch)
        Shape::box(span(x, cell_top, x + bar - 1, cell_bottom)).paint(painter, police_ink);
    lettering(QStringLiteral("prison"), {30, 34}, 40).paint(painter, police_ink);
}

// The policeman, facing the viewer, symmetric about x 289.5 but for his arms.
constexpr double middle = 289.5;

QRect mirrored(QRect r) {
    return QRect(QPoint(int(2 * middle) - r.right(), r.top()),
                 QPoint(int(2 * middle) - r.left(), r.bottom()));
}

QPointF mirrored(QPointF p) { return {2 * middle - p.x(), p.y()}; }

const QPointF right_shoulder(252, 192);  // on the viewer's left
const QRect hanging_fist = span(226, 278, 250, 302);

// Carries his station coordinates onto his box. The shapes are built after
// the stretch, not scaled as pixels, so outlines stay one pixel thick; at
// the station's own box every coordinate comes out unchanged.
class Stretch {
public:
    explicit Stretch(QRect box)
        : box_(box),
          sx_(box.width() / double(policeman_at_station.width())),
          sy_(box.height() / double(policeman_at_station.height())) {}

    QPointF operator()(QPointF p) const {
        return {box_.left() + (p.x() - policeman_at_station.left()) * sx_,
                box_.top() + (p.y() - policeman_at_station.top()) * sy_};
    }
    QPolygonF operator()(const QPolygonF& corners) const {
        QPolygonF out;
        for (const QPointF& p : corners) out << (*this)(p);
        return out;
    }
    // By its outer edges, so that boxes that touch keep touching.
    QRect operator()(QRect r) const {
        const QPointF a = (*this)(QPointF(r.topLeft()));
        const QPointF b = (*this)(QPointF(r.right() + 1, r.bottom() + 1));
        return QRect(QPoint(qRound(a.x()), qRound(a.y())),
                     QPoint(qRound(b.x()) - 1, qRound(b.y()) - 1));
    }
    // A pen line between pixel centres.
    Shape line(QPointF from, QPointF to, int width) const {
        const QPointF half(0.5, 0.5);
        return pen_line((*this)(from + half) - half, (*this)(to + half) - half,
                        std::max(1, qRound(width * scale())));
    }
    double scale() const { return std::sqrt(sx_ * sy_); }

private:
    QRect box_;
    double sx_, sy_;
};

void draw_body(QPainter& painter, const Stretch& at) {
    outlined(painter,
             Shape::polygon(at(both_halves(
                 middle, {{289.5, 304}, {287, 340}, {256, 340}, {250, 290}, {289.5, 290}}))),
             police_blue);
    for (const QRect own : {span(244, 336, 288, 354), span(291, 336, 335, 354)}) {
        const QRect shoe = at(own);
        Shape::ellipse(shoe.adjusted(0, 0, 0, shoe.height()))
            .where([&](int, int y) { return y <= shoe.bottom(); })
            .paint(painter, police_ink);
    }
    outlined(painter, Shape::box(at(span(278, 164, 301, 182))), police_skin);  // neck
    outlined(
        painter,
        Shape::polygon(at(both_halves(
            middle, {{289.5, 292}, {248, 292}, {244, 198}, {250, 184}, {268, 176}, {289.5, 176}}))),
        police_blue);
    // The collar's two points, either side of the neck.
    const QPolygonF collar{{264, 177}, {289, 180}, {276, 198}};
    QPolygonF other;
    for (const QPointF& p : collar) other << mirrored(p);
    for (const QPolygonF& point : {collar, other})
        outlined(painter, Shape::polygon(at(point)), police_collar);

    Shape::box(at(span(260, 210, 279, 216))).paint(painter, police_ink);  // name tag
    // The badge: a yellow star on his left breast.
    constexpr double pi = 3.14159265358979323846;
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double a = -pi / 2 + pi * i / 5, r = i % 2 == 0 ? 10.0 : 4.5;
        star << at(QPointF(310 + std::cos(a) * r, 214 + std::sin(a) * r));
    }
    outlined(painter, Shape::polygon(star), police_badge);
    Shape::box(at(span(248, 282, 331, 292))).paint(painter, police_ink);  // belt
}

void draw_head(QPainter& painter, const Stretch& at) {
    for (const QRect ear : {span(255, 122, 266, 144), mirrored(span(255, 122, 266, 144))})
        outlined(painter, Shape::ellipse(at(ear)), police_skin);
    outlined(painter, Shape::ellipse(at(span(261, 96, 318, 172))), police_skin);

    // Dark glasses, brows drawn down over them, the mouth turned down.
    for (const QRect lens : {span(267, 118, 287, 133), mirrored(span(267, 118, 287, 133))})
        (Shape::ellipse(at(lens)) | Shape::box(at(lens.adjusted(0, 0, 0, -8))))
            .paint(painter, police_ink);
    at.line({287, 122}, {292, 122}, 2).paint(painter, police_ink);
    at.line({267, 112}, {285, 117}, 3).paint(painter, police_ink);
    at.line(mirrored(QPointF(267, 112)), mirrored(QPointF(285, 117)), 3)
        .paint(painter, police_ink);
    outlined(painter, Shape::ellipse(at(span(285, 134, 294, 146))), police_skin);  // nose
    at.line({279, 159}, {284, 155}, 2).paint(painter, police_ink);
    at.line({284, 155}, {295, 155}, 2).paint(painter, police_ink);
    at.line({295, 155}, {300, 159}, 2).paint(painter, police_ink);

    // The peaked cap: crown, black band, peak, and a yellow badge in front.
    outlined(painter,
             Shape::polygon(at(both_halves(
                 middle, {{289.5, 100}, {258, 100}, {244, 80}, {252, 68}, {289.5, 62}}))),
             police_blue);
    outlined(painter,
             Shape::ellipse(at(span(256, 98, 323, 111))) &
                 Shape::box(at(span(256, 104, 323, 111))),
             police_blue);
    Shape::box(at(span(258, 94, 321, 104))).paint(painter, police_ink);
    outlined(painter, Shape::ellipse(at(span(283, 72, 296, 88))), police_badge);
}

void draw_arms(QPainter& painter, const Stretch& at, Arms arms) {
    const QPointF left_shoulder = mirrored(right_shoulder);
    auto sleeve = [&](QPointF from, QPointF to) {
        outlined(painter, limb({at(from), at(to)}, 22 * at.scale()), police_blue);
    };
    auto fist = [&](QRect box) { paint_fist(painter, at(box), police_skin, police_ink); };
    if (arms == Arms::at_cell) {
        // Out to the cell, the fist closed round its nearest bar.
        sleeve(right_shoulder, {176, 186});
        fist(span(gripped_bar - 8, 174, gripped_bar + 14, 198));
    } else {
        sleeve(right_shoulder, {238, 282});
        fist(hanging_fist);
    }
    if (arms == Arms::pointing) {
        // Up towards the way out, the index finger stretched.
        const QPointF toward = QPointF(0.6, -0.8);
        const QPointF wrist = left_shoulder + toward * 112;
        sleeve(left_shoulder, wrist);
        outlined(painter, limb({at(wrist), at(wrist + toward * 30)}, 8 * at.scale()),
                 police_skin);
        const QPoint c = (wrist + toward * 6).toPoint();
        fist(span(c.x() - 11, c.y() - 11, c.x() + 11, c.y() + 11));
    } else {
        sleeve(left_shoulder, mirrored(QPointF(238, 282)));
        fist(mirrored(hanging_fist));
    }
}

QImage station(const Picture& picture, Arms arms) {
    QImage image = make_canvas(picture, police_ground);
    QPainter painter(&image);
    draw_cell(painter);
    Shape::box(span(cell_right + 1, floor_y, 499, floor_y + 1)).paint(painter, police_ink);
    lettering(QStringLiteral("exit"), {410, 18}, 36).paint(painter, police_ink);
    draw_policeman(painter, policeman_at_station, arms);
    return image;
}

}  // namespace

void draw_policeman(QPainter& painter, QRect box, Arms arms) {
    const Stretch at(box);
    draw_body(painter, at);
    draw_head(painter, at);
    draw_arms(painter, at, arms);
}

QImage paint_police_waiting() { return station(pictures::police_waiting, Arms::hanging); }

QImage paint_police_at_cell() { return station(pictures::police_at_cell, Arms::at_cell); }

QImage paint_police_pointing() { return station(pictures::police_pointing, Arms::pointing); }

}  // namespace zepo::painter
