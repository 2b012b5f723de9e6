#pragma once
// What the media clips read from untrusted bytes: a clip's embedded object
// (a compound file) and the RMID file that it names. Plain parsing, with
// no application object, sound or window, so that fuzzers can call it.
#include <QByteArray>
#include <QByteArrayView>
#include <optional>

#include "shell/media/media_module.h"

namespace zepo::media {

// Empty when the bytes are not a whole, well-formed media-player object.
std::optional<ClipContent> read_clip_object(QByteArrayView bytes);

// The standard MIDI file inside an RMID file, within `bytes` (not copied);
// a bare MIDI file passes as it is.
std::optional<QByteArrayView> midi_of_rmid(QByteArrayView bytes);

}  // namespace zepo::media
