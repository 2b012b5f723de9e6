#pragma once
// The program's icon, a compact disc seen face on: one Windows icon file
// with a 32 and a 16 pixel image, 16 colours each, with a transparency mask.
#include <QByteArray>
#include <QImage>
#include <vector>

namespace zepo::painter {

// The disc at `size` pixels square (32 or 16), transparent outside it.
QImage paint_disc(int size);

// Every pixel at least half opaque takes the nearest colour of the standard
// 16-colour palette, fully opaque; every other pixel becomes transparent.
QImage quantise_to_standard(const QImage& image);

// The icon's images as the file holds them, 32 pixels first.
std::vector<QImage> program_icon_images();

// An icon file: per image a 4-bit colour bitmap on the standard palette and
// a 1-bit transparency mask, written by hand so the bytes stay fixed.
QByteArray encode_ico(const std::vector<QImage>& images);

QByteArray paint_program_icon();

// The icon for the desktop's icon theme at `size` pixels: the 16 and 32
// pixel images themselves, larger sizes the 32 pixel image scaled up
// without smoothing.
QImage themed_icon(int size);
inline constexpr int themed_icon_sizes[] = {16, 32, 48, 64, 128, 256};

}  // namespace zepo::painter
