/*
 * Makes the blank canvases the pictures start from, loads font files, and writes and reads
 * uncompressed BMP files. encode_bmp writes 24-bit pixels and hands 8-bit indexed images to
 * encode_indexed_bmp; to_indexed makes such an image by looking each pixel up in a given colour
 * list. Both encoders start from bmp_with_headers, which sizes a zeroed file and writes its two
 * headers, then fill in the rows bottom-up. bmp_size reads the width and height back from the info
 * header.
 */
#include "canvas.h"

#include <QFile>
#include <QHash>
#include <cstring>
#include <stdexcept>
#include <string>

namespace zepo::painter {

QImage make_canvas(const Picture& picture, QRgb fill) {
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

QRawFont load_font(const char* file, qreal pixel_size) {
    // The file's existence is checked first, so a missing file and an unreadable one raise
    // different errors.
    if (!QFile::exists(QString::fromUtf8(file)))
        throw std::runtime_error(std::string("font file missing: ") + file);
    QRawFont font(QString::fromUtf8(file), pixel_size, QFont::PreferNoHinting);
    if (!font.isValid())
        throw std::runtime_error(std::string("font file unreadable: ") + file);
    return font;
}

namespace {

// Overwrites bytes already in `out`, so `out` must reach at least offset + 2; both helpers store
// the low byte first.
void put_u16(QByteArray& out, int offset, quint32 value) {
    out[offset] = char(value & 0xff);
    out[offset + 1] = char((value >> 8) & 0xff);
}

void put_u32(QByteArray& out, int offset, quint32 value) {
    put_u16(out, offset, value & 0xffff);
    put_u16(out, offset + 2, value >> 16);
}

quint32 get_u32(const QByteArray& in, int offset) {
    quint32 value = 0;
    // Builds the value from the highest byte down, so the bytes 01 00 00 00 read as 1.
    for (int i = 3; i >= 0; --i) value = (value << 8) | quint8(in[offset + i]);
    return value;
}

constexpr int file_header_size = 14;
constexpr int info_header_size = 40;
constexpr int pixels_per_metre = 3780;  // 96 dpi, 15 twips to the pixel

// Rows of `width` pixels at `bits` a pixel, padded to four bytes.
int row_stride(int width, int bits) { return (width * bits / 8 + 3) & ~3; }

// The byte where the pixels start, after the headers and `colours` RGBQUADs.
int pixel_offset(int colours) { return file_header_size + info_header_size + 4 * colours; }

// A zeroed BMP file of the given shape, its two headers filled in.
QByteArray bmp_with_headers(int width, int height, int bits, int colours) {
    // Each row is padded to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes, stored in
    // 16.
    const int stride = row_stride(width, bits);
    const int offset = pixel_offset(colours);
    // The zero fill leaves the row padding and each RGBQUAD's fourth byte at zero without further
    // writes.
    QByteArray out(offset + stride * height, '\0');

    out[0] = 'B';
    out[1] = 'M';
    // Offset 2 holds the whole file's size; offset 10 holds where the pixels begin.
    put_u32(out, 2, out.size());
    put_u32(out, 10, offset);

    put_u32(out, 14, info_header_size);
    put_u32(out, 18, width);
    put_u32(out, 22, height);  // positive: rows stored bottom-up
    put_u16(out, 26, 1);       // planes
    put_u16(out, 28, bits);
    put_u32(out, 30, 0);       // no compression
    put_u32(out, 34, stride * height);
    put_u32(out, 38, pixels_per_metre);
    put_u32(out, 42, pixels_per_metre);
    put_u32(out, 46, colours);  // colours used; "important" stays 0: all of them
    return out;
}

}  // namespace

QByteArray encode_bmp(const QImage& source) {
    if (source.format() == QImage::Format_Indexed8) return encode_indexed_bmp(source);
    // After conversion each pixel is one QRgb word that qBlue, qGreen and qRed can read; alpha is
    // not written.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    const int stride = row_stride(width, 24);
    const int offset = pixel_offset(0);
    QByteArray out = bmp_with_headers(width, height, 24, 0);

    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // A positive height means the file stores rows bottom-up, so with height 3 image row 0
        // lands in file row 2.
        char* row = out.data() + offset + (height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            row[3 * x] = char(qBlue(line[x]));
            row[3 * x + 1] = char(qGreen(line[x]));
            row[3 * x + 2] = char(qRed(line[x]));
        }
    }
    return out;
}

QByteArray encode_indexed_bmp(const QImage& image) {
    // Exactly 256 colours are required because the headers and the colour table are sized for 256.
    if (image.format() != QImage::Format_Indexed8 || image.colorCount() != 256)
        throw std::runtime_error("an 8-bit BMP needs an indexed image of 256 colours");
    const int width = image.width();
    const int height = image.height();
    const int stride = row_stride(width, 8);
    const int offset = pixel_offset(256);
    QByteArray out = bmp_with_headers(width, height, 8, 256);

    const QList<QRgb> table = image.colorTable();
    for (int i = 0; i < 256; ++i) {
        const int at = file_header_size + info_header_size + 4 * i;
        out[at] = char(qBlue(table[i]));
        out[at + 1] = char(qGreen(table[i]));
        out[at + 2] = char(qRed(table[i]));
    }
    // Each row copies `width` index bytes; the stride's padding stays zero.
    for (int y = 0; y < height; ++y)
        std::memcpy(out.data() + offset + (height - 1 - y) * stride, image.constScanLine(y),
                    std::size_t(width));
    return out;
}

QImage to_indexed(const QImage& source, const QList<QRgb>& colours) {
    if (colours.size() > 256) throw std::runtime_error("more than 256 colours for an 8-bit image");
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, uchar> index_of;
    // Filling from the end means a colour listed twice maps to its first index. Alpha is forced to
    // opaque on both keys and pixels, so it never affects a match.
    for (qsizetype i = colours.size() - 1; i >= 0; --i) index_of[colours[i] | 0xff000000u] = uchar(i);
    QImage out(image.size(), QImage::Format_Indexed8);
    out.setColorTable(colours);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* indexes = out.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const auto index = index_of.constFind(line[x] | 0xff000000u);
            // Any pixel whose colour is not in the list stops the conversion, naming its RGB value
            // in decimal and its position.
            if (index == index_of.cend())
                throw std::runtime_error("colour " + std::to_string(line[x] & 0xffffffu) + " at " +
                                         std::to_string(x) + ", " + std::to_string(y) +
                                         " is not in the palette");
            indexes[x] = *index;
        }
    }
    return out;
}

std::optional<QSize> bmp_size(const QByteArray& bytes) {
    // Input shorter than both headers, or not starting with "BM", gives no size; otherwise the
    // fields are read as stored.
    if (bytes.size() < file_header_size + info_header_size || !bytes.startsWith("BM"))
        return std::nullopt;
    return QSize(int(get_u32(bytes, 18)), int(get_u32(bytes, 22)));
}

}  // namespace zepo::painter
