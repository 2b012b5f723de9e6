// The program icon: what the icon file's headers declare for each image,
// what Qt's own icon reader makes of it, and the desktop theme's sizes.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "tests/painter/picture_checks.h"
#include "tools/painter/icon.h"
#include "tools/painter/palette.h"

namespace zepo::painter {
namespace {

struct IconImage {
    int size;
    int index;  // place in the icon file
};

void PrintTo(const IconImage& i, std::ostream* os) { *os << i.size << " pixels"; }

const IconImage icon_images[] = {{32, 0}, {16, 1}};

using checks::u16;
using checks::u32;

QSet<QRgb> standard_colours() {
    QSet<QRgb> set;
    for (QRgb c : palette::icon_palette) set.insert(c);
    return set;
}

class ProgramIcon : public ::testing::TestWithParam<IconImage> {};

TEST_P(ProgramIcon, IsFourBitsWithAMask) {
    const int size = GetParam().size;
    const QByteArray bytes = paint_program_icon();
    ASSERT_GE(bytes.size(), 6 + 2 * 16);
    EXPECT_EQ(u16(bytes, 0), 0);
    EXPECT_EQ(u16(bytes, 2), 1) << "not an icon";
    ASSERT_EQ(u16(bytes, 4), 2) << "images in the file";

    const qsizetype entry = 6 + 16 * GetParam().index;
    EXPECT_EQ(quint8(bytes[entry]), size);
    EXPECT_EQ(quint8(bytes[entry + 1]), size);
    EXPECT_EQ(quint8(bytes[entry + 2]), 16) << "colours";
    EXPECT_EQ(u16(bytes, entry + 6), 4) << "bits per pixel";
    const quint32 length = u32(bytes, entry + 8), offset = u32(bytes, entry + 12);
    ASSERT_LE(qsizetype(offset + length), bytes.size());

    // Header, 16 palette entries, colour rows of 4 bits and mask rows of
    // 1 bit, each row padded to whole 32-bit words.
    const auto padded = [](int bits) { return (bits + 31) / 32 * 4; };
    EXPECT_EQ(u32(bytes, offset), 40u);
    EXPECT_EQ(qint32(u32(bytes, offset + 4)), size);
    EXPECT_EQ(qint32(u32(bytes, offset + 8)), 2 * size) << "colour and mask heights together";
    EXPECT_EQ(u16(bytes, offset + 14), 4);
    EXPECT_EQ(length, quint32(40 + 16 * 4 + size * padded(4 * size) + size * padded(size)));
}

TEST_P(ProgramIcon, ReadsBackAsADiscWithClearCorners) {
    const int size = GetParam().size;
    QByteArray bytes = paint_program_icon();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "ico");
    ASSERT_TRUE(reader.canRead()) << "Qt's icon reader is missing";
    ASSERT_EQ(reader.imageCount(), 2);
    ASSERT_TRUE(reader.jumpToImage(GetParam().index));
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(size, size));

    const QSet<QRgb> standard = standard_colours();
    const double middle = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double r = std::hypot(x + 0.5 - middle, y + 0.5 - middle);
            const QRgb pixel = image.pixel(x, y);
            SCOPED_TRACE("at " + std::to_string(x) + ", " + std::to_string(y));
            // The corners lie well outside the disc, the inner disc well inside.
            if (r > middle * 1.2) {
                EXPECT_EQ(qAlpha(pixel), 0);
            }
            if (r < middle - 1) {
                EXPECT_EQ(qAlpha(pixel), 255);
                EXPECT_TRUE(standard.contains(pixel));
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Icon, ProgramIcon, ::testing::ValuesIn(icon_images),
                         [](const auto& info) { return std::to_string(info.param.size); });

class ThemedIcon : public ::testing::TestWithParam<int> {};

// Scaled up without smoothing: the same colours as the icon's own images,
// each pixel fully clear or fully opaque.
TEST_P(ThemedIcon, KeepsTheIconsColours) {
    const int size = GetParam();
    const QImage image = themed_icon(size).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(size, size));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    const QSet<QRgb> standard = standard_colours();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = image.pixel(x, y);
            ASSERT_TRUE(qAlpha(pixel) == 0 || standard.contains(pixel))
                << "at " << x << ", " << y << ": " << std::hex << pixel;
        }
}

INSTANTIATE_TEST_SUITE_P(Icon, ThemedIcon, ::testing::ValuesIn(themed_icon_sizes),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
}  // namespace zepo::painter
