/*
 * Media keeps one Clip for each clip control of each scene, keyed by the scene's address and the
 * control's index, and drives a single worker thread by posting Play, Stop and Quit commands to
 * it. A clip's content is read when its scene is created, from a resource file through the media
 * module. Play posts only contents whose options start with "sequencer,", starting the worker on
 * first need. Every play takes a fresh press number, and a clip counts as playing only while the
 * worker's latest report names its number with a press no older than its since.
 */
#include "shell/qt/media.h"

#include <QFile>
#include <system_error>

#include "shell/qt/media_loader.h"
#include "shell/qt/media_notices.h"
#include "shell/qt/media_worker.h"

namespace zepo::qt {

// Unset variables give empty strings.
media::SoundSettings sound_settings_from_environment() {
    media::SoundSettings s;
    s.driver = qEnvironmentVariable("ZEPO_AUDIO_DRIVER");
    s.file = qEnvironmentVariable("ZEPO_AUDIO_FILE");
    return s;
}

Media::Media(media::SoundSettings settings)
    : settings_(std::move(settings)), notices_(std::make_shared<MediaNotices>()) {}

Media::~Media() {
    stop_all();
    // A worker held by the audio system keeps what it shares with us.
    if (!shut_down(std::chrono::milliseconds(300))) thread_.detach();
}

// Returns true at once when no thread runs; returns false when the worker has not finished within
// grace, leaving the thread joinable so the destructor can detach it.
bool Media::shut_down(std::chrono::milliseconds grace) {
    if (!thread_.joinable()) return true;
    worker_->post({MediaWorker::Command::Quit, 0, 0, {}});
    if (!worker_->wait_finished(grace)) return false;
    thread_.join();
    return true;
}

// The worker is kept only once its thread has started, so if thread creation throws, the failure
// goes out as a notice and a later call tries again.
bool Media::start_worker() {
    if (worker_) return true;
    auto worker = std::make_shared<MediaWorker>(settings_, notices_);
    try {
        thread_ = std::thread([worker] { worker->run(); });
    } catch (const std::system_error& e) {
        notices_->tell(QStringLiteral("no thread to spare (%1)").arg(QString::fromLocal8Bit(e.what())));
        return false;
    }
    worker_ = std::move(worker);
    return true;
}

void Media::prepare() { start_worker(); }

void Media::scene_created(const Scene& scene) {
    for (std::size_t i = 0; i < scene.controls().size(); ++i) {
        const ControlDesign& d = *scene.controls()[i].design;
        if (d.kind != Kind::Clip) continue;
        Clip clip;
        // Numbers start at 1 and are never reused, so a report about a clip of a destroyed scene
        // never matches a new clip.
        clip.number = ++last_clip_;
        clip.object = d.object ? d.object->id : nullptr;
        // Loaded ahead by the worker (or being loaded: then this waits for
        // the rest of it); loaded here when nothing could tell it was near.
        if (media::MediaModule* module = d.object ? media_module() : nullptr) {
            QFile file(QStringLiteral(":/assets/") + QString::fromUtf8(d.object->id) + QStringLiteral(".ole"));
            if (file.open(QIODevice::ReadOnly)) clip.content = module->read_clip_object(file.readAll());
        }
        // The key's index is the position in scene.controls(), the same number that action and
        // picture receive as control.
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
    // Any other action is ignored.
    if (action == Scene::kClipActivate) play(it->second);
    if (action == Scene::kClipClose) stop(it->second);
}

void Media::play(Clip& clip) {
    if (!clip.content) {
        // The module's absence was told as it failed to load.
        if (clip.object && media_module())
            notices_->tell(QStringLiteral("the clip object %1 cannot be read").arg(QString::fromUtf8(clip.object)));
        return;
    }
    if (!clip.content->options.startsWith(QStringLiteral("sequencer,"))) return;
    if (!start_worker()) return;
    // The worker finds and reads the file; whether it plays shows in its report.
    const int press = ++last_press_;
    if (!clip.since) clip.since = press;
    worker_->post({MediaWorker::Command::Play, clip.number, press, clip.content->path});
}

void Media::stop(Clip& clip) {
    // Closed whatever its presses found: the worker silences the clip.
    if (!clip.since) return;
    worker_->post({MediaWorker::Command::Stop, clip.number, 0, {}});
    // Zero marks a clip not pressed since it was last stopped, so a second stop posts nothing.
    clip.since = 0;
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

bool Media::reports_playing(const Clip& clip) const {
    // The worker gives one report, so at most one clip number can match it at a time.
    if (!clip.since || !worker_) return false;
    const MediaWorker::Report r = worker_->report();
    return r.clip == clip.number && r.press >= clip.since;
}

bool Media::playing(const Scene& scene, int control) const {
    const auto it = clips_.find({&scene, control});
    return it != clips_.end() && reports_playing(it->second);
}

bool Media::anything_playing() const {
    for (const auto& [key, clip] : clips_)
        if (reports_playing(clip)) return true;
    return false;
}

bool Media::sound_available() const { return worker_ && worker_->report().up; }

// With no worker there is nothing pending, so it counts as settled.
bool Media::settled() const { return !worker_ || worker_->report().settled; }

}  // namespace zepo::qt
