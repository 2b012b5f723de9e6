#pragma once
// Which function paints which picture of the catalogue.
#include <QImage>
#include <span>

#include "scenes/pictures.h"

namespace zepo::painter {

struct Painting {
    const Picture* picture;
    QImage (*paint)();
};

std::span<const Painting> paintings();

// The painting of `picture`, or null when nothing paints it yet.
const Painting* painting_of(const Picture& picture);

}  // namespace zepo::painter
