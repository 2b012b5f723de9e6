#pragma once
// The street in front of the bar at the end of the escape walk: the bar's
// front with blood on the doorway and the policeman waiting beside it.
// A pure function: same bytes on every call.
#include <QImage>
#include <QRect>

#include "shapes.h"

namespace zepo::painter {

// The bar's front, pixel for pixel, but for these two boxes.
inline constexpr QRect street_blood_box = span(241, 85, 282, 110);
inline constexpr QRect street_policeman_box = span(330, 76, 462, 341);

QImage paint_escape_street();

}  // namespace zepo::painter
