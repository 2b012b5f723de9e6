#include "shell/qt/media.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <set>
#include <system_error>

namespace zepo::qt {

namespace {

// The XDG data folders, the user's first. Qt 6.4 still takes a relative
// $XDG_DATA_HOME, which the XDG rules say to ignore.
QStringList data_folders() {
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    if (!dirs.isEmpty() && QDir::isRelativePath(dirs.front()))
        dirs.front() = QDir::homePath() + QStringLiteral("/.local/share");
    return dirs;
}

using Entry = MediaModule* (*)(int version);
Entry linked_entry = nullptr;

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

std::optional<QByteArray> read_music_file(const QString& path) {
    // Not blocking on a pipe or a device put in the file's place.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct Closing {
        int fd;
        ~Closing() { ::close(fd); }
    } closing{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxMusicFile) return std::nullopt;
    // One byte more than it had: a file that grows meanwhile is refused too.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, std::size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        got += n;
    }
    if (got != st.st_size) return std::nullopt;
    bytes.truncate(got);
    return bytes;
}

SoundSettings SoundSettings::from_environment() {
    SoundSettings s;
    s.driver = qEnvironmentVariable("ZEPO_AUDIO_DRIVER");
    s.file = qEnvironmentVariable("ZEPO_AUDIO_FILE");
    return s;
}

// --- the module ----------------------------------------------------------------

QStringList media_module_paths() {
    const QString exe_dir = QCoreApplication::instance()
                                ? QCoreApplication::applicationDirPath()
                                : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    const QString name = QStringLiteral(ZEPO_MEDIA_MODULE_NAME);
    return {exe_dir + QLatin1Char('/') + name,
            QDir::cleanPath(exe_dir + QStringLiteral("/../" ZEPO_LIBDIR "/zepo/") + name)};
}

void use_linked_media_module(Entry entry) { linked_entry = entry; }

MediaModule* media_module() {
    // Loaded once and kept: libgsf and FluidSynth are not made to be unloaded.
    static MediaModule* const module = []() -> MediaModule* {
        if (linked_entry) return linked_entry(kMediaModuleVersion);
        for (const QString& path : media_module_paths()) {
            void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
            if (!library) continue;
            const auto entry = reinterpret_cast<Entry>(dlsym(library, "zepo_media_module"));
            if (MediaModule* m = entry ? entry(kMediaModuleVersion) : nullptr) return m;
            dlclose(library);
        }
        return nullptr;
    }();
    return module;
}

// --- the worker ----------------------------------------------------------------

// What the window thread and the worker share. Its lock is held only to
// post a command or to read or write the report, never while working.
struct Media::Worker {
    struct Command {
        enum Kind { Play, Stop, Quit } kind;
        Sound::Voice voice = 0;
        QString stored_path;
    };

    Worker(MediaModule& m, SoundSettings s) : module(m), settings(std::move(s)) {}

    void post(Command c) {
        {
            std::lock_guard hold(lock);
            commands.push_back(std::move(c));
        }
        posted.notify_one();
    }

    bool reports_playing(Sound::Voice v) {
        std::lock_guard hold(lock);
        return playing.count(v) > 0;
    }

    void run() {
        std::unique_ptr<Sound> sound;
        bool quit = false;
        while (!quit) {
            std::deque<Command> batch;
            {
                std::unique_lock hold(lock);
                const auto any = [this] { return !commands.empty(); };
                // While the output is up, a look now and then notices the piece's end.
                if (sound && sound->sounding()) posted.wait_for(hold, std::chrono::milliseconds(100), any);
                else posted.wait(hold, any);
                batch.swap(commands);
            }
            // Nothing more is started once the end has been asked for.
            quit = std::any_of(batch.begin(), batch.end(), [](const Command& c) { return c.kind == Command::Quit; });
            for (Command& c : batch) {
                if (quit) break;
                if (c.kind == Command::Stop) {
                    if (sound) sound->stop(c.voice);
                    continue;
                }
                const QString path = find_media_file(c.stored_path);
                const auto bytes = path.isEmpty() ? std::nullopt : read_music_file(path);
                if (!bytes) continue;
                if (!sound) sound = module.new_sound(settings);
                sound->play(c.voice, *bytes);
            }
            const std::vector<Sound::Voice> now = sound && !quit ? sound->playing() : std::vector<Sound::Voice>();
            std::lock_guard hold(lock);
            playing = std::set<Sound::Voice>(now.begin(), now.end());
            up = sound && sound->up();
        }
        sound.reset();  // the output goes down, here rather than on the window thread
        {
            std::lock_guard hold(lock);
            playing.clear();
            finished = true;
        }
        done.notify_all();
    }

    MediaModule& module;
    const SoundSettings settings;
    std::mutex lock;
    std::condition_variable posted, done;
    std::deque<Command> commands;
    std::set<Sound::Voice> playing;
    bool up = false;
    bool finished = false;
};

int finish_program(Media& media, int status) {
    if (media.shut_down(std::chrono::milliseconds(300))) return status;
    // Nothing is saved, and a thread stuck in the audio system cannot be
    // stopped: ending without the static destructors keeps it from running
    // on into them.
    std::fflush(nullptr);
    std::_Exit(status);
}

// --- the clips ------------------------------------------------------------------

struct Media::Clip {
    std::optional<ClipContent> content;
    Sound::Voice voice = 0;
};

Media::Media(SoundSettings settings) : settings_(std::move(settings)) {}

Media::~Media() {
    stop_all();
    // A worker held by the audio system keeps what it shares with us.
    if (!shut_down(std::chrono::milliseconds(300))) thread_.detach();
}

bool Media::shut_down(std::chrono::milliseconds grace) {
    if (!thread_.joinable()) return true;
    worker_->post({Worker::Command::Quit, 0, {}});
    std::unique_lock hold(worker_->lock);
    if (!worker_->done.wait_for(hold, grace, [this] { return worker_->finished; })) return false;
    hold.unlock();
    thread_.join();
    return true;
}

void Media::scene_created(const Scene& scene) {
    for (std::size_t i = 0; i < scene.controls().size(); ++i) {
        const ControlDesign& d = *scene.controls()[i].design;
        if (d.kind != Kind::Clip) continue;
        Clip clip;
        if (MediaModule* module = d.object ? media_module() : nullptr) {
            QFile file(QStringLiteral(":/assets/") + QString::fromUtf8(d.object->id) + QStringLiteral(".ole"));
            if (file.open(QIODevice::ReadOnly)) clip.content = module->read_clip_object(file.readAll());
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
    if (!worker_) {
        MediaModule* module = media_module();
        if (!module) return;
        auto worker = std::make_shared<Worker>(*module, settings_);
        try {
            thread_ = std::thread([worker] { worker->run(); });
        } catch (const std::system_error&) {
            return;  // no thread to spare: silence
        }
        worker_ = std::move(worker);
    }
    // The worker finds and reads the file; whether it plays shows in its report.
    clip.voice = ++last_voice_;
    worker_->post({Worker::Command::Play, clip.voice, clip.content->path});
}

void Media::stop(Clip& clip) {
    if (!clip.voice) return;
    worker_->post({Worker::Command::Stop, clip.voice, {}});
    clip.voice = 0;
}

void Media::stop_all() {
    for (auto& [key, clip] : clips_) {
        (void)key;
        stop(clip);
    }
}

const QImage* Media::picture(const Scene& scene, int control) const {
    const auto it = clips_.find({&scene, control});
    if (it == clips_.end() || !it->second.content) return nullptr;
    return &it->second.content->picture;
}

bool Media::playing(const Scene& scene, int control) const {
    const auto it = clips_.find({&scene, control});
    return it != clips_.end() && it->second.voice && worker_->reports_playing(it->second.voice);
}

bool Media::anything_playing() const {
    for (const auto& [key, clip] : clips_)
        if (clip.voice && worker_->reports_playing(clip.voice)) return true;
    return false;
}

bool Media::sound_available() const {
    if (!worker_) return false;
    std::lock_guard hold(worker_->lock);
    return worker_->up;
}

}  // namespace zepo::qt
