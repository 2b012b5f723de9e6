#include "shell/qt/media.h"

#include <QFile>
#include <system_error>

#include "shell/qt/media_loader.h"
#include "shell/qt/media_worker.h"

namespace zepo::qt {

media::SoundSettings sound_settings_from_environment() {
    media::SoundSettings s;
    s.driver = qEnvironmentVariable("ZEPO_AUDIO_DRIVER");
    s.file = qEnvironmentVariable("ZEPO_AUDIO_FILE");
    return s;
}

Media::Media(media::SoundSettings settings) : settings_(std::move(settings)) {}

Media::~Media() {
    stop_all();
    // A worker held by the audio system keeps what it shares with us.
    if (!shut_down(std::chrono::milliseconds(300))) thread_.detach();
}

bool Media::shut_down(std::chrono::milliseconds grace) {
    if (!thread_.joinable()) return true;
    worker_->post({MediaWorker::Command::Quit, 0, {}});
    if (!worker_->wait_finished(grace)) return false;
    thread_.join();
    return true;
}

void Media::scene_created(const Scene& scene) {
    for (std::size_t i = 0; i < scene.controls().size(); ++i) {
        const ControlDesign& d = *scene.controls()[i].design;
        if (d.kind != Kind::Clip) continue;
        Clip clip;
        if (media::MediaModule* module = d.object ? media_module() : nullptr) {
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
        media::MediaModule* module = media_module();
        if (!module) return;
        auto worker = std::make_shared<MediaWorker>(*module, settings_);
        try {
            thread_ = std::thread([worker] { worker->run(); });
        } catch (const std::system_error&) {
            return;  // no thread to spare: silence
        }
        worker_ = std::move(worker);
    }
    // The worker finds and reads the file; whether it plays shows in its report.
    clip.voice = ++last_voice_;
    worker_->post({MediaWorker::Command::Play, clip.voice, clip.content->path});
}

void Media::stop(Clip& clip) {
    if (!clip.voice) return;
    worker_->post({MediaWorker::Command::Stop, clip.voice, {}});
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

bool Media::sound_available() const { return worker_ && worker_->reports_up(); }

}  // namespace zepo::qt
