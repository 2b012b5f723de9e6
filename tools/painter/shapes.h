#pragma once
// Flat-colour shapes as sets of pixels. A shape keeps exactly the pixel box
// it is given, and its black outline is laid on its own edge pixels, so an
// outlined shape never grows past its box. Nothing is antialiased.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <QTransform>
#include <vector>

namespace zepo::painter {

// The pixels x0 to x1 and y0 to y1, both ends included.
constexpr QRect span(int x0, int y0, int x1, int y1) {
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

class Shape {
public:
    Shape() = default;

    static Shape box(QRect pixels);
    // The pixels whose centres lie in the ellipse that touches the box's
    // outer edges; it reaches every side of the box.
    static Shape ellipse(QRect pixels);
    // The pixels that QPainter fills, aliased, for the path or polygon.
    static Shape fill(const QPainterPath& path);
    static Shape polygon(const QPolygonF& corners);
    // The pixels of an aliased pen `width` wide along the path.
    static Shape stroke(const QPainterPath& path, int width = 1);

    QRect bounds() const { return bounds_; }
    bool at(int x, int y) const;
    bool empty() const;

    Shape shifted(int dx, int dy) const;
    Shape operator|(const Shape& other) const;
    Shape operator&(const Shape& other) const;
    Shape operator-(const Shape& other) const;
    // The pixels less than `thickness` steps (left, right, up, down) from
    // a pixel outside the shape.
    Shape edge(int thickness = 1) const;
    // The pixels of the shape for which `keep(x, y)` holds.
    template <class Keep>
    Shape where(Keep keep) const {
        Shape out = blank(bounds_);
        for (int y = bounds_.top(); y <= bounds_.bottom(); ++y)
            for (int x = bounds_.left(); x <= bounds_.right(); ++x)
                if (at(x, y) && keep(x, y)) out.set(x, y);
        return out;
    }

    void paint(QPainter& painter, QRgb colour) const;

private:
    static Shape blank(QRect bounds);
    static Shape from_image(const QImage& coverage, QPoint origin);
    void set(int x, int y);
    template <class Op>
    Shape combine(const Shape& other, QRect bounds, Op op) const;

    QRect bounds_;
    std::vector<unsigned char> bits_;
};

// The shape in `fill` with a rim `rim` pixels thick along its inside edge.
void paint_outlined(QPainter& painter, const Shape& shape, QRgb fill, QRgb ink, int rim = 1);

// The glyphs of `text` in the font of `file`, one path each, placed along
// a baseline at y = 0 in font units of a large reference size, `spacing`
// ems further apart than the font sets them.
std::vector<QPainterPath> glyph_paths(const char* file, const QString& text, double spacing = 0);
QPainterPath united(const std::vector<QPainterPath>& paths);

// Maps the ink box `from` onto the pixels `to` (both ends included),
// stretching as needed.
QTransform fit(const QRectF& from, QRect to);
// Maps the ink box `from` to `height` pixels tall with its top left at
// `top_left`, keeping its proportions; `squeeze` narrows it.
QTransform fit_height(const QRectF& from, QPoint top_left, int height, double squeeze = 1.0);

}  // namespace zepo::painter
