// The music of the media clips: FluidSynth, its players and an audio
// output that runs only while something plays. Part of the media module.
#include <dlfcn.h>
#include <fcntl.h>
#include <fluidsynth.h>
#include <malloc.h>
#include <poll.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtEndian>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "shell/media/clip_object.h"
#include "shell/media/sound.h"

namespace zepo::media {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// No audio period does more than this many notes per block of the
// synthesiser (64 frames, under 1.5 ms): a file that piles up hundreds of
// thousands of notes at one moment would otherwise keep the output's
// thread busy for seconds. No real piece comes near it.
constexpr int kNotesPerBlock = 256;
// How long the last notes of a finished piece may ring before the output goes down.
constexpr auto kLastNotesRing = 2s;

// FluidSynth, ALSA and JACK complain on standard error in many lines; a
// machine without sound is told once, in our own line (see Fluid::output_up).
void no_log(int, const char*, void*) {}
void no_alsa_log(const char*, int, const char*, int, const char*, ...) {}
void no_jack_log(const char*) {}

void quiet_libraries() {
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) fluid_set_log_function(level, no_log, nullptr);
    // Loaded already with FluidSynth, or not at all: their handlers are set where they are.
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD)) {
        using Set = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
        if (auto set = reinterpret_cast<Set>(dlsym(alsa, "snd_lib_error_set_handler"))) set(no_alsa_log);
        dlclose(alsa);
    }
    if (void* jack = dlopen("libjack.so.0", RTLD_LAZY | RTLD_NOLOAD)) {
        using Set = void (*)(void (*)(const char*));
        for (const char* name : {"jack_set_error_function", "jack_set_info_function"})
            if (auto set = reinterpret_cast<Set>(dlsym(jack, name))) set(no_jack_log);
        dlclose(jack);
    }
}

// The system's data folders, not the user's.
QStringList system_data_folders() {
    return QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation).mid(1);
}

// --- recording -------------------------------------------------------------------

// The "file" driver, ours rather than FluidSynth's: a thread renders in real
// time into a 16-bit stereo WAV file, and stops within a moment even when
// the file is a pipe that nobody reads.
class Recorder {
public:
    static std::unique_ptr<Recorder> open(fluid_synth_t* synth, const QString& path, int rate) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC,
                              0644);
        if (fd < 0) return nullptr;
        std::unique_ptr<Recorder> r(new Recorder(synth, fd, rate));
        try {
            r->thread_ = std::thread([r = r.get()] { r->run(); });
        } catch (const std::system_error&) {
            return nullptr;
        }
        return r;
    }

    ~Recorder() {
        {
            std::lock_guard lock(lock_);
            stopping_ = true;
        }
        woken_.notify_all();
        if (thread_.joinable()) thread_.join();
        // The sizes, where the file can be rewritten (not a pipe).
        if (::lseek(fd_, 4, SEEK_SET) == 4) {
            char size[4];
            qToLittleEndian(quint32(36 + data_bytes_), size);
            (void)!::write(fd_, size, 4);
            if (::lseek(fd_, 40, SEEK_SET) == 40) {
                qToLittleEndian(quint32(data_bytes_), size);
                (void)!::write(fd_, size, 4);
            }
        }
        ::close(fd_);
    }

    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

private:
    static constexpr int kFrames = 512;

    Recorder(fluid_synth_t* synth, int fd, int rate) : synth_(synth), fd_(fd), rate_(rate) {}

    void run() {
        char header[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
        qToLittleEndian(quint32(0xFFFFFFFF), header + 4);  // unknown while it records
        qToLittleEndian(quint32(16), header + 16);
        qToLittleEndian(quint16(1), header + 20);  // PCM
        qToLittleEndian(quint16(2), header + 22);
        qToLittleEndian(quint32(rate_), header + 24);
        qToLittleEndian(quint32(rate_ * 4), header + 28);
        qToLittleEndian(quint16(4), header + 32);
        qToLittleEndian(quint16(16), header + 34);
        std::memcpy(header + 36, "data", 4);
        qToLittleEndian(quint32(0xFFFFFFFF), header + 40);
        if (!write_all(header, sizeof header)) return;

        qint16 samples[2 * kFrames];
        const auto started = Clock::now();
        qint64 frames = 0;
        for (;;) {
            fluid_synth_write_s16(synth_, kFrames, samples, 0, 2, samples, 1, 2);
            if (!write_all(reinterpret_cast<const char*>(samples), sizeof samples)) return;
            data_bytes_ += sizeof samples;
            frames += kFrames;
            // In real time; a late render does not make up for itself in a burst.
            auto due = started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                     double(frames) / rate_));
            std::unique_lock lock(lock_);
            if (woken_.wait_until(lock, due, [this] { return stopping_; })) return;
        }
    }

    // False when told to stop while the file would not take the bytes.
    bool write_all(const char* bytes, std::size_t size) {
        while (size > 0) {
            const ssize_t n = ::write(fd_, bytes, size);
            if (n > 0) {
                bytes += n;
                size -= std::size_t(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, 50);
            std::lock_guard lock(lock_);
            if (stopping_) return false;
        }
        return true;
    }

    fluid_synth_t* synth_;
    int fd_;
    int rate_;
    qint64 data_bytes_ = 0;
    std::mutex lock_;
    std::condition_variable woken_;
    bool stopping_ = false;
    std::thread thread_;
};

// --- the synthesiser -------------------------------------------------------------

class Fluid final : public Sound {
public:
    explicit Fluid(SoundSettings s) : s_(std::move(s)) {}

    ~Fluid() override {
        output_down();
        clear_players();
        if (synth_) delete_fluid_synth(synth_);
        if (settings_) delete_fluid_settings(settings_);
    }

    bool play(Voice v, QByteArrayView file) override {
        const auto midi = midi_of_rmid(file);
        if (!midi || failed_) return false;
        if (!synth_ && !open_synth()) {
            failed_ = true;
            std::fprintf(stderr, "zepo: no music: no General MIDI sound font\n");
            return false;
        }
        // Players come and go only while nothing renders with them.
        output_down();
        clear_players();
        fluid_player_t* p = new_fluid_player(synth_);
        if (!p) return false;
        fluid_player_set_playback_callback(p, &Fluid::thinned, this);
        fluid_player_set_tick_callback(p, &Fluid::next_block, this);
        if (fluid_player_add_mem(p, midi->data(), std::size_t(midi->size())) != FLUID_OK ||
            fluid_player_play(p) != FLUID_OK) {
            delete_fluid_player(p);
            return false;
        }
        players_.emplace(v, p);
        if (!output_up()) {
            clear_players();
            return false;
        }
        return true;
    }

    void stop(Voice v) override {
        if (!players_.count(v)) return;
        output_down();
        clear_players();
    }

    std::vector<Voice> playing() override {
        std::vector<Voice> voices;
        for (const auto& [v, p] : players_)
            if (fluid_player_get_status(p) == FLUID_PLAYER_PLAYING) voices.push_back(v);
        if (!voices.empty() || !output_up_) return voices;
        // The piece has ended: its last notes ring out, then the output goes.
        if (!ended_at_) ended_at_ = Clock::now();
        if (fluid_synth_get_active_voice_count(synth_) == 0 || Clock::now() - *ended_at_ > kLastNotesRing) {
            output_down();
            clear_players();
        }
        return voices;
    }

    bool sounding() const override { return output_up_; }
    bool up() const override { return came_up_; }

private:
    bool open_synth() {
        quiet_libraries();
        settings_ = new_fluid_settings();
        if (!settings_) return false;
        synth_ = new_fluid_synth(settings_);
        if (!synth_) return false;
        QStringList fonts = s_.soundfonts;
        if (fonts.isEmpty()) {
            char* preset = nullptr;
            if (fluid_settings_getstr_default(settings_, "synth.default-soundfont", &preset) == FLUID_OK && preset)
                fonts.append(QFile::decodeName(preset));
            for (const QString& dir : system_data_folders()) {
                fonts.append(dir + QStringLiteral("/sounds/sf2/default-GM.sf2"));
                fonts.append(dir + QStringLiteral("/sounds/sf2/TimGM6mb.sf2"));
            }
        }
        for (const QString& font : fonts)
            if (QFileInfo(font).isFile() &&
                fluid_synth_sfload(synth_, QFile::encodeName(font).constData(), 1) != FLUID_FAILED)
                return true;
        return false;
    }

    // The drivers to try, each once: the forced one alone; else the
    // system's default (FluidSynth's), then the others this FluidSynth has,
    // sound servers before devices, JACK last (it needs a server of its own).
    QStringList drivers() const {
        if (!s_.driver.isEmpty()) return {s_.driver};
        QStringList have;
        fluid_settings_foreach_option(settings_, "audio.driver", &have, [](void* data, const char*, const char* option) {
            static_cast<QStringList*>(data)->append(QString::fromUtf8(option));
        });
        QStringList order;
        char chosen[64] = {};
        if (fluid_settings_copystr(settings_, "audio.driver", chosen, sizeof chosen) == FLUID_OK && chosen[0])
            order.append(QString::fromUtf8(chosen));
        for (const char* name : {"pulseaudio", "pipewire", "alsa", "sdl2", "portaudio", "oss", "jack"})
            order.append(QString::fromUtf8(name));
        for (const QString& name : have) order.append(name);
        order.removeDuplicates();
        order.removeIf([&](const QString& name) { return !have.contains(name) || name == QStringLiteral("file"); });
        return order;
    }

    bool output_up() {
        if (output_up_) return true;
        ended_at_.reset();
        if (s_.driver == QStringLiteral("file")) {
            double rate = 44100;
            fluid_settings_getnum(settings_, "synth.sample-rate", &rate);
            const QString path = s_.file.isEmpty() ? QStringLiteral("fluidsynth.wav") : s_.file;
            recorder_ = Recorder::open(synth_, path, int(rate));
            if (!recorder_ && !told_) std::fprintf(stderr, "zepo: no music: cannot record into %s\n", qPrintable(path));
            told_ = true;
            return output_up_ = came_up_ = recorder_ != nullptr;
        }
        // Once one driver has worked, the others are not tried again.
        const QStringList candidates = driver_.isEmpty() ? drivers() : QStringList{driver_};
        for (const QString& name : candidates) {
            fluid_settings_setstr(settings_, "audio.driver", name.toUtf8().constData());
            if ((driver_out_ = new_fluid_audio_driver(settings_, synth_))) {
                driver_ = name;
                return output_up_ = came_up_ = true;
            }
            quiet_libraries();  // the driver's own libraries may have come with it
        }
        if (driver_.isEmpty()) {
            std::fprintf(stderr, "zepo: no music: no audio output (tried %s)\n",
                         qPrintable(candidates.join(QStringLiteral(", "))));
            failed_ = true;
        }
        return false;
    }

    // Nothing renders after this; the voices left are silenced for the next start.
    void output_down() {
        if (!output_up_) return;
        recorder_.reset();
        if (driver_out_) delete_fluid_audio_driver(driver_out_);
        driver_out_ = nullptr;
        output_up_ = false;
        fluid_synth_all_sounds_off(synth_, -1);
    }

    // With the output down. A player holds its piece as many small blocks,
    // hundreds of megabytes for a piece of millions of notes: they go back
    // to the system rather than stay with the process.
    void clear_players() {
        if (players_.empty()) return;
        for (const auto& [v, p] : players_) delete_fluid_player(p);
        players_.clear();
        malloc_trim(0);
    }

    // On the rendering thread: the player calls next_block after each block
    // whose ticks moved on; the notes beyond a block's share are dropped.
    static int next_block(void* data, int) {
        static_cast<Fluid*>(data)->notes_ = 0;
        return FLUID_OK;
    }
    static int thinned(void* data, fluid_midi_event_t* event) {
        auto* self = static_cast<Fluid*>(data);
        const int type = fluid_midi_event_get_type(event);
        if ((type == 0x80 || type == 0x90) && ++self->notes_ > kNotesPerBlock) return FLUID_OK;
        return fluid_synth_handle_midi_event(self->synth_, event);
    }

    SoundSettings s_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    bool failed_ = false, came_up_ = false, told_ = false;
    QString driver_;  // the one that worked
    bool output_up_ = false;
    fluid_audio_driver_t* driver_out_ = nullptr;
    std::unique_ptr<Recorder> recorder_;
    std::optional<Clock::time_point> ended_at_;
    std::map<Voice, fluid_player_t*> players_;
    int notes_ = 0;  // the rendering thread's own
};

}  // namespace

std::unique_ptr<Sound> new_fluid_sound(const SoundSettings& s) { return std::make_unique<Fluid>(s); }

}  // namespace zepo::media
