#include "shell/qt/music_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace zepo::qt {

std::optional<QByteArray> read_music_file(const QString& path, QString* why) {
    const auto refuse = [&](const QString& reason) -> std::optional<QByteArray> {
        if (why) *why = reason;
        return std::nullopt;
    };
    const auto failed = [&] { return refuse(QString::fromLocal8Bit(std::strerror(errno))); };
    // Not blocking on a pipe or a device put in the file's place.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failed();
    struct Closing {
        int fd;
        ~Closing() { ::close(fd); }
    } closing{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return failed();
    if (!S_ISREG(st.st_mode)) return refuse(QStringLiteral("not a plain file"));
    if (st.st_size > kMaxMusicFile) return refuse(QStringLiteral("larger than %1 MiB").arg(kMaxMusicFile >> 20));
    // One byte more than it had: a file that grows meanwhile is refused too.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, std::size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed();
        if (n == 0) break;
        got += n;
    }
    if (got != st.st_size) return refuse(QStringLiteral("changed while it was read"));
    bytes.truncate(got);
    return bytes;
}

}  // namespace zepo::qt
