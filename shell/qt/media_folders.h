#pragma once
// Where the media clips' music files are found: the stored paths name the
// host's media folder, C:\WINDOWS\MEDIA\, and only the file's name counts.
#include <QString>
#include <QStringList>

namespace zepo::qt {

// Where the files of the stored media folder are looked for, in order:
// $ZEPO_MEDIA_DIR alone if it is set; else $XDG_DATA_HOME/zepo/media
// (~/.local/share/zepo/media), then zepo/media in each of $XDG_DATA_DIRS
// (/usr/local/share:/usr/share), relative folders ignored as the XDG rules
// say.
QStringList media_folders();

// The file that a stored path names (its name after the last backslash),
// in the first media folder that has it; empty when none has.
QString find_media_file(const QString& stored_path);

}  // namespace zepo::qt
