#pragma once
// The pictures of the opening sequence and the studio's corner logo. Each
// is a pure function: same bytes on every call.
#include <QImage>

namespace zepo::painter {

// The title "Z.E.P.O", one word per initial.
QImage paint_title_word_1();
QImage paint_title_word_2();
QImage paint_title_word_3();
QImage paint_title_word_4();

// The tagline, shown under the title.
QImage paint_tagline_prepar();
QImage paint_tagline_for();
QImage paint_tagline_warfar();

// The studio handle "Qel": large in the opening, small in scene corners.
QImage paint_opening_logo();
QImage paint_corner_logo();

}  // namespace zepo::painter
