#include "shell/qt/media_worker.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "shell/qt/media_folders.h"
#include "shell/qt/music_file.h"

namespace zepo::qt {

MediaWorker::MediaWorker(media::MediaModule& module, media::SoundSettings settings)
    : module_(module), settings_(std::move(settings)) {}

void MediaWorker::post(Command c) {
    {
        std::lock_guard hold(lock_);
        commands_.push_back(std::move(c));
    }
    posted_.notify_one();
}

bool MediaWorker::reports_playing(Voice v) {
    std::lock_guard hold(lock_);
    return playing_.count(v) > 0;
}

bool MediaWorker::reports_up() {
    std::lock_guard hold(lock_);
    return up_;
}

void MediaWorker::run() {
    std::unique_ptr<media::Sound> sound;
    bool quit = false;
    while (!quit) {
        std::deque<Command> batch;
        {
            std::unique_lock hold(lock_);
            const auto any = [this] { return !commands_.empty(); };
            // While the output is up, a look now and then notices the piece's end.
            if (sound && sound->sounding()) posted_.wait_for(hold, std::chrono::milliseconds(100), any);
            else posted_.wait(hold, any);
            batch.swap(commands_);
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
            if (!sound) sound = module_.new_sound(settings_);
            sound->play(c.voice, *bytes);
        }
        const std::vector<Voice> now = sound && !quit ? sound->playing() : std::vector<Voice>();
        std::lock_guard hold(lock_);
        playing_ = std::set<Voice>(now.begin(), now.end());
        up_ = sound && sound->up();
    }
    sound.reset();  // the output goes down, here rather than on the window thread
    {
        std::lock_guard hold(lock_);
        playing_.clear();
        finished_ = true;
    }
    done_.notify_all();
}

}  // namespace zepo::qt
