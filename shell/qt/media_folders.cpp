/*
 * Maps a path stored for the Windows media folder to a real file: media_folders() lists the search
 * folders in order, and find_media_file() takes the name after the last backslash and returns the
 * first regular file so named.
 */
#include "shell/qt/media_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zepo::qt {

namespace {

// The XDG data folders, the user's first. Qt 6.4 still takes a relative
// $XDG_DATA_HOME, which the XDG rules say to ignore.
QStringList data_folders() {
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // Only the first entry, the user's own, is replaced when relative.
    if (!dirs.isEmpty() && QDir::isRelativePath(dirs.front()))
        dirs.front() = QDir::homePath() + QStringLiteral("/.local/share");
    return dirs;
}

}  // namespace

QStringList media_folders() {
    const QString chosen = qEnvironmentVariable("ZEPO_MEDIA_DIR");
    if (!chosen.isEmpty()) return {chosen};
    QStringList folders;
    for (const QString& dir : data_folders()) folders.append(dir + QStringLiteral("/zepo/media"));
    return folders;
}

QString find_media_file(const QString& stored_path) {
    const QString name = stored_path.mid(stored_path.lastIndexOf(QLatin1Char('\\')) + 1);
    // Dot names and slashes are refused so the name cannot leave a folder.
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..") ||
        name.contains(QLatin1Char('/')))
        return {};
    for (const QString& folder : media_folders()) {
        const QFileInfo file(QDir(folder), name);
        if (file.isFile()) return file.filePath();
    }
    return {};
}

}  // namespace zepo::qt
