// The clips' objects, as the media module reads them: the program's own,
// and damaged ones, rebuilt with libgsf with one stream changed; a damaged
// object leaves its clip silent and blank, and says nothing.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

#include "scenes/pictures.h"
#include "shell/media/clip_object.h"
#include "tests/media/media_support.h"
#include "tests/support/made_midi.h"

namespace zepo::qt {
namespace {

using namespace media_tests;
using media::read_clip_object;
using test_support::le32;

// Writes v as four little-endian bytes over b at offset at; b must already reach at + 4.
void put_u32(QByteArray& b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }

// --- compound files rebuilt with one change ----------------------------------------

struct Unref {
    // Deleter that lets unique_ptr release libgsf objects by dropping their reference.
    void operator()(void* p) const { g_object_unref(p); }
};

// A compound file as plain data: the root's class id and each top-level stream's name and bytes,
// in the order libgsf lists them.
struct Compound {
    QByteArray class_id;
    std::vector<std::pair<std::string, QByteArray>> streams;
};

// An input that libgsf cannot open gives an empty Compound, with no class id and no streams.
Compound read_compound(const QByteArray& bytes) {
    gsf_init();
    std::unique_ptr<GsfInput, Unref> in(
        gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.constData()), gsf_off_t(bytes.size()), FALSE));
    std::unique_ptr<GsfInfile, Unref> file(gsf_infile_msole_new(in.get(), nullptr));
    Compound c;
    if (!file) return c;
    guint8 id[16];
    gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(file.get()), id);
    c.class_id = QByteArray(reinterpret_cast<const char*>(id), 16);
    for (int i = 0; i < gsf_infile_num_children(file.get()); ++i) {
        std::unique_ptr<GsfInput, Unref> s(gsf_infile_child_by_index(file.get(), i));
        QByteArray data(qsizetype(gsf_input_size(s.get())), '\0');
        gsf_input_read(s.get(), size_t(data.size()), reinterpret_cast<guint8*>(data.data()));
        c.streams.emplace_back(gsf_infile_name_by_index(file.get(), i), data);
    }
    return c;
}

// Streams are written flat under the root, FALSE making each a stream rather than a storage; the
// file is closed before the memory sink's bytes are copied out, so that everything has been
// written.
QByteArray write_compound(const Compound& c) {
    std::unique_ptr<GsfOutput, Unref> sink(gsf_output_memory_new());
    std::unique_ptr<GsfOutfile, Unref> file(gsf_outfile_msole_new(sink.get()));
    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(file.get()),
                                   reinterpret_cast<const guint8*>(c.class_id.constData()));
    for (const auto& [name, data] : c.streams) {
        std::unique_ptr<GsfOutput, Unref> s(gsf_outfile_new_child(file.get(), name.c_str(), FALSE));
        gsf_output_write(s.get(), gsf_off_t(data.size()), reinterpret_cast<const guint8*>(data.constData()));
        gsf_output_close(s.get());
    }
    gsf_output_close(GSF_OUTPUT(file.get()));
    return QByteArray(reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()))),
                      qsizetype(gsf_output_size(sink.get())));
}

using StreamEdit = std::function<void(QByteArray&)>;

// The morlask object with `edit` applied to stream `name` (no edit: the stream dropped).
QByteArray with_stream(const char* name, StreamEdit edit) {
    Compound c = read_compound(resource(pictures::clip_morlask.id));
    // The predicate drops a matching stream only when there is no edit; otherwise it edits the
    // stream in place and keeps it, and other streams pass untouched.
    std::erase_if(c.streams, [&](auto& s) {
        if (s.first != name) return false;
        if (!edit) return true;
        edit(s.second);
        return false;
    });
    return write_compound(c);
}

// Offsets within the streams as written: the presentation's header, then
// the metafile's header, its two window records and the DIB record.
constexpr qsizetype kPresSize = 36, kWmf = 40, kDibRecord = kWmf + 18 + 10 + 10, kDib = kDibRecord + 6 + 22;

// Where the root's directory entry lies: the directory's first sector,
// counted after the header's.
qsizetype root_entry(const QByteArray& compound) {
    // A directory sector number N read at byte 48 puts the root entry at (N + 1) * 512: N = 3
    // gives 2048.
    return (qFromLittleEndian<quint32>(compound.constData() + 48) + 1) * 512;
}

// One damaged object: a name for the test's label and a builder that runs inside the test.
struct Malformed {
    const char* name;
    std::function<QByteArray()> bytes;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const Malformed& m, std::ostream* os) { *os << m.name; }

// Each builder starts from the shipped morlask object, or from nothing, and damages it in one way
// only, so a refusal points at that one check.
const Malformed malformed[] = {
    {"Empty", [] { return QByteArray(); }},
    {"NotACompoundFile", [] { return QByteArray(4096, 'z'); }},
    {"HeaderOnly", [] { return resource(pictures::clip_morlask.id).left(512); }},
    {"TruncatedHalfway", [] { const QByteArray b = resource(pictures::clip_morlask.id); return b.left(b.size() / 2); }},
    // Header counts that have overflowed libgsf's arithmetic.
    {"FatSectorsBeyondTheFile", [] {
         QByteArray b = resource(pictures::clip_morlask.id);
         // Overwrites one header field with a value far beyond what the file holds, as the case's
         // name tells.
         put_u32(b, 44, 0x40000000);
         return b;
     }},
    {"MiniFatSectorsBeyondTheFile", [] {
         QByteArray b = resource(pictures::clip_morlask.id);
         put_u32(b, 64, 0x00800000);
         return b;
     }},
    {"SectorsOfTwoGigabytes", [] {
         QByteArray b = resource(pictures::clip_morlask.id);
         b[30] = 31;
         return b;
     }},
    // libgsf takes the first entry for the root whatever it is, and loses entries.
    {"RootEntryNotAStorage", [] {
         QByteArray b = resource(pictures::clip_morlask.id);
         // Changes only the root entry's type byte; the rest of the directory stays as it was.
         b[root_entry(b) + 66] = 2;  // a stream
         return b;
     }},
    {"RootEntryWithASibling", [] {
         QByteArray b = resource(pictures::clip_morlask.id);
         put_u32(b, root_entry(b) + 68, 2);
         return b;
     }},
    {"OtherRootClass", [] {
         Compound c = read_compound(resource(pictures::clip_morlask.id));
         // Rebuilding through libgsf keeps every stream as read, so only the root's class id
         // differs.
         c.class_id[0] = 0x0F;
         return write_compound(c);
     }},
    {"NoOleStream", [] { return with_stream("\001Ole", {}); }},
    {"NoCompObjStream", [] { return with_stream("\001CompObj", {}); }},
    {"NoPresentationStream", [] { return with_stream("\002OlePres000", {}); }},
    {"NoNativeStream", [] { return with_stream("\001Ole10Native", {}); }},
    {"LinkedNotEmbedded", [] { return with_stream("\001Ole", [](QByteArray& s) { put_u32(s, 4, 1); }); }},
    {"CompObjOtherClass", [] { return with_stream("\001CompObj", [](QByteArray& s) { s[12] = 0x0F; }); }},
    {"NativeCountPastTheEnd",
     [] { return with_stream("\001Ole10Native", [](QByteArray& s) { put_u32(s, 0, quint32(s.size())); }); }},
    {"NativeCountCutsTheOptions",
     [] { return with_stream("\001Ole10Native", [](QByteArray& s) { put_u32(s, 0, 8 + 47 + 10); }); }},
    {"NativeStreamShorterThanItsCount",
     [] { return with_stream("\001Ole10Native", [](QByteArray& s) { s.truncate(40); }); }},
    {"NativeOtherPlayer", [] { return with_stream("\001Ole10Native", [](QByteArray& s) { s[4 + 6] = 'x'; }); }},
    {"NativeNoPath", [] {
         // Replaces the whole native stream with a 16-byte one: a count of 12, then a 12-byte name
         // padded with zeros, with nothing after it.
         return with_stream("\001Ole10Native", [](QByteArray& s) { s = le32(12).append(QByteArray("MPlayer\0\0\0\0\0", 12)); });
     }},
    {"PresentationNamedFormat", [] { return with_stream("\002OlePres000", [](QByteArray& s) { put_u32(s, 0, 8); }); }},
    {"PresentationBitmapNotMetafile", [] { return with_stream("\002OlePres000", [](QByteArray& s) { put_u32(s, 4, 8); }); }},
    {"PresentationSizePastTheEnd", [] {
         // Gives the metafile a size equal to the whole stream, which cannot fit because the
         // metafile starts kWmf bytes in.
         return with_stream("\002OlePres000", [](QByteArray& s) { put_u32(s, kPresSize, quint32(s.size())); });
     }},
    {"MetafileWithoutADib", [] {
         // Cuts the metafile where its DIB record would begin (kDibRecord = 40 + 18 + 10 + 10 =
         // 78). It then ends the metafile with a record of three 16-bit words and rewrites the
         // size field to what now follows kWmf, so the metafile is whole but holds no DIB.
         return with_stream("\002OlePres000", [](QByteArray& s) {
             s.truncate(kDibRecord);
             s.append(le32(3)).append(QByteArray(2, '\0'));  // META_EOF
             put_u32(s, kPresSize, quint32(s.size() - kWmf));
         });
     }},
    {"DibRecordPastTheEnd",
     [] { return with_stream("\002OlePres000", [](QByteArray& s) { put_u32(s, kDibRecord, 0x00FFFFFF); }); }},
    {"DibOf8Bits", [] { return with_stream("\002OlePres000", [](QByteArray& s) { s[kDib + 14] = 8; }); }},
    {"DibTallerThanItsPixels", [] { return with_stream("\002OlePres000", [](QByteArray& s) { put_u32(s, kDib + 8, 590); }); }},
};

class MalformedObject : public ::testing::TestWithParam<Malformed> {};

// Silent on standard error too: libgsf's complaints about a damaged file are not the player's.
TEST_P(MalformedObject, LeavesTheClipSilentAndBlank) {
    // The bytes are built before standard error is captured, so only what the reader itself writes
    // is checked.
    const QByteArray bytes = GetParam().bytes();
    ::testing::internal::CaptureStderr();
    const bool loaded = read_clip_object(bytes).has_value();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(loaded);
    EXPECT_EQ(said, "");
}

// Each case is named by its Malformed name, which therefore has to stay a valid gtest name.
INSTANTIATE_TEST_SUITE_P(Media, MalformedObject, ::testing::ValuesIn(malformed),
                         [](const auto& info) { return std::string(info.param.name); });

// The cases above would pass for a rebuilding that broke every object.
TEST(ClipObject, RebuiltUnchangedStillLoads) {
    // The original must load, a plain round trip through read_compound and write_compound must
    // load, and with_stream with an edit that changes nothing must load too. Each of these rules
    // out a failure of the rebuilding itself.
    ASSERT_TRUE(read_clip_object(resource(pictures::clip_morlask.id)).has_value());
    EXPECT_TRUE(read_clip_object(write_compound(read_compound(resource(pictures::clip_morlask.id)))).has_value());
    EXPECT_TRUE(read_clip_object(with_stream("\001Ole10Native", [](QByteArray&) {})).has_value());
}

// A shipped object and what reading it must give: its file path, its option string and its
// picture's size in pixels.
struct Stored {
    const char* name;
    const EmbeddedObject* object;
    QString path, options;
    QSize picture;
};

void PrintTo(const Stored& s, std::ostream* os) { *os << s.name; }

const Stored stored[] = {
    {"Morlask", &pictures::clip_morlask, kMorlaskPath,
     QStringLiteral("sequencer,62,-1,-1,0;0,5ème Symphonie de Morlask.rmi"), {171, 59}},
    {"Zandrel", &pictures::clip_zandrel,
     QStringLiteral("C:\\WINDOWS\\MEDIA\\Concerto Brandebourgeois numéro 3 de Zandrel.rmi"),
     QStringLiteral("sequencer,62,-1,-1,0;0,Concerto Brandebourgeois numéro 3 de Zandrel.rmi"), {251, 59}},
};

class ProgramObject : public ::testing::TestWithParam<Stored> {};

// Besides the size, samples two pixels of the picture: the top-left corner and the bottom-left
// one.
TEST_P(ProgramObject, GivesItsFileOptionsAndPicture) {
    const auto content = read_clip_object(resource(GetParam().object->id));
    ASSERT_TRUE(content.has_value());
    EXPECT_EQ(content->path, GetParam().path);
    EXPECT_EQ(content->options, GetParam().options);
    EXPECT_EQ(content->picture.size(), GetParam().picture);
    // White above, the light-grey name strip along the bottom.
    EXPECT_EQ(content->picture.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(content->picture.pixel(0, GetParam().picture.height() - 1), qRgb(0xC0, 0xC0, 0xC0));
}

INSTANTIATE_TEST_SUITE_P(Media, ProgramObject, ::testing::ValuesIn(stored),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zepo::qt
