#include "opening.h"

#include "lettering.h"
#include "scenes/pictures.h"

namespace zepo::painter {

namespace {

constexpr const char* serif = "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf";

// The title words share one lettering: capitals this tall, this far down.
constexpr double title_capital = 32;
constexpr int title_top = 10;
// The last word sits lower in a taller picture.
constexpr int last_title_top = 32;

QImage title_word(const Picture& picture, const QString& word, int top) {
    return paint_lettering(picture, word_outline(serif, word, title_capital), top);
}

}  // namespace

QImage paint_title_word_1() {
    return title_word(pictures::title_word_1, QStringLiteral("Zoo"), title_top);
}

QImage paint_title_word_2() {
    return title_word(pictures::title_word_2, QStringLiteral("Eux"), title_top);
}

QImage paint_title_word_3() {
    return title_word(pictures::title_word_3, QStringLiteral("Pour"), title_top);
}

QImage paint_title_word_4() {
    return title_word(pictures::title_word_4, QStringLiteral("Oui"), last_title_top);
}

QImage paint_tagline_prepar() {
    // Sized by the whole height, from the top of the capital to the feet of
    // the descenders.
    constexpr double span = 40;
    constexpr int top = 16;
    constexpr double probe = 100;
    const QString word = QStringLiteral("Prepar");
    const double reach = word_outline(serif, word, probe).boundingRect().bottom();
    return paint_lettering(pictures::tagline_prepar, word_outline(serif, word, probe * span / reach),
                           top);
}

QImage paint_tagline_for() {
    return paint_lettering(pictures::tagline_for, word_outline(serif, QStringLiteral("For"), 32), 12);
}

QImage paint_tagline_warfar() {
    // Stored narrow because the scene stretches it about two and a half
    // times across; the letters then come out near their usual shape.
    constexpr double capital = 53;
    constexpr int top = 36;
    constexpr double condense = 0.68;
    return paint_lettering(pictures::tagline_warfar,
                           word_outline(serif, QStringLiteral("WarFar"), capital, condense), top);
}

}  // namespace zepo::painter
