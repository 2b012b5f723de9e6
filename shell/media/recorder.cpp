#include "shell/media/recorder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

namespace zepo::media {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrames = 512;
constexpr int kHeader = 44;

// A write to a pipe without a reader raises SIGPIPE for the thread that
// wrote: blocked here, it stays pending and is taken back, so that it
// reaches no handler and ends nothing (where the process ignores the
// signal, nothing is pending).
void take_back_sigpipe() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    const timespec now{0, 0};
    while (sigtimedwait(&pipe, nullptr, &now) == SIGPIPE) {
    }
}

}  // namespace

std::unique_ptr<Recorder> Recorder::open(const QString& path, int rate, Render render, QString* why) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        *why = QStringLiteral("cannot record into %1 (%2)").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    std::unique_ptr<Recorder> r(new Recorder(fd, rate, std::move(render)));
    // The thread starts with SIGPIPE blocked, as its creator's mask has it for the moment.
    sigset_t pipe, was;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &was);
    try {
        r->thread_ = std::thread([r = r.get()] { r->run(); });
    } catch (const std::system_error& e) {
        pthread_sigmask(SIG_SETMASK, &was, nullptr);
        *why = QStringLiteral("no thread to spare for the recording (%1)").arg(QString::fromLocal8Bit(e.what()));
        return nullptr;
    }
    pthread_sigmask(SIG_SETMASK, &was, nullptr);
    return r;
}

Recorder::~Recorder() {
    {
        std::lock_guard hold(lock_);
        stopping_ = true;
    }
    woken_.notify_all();
    if (thread_.joinable()) thread_.join();
    write_sizes();
    ::close(fd_);
}

QString Recorder::ended() const {
    std::lock_guard hold(lock_);
    return ended_;
}

void Recorder::run() {
    char header[kHeader] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    qToLittleEndian(quint32(0xFFFFFFFF), header + 4);  // unknown while it records
    qToLittleEndian(quint32(16), header + 16);
    qToLittleEndian(quint16(1), header + 20);  // PCM
    qToLittleEndian(quint16(2), header + 22);
    qToLittleEndian(quint32(rate_), header + 24);
    qToLittleEndian(quint32(rate_ * 4), header + 28);
    qToLittleEndian(quint16(4), header + 32);
    qToLittleEndian(quint16(16), header + 34);
    std::memcpy(header + 36, "data", 4);
    qToLittleEndian(quint32(0xFFFFFFFF), header + 40);
    if (!write_all(header, sizeof header)) return;

    qint16 samples[2 * kFrames];
    const auto started = Clock::now();
    qint64 frames = 0;
    for (;;) {
        render_(samples, kFrames);
        if (!write_all(reinterpret_cast<const char*>(samples), sizeof samples)) return;
        data_bytes_ += qint64(sizeof samples);
        frames += kFrames;
        // In real time; a late render does not make up for itself in a burst.
        const auto due = started + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(double(frames) / rate_));
        std::unique_lock hold(lock_);
        if (woken_.wait_until(hold, due, [this] { return stopping_; })) return;
    }
}

// False when told to stop while the file would not take the bytes, or when
// it takes nothing more.
bool Recorder::write_all(const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd_, bytes, size);
        if (n > 0) {
            bytes += n;
            size -= std::size_t(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            const int error = errno;
            if (error == EPIPE) take_back_sigpipe();
            std::lock_guard hold(lock_);
            ended_ = QString::fromLocal8Bit(std::strerror(error));
            return false;
        }
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, 50);
        std::lock_guard hold(lock_);
        if (stopping_) return false;
    }
    return true;
}

// The sizes, where the file can be rewritten (not a pipe); what was
// written is whole up to there.
void Recorder::write_sizes() {
    char size[4];
    const qint64 data = std::min<qint64>(data_bytes_, 0xFFFFFFFFLL - (kHeader - 8));
    if (::lseek(fd_, 4, SEEK_SET) != 4) return;
    qToLittleEndian(quint32(kHeader - 8 + data), size);
    if (::write(fd_, size, 4) != 4 || ::lseek(fd_, 40, SEEK_SET) != 40) return;
    qToLittleEndian(quint32(data), size);
    (void)!::write(fd_, size, 4);
}

}  // namespace zepo::media
