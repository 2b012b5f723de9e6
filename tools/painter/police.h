#pragma once
// The police station of the arrest: the cell, the policeman and the way
// out. Its three pictures differ only by his arms. Each is a pure function.
#include <QImage>
#include <QPainter>
#include <QRect>

namespace zepo::painter {

enum class Arms {
    hanging,   // both at his sides
    at_cell,   // his right arm out to the cell, gripping a bar
    pointing,  // his left arm out towards the way out
};

// Where the station has him standing, arms hanging: cap to shoes, fist to fist.
inline constexpr QRect policeman_at_station{QPoint(226, 62), QPoint(353, 354)};

// The policeman, stretched from policeman_at_station onto `box`, which he
// then fills when his arms hang; the street in front of the bar draws him
// too. Outlines stay one pixel thick at any size.
void draw_policeman(QPainter& painter, QRect box, Arms arms);

QImage paint_police_waiting();   // both arms at his sides
QImage paint_police_at_cell();   // his right arm out to the cell, gripping a bar
QImage paint_police_pointing();  // his left arm out towards the way out

}  // namespace zepo::painter
