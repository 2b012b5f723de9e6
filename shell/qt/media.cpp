#include <fluidsynth.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-utils.h>

#include "shell/qt/media.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "shell/qt/windows1252.h"

namespace zepo::qt {

namespace {

// --- reading the object ---------------------------------------------------

// {0003000E-0000-0000-C000-000000000046}, the media player's class, as stored.
constexpr unsigned char kPlayerClass[16] = {0x0E, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
                                            0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr const char* kPlayerName = "MPlayer";
constexpr quint32 kLinkedFlag = 1;
constexpr quint32 kCfMetafilepict = 3;
constexpr quint16 kMetaEof = 0x0000;
constexpr quint16 kMetaStretchDib = 0x0F43;
constexpr quint16 kMetaDibStretchBlt = 0x0B41;
constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr int kPlaceableHeader = 22;
constexpr int kMetaHeader = 18;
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

std::optional<QByteArray> stream(GsfInfile* file, const char* name) {
    GsfPtr<GsfInput> in(gsf_infile_child_by_name(file, name));
    if (!in) return std::nullopt;
    const gsf_off_t size = gsf_input_size(in.get());
    if (size < 0 || size > kMaxStream) return std::nullopt;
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
    r.skip(12);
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
    if (marker != 0xFFFFFFFF && marker != 0xFFFFFFFE) return std::nullopt;  // a named format: not a metafile
    if (r.u32() != kCfMetafilepict) return std::nullopt;
    const quint32 device = r.u32();
    if (device < 4) return std::nullopt;
    r.skip(qsizetype(device) - 4);
    r.skip(6 * 4);  // aspect, index, advise flags, reserved, extents
    const quint32 size = r.u32();
    if (!r.ok() || size > quint64(r.left())) return std::nullopt;
    return metafile_picture(r.bytes(size));
}

// --- sound ------------------------------------------------------------------

// FluidSynth speaks through our log: its first error goes to stderr, then
// nothing, so that a machine without sound is told once and no more.
void quiet_log(int level, const char* message, void*) {
    static bool told = false;
    if (told || level > FLUID_ERR) return;
    told = true;
    std::fprintf(stderr, "zepo: no music: %s\n", message);
}

QStringList data_dirs() {
    QStringList dirs = qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (dirs.isEmpty()) dirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    return dirs;
}

// A damaged object is only a silent clip: libgsf's complaints while it
// reads one (a truncated file trips its assertions) are not the player's
// business. Some come without a log domain, so the others pass on.
thread_local bool reading_object = false;

void quiet_gsf(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
    if (!reading_object) g_log_default_handler(domain, level, message, nullptr);
}

}  // namespace

std::optional<ClipContent> read_clip_object(QByteArrayView bytes) {
    static std::once_flag gsf_ready;
    std::call_once(gsf_ready, [] {
        gsf_init();
        const auto levels = GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING);
        for (const char* domain : {static_cast<const char*>(nullptr), "libgsf", "libgsf:msole"})
            g_log_set_handler(domain, levels, quiet_gsf, nullptr);
    });
    struct Reading {
        Reading() { reading_object = true; }
        ~Reading() { reading_object = false; }
    } reading;
    if (bytes.isEmpty()) return std::nullopt;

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

    const auto ole = stream(file.get(), "\001Ole");
    const auto comp_obj = stream(file.get(), "\001CompObj");
    const auto presentation = stream(file.get(), "\002OlePres000");
    const auto native = stream(file.get(), "\001Ole10Native");
    if (!ole || !comp_obj || !presentation || !native) return std::nullopt;
    if (!embedded_header(*ole) || !player_class(*comp_obj)) return std::nullopt;

    const auto data = native_data(*native);
    auto picture = presentation_picture(*presentation);
    if (!data || !picture) return std::nullopt;
    return ClipContent{data->path, data->options, std::move(*picture)};
}

QStringList media_folders() {
    const QString chosen = qEnvironmentVariable("ZEPO_MEDIA_DIR");
    if (!chosen.isEmpty()) return {chosen};
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.local/share");
    QStringList folders{home + QStringLiteral("/zepo/media")};
    for (const QString& dir : data_dirs()) folders.append(dir + QStringLiteral("/zepo/media"));
    return folders;
}

QString find_media_file(const QString& stored_path) {
    const QString name = stored_path.mid(stored_path.lastIndexOf(QLatin1Char('\\')) + 1);
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..") ||
        name.contains(QLatin1Char('/')))
        return {};
    for (const QString& folder : media_folders()) {
        const QFileInfo file(QDir(folder), name);
        if (file.isFile()) return file.filePath();
    }
    return {};
}

std::optional<QByteArray> midi_of_rmid(QByteArrayView bytes) {
    if (bytes.startsWith("MThd")) return bytes.toByteArray();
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
        if (id == "data") return body.startsWith("MThd") ? std::optional(body.toByteArray()) : std::nullopt;
        chunks.skip(size & 1);
    }
    return std::nullopt;
}

SoundSettings SoundSettings::from_environment() {
    SoundSettings s;
    s.driver = qEnvironmentVariable("ZEPO_AUDIO_DRIVER");
    s.file = qEnvironmentVariable("ZEPO_AUDIO_FILE");
    return s;
}

// One synthesiser and its audio driver. Where the driver takes a callback,
// the synthesiser renders under our lock, so that players can be deleted
// between two periods; drivers without one (the "file" driver) render on
// their own, and their finished players wait for the driver to go.
class Sound {
public:
    static std::unique_ptr<Sound> open(const SoundSettings& s) {
        std::unique_ptr<Sound> sound(new Sound);
        return sound->start(s) ? std::move(sound) : nullptr;
    }

    ~Sound() {
        if (driver_) delete_fluid_audio_driver(driver_);
        for (fluid_player_t* p : players_) delete_fluid_player(p);
        if (synth_) delete_fluid_synth(synth_);
        if (settings_) delete_fluid_settings(settings_);
    }

    // A player for `midi`, started; null when the file is not MIDI after all.
    fluid_player_t* play(const QByteArray& midi) {
        std::unique_lock lock(render_, std::defer_lock);
        if (callback_) lock.lock();
        fluid_player_t* p = new_fluid_player(synth_);
        if (!p) return nullptr;
        players_.push_back(p);
        if (fluid_player_add_mem(p, midi.constData(), size_t(midi.size())) != FLUID_OK ||
            fluid_player_play(p) != FLUID_OK) {
            finish(p);
            return nullptr;
        }
        return p;
    }

    void stop(fluid_player_t* p) {
        {
            std::unique_lock lock(render_, std::defer_lock);
            if (callback_) lock.lock();
            fluid_player_stop(p);
            finish(p);
        }
        fluid_synth_all_sounds_off(synth_, -1);
    }

    static bool playing(fluid_player_t* p) { return p && fluid_player_get_status(p) == FLUID_PLAYER_PLAYING; }

private:
    Sound() = default;

    bool start(const SoundSettings& s) {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) fluid_set_log_function(level, quiet_log, nullptr);
        settings_ = new_fluid_settings();
        if (!settings_) return false;
        if (!s.driver.isEmpty()) fluid_settings_setstr(settings_, "audio.driver", s.driver.toUtf8().constData());
        if (!s.file.isEmpty()) fluid_settings_setstr(settings_, "audio.file.name", QFile::encodeName(s.file).constData());
        synth_ = new_fluid_synth(settings_);
        if (!synth_ || !load_soundfont(s.soundfonts.isEmpty() ? system_soundfonts() : s.soundfonts)) return false;
        driver_ = new_fluid_audio_driver2(settings_, &Sound::render, this);
        callback_ = driver_ != nullptr;
        if (!driver_) driver_ = new_fluid_audio_driver(settings_, synth_);
        return driver_ != nullptr;
    }

    QStringList system_soundfonts() const {
        QStringList fonts;
        char* preset = nullptr;
        if (fluid_settings_getstr_default(settings_, "synth.default-soundfont", &preset) == FLUID_OK && preset)
            fonts.append(QFile::decodeName(preset));
        for (const QString& dir : data_dirs()) {
            fonts.append(dir + QStringLiteral("/sounds/sf2/default-GM.sf2"));
            fonts.append(dir + QStringLiteral("/sounds/sf2/TimGM6mb.sf2"));
        }
        return fonts;
    }

    bool load_soundfont(const QStringList& candidates) {
        for (const QString& font : candidates)
            if (QFileInfo(font).isFile() &&
                fluid_synth_sfload(synth_, QFile::encodeName(font).constData(), 1) != FLUID_FAILED)
                return true;
        return false;
    }

    // Deleted now where rendering waits on our lock, else when the driver has gone.
    void finish(fluid_player_t* p) {
        if (!callback_) return;
        std::erase(players_, p);
        delete_fluid_player(p);
    }

    static int render(void* data, int len, int nfx, float* fx[], int nout, float* out[]) {
        auto* self = static_cast<Sound*>(data);
        std::lock_guard lock(self->render_);
        if (nfx == 0 && nout >= 2) {
            // The effects mix into the dry buffers.
            float* mixed[4] = {out[0], out[1], out[0], out[1]};
            return fluid_synth_process(self->synth_, len, 4, mixed, nout, out);
        }
        return fluid_synth_process(self->synth_, len, nfx, fx, nout, out);
    }

    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_audio_driver_t* driver_ = nullptr;
    bool callback_ = false;
    std::mutex render_;
    std::vector<fluid_player_t*> players_;
};

// --- the clips ------------------------------------------------------------------

struct Media::Clip {
    std::optional<ClipContent> content;
    fluid_player_t* player = nullptr;
};

Media::Media(SoundSettings settings) : settings_(std::move(settings)) {}

Media::~Media() { stop_all(); }

void Media::scene_created(const Scene& scene) {
    for (std::size_t i = 0; i < scene.controls().size(); ++i) {
        const ControlDesign& d = *scene.controls()[i].design;
        if (d.kind != Kind::Clip) continue;
        Clip clip;
        if (d.object) {
            QFile file(QStringLiteral(":/assets/") + QString::fromUtf8(d.object->id) + QStringLiteral(".ole"));
            if (file.open(QIODevice::ReadOnly)) clip.content = read_clip_object(file.readAll());
        }
        clips_[{&scene, int(i)}] = std::move(clip);
    }
}

void Media::scene_destroyed(const Scene& scene) {
    for (auto it = clips_.begin(); it != clips_.end();) {
        if (it->first.first != &scene) {
            ++it;
            continue;
        }
        stop(it->second);
        it = clips_.erase(it);
    }
}

void Media::action(const Scene& scene, int control, int action) {
    const auto it = clips_.find({&scene, control});
    if (it == clips_.end()) return;
    if (action == Scene::kClipActivate) play(it->second);
    if (action == Scene::kClipClose) stop(it->second);
}

void Media::play(Clip& clip) {
    if (!clip.content || !clip.content->options.startsWith(QStringLiteral("sequencer,"))) return;
    const QString path = find_media_file(clip.content->path);
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    const auto midi = midi_of_rmid(file.readAll());
    if (!midi) return;
    Sound* s = sound();
    if (!s) return;
    // One clip at a time, this one from its beginning.
    stop_all();
    clip.player = s->play(*midi);
}

void Media::stop(Clip& clip) {
    if (!clip.player) return;
    sound_->stop(clip.player);
    clip.player = nullptr;
}

void Media::stop_all() {
    for (auto& [key, clip] : clips_) {
        (void)key;
        stop(clip);
    }
}

Sound* Media::sound() {
    if (!sound_tried_) {
        sound_tried_ = true;
        sound_ = Sound::open(settings_);
    }
    return sound_.get();
}

const QImage* Media::picture(const Scene& scene, int control) const {
    const auto it = clips_.find({&scene, control});
    if (it == clips_.end() || !it->second.content) return nullptr;
    return &it->second.content->picture;
}

bool Media::playing(const Scene& scene, int control) const {
    const auto it = clips_.find({&scene, control});
    return it != clips_.end() && Sound::playing(it->second.player);
}

bool Media::anything_playing() const {
    for (const auto& [key, clip] : clips_)
        if (Sound::playing(clip.player)) return true;
    return false;
}

bool Media::sound_available() const { return sound_ != nullptr; }

}  // namespace zepo::qt
