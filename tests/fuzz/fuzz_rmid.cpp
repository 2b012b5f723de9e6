// The RMID unwrapping on any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "shell/media/clip_object.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));
    const auto midi = zepo::media::midi_of_rmid(bytes);
    // What comes out is a MIDI file, lying within the input (not a copy).
    if (midi && (!midi->startsWith("MThd") || midi->data() < bytes.data() ||
                 midi->data() + midi->size() > bytes.data() + bytes.size()))
        std::abort();
    return 0;
}
