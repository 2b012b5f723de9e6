#pragma once
// The jukebox's front, and the cached pictures that its two media clips
// show: a document icon above the name of the file that the clip plays.
#include <QImage>
#include <QString>

#include "scenes/pictures.h"

namespace zepo::painter {

// Not picture assets of their own: each lives inside its clip's object.
inline constexpr Picture clip_morlask_picture{"clip_morlask_picture", 171, 59};
inline constexpr Picture clip_zandrel_picture{"clip_zandrel_picture", 251, 59};

// The MIDI files that the clips play, by name, without their folder.
inline constexpr const char* morlask_file = "5ème Symphonie de Morlask.rmi";
inline constexpr const char* zandrel_file = "Concerto Brandebourgeois numéro 3 de Zandrel.rmi";

QImage paint_jukebox();

// On white, the dog-eared page with its notes, above a light-grey strip
// holding `file_name`.
QImage paint_clip_picture(const Picture& picture, const QString& file_name);
QImage paint_clip_morlask_picture();
QImage paint_clip_zandrel_picture();

}  // namespace zepo::painter
