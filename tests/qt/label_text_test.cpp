// Every text a label shows, painted as the host paints it, against its
// box: the design tables fix the boxes (the original face fitted them), so
// the fonts that stand in for the original ones must keep to them.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <string>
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

// Painted unclipped onto a margin around the box: where its ink falls.
QRect ink_of(const LabelText& l, Assets& assets, QSize box) {
    constexpr int kMargin = 64;
    QImage img(box + QSize(2 * kMargin, 2 * kMargin), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setFont(assets.font(l.font));
        p.setPen(Qt::black);
        p.drawText(QRect(QPoint(kMargin, kMargin), box),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip,
                   QString::fromUtf8(l.text.data(), qsizetype(l.text.size())));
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

}  // namespace
}  // namespace zepo::qt
