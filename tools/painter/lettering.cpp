#include "lettering.h"

#include <QList>
#include <QPainter>
#include <QRawFont>
#include <QTransform>
#include <cmath>

#include "canvas.h"
#include "palette.h"

namespace zepo::painter {

namespace {

// Large enough that measuring the capital at this size loses nothing.
constexpr qreal reference_size = 1000.0;

QRectF initial_ink(const QRawFont& font, const QString& word) {
    return font.pathForGlyph(font.glyphIndexesForString(word.left(1)).first()).boundingRect();
}

}  // namespace

QPainterPath word_outline(const char* font_file, const QString& word, double capital_height,
                          double condense) {
    // Measured on the word's own capital: a round O overshoots the flat
    // capitals, and the picture sizes are for the letter the eye sees.
    const double reference_height = initial_ink(load_font(font_file, reference_size), word).height();
    const QRawFont font = load_font(font_file, reference_size * capital_height / reference_height);

    const QList<quint32> glyphs = font.glyphIndexesForString(word);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(
        glyphs, QRawFont::KernedAdvances | QRawFont::UseDesignMetrics);
    QPainterPath outline;
    QPointF pen(0, 0);
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        outline.addPath(font.pathForGlyph(glyphs[i]).translated(pen));
        pen += advances[i];
    }
    outline = QTransform::fromScale(condense, 1.0).map(outline);
    return outline.translated(-outline.boundingRect().left(), -initial_ink(font, word).top());
}

QImage paint_lettering(const Picture& picture, const QPainterPath& outline, int top) {
    // Coverage first, white on transparent, then mapped to the few greens.
    QImage coverage(picture.width, picture.height, QImage::Format_ARGB32_Premultiplied);
    coverage.fill(Qt::transparent);
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(std::round((picture.width - outline.boundingRect().width()) / 2), top);
        painter.fillPath(outline, Qt::white);
    }

    QImage image = make_canvas(picture, palette::lettering_ground);
    for (int y = 0; y < picture.height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width; ++x)
            out[x] = palette::lettering((qAlpha(in[x]) * palette::lettering_steps + 127) / 255);
    }
    return image;
}

}  // namespace zepo::painter
