#include "shell/qt/media_worker.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "shell/qt/media_folders.h"
#include "shell/qt/media_loader.h"
#include "shell/qt/media_notices.h"
#include "shell/qt/music_file.h"

namespace zepo::qt {

MediaWorker::MediaWorker(media::SoundSettings settings, std::shared_ptr<MediaNotices> notices,
                         std::function<media::MediaModule*()> module)
    : settings_(std::move(settings)),
      notices_(std::move(notices)),
      module_(module ? std::move(module) : [] { return media_module(); }) {}

void MediaWorker::post(Command c) {
    {
        std::lock_guard hold(lock_);
        commands_.push_back(std::move(c));
        ++posted_count_;
        report_.settled = false;
    }
    posted_.notify_one();
}

MediaWorker::Report MediaWorker::report() {
    std::lock_guard hold(lock_);
    return report_;
}

bool MediaWorker::wait_finished(std::chrono::milliseconds grace) {
    std::unique_lock hold(lock_);
    return done_.wait_for(hold, grace, [this] { return finished_; });
}

bool MediaWorker::commands_waiting() {
    std::lock_guard hold(lock_);
    return !commands_.empty();
}

// The press's file, read into a piece; no piece when it cannot play (said
// once on standard error) or when a newer command came meanwhile (GivenUp).
media::Loaded MediaWorker::load(media::Sound& sound, const Command& press) {
    const QString path = find_media_file(press.stored_path);
    if (path.isEmpty()) {
        const QString name = press.stored_path.mid(press.stored_path.lastIndexOf(QLatin1Char('\\')) + 1);
        notices_->tell(QStringLiteral("no \"%1\" in %2").arg(name, media_folders().join(QStringLiteral(", "))));
        return {};
    }
    QString why;
    auto bytes = read_music_file(path, &why);
    if (!bytes) {
        notices_->tell(QStringLiteral("%1: %2").arg(path, why));
        return {};
    }
    const media::Loaded loaded = sound.load(std::move(*bytes), [this] { return commands_waiting(); });
    switch (loaded.error) {
    case media::LoadError::None: break;
    case media::LoadError::GivenUp: break;
    case media::LoadError::NotMidi: notices_->tell(QStringLiteral("%1: not a MIDI file").arg(path)); break;
    case media::LoadError::TooManyEvents:
        notices_->tell(QStringLiteral("%1: more than %2 events").arg(path).arg(media::kMaxPieceEvents));
        break;
    case media::LoadError::OutOfMemory: notices_->tell(QStringLiteral("%1: not enough memory").arg(path)); break;
    }
    return loaded;
}

void MediaWorker::run() {
    // Off the window thread: the module brings some ninety libraries.
    media::MediaModule* const module = module_();
    std::unique_ptr<media::Sound> sound;
    std::vector<Command> pending;  // presses not tried yet, the oldest first
    int playing_clip = 0, playing_press = 0;
    for (;;) {
        std::deque<Command> batch;
        quint64 taken = 0;
        {
            std::unique_lock hold(lock_);
            const auto any = [this] { return !commands_.empty(); };
            // Presses left untried go on at once; while the output is up, a
            // look now and then notices the piece's end.
            if (pending.empty()) {
                if (sound && sound->sounding())
                    posted_.wait_for(hold, std::chrono::milliseconds(100), any);
                else
                    posted_.wait(hold, any);
            }
            batch.swap(commands_);
            taken = posted_count_;
        }
        // Nothing more is started once the end has been asked for; what the
        // sound found meanwhile is still told.
        if (std::any_of(batch.begin(), batch.end(), [](const Command& c) { return c.kind == Command::Quit; })) {
            if (sound)
                for (const QString& notice : sound->notices()) notices_->tell(notice);
            break;
        }
        try {
            for (Command& c : batch) {
                if (c.kind == Command::Play) {
                    pending.push_back(std::move(c));
                    continue;
                }
                std::erase_if(pending, [&](const Command& p) { return p.clip == c.clip; });
                if (sound && playing_clip == c.clip) sound->stop();
                if (playing_clip == c.clip) playing_clip = 0;
            }
            if (!module) pending.clear();
            if (!pending.empty() && !sound && !(sound = module->new_sound(settings_))) {
                notices_->tell(QStringLiteral("not enough memory for the synthesiser"));
                pending.clear();
            }
            while (!pending.empty()) {
                const media::Loaded loaded = load(*sound, pending.back());
                if (loaded.error == media::LoadError::GivenUp) break;  // the press is tried again after them
                const Command press = pending.back();
                pending.pop_back();
                if (!loaded.piece) continue;
                pending.clear();
                playing_clip = sound->play(loaded.piece) ? press.clip : 0;
                playing_press = press.press;
            }
            if (sound) {
                for (const QString& notice : sound->notices()) notices_->tell(notice);
                // Asked while the output is up: once a piece has ended, its last notes ring and the output goes.
                if (!sound->playing()) playing_clip = 0;
            }
        } catch (const std::bad_alloc&) {
            notices_->tell(QStringLiteral("not enough memory"));
            pending.clear();
        }
        std::lock_guard hold(lock_);
        report_.clip = playing_clip;
        report_.press = playing_press;
        report_.up = sound && sound->up();
        report_.settled = pending.empty() && taken == posted_count_;
    }
    sound.reset();  // the output goes down, and the recording is closed, here rather than on the window thread
    {
        std::lock_guard hold(lock_);
        report_ = {};
        finished_ = true;
    }
    done_.notify_all();
}

}  // namespace zepo::qt
