// The media clips' compound files, written field by field. libgsf lays out
// the compound file; it writes no times into the directory unless asked,
// so the bytes stay the same from one run to the next.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include "clip_object.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "bytes.h"
#include "canvas.h"
#include "jukebox.h"
#include "shell/media/clip_format.h"
#include "shell/media/windows1252.h"

namespace zepo::painter {

namespace {

using media::to_windows1252;
using namespace media::clip_format;

// Joined in front of clip.file by clip_path; the trailing backslash lets the file name follow
// directly, so a file "x.mid" becomes C:\WINDOWS\MEDIA\x.mid.
constexpr const char* media_folder = "C:\\WINDOWS\\MEDIA\\";
// Joined in front of clip.file by clip_options; its final comma separates these fields from the
// file name.
constexpr const char* device_and_fields = "sequencer,62,-1,-1,0;0,";
// HIMETRIC units (hundredths of a millimetre) per pixel at 96 pixels an inch: 2540 / 96 ≈ 26.458,
// so a 100-pixel width becomes lround(2645.8) = 2646.
constexpr double himetric_per_pixel = 2540.0 / 96.0;
// Bytes that metafile cuts from encode_bmp's output, so the DIB starts at the info header.
constexpr int bmp_file_header = 14;

// Appends fields in call order and returns itself, so each stream below reads as its layout, field
// by field.
class Bytes {
public:
    // Takes quint32 so word counts pass without casts, but keeps only the low 16 bits: 0x10000
    // would be written as 0.
    Bytes& u16(quint32 v) {
        append_u16(data_, quint16(v));
        return *this;
    }
    Bytes& u32(quint32 v) {
        append_u32(data_, v);
        return *this;
    }
    Bytes& raw(const QByteArray& b) {
        data_.append(b);
        return *this;
    }
    Bytes& raw(const unsigned char* p, int n) {
        data_.append(reinterpret_cast<const char*>(p), n);
        return *this;
    }
    Bytes& zeros(int n) {
        data_.append(QByteArray(n, '\0'));
        return *this;
    }
    // A zero-terminated string in the code page.
    Bytes& text(const QString& s) {
        data_.append(to_windows1252(s));
        data_.append('\0');
        return *this;
    }
    // Its length (terminator included) first.
    Bytes& counted_text(const QString& s) {
        // The count comes from the encoded bytes plus one for the terminator that text() appends,
        // so it matches what follows: "AB" gives 3, then 'A', 'B', 0.
        return u32(quint32(to_windows1252(s).size() + 1)).text(s);
    }
    const QByteArray& data() const { return data_; }

private:
    QByteArray data_;
};

QByteArray ole_stream() {
    // Embedded, so no link update option, and no moniker.
    return Bytes().u32(kOleVersion).u32(0).u32(0).u32(0).u32(0).data();
}

QByteArray comp_obj_stream() {
    return Bytes()
        .u32(kCompObjMark)
        .u32(kCompObjVersion)
        .u32(0xFFFFFFFF)
        .raw(kPlayerClass, sizeof kPlayerClass)
        .counted_text(QString::fromUtf8(kUserType))
        .counted_text(QString::fromUtf8(kProgId))  // the clipboard format, by name
        .counted_text(QString::fromUtf8(kProgId))
        .data();
}

// A standard metafile that stretches one 24-bit DIB over its whole window.
QByteArray metafile(const QImage& picture) {
    // The stretch record carries a packed DIB, with no file header.
    const QByteArray dib = encode_bmp(picture).mid(bmp_file_header);
    const int w = picture.width(), h = picture.height();
    // Record size in 16-bit words: 3 for its size and function fields, 11 for the raster
    // operation, colour usage and eight coordinates, then the DIB. A 48-byte DIB gives 3 + 11 + 24
    // = 38.
    const quint32 stretch_words = quint32(3 + 11 + dib.size() / 2);
    const quint32 header_words = 9, org_words = 5, ext_words = 5, eof_words = 3;
    // Header 9, two 5-word window records, the stretch record and the 3-word end record; with that
    // 48-byte DIB the total is 60. The header also records stretch_words as the largest record.
    const quint32 total = header_words + org_words + ext_words + stretch_words + eof_words;
    // Metafile records list their parameters last first, which is why height comes before width
    // and y before x.
    return Bytes()
        .u16(1)  // in memory
        .u16(header_words)
        .u16(0x0300)
        .u32(total)
        .u16(0)  // no objects
        .u32(stretch_words)
        .u16(0)
        .u32(org_words).u16(kMetaSetWindowOrg).u16(0).u16(0)
        .u32(ext_words).u16(kMetaSetWindowExt).u16(quint32(h)).u16(quint32(w))
        .u32(stretch_words).u16(kMetaStretchDib)
        .u32(kSrcCopy).u16(kDibRgbColors)
        .u16(quint32(h)).u16(quint32(w)).u16(0).u16(0)  // source
        .u16(quint32(h)).u16(quint32(w)).u16(0).u16(0)  // destination
        .raw(dib)
        .u32(eof_words).u16(kMetaEof)
        .data();
}

// The cached picture's extent is given in HIMETRIC, followed by the metafile's byte count and
// bytes.
QByteArray presentation_stream(const QImage& picture) {
    const QByteArray wmf = metafile(picture);
    return Bytes()
        .u32(kStandardFormat)
        .u32(kCfMetafilepict)
        .u32(kNoTargetDevice)
        .u32(kDvaspectContent)
        .u32(kAnyIndex)
        .u32(kAdvfPrimefirst)
        .u32(0)
        .u32(quint32(std::lround(picture.width() * himetric_per_pixel)))
        .u32(quint32(std::lround(picture.height() * himetric_per_pixel)))
        .u32(quint32(wmf.size()))
        .raw(wmf)
        .data();
}

// Pads the three strings and the trailer to a multiple of four, then prefixes the padded length.
// For 13 bytes the pad is (4 - 1) % 4 = 3, giving 16; for 16 bytes the outer % 4 makes it 0, not
// 4.
QByteArray native_stream(const ClipObject& clip) {
    Bytes data;
    data.text(QString::fromUtf8(kPlayerName)).text(clip_path(clip)).text(clip_options(clip)).zeros(kNativeTrailer);
    data.zeros(int((4 - data.data().size() % 4) % 4));
    return Bytes().u32(quint32(data.data().size())).raw(data.data()).data();
}

// Releases each GObject on every path, including the throws below.
struct Unref {
    void operator()(void* p) const { g_object_unref(p); }
};
template <class T>
using GsfPtr = std::unique_ptr<T, Unref>;

void write_stream(GsfOutfile* file, const char* name, const QByteArray& bytes) {
    GsfPtr<GsfOutput> stream(gsf_outfile_new_child(file, name, FALSE));
    if (!stream || !gsf_output_write(stream.get(), gsf_off_t(bytes.size()),
                                     reinterpret_cast<const guint8*>(bytes.constData())) ||
        !gsf_output_close(stream.get()))
        throw std::runtime_error(std::string("cannot write the stream ") + (name + 1));
}

}  // namespace

std::span<const ClipObject> clip_objects() {
    static const ClipObject table[] = {
        {&pictures::clip_morlask, morlask_file, paint_clip_morlask_picture},
        {&pictures::clip_zandrel, zandrel_file, paint_clip_zandrel_picture},
    };
    return table;
}

QString clip_path(const ClipObject& clip) {
    return QString::fromUtf8(media_folder) + QString::fromUtf8(clip.file);
}

QString clip_options(const ClipObject& clip) {
    return QString::fromUtf8(device_and_fields) + QString::fromUtf8(clip.file);
}

QByteArray encode_clip_object(const ClipObject& clip) {
    // gsf_init runs once per process, even when callers race.
    static std::once_flag gsf_ready;
    std::call_once(gsf_ready, gsf_init);

    GsfPtr<GsfOutput> sink(gsf_output_memory_new());
    // The outfile is declared after the sink, so it is destroyed first, while the sink it writes
    // into still exists.
    GsfPtr<GsfOutfile> file(gsf_outfile_msole_new(sink.get()));
    if (!file || !gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(file.get()), kPlayerClass))
        throw std::runtime_error("cannot start a compound file");
    write_stream(file.get(), kOleStream, ole_stream());
    write_stream(file.get(), kCompObjStream, comp_obj_stream());
    write_stream(file.get(), kPresentationStream, presentation_stream(clip.picture()));
    write_stream(file.get(), kNativeStream, native_stream(clip));
    // Closing the compound file closes the sink too.
    if (!gsf_output_close(GSF_OUTPUT(file.get()))) throw std::runtime_error("cannot finish a compound file");
    // Read only after the close has flushed everything into the sink. The QByteArray copies the
    // bytes before the sink is released.
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    return QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(gsf_output_size(sink.get())));
}

}  // namespace zepo::painter
