#pragma once
// The right side of the bar as the player leaves after the murder: the
// jukebox view with a beer mug dropped on the floor among drops of blood.
// A pure function: same bytes on every call.
#include <QImage>

namespace zepo::painter {

// The jukebox side, pixel for pixel, but for the mug and the drops
// (x 73 to 120, y 319 to 350).
QImage paint_escape_jukebox();

}  // namespace zepo::painter
