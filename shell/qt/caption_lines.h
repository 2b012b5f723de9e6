#pragma once
// How a label breaks its caption into lines. The labels were laid out for
// 8-point MS Sans Serif; the face that stands for it here has other widths,
// so the lines are broken with the original's widths as well as the face's.
#include <QChar>
#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

namespace zepo::qt {

// The advance of a character in 8-point MS Sans Serif at 96 dpi, in pixels;
// 0 for a character that the table lacks.
int original_advance(QChar c);
// The advance of a whole text in that face; a character the table lacks
// counts as `missing` says.
int original_width(QStringView text, const std::function<int(QChar)>& missing);

struct CaptionLine {
    qsizetype start = 0;
    qsizetype length = 0;  // with the spaces that hang off its end
    qsizetype shown = 0;   // without them
};

// Breaks at spaces: a word joins the line while `fits` takes the line up to
// the word's end. The spaces at a break hang off the line's end, so the next
// line starts with a word; the caption's own leading spaces stay. A word
// that no line holds is cut where it overflows.
std::vector<CaptionLine> break_lines(QStringView text, const std::function<bool(QStringView)>& fits);

}  // namespace zepo::qt
