#pragma once
// The media clips' embedded objects, assets/<id>.ole: compound files whose
// root carries the media player's class id and whose four streams follow
// the published OLE stream structures: the embedded-object header, the
// class and its names, the cached picture as a metafile, and the media
// player's own data (the file to play and its options).
#include <QByteArray>
#include <QImage>
#include <QString>
#include <span>

#include "scenes/pictures.h"

namespace zepo::painter {

struct ClipObject {
    const EmbeddedObject* object;
    const char* file;     // the MIDI file's name (UTF-8), in the host's media folder
    QImage (*picture)();  // the cached picture
};

std::span<const ClipObject> clip_objects();

// The media player's texts, in UTF-8 here and in Windows-1252 in the object.
QString clip_path(const ClipObject& clip);
QString clip_options(const ClipObject& clip);

// The whole compound file, the same bytes on every call. Throws
// std::runtime_error when the compound file cannot be built.
QByteArray encode_clip_object(const ClipObject& clip);

}  // namespace zepo::painter
