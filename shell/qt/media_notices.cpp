/*
 * Prints each distinct reason for silence once on standard error, under a lock so any thread may
 * tell; tell_no_music shares one set for the whole process.
 */
#include "shell/qt/media_notices.h"

#include <cstdio>

namespace zepo::qt {

void MediaNotices::tell(const QString& why) {
    std::lock_guard hold(lock_);
    if (told_.contains(why)) return;
    told_.insert(why);
    // One line, whatever the reason's text holds.
    QString line = why;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "zepo: no music: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

void tell_no_music(const QString& why) {
    static MediaNotices process;
    process.tell(why);
}

}  // namespace zepo::qt
