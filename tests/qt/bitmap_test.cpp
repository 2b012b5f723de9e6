// The host's own reader of plain Windows bitmaps: the same pixels as Qt's
// reader for every picture of the game, and a refusal (left to Qt's
// reader) for every bitmap it does not read.
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QResource>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "scenes/pictures.h"
#include "shell/qt/painting.h"

namespace zepo::qt {
namespace {

// Qt's reader is forced to the bmp format, and its result is converted to RGB32, the format the
// plain reader is expected to return, so the == checks compare like with like. A read that fails
// gives a null image.
QImage read_by_qt(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "bmp");
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// Each catalogue picture is loaded from ":/assets/<id>.bmp". The plain reader must accept every
// one of them, because a null result fails the test rather than falling back to Qt.
TEST(PlainBitmap, ReadsEveryPictureOfTheGameAsQtDoes) {
    Assets assets;  // makes the embedded assets available
    for (const Picture* p : pictures::all) {
        const QResource r(QStringLiteral(":/assets/%1.bmp").arg(QString::fromUtf8(p->id)));
        ASSERT_TRUE(r.isValid()) << p->id;
        const QByteArray bytes = r.uncompressedData();
        const QImage ours = read_plain_bmp(bytes);
        ASSERT_FALSE(ours.isNull()) << p->id;
        EXPECT_EQ(ours.format(), QImage::Format_RGB32) << p->id;
        EXPECT_TRUE(ours == read_by_qt(bytes)) << p->id;
    }
}

// A bitmap written here: its headers as given, rows of `row_bytes` each.
struct Bitmap {
    // The defaults describe a 2 x 2, 24-bit, uncompressed bitmap with the 40-byte info header.
    // Each test overrides only the fields it needs.
    int width = 2, height = 2, bits = 24, compression = 0, info_size = 40;
    std::vector<std::uint32_t> palette = {};  // 0x00RRGGBB
    std::vector<std::vector<std::uint8_t>> rows = {};  // as stored, padding included
    const char* magic = "BM";
    int cut = 0;  // bytes dropped from the end

    // Writes the 14-byte file header, the info header, then the palette and the rows, all
    // little-endian. With no palette, the pixel offset is 14 + 40 = 54. With 257 palette entries
    // it is 14 + 40 + 1028 = 1082.
    QByteArray bytes() const {
        QByteArray b;
        auto u16 = [&b](int v) { b.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
        // Taking an int64 lets negative values wrap into two's complement. For example, a height
        // of -2 is written as 0xfffe followed by 0xffff, which is 0xfffffffe.
        auto u32 = [&u16](std::int64_t v) { u16(int(v & 0xffff)), u16(int((v >> 16) & 0xffff)); };
        const int offset = 14 + info_size + int(palette.size()) * 4;
        std::size_t pixels = 0;
        for (const auto& r : rows) pixels += r.size();
        b.append(magic, 2);
        u32(offset + std::int64_t(pixels));
        u32(0);
        u32(offset);
        u32(info_size);
        u32(width);
        u32(height);
        u16(1);
        u16(bits);
        u32(compression);
        u32(std::int64_t(pixels));
        // These are the horizontal and vertical resolution fields, which neither test checks.
        u32(3780);
        u32(3780);
        u32(std::int64_t(palette.size()));
        u32(0);
        // A header longer than 40 bytes is padded with zeros. A size of 108 adds 68 zero bytes.
        b.append(QByteArray(info_size - 40 > 0 ? info_size - 40 : 0, '\0'));
        for (std::uint32_t c : palette) u32(c);
        for (const auto& r : rows) b.append(reinterpret_cast<const char*>(r.data()), qsizetype(r.size()));
        // Dropping bytes leaves the pixel data shorter than the file size written in the header
        // claims.
        b.chop(cut);
        return b;
    }
};

// Three pixels a row: blue, green, red (stored as BGR), then 3 padding bytes.
const std::vector<std::uint8_t> kBgrRow = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0};
// The pixels are stored as blue, green, red, so the last one (50, 60, 70) reads back as qRgb(70,
// 60, 50).
const std::vector<std::uint8_t> kGreyRow = {9, 9, 9, 200, 200, 200, 50, 60, 70, 0, 0, 0};

// With a positive height the first stored row is the bottom one, so kBgrRow lands on row 1. With
// -2 the rows are stored top-down, and kBgrRow lands on row 0.
TEST(PlainBitmap, RowsComeBottomFirstUnlessTheHeightIsNegative) {
    for (const int height : {2, -2}) {
        Bitmap bmp{.width = 3, .height = height, .rows = {kBgrRow, kGreyRow}};
        const QImage img = read_plain_bmp(bmp.bytes());
        ASSERT_EQ(img.size(), QSize(3, 2)) << height;
        const int blue_row = height > 0 ? 1 : 0, grey_row = 1 - blue_row;
        EXPECT_EQ(img.pixel(0, blue_row), qRgb(0, 0, 255)) << height;
        EXPECT_EQ(img.pixel(1, blue_row), qRgb(0, 255, 0)) << height;
        EXPECT_EQ(img.pixel(2, blue_row), qRgb(255, 0, 0)) << height;
        EXPECT_EQ(img.pixel(2, grey_row), qRgb(70, 60, 50)) << height;
        EXPECT_TRUE(img == read_by_qt(bmp.bytes())) << height;
    }
}

TEST(PlainBitmap, EightBitsGoThroughThePalette) {
    // The row holds three palette indices plus one padding byte, which makes it 4 bytes long.
    // Index 1 picks 0xffeedd.
    Bitmap bmp{.width = 3, .height = 1, .bits = 8, .palette = {0x102030, 0xffeedd}, .rows = {{1, 0, 1, 0}}};
    const QImage img = read_plain_bmp(bmp.bytes());
    ASSERT_EQ(img.size(), QSize(3, 1));
    EXPECT_EQ(img.pixel(0, 0), qRgb(0xff, 0xee, 0xdd));
    EXPECT_EQ(img.pixel(1, 0), qRgb(0x10, 0x20, 0x30));
    EXPECT_TRUE(img == read_by_qt(bmp.bytes()));
}

struct Refused {
    std::string why;
    Bitmap bmp;
};

class PlainBitmapRefuses : public testing::TestWithParam<Refused> {};

// A null image is how the plain reader declines a bitmap.
TEST_P(PlainBitmapRefuses, LeavesItToQt) { EXPECT_TRUE(read_plain_bmp(GetParam().bmp.bytes()).isNull()); }

// Each case is an otherwise readable bitmap that departs in the field its name gives. For example,
// 257 palette entries is one more than 8 bits can index.
INSTANTIATE_TEST_SUITE_P(
    Bitmaps, PlainBitmapRefuses,
    testing::Values(
        Refused{"not_a_bitmap", {.width = 3, .rows = {kBgrRow, kGreyRow}, .magic = "PK"}},
        Refused{"run_length_coded", {.width = 4, .height = 1, .bits = 8, .compression = 1,
                                     .palette = {0, 0xffffff}, .rows = {{2, 1, 0, 0}}}},
        Refused{"sixteen_bits", {.width = 2, .height = 1, .bits = 16, .rows = {{0, 0, 0, 0}}}},
        Refused{"a_newer_header", {.width = 3, .info_size = 108, .rows = {kBgrRow, kGreyRow}}},
        Refused{"cut_short", {.width = 3, .rows = {kBgrRow, kGreyRow}, .cut = 1}},
        Refused{"no_width", {.width = 0, .rows = {kBgrRow, kGreyRow}}},
        Refused{"palette_too_long", {.width = 4, .height = 1, .bits = 8,
                                     .palette = std::vector<std::uint32_t>(257, 0), .rows = {{0, 0, 0, 0}}}}),
    [](const testing::TestParamInfo<Refused>& i) { return i.param.why; });

}  // namespace
}  // namespace zepo::qt
