#pragma once
// Pieces of the people drawn full length (the murder, the police station):
// limbs, pen lines and fists as flat shapes.
#include <QPainter>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <initializer_list>

#include "shapes.h"

namespace zepo::painter {

// A pen line between pixel centres.
Shape pen_line(QPointF from, QPointF to, int width = 1);

// A band `width` wide through the points, round at its ends and bends:
// arms and sleeves.
Shape limb(std::initializer_list<QPointF> points, double width);

// A symmetric outline from its left half, given from the bottom middle
// round, and the mirror image of that half about x = axis.
QPolygonF both_halves(double axis, std::initializer_list<QPointF> left);

// A closed hand in `box`, outlined, two finger lines across it.
void paint_fist(QPainter& painter, QRect box, QRgb skin, QRgb ink);

}  // namespace zepo::painter
