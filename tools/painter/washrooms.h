#pragma once
// The bar's washrooms: the room seen from its door, the washbasin cabinet
// close up and the urinals, and the cut-outs laid over them. A cut-out is
// copied from its scene's painting, so it always matches what it covers.
#include <QImage>

namespace zepo::painter {

QImage paint_washroom();
QImage paint_washroom_plant();
QImage paint_basin_cabinet();
QImage paint_basin_cabinet_door();
QImage paint_urinals();
QImage paint_urinals_machine();
QImage paint_urinals_bowl();

}  // namespace zepo::painter
