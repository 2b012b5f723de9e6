#pragma once
// The murder: the player's character and the bartender on one stage, drawn
// in the start picture, its copy in another skin shade and eight frames that
// differ from it only in what the knife, the blood and the victim do. Then
// the bar room he leaves behind. Each is a pure function.
#include <QImage>

namespace zepo::painter {

QImage paint_murder_start();
QImage paint_murder_start_copy();
QImage paint_murder_frame1();
QImage paint_murder_frame2();
QImage paint_murder_frame3();
QImage paint_murder_frame4();
QImage paint_murder_frame5();
QImage paint_murder_frame6();
QImage paint_murder_frame7();
QImage paint_murder_frame8();

// The bar room without its bartender, red dots on the wall where his head was.
QImage paint_escape_bar();

}  // namespace zepo::painter
