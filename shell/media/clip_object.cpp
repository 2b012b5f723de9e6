#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-utils.h>

#include "shell/media/clip_object.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "shell/media/clip_format.h"
#include "shell/media/library_logs.h"
#include "shell/media/windows1252.h"

namespace zepo::media {

namespace {

// --- reading the object ---------------------------------------------------

using namespace clip_format;

// Larger streams or pictures than these are not a media clip's.
constexpr gsf_off_t kMaxStream = 16 << 20;
constexpr int kMaxSide = 4096;

// Bounds-checked little-endian reads; any read past the end fails the whole parse.
class Reader {
public:
    explicit Reader(QByteArrayView b) : b_(b) {}
    bool ok() const { return ok_; }
    qsizetype pos() const { return pos_; }
    qsizetype left() const { return b_.size() - pos_; }

    quint32 u32() { return take(4) ? qFromLittleEndian<quint32>(b_.data() + pos_ - 4) : 0; }
    quint16 u16() { return take(2) ? qFromLittleEndian<quint16>(b_.data() + pos_ - 2) : 0; }
    QByteArrayView bytes(qsizetype n) { return take(n) ? b_.sliced(pos_ - n, n) : QByteArrayView(); }
    void skip(qsizetype n) { take(n); }
    // Up to and past the next zero byte.
    QByteArrayView zero_terminated() {
        const qsizetype end = ok_ ? b_.indexOf('\0', pos_) : -1;
        if (end < 0) {
            ok_ = false;
            return {};
        }
        const QByteArrayView s = b_.sliced(pos_, end - pos_);
        pos_ = end + 1;
        return s;
    }

private:
    bool take(qsizetype n) {
        if (!ok_ || n < 0 || n > left()) {
            ok_ = false;
            return false;
        }
        pos_ += n;
        return true;
    }

    QByteArrayView b_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

struct Unref {
    void operator()(void* p) const { g_object_unref(p); }
};
template <class T>
using GsfPtr = std::unique_ptr<T, Unref>;

// The compound file's header, checked before libgsf reads it: the format's
// sector sizes, counts of table sectors that the file can hold (libgsf has
// overflowed integers on hostile counts), and a first directory entry that
// is the root storage, without siblings (libgsf leaks entries otherwise).
bool plausible_compound_file(QByteArrayView bytes) {
    constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    Reader r(bytes);
    const QByteArrayView signature = r.bytes(sizeof kSignature);
    r.skip(16 + 2 + 2);  // class, minor and major versions
    const quint16 byte_order = r.u16();
    const quint16 sector_shift = r.u16();
    const quint16 mini_sector_shift = r.u16();
    r.skip(6 + 4);  // reserved, directory sectors
    const quint32 fat_sectors = r.u32();
    const quint32 directory_sector = r.u32();
    r.skip(4 + 4 + 4);  // transaction, mini stream cutoff, first mini FAT sector
    const quint32 mini_fat_sectors = r.u32();
    r.skip(4);  // first DIFAT sector
    const quint32 difat_sectors = r.u32();
    if (!r.ok() || std::memcmp(signature.data(), kSignature, sizeof kSignature) != 0 || byte_order != 0xFFFE ||
        (sector_shift != 9 && sector_shift != 12) || mini_sector_shift != 6)
        return false;
    const quint64 sectors = quint64(bytes.size()) >> sector_shift;
    if (fat_sectors > sectors || mini_fat_sectors > sectors || difat_sectors > sectors) return false;
    // Sectors count from the end of the header, which fills the first one.
    const quint64 root_entry = (quint64(directory_sector) + 1) << sector_shift;
    if (root_entry >= quint64(bytes.size())) return false;
    Reader root(bytes.sliced(qsizetype(root_entry)));
    root.skip(64 + 2);  // the name and its length
    const quint16 type = root.u16() & 0xFF;  // then its colour in the tree
    const quint32 left = root.u32();
    const quint32 right = root.u32();
    constexpr quint16 kRootStorage = 5;
    constexpr quint32 kNoEntry = 0xFFFFFFFF;
    return root.ok() && type == kRootStorage && left == kNoEntry && right == kNoEntry;
}

// A stream's size is checked before anything is allocated or read for it:
// no larger than the whole file, nor than a clip's stream may be.
std::optional<QByteArray> stream(GsfInfile* file, const char* name, gsf_off_t file_size) {
    GsfPtr<GsfInput> in(gsf_infile_child_by_name(file, name));
    if (!in) return std::nullopt;
    const gsf_off_t size = gsf_input_size(in.get());
    if (size < 0 || size > std::min(kMaxStream, file_size)) return std::nullopt;
    QByteArray bytes(qsizetype(size), '\0');
    if (size > 0 && !gsf_input_read(in.get(), size_t(size), reinterpret_cast<guint8*>(bytes.data())))
        return std::nullopt;
    return bytes;
}

bool embedded_header(QByteArrayView ole) {
    Reader r(ole);
    r.u32();  // version
    const quint32 flags = r.u32();
    return r.ok() && !(flags & kLinkedFlag);
}

bool player_class(QByteArrayView comp_obj) {
    Reader r(comp_obj);
    r.skip(kCompObjClassAt);
    const QByteArrayView id = r.bytes(sizeof kPlayerClass);
    return r.ok() && std::memcmp(id.data(), kPlayerClass, sizeof kPlayerClass) == 0;
}

struct Native {
    QString path, options;
};

// The count, then the class name, the path and the options, all within the count.
std::optional<Native> native_data(QByteArrayView bytes) {
    Reader outer(bytes);
    const quint32 count = outer.u32();
    if (!outer.ok() || count > quint64(outer.left())) return std::nullopt;
    Reader r(bytes.sliced(4, count));
    const QByteArrayView name = r.zero_terminated();
    const QByteArrayView path = r.zero_terminated();
    const QByteArrayView options = r.zero_terminated();
    if (!r.ok() || name != QByteArrayView(kPlayerName) || path.isEmpty()) return std::nullopt;
    return Native{from_windows1252(path), from_windows1252(options)};
}

// A packed 24-bit DIB, bottom-up or top-down.
std::optional<QImage> decode_dib(QByteArrayView dib) {
    Reader r(dib);
    const quint32 header = r.u32();
    const auto width = qint32(r.u32());
    const auto height = qint32(r.u32());
    const quint16 planes = r.u16();
    const quint16 bits = r.u16();
    const quint32 compression = r.u32();
    r.skip(12);
    const quint32 colours_used = r.u32();
    if (!r.ok() || header < 40 || planes != 1 || bits != 24 || compression != 0) return std::nullopt;
    if (width <= 0 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide)
        return std::nullopt;
    const int rows = height < 0 ? -height : height;
    const qsizetype stride = (qsizetype(width) * 3 + 3) & ~qsizetype(3);
    Reader pixels(dib);
    pixels.skip(qsizetype(header) + 4 * qsizetype(colours_used));
    const QByteArrayView data = pixels.bytes(stride * rows);
    if (!pixels.ok()) return std::nullopt;

    QImage image(width, rows, QImage::Format_RGB32);
    for (int y = 0; y < rows; ++y) {
        const auto* src = reinterpret_cast<const uchar*>(data.data()) + stride * (height < 0 ? y : rows - 1 - y);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
    }
    return image;
}

// The first picture that the metafile draws from a DIB.
std::optional<QImage> metafile_picture(QByteArrayView wmf) {
    Reader r(wmf);
    if (r.u32() == kPlaceableKey) r.skip(kPlaceableHeader - 4);
    else r = Reader(wmf);
    const quint16 type = r.u16();
    const quint16 header_words = r.u16();
    if (!r.ok() || (type != 1 && type != 2) || header_words != kMetaHeader / 2) return std::nullopt;
    r.skip(kMetaHeader - 4);
    while (r.ok()) {
        const qsizetype start = r.pos();
        const quint32 words = r.u32();
        const quint16 function = r.u16();
        if (!r.ok() || words < 3 || words > quint64(r.left() + 6) / 2) return std::nullopt;
        if (function == kMetaEof) return std::nullopt;
        const QByteArrayView record = wmf.sliced(start, qsizetype(words) * 2);
        // The DIB follows the raster operation and the placement fields.
        if (function == kMetaStretchDib) return decode_dib(record.sliced(std::min<qsizetype>(record.size(), 6 + 22)));
        if (function == kMetaDibStretchBlt) return decode_dib(record.sliced(std::min<qsizetype>(record.size(), 6 + 20)));
        r.skip(qsizetype(words) * 2 - 6);
    }
    return std::nullopt;
}

std::optional<QImage> presentation_picture(QByteArrayView bytes) {
    Reader r(bytes);
    const quint32 marker = r.u32();
    if (marker != kStandardFormat && marker != kStandardFormatAlso) return std::nullopt;  // a named format: not a metafile
    if (r.u32() != kCfMetafilepict) return std::nullopt;
    const quint32 device = r.u32();
    if (device < 4) return std::nullopt;
    r.skip(qsizetype(device) - 4);
    r.skip(6 * 4);  // aspect, index, advise flags, reserved, extents
    const quint32 size = r.u32();
    if (!r.ok() || size > quint64(r.left())) return std::nullopt;
    return metafile_picture(r.bytes(size));
}

}  // namespace

std::optional<ClipContent> read_clip_object(QByteArrayView bytes) {
    static std::once_flag gsf_ready;
    std::call_once(gsf_ready, gsf_init);
    // A damaged object is only a silent clip: libgsf's complaints while it
    // reads one (a truncated file trips its assertions) are not the player's.
    const DamagedInputExpected damaged_object_is_no_news;
    if (!plausible_compound_file(bytes)) return std::nullopt;

    // Not copied: the input lives only while the bytes do.
    GsfPtr<GsfInput> input(
        gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()), gsf_off_t(bytes.size()), FALSE));
    if (!input) return std::nullopt;
    GError* error = nullptr;
    GsfPtr<GsfInfile> file(gsf_infile_msole_new(input.get(), &error));
    if (error) g_error_free(error);
    if (!file) return std::nullopt;

    guint8 root_class[16];
    if (!gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(file.get()), root_class) ||
        std::memcmp(root_class, kPlayerClass, sizeof root_class) != 0)
        return std::nullopt;

    const auto size = gsf_off_t(bytes.size());
    const auto ole = stream(file.get(), kOleStream, size);
    const auto comp_obj = stream(file.get(), kCompObjStream, size);
    const auto presentation = stream(file.get(), kPresentationStream, size);
    const auto native = stream(file.get(), kNativeStream, size);
    if (!ole || !comp_obj || !presentation || !native) return std::nullopt;
    if (!embedded_header(*ole) || !player_class(*comp_obj)) return std::nullopt;

    const auto data = native_data(*native);
    auto picture = presentation_picture(*presentation);
    if (!data || !picture) return std::nullopt;
    return ClipContent{data->path, data->options, std::move(*picture)};
}

std::optional<QByteArrayView> midi_of_rmid(QByteArrayView bytes) {
    if (bytes.startsWith("MThd")) return bytes;
    Reader r(bytes);
    const QByteArrayView riff = r.bytes(4);
    const quint32 riff_size = r.u32();
    const QByteArrayView form = r.bytes(4);
    if (!r.ok() || riff != "RIFF" || form != "RMID") return std::nullopt;
    // Chunks inside the RIFF size only, each padded to an even length.
    Reader chunks(bytes.sliced(8, std::min<qsizetype>(qsizetype(riff_size), bytes.size() - 8)));
    chunks.skip(4);
    while (chunks.ok() && chunks.left() >= 8) {
        const QByteArrayView id = chunks.bytes(4);
        const quint32 size = chunks.u32();
        const QByteArrayView body = chunks.bytes(size);
        if (!chunks.ok()) return std::nullopt;
        if (id == "data") return body.startsWith("MThd") ? std::optional(body) : std::nullopt;
        chunks.skip(size & 1);
    }
    return std::nullopt;
}

}  // namespace zepo::media
