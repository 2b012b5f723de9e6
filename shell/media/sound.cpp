// The music of the media clips: FluidSynth's synthesiser, the game's own
// sequencing of the pieces (midi_score, performance) on the rendering
// thread, and an audio output that runs only while something plays.
#include "shell/media/sound.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <new>
#include <variant>

#include "shell/media/clip_object.h"
#include "shell/media/library_logs.h"
#include "shell/media/midi_score.h"
#include "shell/media/performance.h"
#include "shell/media/recorder.h"

namespace zepo::media {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long the last notes of a finished piece may ring before the output goes down.
constexpr auto kLastNotesRing = 2s;
// The synthesiser renders in blocks of this many frames; events go to it between blocks.
constexpr int kBlock = 64;

// What the synthesiser is given, where FluidSynth's defaults suit a
// synthesiser of its own rather than a game's background music.
void game_settings(fluid_settings_t* s) {
    // One rendering thread, no mixing threads beside it.
    fluid_settings_setint(s, "synth.cpu-cores", 1);
    // Voices sounding at once: General MIDI asks for 24; a dense orchestral
    // passage stays under 128, and fewer voices bound the work of a block.
    fluid_settings_setint(s, "synth.polyphony", 128);
    // The sound font's samples are not page-locked: a background jukebox
    // need not pin them in memory, nor count on RLIMIT_MEMLOCK.
    fluid_settings_setint(s, "synth.lock-memory", 0);
    // Samples loaded with the font, not on demand on the rendering thread.
    fluid_settings_setint(s, "synth.dynamic-sample-loading", 0);
    // Blocks of 512 frames (11.6 ms), four of them ahead (46 ms): a tenth
    // of the wake-ups of FluidSynth's 64 frames, at a latency that music
    // started by a button does not notice.
    fluid_settings_setint(s, "audio.period-size", 512);
    fluid_settings_setint(s, "audio.periods", 4);
}

// FluidSynth reads sound fonts in parallel through OpenMP, which by default
// starts a thread per core for the rest of the run, and ends the process
// when it cannot start them (a limit on processes). The loading thread
// asks it for none; ICVs are per thread, so this holds for the worker's
// own parallel regions, where the sound font loads.
void one_openmp_thread() {
    if (void* gomp = dlopen("libgomp.so.1", RTLD_LAZY | RTLD_NOLOAD)) {
        if (auto set = reinterpret_cast<void (*)(int)>(dlsym(gomp, "omp_set_num_threads"))) set(1);
        dlclose(gomp);
    }
}

// The system's data folders, not the user's.
QStringList system_data_folders() {
    return QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation).mid(1);
}

class ScorePiece final : public Piece {
public:
    explicit ScorePiece(Score s) : score(std::move(s)) {}
    Score score;
};

class Fluid final : public Sound, private Performance::Sink {
public:
    explicit Fluid(SoundSettings s) : s_(std::move(s)) {
        if ((settings_ = new_fluid_settings())) {
            game_settings(settings_);
            double rate = 44100;
            fluid_settings_getnum(settings_, "synth.sample-rate", &rate);
            rate_ = int(rate);
        }
    }

    ~Fluid() override {
        output_down();
        if (synth_) delete_fluid_synth(synth_);
        if (settings_) delete_fluid_settings(settings_);
    }

    Loaded load(QByteArray file, const std::function<bool()>& give_up) override {
        const auto midi = midi_of_rmid(file);
        if (!midi) return {nullptr, LoadError::NotMidi};
        try {
            auto read = read_score(*midi, rate_, give_up);
            if (const auto* e = std::get_if<ScoreError>(&read)) {
                switch (*e) {
                case ScoreError::NotMidi: return {nullptr, LoadError::NotMidi};
                case ScoreError::TooManyEvents: return {nullptr, LoadError::TooManyEvents};
                case ScoreError::GivenUp: return {nullptr, LoadError::GivenUp};
                }
            }
            return {std::make_shared<ScorePiece>(std::get<Score>(std::move(read))), LoadError::None};
        } catch (const std::bad_alloc&) {
            return {nullptr, LoadError::OutOfMemory};
        }
    }

    bool play(const std::shared_ptr<const Piece>& piece) override {
        if (failed_ || !settings_) return false;
        if (!synth_ && !open_synth()) {
            failed_ = true;
            notices_.append(QStringLiteral("no General MIDI sound font"));
            return false;
        }
        const auto* sp = static_cast<const ScorePiece*>(piece.get());
        auto next = std::make_unique<Performance>(std::shared_ptr<const Score>(piece, &sp->score));
        {
            std::lock_guard hold(render_lock_);
            std::swap(performance_, next);
            reset_ = true;
        }
        next.reset();
        if (!output_up()) {
            stop();
            return false;
        }
        return true;
    }

    void stop() override {
        {
            std::lock_guard hold(render_lock_);
            performance_.reset();
        }
        output_down();
    }

    bool playing() override {
        if (recording_ended()) return false;
        bool finished = false;
        {
            std::lock_guard hold(render_lock_);
            if (!performance_) return false;
            finished = performance_->finished();
        }
        if (!finished || !output_up_) return !finished;
        // The piece has ended: its last notes ring out, then the output goes.
        if (!ended_at_) ended_at_ = Clock::now();
        if (fluid_synth_get_active_voice_count(synth_) == 0 || Clock::now() - *ended_at_ > kLastNotesRing) stop();
        return false;
    }

    bool sounding() const override { return output_up_; }
    bool up() const override { return came_up_; }

    QStringList notices() override {
        recording_ended();
        return std::exchange(notices_, {});
    }

private:
    // Whatever the file was, once it takes nothing more the recording is
    // over, and so is the music for this run.
    bool recording_ended() {
        if (!recorder_ || recorder_->ended().isEmpty()) return false;
        notices_.append(QStringLiteral("the recording into %1 ended (%2)").arg(record_path(), recorder_->ended()));
        failed_ = true;
        stop();
        return true;
    }

    bool open_synth() {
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
        one_openmp_thread();
        const DamagedInputExpected damaged_font_is_no_news;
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

    QString record_path() const { return s_.file.isEmpty() ? QStringLiteral("fluidsynth.wav") : s_.file; }

    bool output_up() {
        if (output_up_) return true;
        ended_at_.reset();
        if (s_.driver == QStringLiteral("file")) {
            QString why;
            recorder_ = Recorder::open(
                record_path(), rate_, [this](qint16* samples, int frames) { record(samples, frames); }, &why);
            if (!recorder_) {
                notices_.append(why);
                return false;
            }
            return output_up_ = came_up_ = true;
        }
        // Once one driver has worked, the others are not tried again.
        const QStringList candidates = driver_.isEmpty() ? drivers() : QStringList{driver_};
        for (const QString& name : candidates) {
            fluid_settings_setstr(settings_, "audio.driver", name.toUtf8().constData());
            if ((driver_out_ = new_fluid_audio_driver2(settings_, &Fluid::render, this))) {
                driver_ = name;
                return output_up_ = came_up_ = true;
            }
        }
        if (driver_.isEmpty()) {
            notices_.append(QStringLiteral("no audio output (tried %1)").arg(candidates.join(QStringLiteral(", "))));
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

    // --- on the rendering thread -------------------------------------------------

    // Before a block is rendered: the events due by its end.
    void sequence(int frames) {
        std::lock_guard hold(render_lock_);
        if (reset_) {
            // A new piece starts on a synthesiser as at power-on.
            fluid_synth_system_reset(synth_);
            reset_ = false;
        }
        if (performance_) performance_->block(quint32(frames), *this);
    }

    // An audio driver's: float buffers, effects mixed into the dry ones when
    // the driver has none of its own (all but JACK's multi-channel mode).
    static int render(void* data, int len, int nfx, float* fx[], int nout, float* out[]) {
        auto* self = static_cast<Fluid*>(data);
        constexpr int kMaxBuffers = 16;
        if (nout < 2 || nout > kMaxBuffers || nfx > kMaxBuffers) return FLUID_FAILED;
        float* o[kMaxBuffers];
        float* f[kMaxBuffers];
        for (int done = 0; done < len;) {
            const int n = std::min(kBlock, len - done);
            self->sequence(n);
            for (int i = 0; i < nout; ++i) o[i] = out[i] + done;
            for (int i = 0; i < nfx; ++i) f[i] = fx[i] + done;
            float* dry[4] = {o[0], o[1], o[0], o[1]};
            const int rc = nfx > 0 ? fluid_synth_process(self->synth_, n, nfx, f, nout, o)
                                   : fluid_synth_process(self->synth_, n, 4, dry, nout, o);
            if (rc != FLUID_OK) return rc;
            done += n;
        }
        return FLUID_OK;
    }

    // The recorder's: interleaved 16-bit frames.
    void record(qint16* samples, int frames) {
        for (int done = 0; done < frames;) {
            const int n = std::min(kBlock, frames - done);
            sequence(n);
            fluid_synth_write_s16(synth_, n, samples + 2 * done, 0, 2, samples + 2 * done, 1, 2);
            done += n;
        }
    }

    void channel(quint32 m) override {
        const int status = int(m & 0xFF), a = int(m >> 8 & 0x7F), b = int(m >> 16 & 0x7F);
        const int ch = status & 0x0F;
        switch (status & 0xF0) {
        case 0x80: fluid_synth_noteoff(synth_, ch, a); break;
        case 0x90: b ? fluid_synth_noteon(synth_, ch, a, b) : fluid_synth_noteoff(synth_, ch, a); break;
        case 0xA0: fluid_synth_key_pressure(synth_, ch, a, b); break;
        case 0xB0: fluid_synth_cc(synth_, ch, a, b); break;
        case 0xC0: fluid_synth_program_change(synth_, ch, a); break;
        case 0xD0: fluid_synth_channel_pressure(synth_, ch, a); break;
        case 0xE0: fluid_synth_pitch_bend(synth_, ch, a | b << 7); break;
        default: break;
        }
    }

    void exclusive(const QByteArray& body) override {
        fluid_synth_sysex(synth_, body.constData(), int(body.size()), nullptr, nullptr, nullptr, 0);
    }

    SoundSettings s_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int rate_ = 44100;
    bool failed_ = false, came_up_ = false;
    QString driver_;  // the one that worked
    bool output_up_ = false;
    fluid_audio_driver_t* driver_out_ = nullptr;
    std::unique_ptr<Recorder> recorder_;
    std::optional<Clock::time_point> ended_at_;
    QStringList notices_;
    // The piece the rendering thread plays, handed over under the lock,
    // which the rendering thread holds for one block's events at most.
    std::mutex render_lock_;
    std::unique_ptr<Performance> performance_;
    bool reset_ = false;
};

}  // namespace

std::unique_ptr<Sound> new_fluid_sound(const SoundSettings& s) { return std::make_unique<Fluid>(s); }

}  // namespace zepo::media
