#include <fluidsynth.h>

#include "shell/qt/media.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace zepo::qt {

namespace {

// --- sound ------------------------------------------------------------------

// FluidSynth speaks through our log: its first error goes to stderr, then
// nothing, so that a machine without sound is told once and no more.
void quiet_log(int level, const char* message, void*) {
    static std::atomic<bool> told = false;
    if (level > FLUID_ERR || told.exchange(true)) return;
    std::fprintf(stderr, "zepo: no music: %s\n", message);
}

// The XDG data folders, the user's first. Qt 6.4 still takes a relative
// $XDG_DATA_HOME, which the XDG rules say to ignore.
QStringList data_folders() {
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    if (!dirs.isEmpty() && QDir::isRelativePath(dirs.front()))
        dirs.front() = QDir::homePath() + QStringLiteral("/.local/share");
    return dirs;
}

}  // namespace

QStringList media_folders() {
    const QString chosen = qEnvironmentVariable("ZEPO_MEDIA_DIR");
    if (!chosen.isEmpty()) return {chosen};
    QStringList folders;
    for (const QString& dir : data_folders()) folders.append(dir + QStringLiteral("/zepo/media"));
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

SoundSettings SoundSettings::from_environment() {
    SoundSettings s;
    s.driver = qEnvironmentVariable("ZEPO_AUDIO_DRIVER");
    s.file = qEnvironmentVariable("ZEPO_AUDIO_FILE");
    return s;
}

// One synthesiser and its audio driver, brought up on a thread of their
// own: loading the sound font takes longer than a frame, and the music
// asked for meanwhile waits for them. Where the driver takes a callback,
// the synthesiser renders under our lock, so that players can be deleted
// between two periods; drivers without one (the "file" driver) render on
// their own, and their finished players wait for the driver to go.
class Sound {
public:
    using Voice = int;  // 0: none

    explicit Sound(SoundSettings s) {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) fluid_set_log_function(level, quiet_log, nullptr);
        try {
            coming_up_ = std::thread([this, s = std::move(s)] { come_up(s); });
        } catch (const std::system_error&) {
            state_ = State::Failed;  // no thread to spare: silence
        }
    }

    ~Sound() {
        if (coming_up_.joinable()) coming_up_.join();
        // The driver first: nothing renders after it.
        if (driver_) delete_fluid_audio_driver(driver_);
        for (const auto& [voice, p] : started_) delete_fluid_player(p);
        for (fluid_player_t* p : finished_) delete_fluid_player(p);
        if (synth_) delete_fluid_synth(synth_);
        if (settings_) delete_fluid_settings(settings_);
    }

    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // `midi` plays now, or as soon as the synthesiser is up; 0 when it
    // never will (no synthesiser, or the file is not MIDI after all).
    Voice play(QByteArray midi) {
        std::lock_guard lock(lock_);
        if (state_ == State::Failed) return 0;
        const Voice v = ++last_voice_;
        if (state_ == State::ComingUp) queued_.emplace(v, std::move(midi));
        else if (!start(v, midi)) return 0;
        return v;
    }

    void stop(Voice v) {
        {
            std::lock_guard lock(lock_);
            if (queued_.erase(v)) return;
            const auto it = started_.find(v);
            if (it == started_.end()) return;
            fluid_player_stop(it->second);
            finish(it->second);
            started_.erase(it);
        }
        fluid_synth_all_sounds_off(synth_, -1);
    }

    bool playing(Voice v) {
        const auto lock = settled();
        const auto it = started_.find(v);
        return it != started_.end() && fluid_player_get_status(it->second) == FLUID_PLAYER_PLAYING;
    }

    bool up() {
        const auto lock = settled();
        return state_ == State::Up;
    }

private:
    enum class State { ComingUp, Up, Failed };

    // The lock, once the synthesiser is up or has failed.
    std::unique_lock<std::mutex> settled() {
        std::unique_lock lock(lock_);
        changed_.wait(lock, [this] { return state_ != State::ComingUp; });
        return lock;
    }

    // On the thread of its own; the queued music starts once the driver runs.
    void come_up(const SoundSettings& s) {
        const bool up = open(s);
        std::lock_guard lock(lock_);
        state_ = up ? State::Up : State::Failed;
        if (up)
            for (const auto& [v, midi] : queued_) start(v, midi);
        queued_.clear();
        changed_.notify_all();
    }

    bool open(const SoundSettings& s) {
        settings_ = new_fluid_settings();
        if (!settings_) return false;
        if (!s.driver.isEmpty()) fluid_settings_setstr(settings_, "audio.driver", s.driver.toUtf8().constData());
        if (!s.file.isEmpty()) fluid_settings_setstr(settings_, "audio.file.name", QFile::encodeName(s.file).constData());
        synth_ = new_fluid_synth(settings_);
        if (!synth_ || !load_soundfont(s.soundfonts.isEmpty() ? system_soundfonts() : s.soundfonts)) return false;
        fluid_audio_driver_t* driver = new_fluid_audio_driver2(settings_, &Sound::render, this);
        const bool callback = driver != nullptr;
        if (!driver) driver = new_fluid_audio_driver(settings_, synth_);
        std::lock_guard lock(lock_);
        driver_ = driver;
        callback_ = callback;
        return driver_ != nullptr;
    }

    QStringList system_soundfonts() const {
        QStringList fonts;
        char* preset = nullptr;
        if (fluid_settings_getstr_default(settings_, "synth.default-soundfont", &preset) == FLUID_OK && preset)
            fonts.append(QFile::decodeName(preset));
        // The system's folders, not the user's.
        for (const QString& dir : data_folders().mid(1)) {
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

    // Under the lock.
    bool start(Voice v, const QByteArray& midi) {
        fluid_player_t* p = new_fluid_player(synth_);
        if (!p) return false;
        if (fluid_player_add_mem(p, midi.constData(), size_t(midi.size())) != FLUID_OK ||
            fluid_player_play(p) != FLUID_OK) {
            finish(p);
            return false;
        }
        started_.emplace(v, p);
        return true;
    }

    // Under the lock. Deleted now where rendering waits on the lock, else when the driver has gone.
    void finish(fluid_player_t* p) {
        if (callback_) delete_fluid_player(p);
        else finished_.push_back(p);
    }

    static int render(void* data, int len, int nfx, float* fx[], int nout, float* out[]) {
        auto* self = static_cast<Sound*>(data);
        std::lock_guard lock(self->lock_);
        if (nfx == 0 && nout >= 2) {
            // The effects mix into the dry buffers.
            float* mixed[4] = {out[0], out[1], out[0], out[1]};
            return fluid_synth_process(self->synth_, len, 4, mixed, nout, out);
        }
        return fluid_synth_process(self->synth_, len, nfx, fx, nout, out);
    }

    // Written by the thread that brings them up, before the driver renders with them.
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;

    std::mutex lock_;
    std::condition_variable changed_;
    State state_ = State::ComingUp;
    fluid_audio_driver_t* driver_ = nullptr;
    bool callback_ = false;
    Voice last_voice_ = 0;
    std::map<Voice, QByteArray> queued_;
    std::map<Voice, fluid_player_t*> started_;
    std::vector<fluid_player_t*> finished_;
    std::thread coming_up_;
};

// --- the clips ------------------------------------------------------------------

struct Media::Clip {
    std::optional<ClipContent> content;
    Sound::Voice voice = 0;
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
    auto midi = midi_of_rmid(file.readAll());
    if (!midi) return;
    Sound& s = sound();
    // One clip at a time, this one from its beginning.
    stop_all();
    clip.voice = s.play(std::move(*midi));
}

void Media::stop(Clip& clip) {
    if (!clip.voice) return;
    sound_->stop(clip.voice);
    clip.voice = 0;
}

void Media::stop_all() {
    for (auto& [key, clip] : clips_) {
        (void)key;
        stop(clip);
    }
}

Sound& Media::sound() {
    if (!sound_) sound_ = std::make_unique<Sound>(settings_);
    return *sound_;
}

const QImage* Media::picture(const Scene& scene, int control) const {
    const auto it = clips_.find({&scene, control});
    if (it == clips_.end() || !it->second.content) return nullptr;
    return &it->second.content->picture;
}

bool Media::playing(const Scene& scene, int control) const {
    const auto it = clips_.find({&scene, control});
    return it != clips_.end() && it->second.voice && sound_->playing(it->second.voice);
}

bool Media::anything_playing() const {
    for (const auto& [key, clip] : clips_)
        if (clip.voice && sound_->playing(clip.voice)) return true;
    return false;
}

bool Media::sound_available() const { return sound_ && sound_->up(); }

}  // namespace zepo::qt
