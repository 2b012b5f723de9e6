// The jukebox's front, the clips' cached pictures, and the clips' objects
// read back with libgsf and taken apart field by field, independently of
// the code that wrote them.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-utils.h>

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSet>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

#include "tests/painter/picture_checks.h"
#include "tools/painter/clip_object.h"
#include "tools/painter/jukebox.h"
#include "tools/painter/palette.h"

namespace zepo::painter {
namespace {

using checks::ByName;
using checks::colours_of;
using checks::count_in;
using checks::span;
using checks::u16;
using checks::u32;

// --- The jukebox ------------------------------------------------------------

struct Region {
    // Also the gtest case name, through ByName and PrintTo.
    const char* name;
    // Built with span, so both edges are included, and every pixel in it must have the colour.
    QRect pixels;
    QRgb colour;
};

// Without it gtest would print the struct's raw bytes in failure messages.
void PrintTo(const Region& r, std::ostream* os) { *os << r.name; }

// Full alpha is part of each constant, so they compare equal to what QImage::pixel returns for
// opaque pixels.
constexpr QRgb white = 0xffffffff, black = 0xff000000, red = 0xffff0000, blue = 0xff0000ff,
               yellow = 0xffffff00;

// Left of the panel's border, its border, and inside it.
const Region jukebox_regions[] = {
    {"WhiteBand", span(0, 0, 52, 39), white},
    {"LineUnderWhite", span(0, 40, 52, 44), black},
    {"UpperRedBand", span(0, 45, 52, 185), red},
    {"LineUnderRed", span(0, 186, 52, 190), black},
    {"BlueBand", span(0, 191, 52, 348), blue},
    {"LineUnderBlue", span(0, 349, 52, 353), black},
    {"LowerRedBand", span(0, 354, 52, 399), red},
    {"WhiteAboveBorder", span(53, 0, 436, 27), white},
    {"RedBelowBorder", span(53, 375, 436, 399), red},
    {"BandsRightOfBorder", span(437, 45, 499, 185), red},
    {"BorderTop", span(53, 28, 436, 32), black},
    {"BorderBottom", span(53, 370, 436, 374), black},
    {"BorderLeft", span(53, 28, 57, 374), black},
    {"BorderRight", span(432, 28, 436, 374), black},
    {"Panel", span(58, 33, 431, 369), yellow},
};

class JukeboxRegion : public ::testing::TestWithParam<Region> {};

TEST_P(JukeboxRegion, IsOneFlatColour) {
    // Static, so the picture is painted once for all fifteen cases.
    static const QImage image = paint_jukebox();
    const Region& r = GetParam();
    // Full equality means flat. For example WhiteBand, span(0, 0, 52, 39), is 53 × 40 = 2120
    // pixels, and all of them must be white.
    EXPECT_EQ(count_in(image, r.pixels, r.colour), r.pixels.width() * r.pixels.height());
}

INSTANTIATE_TEST_SUITE_P(Jukebox, JukeboxRegion, ::testing::ValuesIn(jukebox_regions), ByName());

TEST(Jukebox, HasFiveColoursAndThePanelIsTheLabelsYellow) {
    // Exactly these five colours and no other, not even an anti-aliased edge.
    EXPECT_EQ(colours_of(paint_jukebox()), (QSet<QRgb>{white, black, red, blue, yellow}));
    // The labels' back colour 0x0000FFFF, read as blue-green-red bytes.
    EXPECT_EQ(palette::jukebox_panel, qRgb(0xFF, 0xFF, 0x00));
}

// --- The clips' objects -----------------------------------------------------

struct Expected {
    const char* name;
    const EmbeddedObject* object;
    QByteArray path;  // Windows-1252
    QByteArray options;
    // Compared with the presentation stream's extent fields at offsets 28 and 32.
    quint32 width_himetric, height_himetric;
    // Pixel size of the cached picture, and of the DIB inside the metafile.
    int width, height;
};

void PrintTo(const Expected& e, std::ostream* os) { *os << e.name; }

// Each HIMETRIC extent is the pixel size times 2540/96, rounded down: 171 gives 4524, 251 gives
// 6641, and 59 gives 1561.
const Expected expected_objects[] = {
    {"Morlask", &pictures::clip_morlask, QByteArray("C:\\WINDOWS\\MEDIA\\5\xE8me Symphonie de Morlask.rmi"),
     QByteArray("sequencer,62,-1,-1,0;0,5\xE8me Symphonie de Morlask.rmi"), 4524, 1561, 171, 59},
    {"Zandrel", &pictures::clip_zandrel,
     QByteArray("C:\\WINDOWS\\MEDIA\\Concerto Brandebourgeois num\xE9ro 3 de Zandrel.rmi"),
     QByteArray("sequencer,62,-1,-1,0;0,Concerto Brandebourgeois num\xE9ro 3 de Zandrel.rmi"), 6641, 1561, 251,
     59},
};

// The class id that both the root storage and the CompObj stream must carry, compared byte for
// byte.
constexpr unsigned char mplayer_class[16] = {0x0E, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
                                             0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// Finds the clip whose object pointer is the expected one. It throws when there is none, so the
// test fails instead of reading past the list.
const ClipObject& clip_for(const EmbeddedObject* object) {
    for (const ClipObject& clip : clip_objects())
        if (clip.object == object) return clip;
    throw std::runtime_error("no clip object");
}

// libgsf objects are GObjects, so each unique_ptr drops its reference with g_object_unref rather
// than delete.
struct Unref {
    void operator()(void* p) const { g_object_unref(p); }
};

// The root's class id and every stream, by name.
struct Compound {
    QByteArray class_id;
    std::map<std::string, QByteArray> streams;
};

// Parses the bytes independently of the writer. When they are not a compound file, it returns an
// empty Compound, so the tests then fail on the class id and the stream names rather than
// crashing.
Compound read_compound(const QByteArray& bytes) {
    gsf_init();
    std::unique_ptr<GsfInput, Unref> input(gsf_input_memory_new(
        reinterpret_cast<const guint8*>(bytes.constData()), gsf_off_t(bytes.size()), FALSE));
    std::unique_ptr<GsfInfile, Unref> file(gsf_infile_msole_new(input.get(), nullptr));
    Compound out;
    if (!file) return out;
    guint8 id[16];
    // Left empty when the root has no class id, which then fails the comparison.
    if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(file.get()), id))
        out.class_id = QByteArray(reinterpret_cast<const char*>(id), 16);
    // Only the root's direct children are read, which is where the four expected streams sit.
    for (int i = 0; i < gsf_infile_num_children(file.get()); ++i) {
        std::unique_ptr<GsfInput, Unref> child(gsf_infile_child_by_index(file.get(), i));
        QByteArray data(qsizetype(gsf_input_size(child.get())), '\0');
        gsf_input_read(child.get(), size_t(data.size()), reinterpret_cast<guint8*>(data.data()));
        // Keyed by name, so a second stream with the same name would replace the first.
        out.streams[gsf_infile_name_by_index(file.get(), i)] = data;
    }
    return out;
}

class ClipObjectFile : public ::testing::TestWithParam<Expected> {
protected:
    // Each test case encodes its clip and parses the result afresh.
    void SetUp() override { compound = read_compound(encode_clip_object(clip_for(GetParam().object))); }
    // operator[] inserts an empty array for a missing name, so an absent stream compares as empty
    // instead of throwing.
    const QByteArray& stream(const char* name) { return compound.streams[name]; }
    Compound compound;
};

TEST_P(ClipObjectFile, RootCarriesThePlayersClassAndFourStreams) {
    EXPECT_EQ(compound.class_id, QByteArray(reinterpret_cast<const char*>(mplayer_class), 16));
    std::set<std::string> names;
    for (const auto& [name, data] : compound.streams) names.insert(name);
    // Comparing sets ignores the order of the streams but demands exactly these four names.
    EXPECT_EQ(names, (std::set<std::string>{"\001Ole", "\001CompObj", "\002OlePres000", "\001Ole10Native"}));
}

TEST_P(ClipObjectFile, OleStreamIsAnEmbeddedObjectsHeader) {
    // Version 0x02000001, not linked, no link update option, no moniker.
    QByteArray expected("\x01\x00\x00\x02", 4);
    expected.append(QByteArray(16, '\0'));
    EXPECT_EQ(stream("\001Ole"), expected);
}

TEST_P(ClipObjectFile, NativeDataNamesTheFileAndItsOptions) {
    const QByteArray native = stream("\001Ole10Native");
    ASSERT_GE(native.size(), 4);
    // The leading u32 counts the bytes after it, and that count must be a multiple of 4.
    const quint32 count = u32(native, 0);
    EXPECT_EQ(count, quint32(native.size() - 4));
    EXPECT_EQ(count % 4, 0u);
    // A length of 8 keeps the terminating NUL of "MPlayer".
    QByteArray texts("MPlayer", 8);
    texts.append(GetParam().path).append('\0').append(GetParam().options).append('\0');
    const QByteArray data = native.mid(4);
    EXPECT_EQ(data.left(texts.size()), texts);
    const QByteArray rest = data.mid(texts.size());
    // The texts are followed by 28 to 31 zero bytes: 28, plus whatever padding reaches a multiple
    // of 4. Texts of 102 bytes, for example, give 130, padded to 132, so 30 zeros.
    EXPECT_GE(rest.size(), 28);
    EXPECT_LT(rest.size(), 28 + 4);
    EXPECT_EQ(rest, QByteArray(rest.size(), '\0'));
}

TEST_P(ClipObjectFile, CompObjNamesThePlayerWithoutUnicodeNames) {
    const QByteArray comp = stream("\001CompObj");
    ASSERT_GE(comp.size(), 28);
    // The class id sits at offset 12 and runs for 16 bytes.
    EXPECT_EQ(comp.mid(12, 16), QByteArray(reinterpret_cast<const char*>(mplayer_class), 16));
    // Three length-prefixed strings: user type, clipboard format, program id; nothing after.
    QByteArray names;
    // The literal is split after \xE9 so that the "d" is not read as one more hex digit.
    for (const QByteArray& s : {QByteArray("Clip multim\xE9" "dia"), QByteArray("mplayer"), QByteArray("mplayer")}) {
        // The prefix counts the NUL, so "mplayer" gets 8. Only its low byte is written, followed
        // by three zero bytes.
        const quint32 n = quint32(s.size() + 1);
        names.append(char(n)).append(QByteArray(3, '\0')).append(s).append('\0');
    }
    EXPECT_EQ(comp.mid(28), names);
}

TEST_P(ClipObjectFile, PresentationIsAMetafileOfThePaintedPicture) {
    const QByteArray pres = stream("\002OlePres000");
    const Expected& e = GetParam();
    ASSERT_GE(pres.size(), 40);
    EXPECT_EQ(u32(pres, 0), 0xFFFFFFFFu);  // a standard clipboard format...
    EXPECT_EQ(u32(pres, 4), 3u);           // ...CF_METAFILEPICT
    EXPECT_EQ(u32(pres, 8), 4u);           // no target device
    EXPECT_EQ(u32(pres, 12), 1u);          // DVASPECT_CONTENT
    EXPECT_EQ(u32(pres, 16), 0xFFFFFFFFu);  // lindex -1
    EXPECT_EQ(u32(pres, 28), e.width_himetric);
    EXPECT_EQ(u32(pres, 32), e.height_himetric);
    // The metafile begins right after the 40-byte presentation header, and offset 36 holds its
    // length.
    const QByteArray wmf = pres.mid(40);
    ASSERT_EQ(u32(pres, 36), quint32(wmf.size()));

    ASSERT_GE(wmf.size(), 18);
    EXPECT_EQ(u16(wmf, 0), 1);  // a metafile in memory
    EXPECT_EQ(u16(wmf, 2), 9);  // header words
    // Offset 6 holds the metafile's size in 16-bit words, so doubling it must give the byte count.
    EXPECT_EQ(u32(wmf, 6) * 2, quint32(wmf.size()));
    // Walk the records: one DIB, ended by META_EOF at the very end.
    QByteArray dib;
    int dibs = 0;
    // Records begin after the 18-byte header, which is the 9 words checked above.
    qsizetype at = 18;
    quint16 last = 0xFFFF;
    // Each record starts with its size in words (u32) and its function (u16 at +4). The walk stops
    // at function 0 or when fewer than 6 bytes remain.
    while (at + 6 <= wmf.size()) {
        const quint32 words = u32(wmf, at);
        last = u16(wmf, at + 4);
        // Requiring at least 3 words makes `at` advance on every pass, and the next check keeps
        // the record inside the metafile.
        ASSERT_GE(words, 3u);
        ASSERT_LE(at + qsizetype(words) * 2, wmf.size());
        if (last == 0x0F43 || last == 0x0B41) {
            ++dibs;
            // These two functions are the records taken as holding a DIB. After the 6-byte record
            // head, 22 or 20 bytes of parameters are skipped, and the rest is the bitmap.
            dib = wmf.mid(at + 6 + (last == 0x0F43 ? 22 : 20), qsizetype(words) * 2 - 6 - (last == 0x0F43 ? 22 : 20));
        }
        at += qsizetype(words) * 2;
        if (last == 0) break;
    }
    EXPECT_EQ(last, 0);
    // Function 0 must come last and end exactly at the metafile's end.
    EXPECT_EQ(at, wmf.size());
    ASSERT_EQ(dibs, 1);

    ASSERT_GE(dib.size(), 40);
    EXPECT_EQ(u32(dib, 4), quint32(e.width));
    EXPECT_EQ(u32(dib, 8), quint32(e.height));  // positive: bottom-up
    EXPECT_EQ(u16(dib, 14), 24);
    EXPECT_EQ(u32(dib, 16), 0u);  // BI_RGB
    const QImage painted = clip_for(e.object).picture();
    // 24-bit rows are padded to 4 bytes: width 171 gives 513 bytes, padded to 516.
    const int stride = (e.width * 3 + 3) & ~3;
    // u32 at offset 0 is the header size, so the size check leaves no room for a colour table.
    ASSERT_EQ(dib.size(), u32(dib, 0) + stride * e.height);
    int differing = 0;
    for (int y = 0; y < e.height; ++y)
        for (int x = 0; x < e.width; ++x) {
            // Bottom-up, so image row y is DIB row height − 1 − y; each pixel is stored as blue,
            // green, red.
            const auto* p = reinterpret_cast<const uchar*>(dib.constData()) + 40 + (e.height - 1 - y) * stride + 3 * x;
            differing += qRgb(p[2], p[1], p[0]) != painted.pixel(x, y);
        }
    EXPECT_EQ(differing, 0);
}

TEST_P(ClipObjectFile, IsTheSameOnEveryWrite) {
    const ClipObject& clip = clip_for(GetParam().object);
    // Two writes of one clip must match byte for byte.
    EXPECT_EQ(encode_clip_object(clip), encode_clip_object(clip));
}

INSTANTIATE_TEST_SUITE_P(Jukebox, ClipObjectFile, ::testing::ValuesIn(expected_objects), ByName());

// --- The cached pictures ----------------------------------------------------

class CachedPicture : public ::testing::TestWithParam<Expected> {};

// On white, the page in black and white; a light-grey strip under it
// across the whole width, with the name in black, not cut at either end.
TEST_P(CachedPicture, ShowsThePageAboveANameStrip) {
    const QImage image = clip_for(GetParam().object).picture();
    ASSERT_EQ(image.size(), QSize(GetParam().width, GetParam().height));
    const QRgb grey = qRgb(0xC0, 0xC0, 0xC0);
    QSet<QRgb> colours;
    QRect ink_above, ink_in_strip, strip;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            colours.insert(c);
            // The strip is the bounding box of every grey pixel, found by uniting 1×1 boxes.
            if (c == grey) strip |= QRect(x, y, 1, 1);
        }
    EXPECT_EQ(colours, (QSet<QRgb>{white, black, grey}));
    EXPECT_EQ(strip.left(), 0);
    EXPECT_EQ(strip.right(), image.width() - 1);
    EXPECT_EQ(strip.bottom(), image.height() - 1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == black) (y < strip.top() ? ink_above : ink_in_strip) |= QRect(x, y, 1, 1);
    EXPECT_FALSE(ink_above.isNull()) << "no page";
    EXPECT_GT(ink_in_strip.left(), 0) << "the name touches the left edge";
    EXPECT_LT(ink_in_strip.right(), image.width() - 1) << "the name touches the right edge";
    // For a width of 171 the name's ink must span more than 128 pixels.
    EXPECT_GT(ink_in_strip.width(), image.width() * 3 / 4) << "the name leaves most of the strip empty";
    // The page stands in the middle.
    EXPECT_LE(std::abs(ink_above.center().x() - image.width() / 2), 2);
}

INSTANTIATE_TEST_SUITE_P(Jukebox, CachedPicture, ::testing::ValuesIn(expected_objects), ByName());

}  // namespace
}  // namespace zepo::painter
