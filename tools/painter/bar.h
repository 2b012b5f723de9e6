#pragma once
// The bartender's talking portrait and the bar room around him. Each is a
// pure function: same bytes on every call.
#include <QImage>

#include "scenes/pictures.h"

namespace zepo::painter {

// The portrait of the briefing: mouth closed, open, open and frowning.
QImage paint_bartender_closed();
QImage paint_bartender_open();
QImage paint_bartender_frown();

// The bar room with nobody behind the counter, everything else where the
// pictures below have it.
QImage paint_empty_bar(const Picture& picture);

// The bar room: the bartender looking ahead, glancing aside, smiling.
QImage paint_bar_ahead();
QImage paint_bar_glance();
QImage paint_bar_smile();

}  // namespace zepo::painter
