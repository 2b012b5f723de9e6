// Every text a label shows, painted as the host paints it, against its
// box: the design tables fix the boxes (the original face fitted them), so
// the fonts that stand in for the original ones must keep to them; and the
// lines break where the original face broke them, so that runs of spaces
// typed to fill a line do not show up as gaps inside one.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/catalog.h"
#include "shell/qt/painting.h"

namespace zepo::qt {
namespace {

struct LabelText {
    std::string where;
    Rect rect;
    Font font;
    std::string text;
};

// No handler sets a label's caption: the design tables hold every text a
// label shows. (fin's one caption set at run time is a button's.)
std::vector<LabelText> every_label_text() {
    std::vector<LabelText> out;
    for (const SceneType* t : scenes::catalog()) {
        const SceneDesign& d = *t->design;
        for (const ControlDesign& c : d.controls)
            if (c.kind == Kind::Label && !c.caption.empty())
                out.push_back({std::string(d.name) + "." + std::string(d.control_names[std::size_t(c.id)]), c.rect,
                               c.font, std::string(c.caption)});
    }
    return out;
}

QString text_of(const LabelText& l) { return QString::fromUtf8(l.text.data(), qsizetype(l.text.size())); }

// Painted unclipped onto a margin around the box: where its ink falls.
QRect ink_of(const LabelText& l, Assets& assets, QSize box) {
    constexpr int kMargin = 64;
    QImage img(box + QSize(2 * kMargin, 2 * kMargin), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setPen(Qt::black);
        draw_caption(p, QRect(QPoint(kMargin, kMargin), box), text_of(l), l.font, assets);
    }
    QRect ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 224) ink |= QRect(x - kMargin, y - kMargin, 1, 1);
    return ink;
}

TEST(LabelTexts, EveryTextShowsWholeInItsBox) {
    Assets assets;
    const auto texts = every_label_text();
    ASSERT_FALSE(texts.empty());
    for (const LabelText& l : texts) {
        const QRect box(QPoint(0, 0), to_px(l.rect).size());
        const QRect ink = ink_of(l, assets, box.size());
        EXPECT_TRUE(box.contains(ink)) << l.where << " \"" << l.text << "\": box " << box.width() << " x "
                                       << box.height() << ", ink " << ink.x() << ',' << ink.y() << ' ' << ink.width()
                                       << " x " << ink.height();
    }
}

std::vector<QString> lines_of(const LabelText& l, Assets& assets) {
    const QString text = text_of(l);
    std::vector<QString> out;
    for (const CaptionLine& c : caption_lines(text, l.font, to_px(l.rect).width(), assets))
        out.push_back(text.sliced(c.start, c.shown));
    return out;
}

// A caption broken over lines shows no run of more than two spaces inside a
// line, and no line but the first (whose spaces are the caption's own)
// starts with a space. A text on one line keeps its spaces ("40%   5$").
TEST(LabelTexts, RunsOfSpacesFallAtLineBreaks) {
    Assets assets;
    bool speech = false;
    for (const LabelText& l : every_label_text()) {
        const auto lines = lines_of(l, assets);
        std::string shown;
        for (const QString& line : lines) shown += "\n  [" + line.toStdString() + "]";
        if (l.where == "mission2.Label10") {
            speech = true;
            // Each sentence of the whole speech begins a line.
            for (const char* start : {"Bienvenu", "Bill c'est", "si vous  voulez", "vous devez", "si vous vous",
                                      "l'orifice", "si non je"}) {
                const auto starts = [&](const QString& line) { return line.startsWith(QString::fromUtf8(start)); };
                EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), starts)) << "no line starts with " << start << shown;
            }
        }
        if (lines.size() < 2) continue;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_FALSE(lines[i].contains(QStringLiteral("   "))) << l.where << ", line " << i << shown;
            EXPECT_FALSE(i > 0 && lines[i].startsWith(QLatin1Char(' '))) << l.where << ", line " << i << shown;
        }
    }
    EXPECT_TRUE(speech) << "the whole speech is not among the label texts";
}

// The lines are broken with the original face's widths wherever a label
// shows the default face: none of their characters may be missing from the
// table (it would be measured in the face drawn here instead).
TEST(LabelTexts, OriginalWidthsKnowEveryCharacter) {
    for (const LabelText& l : every_label_text()) {
        if (!Assets::original_widths(l.font)) continue;
        for (const QChar c : text_of(l))
            EXPECT_GT(original_advance(c), 0) << l.where << ": '" << QString(c).toStdString() << "'";
    }
}

// Breaking on a face where every character is 4 pixels wide.
TEST(LabelTexts, LinesBreakAtSpaces) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string_view> lines;  // as shown, without the spaces hanging at their ends
    } cases[] = {
        {"ab cd ef", 20, {"ab cd", "ef"}},       // "ab cd" is exactly 20: it fits
        {"ab cd ef", 19, {"ab", "cd", "ef"}},
        {"ab      cd", 24, {"ab", "cd"}},       // a run that overflows hangs off the line
        {"ab  cd", 24, {"ab  cd"}},
        {"  ab cd", 20, {"  ab", "cd"}},        // the caption's own leading spaces stay
        {"abcdefgh ij", 12, {"abc", "def", "gh", "ij"}},  // a word no line holds is cut
        {"ab   ", 8, {"ab"}},
        {"", 20, {}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        std::vector<std::string> got;
        for (const CaptionLine& l : break_lines(text, [&](QStringView line) { return 4 * line.size() <= c.width; }))
            got.push_back(text.sliced(l.start, l.shown).toStdString());
        std::vector<std::string> want(c.lines.begin(), c.lines.end());
        EXPECT_EQ(got, want) << '"' << c.text << "\" in " << c.width;
    }
}

}  // namespace
}  // namespace zepo::qt
