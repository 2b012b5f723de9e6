#pragma once
// The explosion: the player, standing in the street before the bar, lights
// a bomb and throws it at the door. Each picture is a pure function: same
// bytes on every call.
#include <QImage>
#include <QList>

namespace zepo::painter {

// The start picture, indexed 8-bit: the same drawing as the first frame
// without the flame and with the thumb off the wheel, in colours of the
// palette's colour cube.
QImage paint_boom_start();

// The start picture's 256 colours: the 216 of the cube of levels 0, 51,
// 102, 153, 204, 255, then 40 greys.
QList<QRgb> boom_start_palette();

// The frames, 24-bit: lit, fuse alight, thrown, smaller, smaller, tiny at
// the doorway, and the explosion.
QImage paint_boom_frame1();
QImage paint_boom_frame2();
QImage paint_boom_frame3();
QImage paint_boom_frame4();
QImage paint_boom_frame5();
QImage paint_boom_frame6();
QImage paint_boom_frame7();

}  // namespace zepo::painter
