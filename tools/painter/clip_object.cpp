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
#include "shell/qt/windows1252.h"

namespace zepo::painter {

namespace {

using qt::to_windows1252;

// {0003000E-0000-0000-C000-000000000046} as stored: the first three fields little-endian.
constexpr unsigned char class_id[16] = {0x0E, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
                                        0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr const char* user_type = "Clip multimédia";
constexpr const char* prog_id = "mplayer";
constexpr const char* media_folder = "C:\\WINDOWS\\MEDIA\\";
constexpr const char* device_and_fields = "sequencer,62,-1,-1,0;0,";
constexpr const char* player_class = "MPlayer";

constexpr quint32 ole_version = 0x02000001;
constexpr quint32 comp_obj_mark = 0xFFFE0001;  // byte order 0xFFFE, format 1
constexpr quint32 comp_obj_version = 0x00000A03;
constexpr quint32 standard_format = 0xFFFFFFFF;  // a clipboard format number follows
constexpr quint32 cf_metafilepict = 3;
constexpr quint32 no_target_device = 4;  // the size field alone
constexpr quint32 dvaspect_content = 1;
constexpr quint32 any_index = 0xFFFFFFFF;
constexpr quint32 advf_primefirst = 2;
constexpr int native_trailer = 28;
constexpr double himetric_per_pixel = 2540.0 / 96.0;

// Metafile records.
constexpr quint16 meta_setwindoworg = 0x020B;
constexpr quint16 meta_setwindowext = 0x020C;
constexpr quint16 meta_stretchdib = 0x0F43;
constexpr quint16 meta_eof = 0x0000;
constexpr quint32 srccopy = 0x00CC0020;
constexpr quint16 dib_rgb_colors = 0;
constexpr int bmp_file_header = 14;

class Bytes {
public:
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
        return u32(quint32(to_windows1252(s).size() + 1)).text(s);
    }
    const QByteArray& data() const { return data_; }

private:
    QByteArray data_;
};

QByteArray ole_stream() {
    // Embedded, so no link update option, and no moniker.
    return Bytes().u32(ole_version).u32(0).u32(0).u32(0).u32(0).data();
}

QByteArray comp_obj_stream() {
    return Bytes()
        .u32(comp_obj_mark)
        .u32(comp_obj_version)
        .u32(0xFFFFFFFF)
        .raw(class_id, sizeof class_id)
        .counted_text(QString::fromUtf8(user_type))
        .counted_text(QString::fromUtf8(prog_id))  // the clipboard format, by name
        .counted_text(QString::fromUtf8(prog_id))
        .data();
}

// A standard metafile that stretches one 24-bit DIB over its whole window.
QByteArray metafile(const QImage& picture) {
    const QByteArray dib = encode_bmp(picture).mid(bmp_file_header);
    const int w = picture.width(), h = picture.height();
    const quint32 stretch_words = quint32(3 + 11 + dib.size() / 2);
    const quint32 header_words = 9, org_words = 5, ext_words = 5, eof_words = 3;
    const quint32 total = header_words + org_words + ext_words + stretch_words + eof_words;
    return Bytes()
        .u16(1)  // in memory
        .u16(header_words)
        .u16(0x0300)
        .u32(total)
        .u16(0)  // no objects
        .u32(stretch_words)
        .u16(0)
        .u32(org_words).u16(meta_setwindoworg).u16(0).u16(0)
        .u32(ext_words).u16(meta_setwindowext).u16(quint32(h)).u16(quint32(w))
        .u32(stretch_words).u16(meta_stretchdib)
        .u32(srccopy).u16(dib_rgb_colors)
        .u16(quint32(h)).u16(quint32(w)).u16(0).u16(0)  // source
        .u16(quint32(h)).u16(quint32(w)).u16(0).u16(0)  // destination
        .raw(dib)
        .u32(eof_words).u16(meta_eof)
        .data();
}

QByteArray presentation_stream(const QImage& picture) {
    const QByteArray wmf = metafile(picture);
    return Bytes()
        .u32(standard_format)
        .u32(cf_metafilepict)
        .u32(no_target_device)
        .u32(dvaspect_content)
        .u32(any_index)
        .u32(advf_primefirst)
        .u32(0)
        .u32(quint32(std::lround(picture.width() * himetric_per_pixel)))
        .u32(quint32(std::lround(picture.height() * himetric_per_pixel)))
        .u32(quint32(wmf.size()))
        .raw(wmf)
        .data();
}

QByteArray native_stream(const ClipObject& clip) {
    Bytes data;
    data.text(QString::fromUtf8(player_class)).text(clip_path(clip)).text(clip_options(clip)).zeros(native_trailer);
    data.zeros(int((4 - data.data().size() % 4) % 4));
    return Bytes().u32(quint32(data.data().size())).raw(data.data()).data();
}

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
    static std::once_flag gsf_ready;
    std::call_once(gsf_ready, gsf_init);

    GsfPtr<GsfOutput> sink(gsf_output_memory_new());
    GsfPtr<GsfOutfile> file(gsf_outfile_msole_new(sink.get()));
    if (!file || !gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(file.get()), class_id))
        throw std::runtime_error("cannot start a compound file");
    write_stream(file.get(), "\001Ole", ole_stream());
    write_stream(file.get(), "\001CompObj", comp_obj_stream());
    write_stream(file.get(), "\002OlePres000", presentation_stream(clip.picture()));
    write_stream(file.get(), "\001Ole10Native", native_stream(clip));
    // Closing the compound file closes the sink too.
    if (!gsf_output_close(GSF_OUTPUT(file.get()))) throw std::runtime_error("cannot finish a compound file");
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    return QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(gsf_output_size(sink.get())));
}

}  // namespace zepo::painter
