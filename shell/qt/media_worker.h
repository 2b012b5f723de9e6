#pragma once
// The media clips' thread: it finds and reads the music files and drives
// the synthesiser, so that no file, sound font or audio system can hold
// the window thread up. The window thread only posts to it and reads what
// it last reported; its lock is held only to post a command or to read or
// write the report, never while working.
#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>

#include "shell/media/media_module.h"

namespace zepo::qt {

class MediaWorker {
public:
    using Voice = media::Sound::Voice;

    struct Command {
        enum Kind { Play, Stop, Quit } kind;
        Voice voice = 0;
        QString stored_path;
    };

    MediaWorker(media::MediaModule& module, media::SoundSettings settings);

    void post(Command c);
    // Until Quit; on its own thread.
    void run();

    bool reports_playing(Voice v);
    bool reports_up();
    // Waits at most `grace` for run() to have ended after Quit.
    template <class Duration>
    bool wait_finished(Duration grace) {
        std::unique_lock hold(lock_);
        return done_.wait_for(hold, grace, [this] { return finished_; });
    }

private:
    media::MediaModule& module_;
    const media::SoundSettings settings_;
    std::mutex lock_;
    std::condition_variable posted_, done_;
    std::deque<Command> commands_;
    std::set<Voice> playing_;
    bool up_ = false;
    bool finished_ = false;
};

}  // namespace zepo::qt
