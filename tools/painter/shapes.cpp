/*
 * Makes flat pixel masks: each Shape is a byte per pixel, row by row, over its bounds. Boxes and
 * ellipses are set directly, while paths and polygons are drawn aliased into a transparent image
 * and every pixel with any alpha is kept. The boolean operators and edge build new masks by
 * testing pixels with at, which reads false outside a shape. paint turns a mask into an opaque
 * stamp, and the glyph and fit helpers turn text into paths and scale them onto pixel boxes.
 */
#include "shapes.h"

#include <QList>
#include <QPen>
#include <QPointF>
#include <QRawFont>

#include "canvas.h"

namespace zepo::painter {

Shape Shape::blank(QRect bounds) {
    Shape shape;
    shape.bounds_ = bounds;
    // A negative width or height gives an empty vector instead of a negative size; every bit
    // starts cleared.
    shape.bits_.assign(std::size_t(std::max(0, bounds.width() * bounds.height())), 0);
    return shape;
}

bool Shape::at(int x, int y) const {
    // Pixels outside the bounds read as false, so callers may probe neighbours past the box
    // without checks.
    return bounds_.contains(x, y) &&
           bits_[std::size_t((y - bounds_.top()) * bounds_.width() + (x - bounds_.left()))];
}

void Shape::set(int x, int y) {
    // There is no bounds check here; every caller passes only points inside bounds_.
    bits_[std::size_t((y - bounds_.top()) * bounds_.width() + (x - bounds_.left()))] = 1;
}

bool Shape::empty() const {
    for (unsigned char bit : bits_)
        if (bit) return false;
    return true;
}

Shape Shape::box(QRect pixels) {
    Shape shape = blank(pixels);
    std::fill(shape.bits_.begin(), shape.bits_.end(), 1);
    return shape;
}

Shape Shape::ellipse(QRect pixels) {
    Shape shape = blank(pixels);
    const double rx = pixels.width() / 2.0, ry = pixels.height() / 2.0;
    const double cx = pixels.left() + rx, cy = pixels.top() + ry;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            // Pixel centres are tested against the ellipse. For span(0,0,3,3), rx = 2 and cx = 2,
            // so column 0's centre gives dx = -0.75 and it is set on the middle rows.
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) shape.set(x, y);
        }
    return shape;
}

Shape Shape::from_image(const QImage& coverage, QPoint origin) {
    Shape shape = blank(QRect(origin, coverage.size()));
    for (int y = 0; y < coverage.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
        for (int x = 0; x < coverage.width(); ++x)
            if (qAlpha(line[x])) shape.set(origin.x() + x, origin.y() + y);
    }
    return shape;
}

namespace {

// Draws with QPainter, aliased, into a transparent image that covers `area`.
template <class Draw>
QImage coverage(QRect area, Draw draw) {
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The shift puts the area's top left at the image origin, so drawing in picture coordinates
    // lands inside the image.
    painter.translate(-area.topLeft());
    draw(painter);
    return image;
}

}  // namespace

Shape Shape::fill(const QPainterPath& path) {
    // A pixel of margin on every side keeps pixels rounded out at the path's edges from being
    // clipped.
    const QRect area = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    return from_image(coverage(area, [&](QPainter& p) { p.fillPath(path, Qt::white); }),
                      area.topLeft());
}

Shape Shape::polygon(const QPolygonF& corners) {
    QPainterPath path;
    path.addPolygon(corners);
    path.closeSubpath();
    return fill(path);
}

Shape Shape::stroke(const QPainterPath& path, int width) {
    // The margin of width + 1 leaves room for the pen, its square caps and its joins, past the
    // path's bounding box.
    const QRect area = path.boundingRect().toAlignedRect().adjusted(-width - 1, -width - 1,
                                                                      width + 1, width + 1);
    return from_image(coverage(area,
                               [&](QPainter& p) {
                                   p.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::SquareCap,
                                                 Qt::MiterJoin));
                                   p.setBrush(Qt::NoBrush);
                                   p.drawPath(path);
                               }),
                      area.topLeft());
}

template <class Op>
Shape Shape::combine(const Shape& other, QRect bounds, Op op) const {
    // The result covers only `bounds`, so op decides for those pixels alone.
    Shape out = blank(bounds);
    for (int y = bounds.top(); y <= bounds.bottom(); ++y)
        for (int x = bounds.left(); x <= bounds.right(); ++x)
            if (op(at(x, y), other.at(x, y))) out.set(x, y);
    return out;
}

Shape Shape::shifted(int dx, int dy) const {
    Shape out = *this;
    // Bits are stored relative to the bounds, so moving the rectangle moves the whole shape.
    out.bounds_.translate(dx, dy);
    return out;
}

Shape Shape::operator|(const Shape& other) const {
    return combine(other, bounds_ | other.bounds_, [](bool a, bool b) { return a || b; });
}

Shape Shape::operator&(const Shape& other) const {
    // Disjoint shapes give empty bounds and so an empty shape.
    return combine(other, bounds_ & other.bounds_, [](bool a, bool b) { return a && b; });
}

Shape Shape::operator-(const Shape& other) const {
    // The result keeps this shape's bounds, since a difference can never grow it.
    return combine(other, bounds_, [](bool a, bool b) { return a && !b; });
}

Shape Shape::edge(int thickness) const {
    Shape inner = *this;
    for (int i = 0; i < thickness; ++i) {
        const Shape last = inner;
        inner = last.where([&](int x, int y) {
            // Each pass keeps only the pixels whose four neighbours are all set. For a 5×5 box,
            // one pass leaves the 3×3 centre, so edge(1) is the 16 border pixels. A thickness of 0
            // gives an empty edge.
            return last.at(x - 1, y) && last.at(x + 1, y) && last.at(x, y - 1) && last.at(x, y + 1);
        });
    }
    return *this - inner;
}

void Shape::paint(QPainter& painter, QRgb colour) const {
    if (bounds_.isEmpty()) return;
    // Fully opaque or fully clear pixels: drawn over, the colours stay exact.
    QImage stamp(bounds_.size(), QImage::Format_ARGB32_Premultiplied);
    stamp.fill(Qt::transparent);
    for (int y = 0; y < bounds_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(stamp.scanLine(y));
        for (int x = 0; x < bounds_.width(); ++x)
            if (bits_[std::size_t(y * bounds_.width() + x)]) line[x] = colour | 0xff000000u;
    }
    painter.drawImage(bounds_.topLeft(), stamp);
}

void paint_outlined(QPainter& painter, const Shape& shape, QRgb fill, QRgb ink, int rim) {
    // The fill goes first so that the rim's ink lies on top of it.
    shape.paint(painter, fill);
    shape.edge(rim).paint(painter, ink);
}

std::vector<QPainterPath> glyph_paths(const char* file, const QString& text, double spacing) {
    constexpr qreal reference_size = 1000.0;
    const QRawFont font = load_font(file, reference_size);
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(
        glyphs, QRawFont::KernedAdvances | QRawFont::UseDesignMetrics);
    std::vector<QPainterPath> paths;
    QPointF pen(0, 0);
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        paths.push_back(font.pathForGlyph(glyphs[i]).translated(pen));
        // Spacing is in ems, so it is scaled by the reference size. A spacing of 0.05 adds 50
        // units after each glyph.
        pen += advances[i] + QPointF(spacing * reference_size, 0);
    }
    return paths;
}

QPainterPath united(const std::vector<QPainterPath>& paths) {
    QPainterPath all;
    // Each path is appended as subpaths. No boolean union of their areas is made.
    for (const QPainterPath& path : paths) all.addPath(path);
    return all;
}

QTransform fit(const QRectF& from, QRect to) {
    // QRect widths count both ends. Mapping a 200-unit-wide box onto span(10, y0, 109, y1) gives
    // sx = 0.5, so x = 200 lands at 110, the right edge of the last column.
    const double sx = (to.width()) / from.width(), sy = (to.height()) / from.height();
    return QTransform(sx, 0, 0, sy, to.left() - from.left() * sx, to.top() - from.top() * sy);
}

QTransform fit_height(const QRectF& from, QPoint top_left, int height, double squeeze) {
    // Both scales come from the height, and squeeze then narrows x. A squeeze of 0.8 makes the
    // result 80% as wide as its true proportions.
    const double sy = height / from.height(), sx = sy * squeeze;
    return QTransform(sx, 0, 0, sy, top_left.x() - from.left() * sx, top_left.y() - from.top() * sy);
}

}  // namespace zepo::painter
