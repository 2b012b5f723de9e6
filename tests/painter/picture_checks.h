#pragma once
// What the painter's tests look for in a picture: where a colour shows,
// how much of a region has it, where two pictures differ, and the
// little-endian fields of the files. Kept apart from the painter's own
// helpers, so that a fault there cannot hide itself here. The application
// object that the fonts need is set up in picture_checks.cpp.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSet>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace zepo::painter::checks {

using Paint = QImage (*)();
using Recolour = QRgb (*)(QRgb);

// The pixels left to right and top to bottom, both ends included.
QRect span(int left, int top, int right, int bottom);

// A box as the failure messages print it.
std::string show(QRect r);

// Where colour c appears, as the smallest rectangle holding it.
QRect where(const QImage& image, QRgb c);

// How many pixels of the region have colour c, and what share of it.
int count_in(const QImage& image, QRect region, QRgb c);
double share_in(const QImage& image, QRect region, QRgb c);

// Every colour the image uses.
QSet<QRgb> colours_of(const QImage& image);

// The smallest rectangle holding every pixel where the two differ, the
// base's colours first passed through `recolour` if there is one.
QRect differing(const QImage& base, const QImage& variant, Recolour recolour = nullptr);

// Colour c is used, and only inside the box.
::testing::AssertionResult only_inside(const QImage& image, QRgb c, QRect box);

// The two pictures have one size and differ, but only inside `allowed`.
::testing::AssertionResult differs_only_inside(const QImage& base, const QImage& variant,
                                               QRect allowed, Recolour recolour = nullptr);

// Fields of a file, read little-endian at a byte offset.
quint16 u16(const QByteArray& bytes, qsizetype at);
quint32 u32(const QByteArray& bytes, qsizetype at);

// A colour stated for an object, and the box that object keeps to.
struct Placed {
    const char* name;
    Paint paint;
    QRgb colour;
    QRect box;
};

void PrintTo(const Placed& p, std::ostream* os);

// A region and the share of it, at least, that has one colour.
struct Sight {
    const char* name;
    QRect region;
    QRgb colour;
    double share;
};

void PrintTo(const Sight& s, std::ostream* os);

// Names each case of a parameter table after its `name` field.
struct ByName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};

}  // namespace zepo::painter::checks
