// The RMID unwrapping on any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "shell/qt/clip_object.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));
    const auto midi = zepo::qt::midi_of_rmid(bytes);
    // What comes out is a MIDI file, found within the input.
    if (midi && (!midi->startsWith("MThd") || !bytes.contains(*midi))) std::abort();
    return 0;
}
