#pragma once
// Reading a music file whole, bounded: the file is the player's, anything
// may stand in its place.
#include <QByteArray>
#include <QString>
#include <optional>

namespace zepo::qt {

// Music files larger than this are refused unread: no real piece comes near.
inline constexpr qint64 kMaxMusicFile = 32 << 20;

// A music file's bytes, read whole when it is no larger than the cap;
// nothing for a larger file (it is not read) or one that cannot be read,
// and then `why`, if given, says so in a few words.
std::optional<QByteArray> read_music_file(const QString& path, QString* why = nullptr);

}  // namespace zepo::qt
