#pragma once
// Why the jukebox is silent, told to the player on standard error: one
// line each, once a run (a game's Media), whichever thread finds it.
#include <QSet>
#include <QString>
#include <mutex>

namespace zepo::qt {

class MediaNotices {
public:
    // "zepo: no music: <why>", unless told already.
    void tell(const QString& why);

private:
    std::mutex lock_;
    QSet<QString> told_;
};

// For what concerns the whole process (the media module's loading): once a process.
void tell_no_music(const QString& why);

}  // namespace zepo::qt
