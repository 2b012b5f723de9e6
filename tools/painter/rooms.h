#pragma once
// The ring of views around the bar room and the street in front of the bar.
// Each view is drawn by a draw_ function so that the later pictures built on
// it (the escape walk, the explosion) can draw it and paint over it; the
// paint_ functions give the pictures as the catalogue holds them.
#include <QImage>
#include <QPainter>

#include "palette.h"

namespace zepo::painter {

// The left side of the bar: wall, skirting and table, then the washroom
// door closed under its plate, or swung open without it. The two views
// share every pixel outside the door and its plate.
void draw_door_wall(QPainter& painter);
void draw_closed_door(QPainter& painter);
void draw_open_door(QPainter& painter);

// The exit: the open doorway with the fir tree outside and the sign above.
void draw_exit_view(QPainter& painter);

// The right side of the bar: the jukebox, the wall's brown band, the small
// table at the left and the card table at the lower right.
void draw_jukebox_side(QPainter& painter);

// The colours of the bar's front. The explosion's start picture draws the
// same front in other colours.
struct BarFrontColours {
    QRgb wood = palette::front_wood;            // planks, the door panel
    QRgb dark_wood = palette::front_dark_wood;  // the darker planks, the signboard
    QRgb doorway = palette::room_white;
    QRgb hanging = palette::front_hanging;      // the pale-yellow panel
    QRgb sign_letters = palette::front_sign_letters;
    QRgb painted_word = palette::front_painted_word;
    QRgb street = palette::room_white;
    QRgb ink = palette::room_ink;
};

// The bar's front: plank wall, signboard, doorway and the street below.
void draw_bar_front(QPainter& painter, const BarFrontColours& colours = {});

QImage paint_door_closed();
QImage paint_door_open();
QImage paint_exit_view();
QImage paint_jukebox_side();
QImage paint_bar_front();

}  // namespace zepo::painter
