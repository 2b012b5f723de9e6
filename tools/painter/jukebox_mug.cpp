// The dropped mug, drawn like the view under it: flat colours, black
// outlines, no smoothing. Every pixel it adds lies in its box.
#include "jukebox_mug.h"

#include <QPainter>
#include <QRect>

#include "canvas.h"
#include "palette.h"
#include "rooms.h"
#include "scenes/pictures.h"
#include "shapes.h"

namespace zepo::painter {

namespace {

using namespace palette;

void outlined(QPainter& painter, const Shape& shape, QRgb fill) {
    paint_outlined(painter, shape, fill, mug_ink);
}

// Lying on its side, its foot to the left, its mouth to the right and its
// handle up; the beer has run into the half nearer the mouth.
void draw_mug(QPainter& painter) {
    const Shape handle = (Shape::ellipse(span(85, 319, 103, 345)) - Shape::ellipse(span(89, 323, 99, 341))) &
                         Shape::box(span(85, 319, 103, 333));
    outlined(painter, handle, mug_glass);

    const QRect body = span(80, 332, 111, 347);
    outlined(painter, Shape::box(body), mug_glass);
    Shape::box(span(96, 333, 110, 346)).paint(painter, mug_beer);
    for (int x : {86, 91, 96, 101, 106}) Shape::box(span(x, 333, x, 346)).paint(painter, mug_ink);
    outlined(painter, Shape::box(span(77, 331, 82, 348)), mug_glass);  // the thick foot

    outlined(painter, Shape::ellipse(span(108, 328, 117, 350)), mug_glass);  // the rim
    Shape::ellipse(span(110, 331, 115, 347)).paint(painter, mug_beer);
}

void draw_drops(QPainter& painter) {
    for (const QRect drop : {span(73, 336, 76, 341), span(74, 320, 78, 324), span(116, 319, 120, 323),
                             span(109, 320, 111, 322), span(84, 349, 88, 350), span(118, 339, 120, 345),
                             span(80, 326, 81, 327), span(100, 349, 102, 350)})
        Shape::ellipse(drop).paint(painter, mug_blood);
}

}  // namespace

QImage paint_escape_jukebox() {
    QImage image = make_canvas(pictures::escape_jukebox, room_white);
    QPainter painter(&image);
    draw_jukebox_side(painter);
    draw_mug(painter);
    draw_drops(painter);
    return image;
}

}  // namespace zepo::painter
