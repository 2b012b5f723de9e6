#include "icon.h"

#include <cmath>
#include <stdexcept>

#include "bytes.h"
#include "palette.h"

namespace zepo::painter {

namespace {

using namespace palette;

// How the disc is drawn at one size. Distances are in pixels from the
// centre; the stripes of the vertical band are whole pixel columns, so
// each size lists its own.
struct DiscStyle {
    double rim;       // the black rim begins this far out
    double hub;       // the dark ring about the hole reaches this far
    double hole_rim;  // the black line about the hole
    double hole;
    int band_left;            // first column of the vertical band, from the centre
    std::vector<QRgb> band;   // its stripes, left to right
    QRgb band_edge;           // the thin stripe right of it
    std::vector<QRgb> fan;    // the fans' stripes, upper to lower
    double fan_half_angle;    // degrees either side of the horizontal
    double shine, glimmer;    // degrees off the diagonal of solid and dithered light
    QRgb surface, surface_dither, highlight, hub_colour, hole_colour;
};

const DiscStyle large_disc{
    .rim = 15.0,
    .hub = 6.5,
    .hole_rim = 3.6,
    .hole = 2.3,
    .band_left = -3,
    .band = {icon_green, icon_yellow, icon_olive, icon_green, icon_yellow},
    .band_edge = icon_blue,
    .fan = {icon_aqua, icon_yellow, icon_lime, icon_olive, icon_fuchsia},
    .fan_half_angle = 24,
    .shine = 8,
    .glimmer = 17,
    .surface = icon_silver,
    .surface_dither = icon_grey,
    .highlight = icon_white,
    .hub_colour = icon_grey,
    .hole_colour = icon_white,
};

// The small image has darker colours of its own.
const DiscStyle small_disc{
    .rim = 7.0,
    .hub = 3.3,
    .hole_rim = 2.0,
    .hole = 0.8,
    .band_left = -1,
    .band = {icon_green, icon_olive},
    .band_edge = icon_blue,
    .fan = {icon_purple, icon_maroon, icon_olive, icon_green, icon_lime},
    .fan_half_angle = 26,
    .shine = 7,
    .glimmer = 0,
    .surface = icon_teal,
    .surface_dither = icon_grey,
    .highlight = icon_lime,
    .hub_colour = icon_grey,
    .hole_colour = icon_white,
};

constexpr double degrees = 180.0 / 3.14159265358979323846;

QRgb disc_pixel(const DiscStyle& s, int size, int x, int y) {
    const double radius = size / 2.0;
    const double dx = x + 0.5 - radius, dy = y + 0.5 - radius;
    const double r = std::hypot(dx, dy);
    if (r > radius) return 0;  // transparent
    if (r > s.rim) return icon_black;
    if (r <= s.hole) return s.hole_colour;
    if (r <= s.hole_rim) return icon_black;
    if (r <= s.hub) return s.hub_colour;

    const int column = int(std::floor(dx));
    const int band_index = column - s.band_left;
    if (band_index >= 0 && band_index < int(s.band.size())) return s.band[std::size_t(band_index)];
    if (band_index == int(s.band.size())) return s.band_edge;

    // Fans from both rims: the angle above the horizontal, mirrored left.
    const double rise = std::atan2(-dy, std::abs(dx)) * degrees;
    if (std::abs(rise) < s.fan_half_angle) {
        const double from_top = (s.fan_half_angle - rise) / (2 * s.fan_half_angle);
        return s.fan[std::min(s.fan.size() - 1, std::size_t(from_top * double(s.fan.size())))];
    }

    // Light on the upper right and the lower left, strongest along the
    // diagonal, fading into the dither either side.
    const double diagonal = std::atan2(-dy, dx) * degrees;
    const double off = std::min(std::abs(diagonal - 45), std::abs(diagonal + 135));
    const bool checker = (x + y) % 2 == 0;
    if (off < s.shine || (off < s.glimmer && checker)) return s.highlight;
    return checker ? s.surface : s.surface_dither;
}

int nearest_standard(QRgb colour) {
    int best = 0;
    long best_distance = -1;
    for (int i = 0; i < 16; ++i) {
        const long dr = qRed(colour) - qRed(icon_palette[i]);
        const long dg = qGreen(colour) - qGreen(icon_palette[i]);
        const long db = qBlue(colour) - qBlue(icon_palette[i]);
        const long distance = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

bool opaque(QRgb pixel) { return qAlpha(pixel) >= 128; }

void append_u8(QByteArray& out, int value) { out.append(char(value)); }

constexpr int row_bytes(int bits) { return (bits + 31) / 32 * 4; }

// BITMAPINFOHEADER, palette, colour rows and mask rows, both bottom-up.
QByteArray icon_image(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    const int colour_stride = row_bytes(w * 4), mask_stride = row_bytes(w);

    QByteArray out;
    append_u32(out, 40);
    append_u32(out, quint32(w));
    append_u32(out, quint32(2 * h));  // colour rows and mask rows together
    append_u16(out, 1);
    append_u16(out, 4);
    append_u32(out, 0);  // uncompressed
    append_u32(out, quint32((colour_stride + mask_stride) * h));
    append_u32(out, 0);
    append_u32(out, 0);
    append_u32(out, 0);  // all 16 colours used
    append_u32(out, 0);
    for (QRgb colour : icon_palette) {
        append_u8(out, qBlue(colour));
        append_u8(out, qGreen(colour));
        append_u8(out, qRed(colour));
        append_u8(out, 0);
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(colour_stride, '\0');
        for (int x = 0; x < w; ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int index = opaque(pixel) ? nearest_standard(pixel) : 0;
            row[x / 2] = char(row[x / 2] | (x % 2 ? index : index << 4));
        }
        out.append(row);
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(mask_stride, '\0');
        for (int x = 0; x < w; ++x)
            if (!opaque(image.pixel(x, y))) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

}  // namespace

QImage paint_disc(int size) {
    if (size != 32 && size != 16) throw std::invalid_argument("the disc is drawn at 32 or 16 pixels");
    const DiscStyle& style = size == 32 ? large_disc : small_disc;
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) image.setPixel(x, y, disc_pixel(style, size, x, y));
    return image;
}

QImage quantise_to_standard(const QImage& source) {
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            image.setPixel(x, y, opaque(pixel) ? icon_palette[nearest_standard(pixel)] : 0);
        }
    return image;
}

std::vector<QImage> program_icon_images() {
    return {quantise_to_standard(paint_disc(32)), quantise_to_standard(paint_disc(16))};
}

QByteArray encode_ico(const std::vector<QImage>& images) {
    constexpr int dir_size = 6, entry_size = 16;
    std::vector<QByteArray> bodies;
    for (const QImage& image : images) bodies.push_back(icon_image(image));

    QByteArray out;
    append_u16(out, 0);
    append_u16(out, 1);  // icon, not cursor
    append_u16(out, quint16(images.size()));
    quint32 offset = quint32(dir_size + entry_size * int(images.size()));
    for (std::size_t i = 0; i < images.size(); ++i) {
        append_u8(out, images[i].width() % 256);  // 0 stands for 256
        append_u8(out, images[i].height() % 256);
        append_u8(out, 16);
        append_u8(out, 0);
        append_u16(out, 1);
        append_u16(out, 4);
        append_u32(out, quint32(bodies[i].size()));
        append_u32(out, offset);
        offset += quint32(bodies[i].size());
    }
    for (const QByteArray& body : bodies) out.append(body);
    return out;
}

QByteArray paint_program_icon() { return encode_ico(program_icon_images()); }

QImage themed_icon(int size) {
    const std::vector<QImage> images = program_icon_images();
    if (size == 16) return images[1];
    return images[0].scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace zepo::painter
