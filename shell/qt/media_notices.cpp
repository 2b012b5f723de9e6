#include "shell/qt/media_notices.h"

#include <QSet>
#include <cstdio>
#include <mutex>

namespace zepo::qt {

void tell_no_music(const QString& why) {
    static std::mutex lock;
    static QSet<QString> told;
    std::lock_guard hold(lock);
    if (told.contains(why)) return;
    told.insert(why);
    // One line, whatever the reason's text holds.
    QString line = why;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "zepo: no music: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

}  // namespace zepo::qt
