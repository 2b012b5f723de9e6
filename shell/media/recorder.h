#pragma once
// The "file" driver, ours rather than FluidSynth's: a thread renders in
// real time into a 16-bit stereo WAV file. It stops within a moment even
// when the file is a pipe that nobody reads, and its header gets the
// sizes when it stops, wherever the file can be rewritten. A file that
// takes nothing more (a pipe whose reader has gone, a full disc) ends the
// recording there; the game goes on, whatever the process does with
// SIGPIPE: the recording thread keeps that signal blocked and takes back
// the one its own write raised.
#include <QString>
#include <QtGlobal>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace zepo::media {

class Recorder {
public:
    // Fills `frames` interleaved stereo frames.
    using Render = std::function<void(qint16* samples, int frames)>;

    // Null when the file cannot be opened or no thread can be had; then
    // `why` says so in a few words.
    static std::unique_ptr<Recorder> open(const QString& path, int rate, Render render, QString* why);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Why the file took nothing more; empty while it takes the music.
    QString ended() const;

private:
    Recorder(int fd, int rate, Render render) : fd_(fd), rate_(rate), render_(std::move(render)) {}
    void run();
    bool write_all(const char* bytes, std::size_t size);
    void write_sizes();

    int fd_;
    int rate_;
    Render render_;
    qint64 data_bytes_ = 0;  // the recording thread's
    mutable std::mutex lock_;
    std::condition_variable woken_;
    bool stopping_ = false;
    QString ended_;
    std::thread thread_;
};

}  // namespace zepo::media
