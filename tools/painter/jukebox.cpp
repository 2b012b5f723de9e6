// The jukebox's front in five flat colours, and the clips' cached pictures.
// Every shape is placed by its pixel box, both ends included.
#include "jukebox.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "palette.h"
#include "shapes.h"

namespace zepo::painter {

namespace {

using namespace palette;

constexpr const char* sans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// --- The jukebox --------------------------------------------------------

struct Band {
    int top, bottom;
    QRgb colour;
};

// Across the whole width, top to bottom; the black lines fill the gaps.
constexpr Band bands[] = {
    {0, 39, jukebox_white},
    {45, 185, jukebox_red},
    {191, 348, jukebox_blue},
    {354, 399, jukebox_red},
};

constexpr QRect panel_border = span(53, 28, 436, 374);
constexpr int border = 5;

// --- The cached pictures ------------------------------------------------

// The strip under the icon, full width, to the bottom edge.
constexpr int strip_top = 42;
// The lettering: the host's small default size, its baseline in the strip.
constexpr double letter_pixels = 11.0;
constexpr int baseline = 53;
constexpr int side_margin = 2;
constexpr int ink_coverage = 96;  // of 255

void draw_page(QPainter& painter, int left) {
    // The page's box and its folded corner.
    const int x0 = left, x1 = left + 21, y0 = 3, y1 = 38, fold = 7;
    const Shape page = Shape::polygon({{double(x0), double(y0)},
                                       {double(x1 + 1 - fold), double(y0)},
                                       {double(x1 + 1), double(y0 + fold)},
                                       {double(x1 + 1), double(y1 + 1)},
                                       {double(x0), double(y1 + 1)}});
    paint_outlined(painter, page, clip_page, clip_ink);
    const Shape flap = Shape::polygon({{double(x1 + 1 - fold), double(y0)},
                                       {double(x1 + 1 - fold), double(y0 + fold + 1)},
                                       {double(x1 + 1), double(y0 + fold + 1)}});
    paint_outlined(painter, flap, clip_page, clip_ink);

    // Two quavers joined by a beam, the right one a step higher.
    struct Note {
        int x, y;  // the head's top left
    };
    const Note notes[] = {{x0 + 4, 29}, {x0 + 12, 27}};
    for (const Note& n : notes) {
        Shape::ellipse(span(n.x, n.y, n.x + 5, n.y + 3)).paint(painter, clip_ink);
        Shape::box(span(n.x + 5, n.y - 14, n.x + 5, n.y + 1)).paint(painter, clip_ink);
    }
    const double l = notes[0].x + 5, r = notes[1].x + 6;
    const double lt = notes[0].y - 14, rt = notes[1].y - 14;
    Shape::polygon({{l, lt}, {r, rt}, {r, rt + 3}, {l, lt + 3}}).paint(painter, clip_ink);
}

// Letters this small come out of an aliased fill with broken stems; the
// pixels that the outline covers at least in part `ink_coverage` are ink.
void draw_name(QImage& image, const QString& name) {
    const QPainterPath ink = united(glyph_paths(sans, name));
    const QRectF box = ink.boundingRect();
    const double scale = letter_pixels / 1000.0;
    // A long name is narrowed to fit rather than cut.
    const double room = image.width() - 2 * side_margin;
    const double sx = scale * std::min(1.0, room / (box.width() * scale));
    const double left = std::floor((image.width() - box.width() * sx) / 2.0) - box.left() * sx;

    QImage coverage(image.size(), QImage::Format_Grayscale8);
    coverage.fill(0);
    QPainter p(&coverage);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(QTransform(sx, 0, 0, scale, left, baseline).map(ink), Qt::white);
    p.end();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (coverage.constScanLine(y)[x] >= ink_coverage) image.setPixel(x, y, clip_ink);
}

}  // namespace

QImage paint_jukebox() {
    QImage image = make_canvas(pictures::jukebox, jukebox_ink);
    QPainter painter(&image);
    for (const Band& b : bands) Shape::box(span(0, b.top, image.width() - 1, b.bottom)).paint(painter, b.colour);
    Shape::box(panel_border).paint(painter, jukebox_ink);
    Shape::box(panel_border.adjusted(border, border, -border, -border)).paint(painter, jukebox_panel);
    return image;
}

QImage paint_clip_picture(const Picture& picture, const QString& file_name) {
    QImage image = make_canvas(picture, clip_ground);
    QPainter painter(&image);
    draw_page(painter, (picture.width - 22) / 2);
    Shape::box(span(0, strip_top, picture.width - 1, picture.height - 1)).paint(painter, clip_strip);
    painter.end();
    draw_name(image, file_name);
    return image;
}

QImage paint_clip_morlask_picture() {
    return paint_clip_picture(clip_morlask_picture, QString::fromUtf8(morlask_file));
}

QImage paint_clip_zandrel_picture() {
    return paint_clip_picture(clip_zandrel_picture, QString::fromUtf8(zandrel_file));
}

}  // namespace zepo::painter
