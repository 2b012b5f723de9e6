// The Qt host's media clips: objects that load or stay silent and blank,
// the media folders, RMID files, music files too large to read, and the
// music itself, recorded by the "file" driver since no sound card is
// needed or assumed. The media code is linked in rather than loaded. The
// MIDI data is made here, a few notes in code.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QtEndian>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "scenes/pictures.h"
#include "shell/media/clip_object.h"
#include "shell/media/media_module.h"
#include "shell/qt/host.h"
#include "shell/qt/media.h"
#include "shell/qt/media_folders.h"
#include "shell/qt/media_loader.h"
#include "shell/qt/music_file.h"
#include "shell/qt/painting.h"
#include "shell/runtime/scene.h"
#include "tests/support/made_midi.h"

namespace zepo::qt {
namespace {

using namespace std::chrono_literals;
using media::midi_of_rmid;
using media::read_clip_object;
using test_support::le32;
using test_support::riff;
using test_support::tiny_midi;
using test_support::tiny_rmi;

[[maybe_unused]] const bool media_code_linked = (use_linked_media_module(&zepo_media_module), true);

// Waits, on a loaded machine too, for what the media worker reports.
template <class Condition>
bool eventually(Condition done, std::chrono::milliseconds patience = 10s) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

const QString kMorlaskPath = QStringLiteral("C:\\WINDOWS\\MEDIA\\5ème Symphonie de Morlask.rmi");
const QString kMorlaskFile = QStringLiteral("5ème Symphonie de Morlask.rmi");
const QString kZandrelFile = QStringLiteral("Concerto Brandebourgeois numéro 3 de Zandrel.rmi");

QByteArray resource(const char* id) {
    static Assets registers_the_resources;
    QFile f(QStringLiteral(":/assets/%1.ole").arg(QString::fromUtf8(id)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put_u32(QByteArray& b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }

// --- compound files rebuilt with one change ----------------------------------------

struct Unref {
    void operator()(void* p) const { g_object_unref(p); }
};

struct Compound {
    QByteArray class_id;
    std::vector<std::pair<std::string, QByteArray>> streams;
};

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
    return (qFromLittleEndian<quint32>(compound.constData() + 48) + 1) * 512;
}

struct Malformed {
    const char* name;
    std::function<QByteArray()> bytes;
};

void PrintTo(const Malformed& m, std::ostream* os) { *os << m.name; }

const Malformed malformed[] = {
    {"Empty", [] { return QByteArray(); }},
    {"NotACompoundFile", [] { return QByteArray(4096, 'z'); }},
    {"HeaderOnly", [] { return resource(pictures::clip_morlask.id).left(512); }},
    {"TruncatedHalfway", [] { const QByteArray b = resource(pictures::clip_morlask.id); return b.left(b.size() / 2); }},
    // Header counts that have overflowed libgsf's arithmetic.
    {"FatSectorsBeyondTheFile", [] {
         QByteArray b = resource(pictures::clip_morlask.id);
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
         return with_stream("\001Ole10Native", [](QByteArray& s) { s = le32(12).append(QByteArray("MPlayer\0\0\0\0\0", 12)); });
     }},
    {"PresentationNamedFormat", [] { return with_stream("\002OlePres000", [](QByteArray& s) { put_u32(s, 0, 8); }); }},
    {"PresentationBitmapNotMetafile", [] { return with_stream("\002OlePres000", [](QByteArray& s) { put_u32(s, 4, 8); }); }},
    {"PresentationSizePastTheEnd", [] {
         return with_stream("\002OlePres000", [](QByteArray& s) { put_u32(s, kPresSize, quint32(s.size())); });
     }},
    {"MetafileWithoutADib", [] {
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
    const QByteArray bytes = GetParam().bytes();
    ::testing::internal::CaptureStderr();
    const bool loaded = read_clip_object(bytes).has_value();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(loaded);
    EXPECT_EQ(said, "");
}

INSTANTIATE_TEST_SUITE_P(Media, MalformedObject, ::testing::ValuesIn(malformed),
                         [](const auto& info) { return std::string(info.param.name); });

// The cases above would pass for a rebuilding that broke every object.
TEST(ClipObject, RebuiltUnchangedStillLoads) {
    ASSERT_TRUE(read_clip_object(resource(pictures::clip_morlask.id)).has_value());
    EXPECT_TRUE(read_clip_object(write_compound(read_compound(resource(pictures::clip_morlask.id)))).has_value());
    EXPECT_TRUE(read_clip_object(with_stream("\001Ole10Native", [](QByteArray&) {})).has_value());
}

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

// --- media folders --------------------------------------------------------------------

// Sets variables for one test and puts the old values back.
class Environment {
public:
    void set(const char* name, const QString& value) {
        remember(name);
        qputenv(name, value.toUtf8());
    }
    void unset(const char* name) {
        remember(name);
        qunsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, old] : saved_) {
            if (old) qputenv(name.c_str(), *old);
            else qunsetenv(name.c_str());
        }
    }

private:
    void remember(const char* name) {
        if (saved_.count(name)) return;
        saved_[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }
    std::map<std::string, std::optional<QByteArray>> saved_;
};

void put_file(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct Folders {
    const char* name;
    bool chosen;            // ZEPO_MEDIA_DIR set to <tmp>/chosen
    const char* data_home;  // XDG_DATA_HOME; null: unset (HOME is <tmp>/user)
    const char* data_dirs;  // XDG_DATA_DIRS
    std::vector<const char*> has_file;  // folders (under <tmp>) holding the file
    const char* found;      // where it is found; null: nowhere
};

void PrintTo(const Folders& f, std::ostream* os) { *os << f.name; }

// In data_home and data_dirs, "/x" stands for <tmp>/x; "x" stays relative,
// and the test runs in <tmp>, so that a relative folder that is wrongly
// used would be found.
const Folders folder_cases[] = {
    {"ChosenFolderFirst", true, "/home", "/a:/b", {"chosen", "home/zepo/media"}, "chosen"},
    {"ChosenFolderAlone", true, "/home", "/a:/b", {"home/zepo/media", "a/zepo/media"}, nullptr},
    {"UserFolderBeforeSystemFolders", false, "/home", "/a:/b", {"home/zepo/media", "a/zepo/media"},
     "home/zepo/media"},
    {"UserFolderByDefault", false, nullptr, "/a:/b", {"user/.local/share/zepo/media", "a/zepo/media"},
     "user/.local/share/zepo/media"},
    {"RelativeUserFolderIgnored", false, "home", "/a:/b", {"home/zepo/media", "user/.local/share/zepo/media"},
     "user/.local/share/zepo/media"},
    {"SystemFoldersInTheirOrder", false, "/home", "/a:/b", {"b/zepo/media", "a/zepo/media"}, "a/zepo/media"},
    {"LastSystemFolder", false, "/home", "/a:/b", {"b/zepo/media"}, "b/zepo/media"},
    {"RelativeSystemFolderIgnored", false, "/home", "a:/b", {"a/zepo/media", "b/zepo/media"}, "b/zepo/media"},
    {"Nowhere", false, "/home", "/a:/b", {}, nullptr},
};

class MediaFolder : public ::testing::TestWithParam<Folders> {};

TEST_P(MediaFolder, FindsTheStoredFileByItsName) {
    const Folders& f = GetParam();
    QTemporaryDir tmp;
    const QDir root(tmp.path());
    const auto under_root = [&](const char* folders) {
        QStringList list = QString::fromUtf8(folders).split(QLatin1Char(':'));
        for (QString& folder : list)
            if (folder.startsWith(QLatin1Char('/'))) folder = root.path() + folder;
        return list.join(QLatin1Char(':'));
    };
    Environment env;
    if (f.chosen) env.set("ZEPO_MEDIA_DIR", root.filePath("chosen"));
    else env.unset("ZEPO_MEDIA_DIR");
    if (f.data_home) env.set("XDG_DATA_HOME", under_root(f.data_home));
    else env.unset("XDG_DATA_HOME");
    env.set("HOME", root.filePath("user"));
    env.set("XDG_DATA_DIRS", under_root(f.data_dirs));
    for (const char* folder : f.has_file) put_file(root.filePath(QString::fromUtf8(folder)) + '/' + kMorlaskFile, "x");
    const QString was = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root.path()));

    const QString found = find_media_file(kMorlaskPath);
    const QString found_path = QFileInfo(found).canonicalFilePath();
    QDir::setCurrent(was);
    if (!f.found) {
        EXPECT_EQ(found, QString());
    } else {
        EXPECT_EQ(found_path,
                  QFileInfo(root.filePath(QString::fromUtf8(f.found)) + '/' + kMorlaskFile).canonicalFilePath());
    }
}

INSTANTIATE_TEST_SUITE_P(Media, MediaFolder, ::testing::ValuesIn(folder_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- RMID files ---------------------------------------------------------------------

struct RmidCase {
    const char* name;
    QByteArray bytes;
    bool gives_midi;
};

void PrintTo(const RmidCase& r, std::ostream* os) { *os << r.name; }

QByteArray cut_data_chunk() {
    QByteArray b = tiny_rmi();
    b.chop(10);
    return b;
}

const RmidCase rmid_cases[] = {
    {"DataChunk", tiny_rmi(), true},
    {"DataAfterAnOddSizedChunk", riff("RMID", {{"LIST", "odd"}, {"data", tiny_midi()}}), true},
    {"BareMidiFile", tiny_midi(), true},
    {"WaveNotMidi", riff("WAVE", {{"data", tiny_midi()}}), false},
    {"NoDataChunk", riff("RMID", {{"LIST", "info"}}), false},
    {"DataChunkCut", cut_data_chunk(), false},
    {"DataNotMidi", riff("RMID", {{"data", "MTrk...."}}), false},
    {"TooShort", QByteArray("RIFF"), false},
};

class Rmid : public ::testing::TestWithParam<RmidCase> {};

TEST_P(Rmid, UnwrapsTheStandardMidiFile) {
    const auto midi = midi_of_rmid(GetParam().bytes);
    ASSERT_EQ(midi.has_value(), GetParam().gives_midi);
    if (midi) {
        EXPECT_EQ(midi->toByteArray(), tiny_midi());
    }
}

INSTANTIATE_TEST_SUITE_P(Media, Rmid, ::testing::ValuesIn(rmid_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the clips in a scene ------------------------------------------------------------

#define JUKE_CONTROLS(X) X(Play1) X(Play3) X(Play9) X(Stop) X(Quit) X(OLE1) X(OLE3) X(OLE9)
ZEPO_CONTROLS(C, JUKE_CONTROLS)

const EmbeddedObject no_such_object{"no_such_object"};

// Every clip in view at the design size.
const SceneDesign juke_design{
    .name = "juke",
    .caption = "Juke",
    .placement = {1500, 1500, 6000, 4500},
    .controls = {
        button(C::Play1, {150, 150, 1200, 450}, "1", {.tab = 0}),
        button(C::Play3, {1500, 150, 1200, 450}, "3", {.tab = 1}),
        button(C::Play9, {2850, 150, 1200, 450}, "9", {.tab = 2}),
        button(C::Stop, {4200, 150, 1200, 450}, "stop", {.tab = 3}),
        button(C::Quit, {4200, 750, 1200, 450}, "quit", {.tab = 4}),
        clip(C::OLE1, {150, 1500, 1575, 735}, pictures::clip_morlask, {.tab = 5}),
        clip(C::OLE3, {2250, 1500, 735, 495}, pictures::clip_zandrel, {.tab = 6}),
        clip(C::OLE9, {150, 2700, 1575, 735}, no_such_object, {.tab = 7}),
    },
    .control_names = C_names,
};

void juke_handlers(HandlerTable& t) {
    Handlers<C> on(t);
    on.click(C::Play1, [](Scene& s) { s.ActivateClip(C::OLE1); });
    on.click(C::Play3, [](Scene& s) { s.ActivateClip(C::OLE3); });
    on.click(C::Play9, [](Scene& s) { s.ActivateClip(C::OLE9); });
    on.click(C::Stop, [](Scene& s) {
        s.CloseClip(C::OLE1);
        s.CloseClip(C::OLE3);
        s.CloseClip(C::OLE9);
    });
    on.click(C::Quit, [](Scene& s) { s.ExitProgram(); });
}

// A second window, so that closing the jukebox does not end the program.
#define REST_CONTROLS(X) X(Label1)
ZEPO_CONTROLS(R, REST_CONTROLS)
const SceneDesign rest_design{
    .name = "rest",
    .caption = "Rest",
    .placement = {9000, 1500, 3000, 3000},
    .controls = {label(R::Label1, {150, 150, 1500, 450}, "rest")},
    .control_names = R_names,
};
void rest_handlers(HandlerTable&) {}

const SceneType juke{&juke_design, &juke_handlers};
const SceneType rest{&rest_design, &rest_handlers};
const SceneType* const catalog[] = {&juke, &rest};

// A 16-bit PCM WAV file: its format and its samples, channels interleaved.
struct Wav {
    int channels = 0, rate = 0;
    std::vector<qint16> samples;
};

// Nothing when it is no WAV file or has no data chunk.
std::optional<Wav> read_wav(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray b = f.readAll();
    if (!b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") return std::nullopt;
    Wav wav;
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const auto size = qsizetype(qFromLittleEndian<quint32>(b.constData() + at + 4));
        const QByteArray id = b.mid(at, 4);
        if (id == "fmt " && at + 16 <= b.size()) {
            wav.channels = qFromLittleEndian<quint16>(b.constData() + at + 10);
            wav.rate = int(qFromLittleEndian<quint32>(b.constData() + at + 12));
        }
        if (id == "data") {
            for (qsizetype i = at + 8; i + 1 < std::min(b.size(), at + 8 + size); i += 2)
                wav.samples.push_back(qFromLittleEndian<qint16>(b.constData() + i));
            return wav;
        }
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

// Louder than FluidSynth's dither: -54 dB.
constexpr int kAudible = 64;

// When the first audible sample at or after `from_ms` plays, from the file's start.
std::optional<double> first_audible_ms(const Wav& wav, double from_ms = 0) {
    const auto frame = [&](std::size_t i) { return double(i / std::size_t(wav.channels)); };
    for (auto i = std::size_t(from_ms * wav.rate / 1000) * std::size_t(wav.channels); i < wav.samples.size(); ++i)
        if (std::abs(int(wav.samples[i])) > kAudible) return 1000 * frame(i) / wav.rate;
    return std::nullopt;
}

// A WAV file's peak sample; -1 when it is no WAV file.
int peak(const QString& path) {
    const auto wav = read_wav(path);
    if (!wav) return -1;
    int most = 0;
    for (qint16 v : wav->samples) most = std::max(most, std::abs(int(v)));
    return most;
}

class Jukebox : public ::testing::Test {
protected:
    using Clock = std::chrono::steady_clock;
    using Ms = std::chrono::duration<double, std::milli>;

    // The host reads its sound settings and media folder from the environment.
    void start(const QString& audio_file) {
        env.set("ZEPO_MEDIA_DIR", tmp.filePath("media"));
        env.set("ZEPO_AUDIO_DRIVER", "file");
        env.set("ZEPO_AUDIO_FILE", audio_file);
        host = std::make_unique<QtHost>([] { return Millis(0); });
        rt = std::make_unique<Runtime>(catalog, "juke", *host);
        host->attach(*rt);
        rt->start();
        rt->show_scene("rest");
        rt->show_scene("juke");
    }
    void TearDown() override {
        rt.reset();
        host.reset();
    }

    Scene& scene() { return *rt->find("juke"); }
    void click(C control) {
        const Rect r = scene().control(int(control)).design->rect;
        rt->mouse_down(scene(), r.left + r.width / 2, r.top + r.height / 2);
        rt->mouse_up(scene(), r.left + r.width / 2, r.top + r.height / 2);
    }
    bool playing(C clip) { return host->media().playing(scene(), int(clip)); }
    // The file driver creates its file as it starts, then writes in real
    // time: its first sample plays between the last look that missed the
    // file and the first that found it (in ms after `since`, when it was not).
    struct Between {
        double earliest, latest;
    };
    Between output_start(const QString& path, Clock::time_point since) {
        auto missed = since;
        for (;;) {
            const auto looking = Clock::now();
            if (QFileInfo::exists(path) || looking - since > 5s)
                return {Ms(missed - since).count(), Ms(Clock::now() - since).count()};
            missed = looking;
            std::this_thread::sleep_for(1ms);
        }
    }
    void put_music() {
        put_file(tmp.filePath("media/") + kMorlaskFile, tiny_rmi());
        put_file(tmp.filePath("media/") + kZandrelFile, tiny_rmi());
    }

    QTemporaryDir tmp;
    Environment env;
    std::unique_ptr<QtHost> host;
    std::unique_ptr<Runtime> rt;
};

TEST_F(Jukebox, PlaysStartsOverTakesOverAndStops) {
    put_music();
    const QString wav = tmp.filePath("out.wav");
    start(wav);
    click(C::Play1);
    ASSERT_TRUE(eventually([&] { return host->media().sound_available(); }))
        << "no synthesiser: is a General MIDI sound font installed?";
    EXPECT_TRUE(eventually([&] { return playing(C::OLE1); }));
    std::this_thread::sleep_for(500ms);
    click(C::Play1);
    EXPECT_TRUE(eventually([&] { return playing(C::OLE1); })) << "a second press starts it over";
    click(C::Play3);
    EXPECT_TRUE(eventually([&] { return playing(C::OLE3); }));
    EXPECT_FALSE(playing(C::OLE1)) << "one clip at a time";
    click(C::Stop);
    EXPECT_FALSE(host->media().anything_playing());
    click(C::Stop);  // closing silent clips changes nothing
    click(C::Play1);
    EXPECT_TRUE(eventually([&] { return playing(C::OLE1); })) << "a closed clip plays again";
    // The recording is whole once the output has gone.
    TearDown();
    EXPECT_GT(peak(wav), 200) << "the file driver heard nothing";
}

// A press on a row whose file is missing leaves the music that plays alone.
TEST_F(Jukebox, RowWithoutItsFileTakesNothingOver) {
    put_file(tmp.filePath("media/") + kMorlaskFile, tiny_rmi());
    start(tmp.filePath("out.wav"));
    click(C::Play1);
    ASSERT_TRUE(eventually([&] { return playing(C::OLE1); }));
    click(C::Play3);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(playing(C::OLE1));
    EXPECT_FALSE(playing(C::OLE3));
}

TEST_F(Jukebox, ClosingTheWindowStopsItsClips) {
    put_music();
    start(tmp.filePath("out.wav"));
    click(C::Play1);
    ASSERT_TRUE(eventually([&] { return host->media().anything_playing(); }));
    ASSERT_TRUE(rt->close_request(scene()));
    ASSERT_FALSE(rt->ended());
    EXPECT_FALSE(host->media().anything_playing());
}

TEST_F(Jukebox, TheEndOfTheProgramStopsEverything) {
    put_music();
    start(tmp.filePath("out.wav"));
    click(C::Play3);
    ASSERT_TRUE(eventually([&] { return host->media().anything_playing(); }));
    click(C::Quit);
    ASSERT_TRUE(rt->ended());
    EXPECT_FALSE(host->media().anything_playing());
}

// Even the first press, which brings the synthesiser up, hands the work to
// the worker and returns; the music follows. The bounds only say that
// nothing blocks: zepo-bench-jukebox prints how long each really takes.
TEST_F(Jukebox, FirstPressReturnsAtOnceAndSounds) {
    put_music();
    const QString out = tmp.filePath("out.wav");
    start(out);
    const auto pressed = Clock::now();
    click(C::Play1);
    EXPECT_LT(Ms(Clock::now() - pressed).count(), 2000);
    EXPECT_TRUE(eventually([&] { return playing(C::OLE1); }));
    std::this_thread::sleep_for(500ms);
    TearDown();

    const auto wav = read_wav(out);
    ASSERT_TRUE(wav && wav->channels > 0 && wav->rate > 0) << "no WAV file";
    EXPECT_TRUE(first_audible_ms(*wav)) << "the file driver heard nothing";
}

// What silences the music silences it: nothing audible after, once the
// worker has had its turn (within a second even on a loaded machine; the
// piece would sound for seconds more).
enum class Ending { StopButton, ClosingTheWindow, EndOfTheProgram };

struct Silencing {
    const char* name;
    Ending ending;
};

void PrintTo(const Silencing& s, std::ostream* os) { *os << s.name; }

const Silencing silencings[] = {
    {"StopButton", Ending::StopButton},
    {"ClosingTheWindow", Ending::ClosingTheWindow},
    {"EndOfTheProgram", Ending::EndOfTheProgram},
};

class Silenced : public Jukebox, public ::testing::WithParamInterface<Silencing> {
protected:
    void end() {
        switch (GetParam().ending) {
        case Ending::StopButton: click(C::Stop); break;
        case Ending::ClosingTheWindow: ASSERT_TRUE(rt->close_request(scene())); break;
        case Ending::EndOfTheProgram: click(C::Quit); break;
        }
    }
};

TEST_P(Silenced, NothingSoundsAfter) {
    constexpr double kMarginMs = 1000;
    put_music();
    const QString out = tmp.filePath("out.wav");
    start(out);
    const auto pressed = Clock::now();
    click(C::Play1);
    // From the earliest the output can have started: the end falls no
    // earlier in the file than it truly does.
    const auto output_started =
        pressed + std::chrono::duration_cast<Clock::duration>(Ms(output_start(out, pressed).earliest));
    std::this_thread::sleep_for(300ms);
    const double ended_ms = Ms(Clock::now() - output_started).count();
    end();
    std::this_thread::sleep_for(1500ms);
    TearDown();

    const auto wav = read_wav(out);
    ASSERT_TRUE(wav && wav->channels > 0 && wav->rate > 0) << "no WAV file";
    const auto first = first_audible_ms(*wav);
    ASSERT_TRUE(first && *first < ended_ms) << "nothing sounded before the end";
    const auto after = first_audible_ms(*wav, ended_ms + kMarginMs);
    EXPECT_FALSE(after) << "heard " << *after - ended_ms << " ms after the end";
}

// The processor's time of the whole process, in ms.
double cpu_ms() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return 1e3 * double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           1e-3 * double(use.ru_utime.tv_usec + use.ru_stime.tv_usec);
}

// Once silent, the synthesiser and its output stop: the recording no
// longer grows, and the process rests. The bound is loose (the worker's
// last steps and the test's own polling count too); the benchmark prints
// the real figure.
TEST_P(Silenced, TheOutputGoesAndTheProcessorRests) {
    put_music();
    const QString out = tmp.filePath("out.wav");
    start(out);
    click(C::Play1);
    ASSERT_TRUE(eventually([&] { return playing(C::OLE1); }));
    std::this_thread::sleep_for(200ms);
    end();
    const auto size = [&] { return QFileInfo(out).size(); };
    qint64 last = -1;
    EXPECT_TRUE(eventually([&] {
        std::this_thread::sleep_for(100ms);
        return std::exchange(last, size()) == size();
    }));
    const double cpu_before = cpu_ms();
    const auto since = Clock::now();
    std::this_thread::sleep_for(2s);
    const double share = (cpu_ms() - cpu_before) / Ms(Clock::now() - since).count();
    EXPECT_LT(share, 0.02) << "the process used " << 100 * share << " % of a core while silent";
    EXPECT_EQ(size(), last) << "the recording grew while silent";
}

INSTANTIATE_TEST_SUITE_P(Media, Silenced, ::testing::ValuesIn(silencings),
                         [](const auto& info) { return std::string(info.param.name); });

// A piece that piles 300,000 notes onto one moment keeps neither the
// window thread nor the worker for long: "stop" and the other row answer.
TEST_F(Jukebox, PileOfNotesHoldsNothingUp) {
    put_file(tmp.filePath("media/") + kMorlaskFile, test_support::notes_at_one_moment(300000));
    put_file(tmp.filePath("media/") + kZandrelFile, tiny_rmi());
    start(tmp.filePath("out.wav"));
    for (int i = 0; i < 3; ++i) {
        const auto pressed = Clock::now();
        click(C::Play1);
        std::this_thread::sleep_for(200ms);
        click(C::Stop);
        click(C::Play1);
        click(C::Play3);
        EXPECT_LT(Ms(Clock::now() - pressed).count(), 2000);
        EXPECT_TRUE(eventually([&] { return playing(C::OLE3); })) << "the worker is still held";
    }
}

// A piece that ends by itself lets the output go too, after its last notes.
TEST_F(Jukebox, PieceEndsAndTheOutputGoes) {
    const QByteArray short_piece = riff("RMID", {{"data", test_support::smf(0, {test_support::scale_track(0, 0, {72})})}});
    put_file(tmp.filePath("media/") + kMorlaskFile, short_piece);
    const QString out = tmp.filePath("out.wav");
    start(out);
    click(C::Play1);
    ASSERT_TRUE(eventually([&] { return playing(C::OLE1); }));
    EXPECT_TRUE(eventually([&] { return !playing(C::OLE1); }));
    qint64 last = -1;
    EXPECT_TRUE(eventually([&] {
        std::this_thread::sleep_for(100ms);
        return std::exchange(last, QFileInfo(out).size()) == QFileInfo(out).size();
    })) << "the recording goes on after the piece";
}

// A sparse file of the given size that begins as a MIDI file does.
void put_sparse(const QString& path, qint64 size) {
    put_file(path, "MThd");
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(size)), 0);
}

enum class Music { None, Tiny, Huge };

struct Silence {
    const char* name;
    Music music;        // in the media folder under both names
    bool audio_device;  // the file driver can write its file
    C clip;
};

void PrintTo(const Silence& s, std::ostream* os) { *os << s.name; }

const Silence silences[] = {
    {"NoMediaFile", Music::None, true, C::Play1},
    {"NoAudioDevice", Music::Tiny, false, C::Play1},
    {"NoObject", Music::Tiny, true, C::Play9},
    {"FileOf40Gigabytes", Music::Huge, true, C::Play1},
};

class SilentJukebox : public Jukebox, public ::testing::WithParamInterface<Silence> {};

TEST_P(SilentJukebox, StaysSilentAndGoesOn) {
    if (GetParam().music == Music::Tiny) put_music();
    if (GetParam().music == Music::Huge) {
        put_sparse(tmp.filePath("media/") + kMorlaskFile, 40LL << 30);
        put_sparse(tmp.filePath("media/") + kZandrelFile, 40LL << 30);
    }
    start(GetParam().audio_device ? tmp.filePath("out.wav") : tmp.filePath("no/such/folder/out.wav"));
    click(GetParam().clip);
    // Long enough for the worker to have tried, on an idle machine at least.
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(host->media().anything_playing());
    click(C::Stop);
    EXPECT_FALSE(rt->ended());
    EXPECT_EQ(rt->box(), std::nullopt) << "no message";
}

INSTANTIATE_TEST_SUITE_P(Media, SilentJukebox, ::testing::ValuesIn(silences),
                         [](const auto& info) { return std::string(info.param.name); });

// --- music files ---------------------------------------------------------------------

struct MusicFile {
    const char* name;
    std::function<void(const QString& path)> make;
    bool read;
};

void PrintTo(const MusicFile& m, std::ostream* os) { *os << m.name; }

const MusicFile music_files[] = {
    {"Small", [](const QString& p) { put_file(p, tiny_rmi()); }, true},
    {"AtTheCap", [](const QString& p) { put_sparse(p, kMaxMusicFile); }, true},
    {"OneByteOverTheCap", [](const QString& p) { put_sparse(p, kMaxMusicFile + 1); }, false},
    {"FortyGigabytes", [](const QString& p) { put_sparse(p, 40LL << 30); }, false},
    // Opening a pipe to read it would wait for a writer.
    {"Pipe", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }, false},
    {"Folder", [](const QString& p) { QDir().mkpath(p); }, false},
    {"Missing", [](const QString&) {}, false},
};

class MusicFileRead : public ::testing::TestWithParam<MusicFile> {};

TEST_P(MusicFileRead, WholeUpToTheCapElseNothing) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath("music.rmi");
    GetParam().make(path);
    const auto bytes = read_music_file(path);
    ASSERT_EQ(bytes.has_value(), GetParam().read);
    if (bytes) {
        EXPECT_EQ(bytes->size(), QFileInfo(path).size());
        EXPECT_TRUE(bytes->startsWith("RIFF") || bytes->startsWith("MThd"));
    }
}

INSTANTIATE_TEST_SUITE_P(Media, MusicFileRead, ::testing::ValuesIn(music_files),
                         [](const auto& info) { return std::string(info.param.name); });

// In view, a clip shows its cached picture within its rectangle, inside
// its frame; a clip without an object is blank.
TEST_F(Jukebox, ClipShowsItsCachedPictureInItsRectangle) {
    start(tmp.filePath("out.wav"));
    const QImage shown = host->window_of(scene())->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage* picture = host->media().picture(scene(), int(C::OLE1));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(host->media().picture(scene(), int(C::OLE9)), nullptr);

    const qreal dpr = shown.devicePixelRatio();
    ASSERT_EQ(dpr, 1.0);
    constexpr int frame = 2;
    const QPoint picture_at = QPoint(150, 1500) / kTwipsPerPixel + QPoint(frame, frame);
    const QPoint blank_at = QPoint(150, 2700) / kTwipsPerPixel + QPoint(frame, frame);
    const QSize inside = QSize(1575, 735) / kTwipsPerPixel - QSize(2 * frame, 2 * frame);
    int differing = 0;
    for (int y = 0; y < inside.height(); ++y)
        for (int x = 0; x < inside.width(); ++x)
            differing += shown.pixel(picture_at + QPoint(x, y)) != picture->pixel(x, y);
    EXPECT_EQ(differing, 0);
    // The light-grey strip of the picture, cut off at the frame, and none in the blank clip.
    EXPECT_EQ(shown.pixel(picture_at + QPoint(10, inside.height() - 1)), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(shown.pixel(blank_at + QPoint(10, inside.height() - 1)), shown.pixel(blank_at + QPoint(10, 0)));
}

}  // namespace
}  // namespace zepo::qt
