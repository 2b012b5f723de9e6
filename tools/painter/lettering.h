#pragma once
// The green serif lettering of the opening's words.
#include <QImage>
#include <QPainterPath>
#include <QString>

#include "scenes/pictures.h"

namespace zepo::painter {

// The outline of `word` in the font of `font_file`, scaled so that the ink
// of its initial capital is `capital_height` pixels tall, and squeezed
// across by `condense`. The capital's top is at y = 0, the ink starts at x = 0.
QPainterPath word_outline(const char* font_file, const QString& word, double capital_height,
                          double condense = 1.0);

// The word in the lettering green on black, the top of its capital at row
// `top`, its ink centred across the picture. Edge pixels take one of a few
// darker greens rather than a full ramp.
QImage paint_lettering(const Picture& picture, const QPainterPath& outline, int top);

}  // namespace zepo::painter
