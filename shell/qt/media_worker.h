#pragma once
// The media clips' thread: it loads the media module, finds and reads the
// music files and drives the synthesiser, so that no module, file, sound
// font or audio system can hold the window thread up. The window thread
// only posts to it and reads what it last reported; its lock is held only
// to post a command or to read or write the report, never while working.
//
// A press ("Play") takes over only once its file has been read into a
// piece that can play: a file that is missing or refused leaves whatever
// played playing. Reading a file gives way to any newer command, so that
// no press waits behind a large file: the newest press is tried first, an
// older one only if every newer one failed. "Stop" silences its clip
// whatever its last press found, and forgets its presses not yet tried.
#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "shell/media/media_module.h"
#include "shell/qt/media_notices.h"

namespace zepo::qt {

class MediaWorker {
public:
    struct Command {
        enum Kind { Play, Stop, Quit } kind;
        int clip = 0;   // the clip's number, for the whole run
        int press = 0;  // a Play's number, rising
        QString stored_path;
    };

    // What the worker last reported.
    struct Report {
        int clip = 0;   // the clip that plays, 0 for none
        int press = 0;  // the press it plays from
        bool up = false;  // the synthesiser and an audio output came up once
        bool settled = false;  // every command posted has been handled
    };

    // `module`: where it finds the media module, on the worker's thread
    // (the loader's by default); `notices`: where it says why it is silent.
    MediaWorker(media::SoundSettings settings, std::shared_ptr<MediaNotices> notices,
                std::function<media::MediaModule*()> module = {});

    void post(Command c);
    // Until Quit, on its own thread.
    void run();

    Report report();
    // Waits at most `grace` for run() to have ended after Quit.
    bool wait_finished(std::chrono::milliseconds grace);

private:
    bool commands_waiting();
    media::Loaded load(media::Sound& sound, const Command& press);

    const media::SoundSettings settings_;
    const std::shared_ptr<MediaNotices> notices_;
    const std::function<media::MediaModule*()> module_;
    std::mutex lock_;
    std::condition_variable posted_, done_;
    std::deque<Command> commands_;
    quint64 posted_count_ = 0;
    Report report_;
    bool finished_ = false;
};

}  // namespace zepo::qt
