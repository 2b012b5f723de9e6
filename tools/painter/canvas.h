#pragma once
// Helpers shared by every picture: blank canvases, fonts read from their
// files, and the BMP bytes that go into assets/.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRawFont>
#include <QSize>
#include <optional>

#include "scenes/pictures.h"

namespace zepo::painter {

// A picture-sized image, every pixel `fill`.
QImage make_canvas(const Picture& picture, QRgb fill);

// A canvas as above, handed to `draw` as a QPainter.
template <class Draw>
QImage paint_canvas(const Picture& picture, QRgb fill, Draw draw) {
    QImage image = make_canvas(picture, fill);
    QPainter painter(&image);
    draw(painter);
    return image;
}

// The font in `file` at `pixel_size`, unhinted so that outlines scale
// exactly. Throws std::runtime_error when the file is missing or unreadable:
// a substitute face would silently change every picture.
QRawFont load_font(const char* file, qreal pixel_size);

// Uncompressed 24-bit BMP: file header, info header, bottom-up rows padded
// to four bytes. Written by hand so the bytes do not move with Qt's writer.
// An indexed image goes to encode_indexed_bmp instead.
QByteArray encode_bmp(const QImage& image);

// Uncompressed 8-bit BMP of a Format_Indexed8 image with exactly 256
// colours: the headers, the colour table as 256 RGBQUADs, then one index a
// pixel, bottom-up rows padded to four bytes.
QByteArray encode_indexed_bmp(const QImage& image);

// `image` with every pixel replaced by the index of its colour in `colours`
// (at most 256 entries, the first match wins). Throws std::runtime_error
// for a colour that is not there: the nearest one would silently change
// the picture.
QImage to_indexed(const QImage& image, const QList<QRgb>& colours);

// Width and height read from BMP bytes, if they look like a BMP at all.
std::optional<QSize> bmp_size(const QByteArray& bytes);

}  // namespace zepo::painter
