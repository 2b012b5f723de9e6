// The clip object reader on any bytes: the compound file, the checks of its
// streams, the native data, the metafile and its DIB.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "shell/media/clip_object.h"
#include "shell/media/library_logs.h"

// As in the game: libgsf's complaints about a damaged object go nowhere.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zepo::media::install_library_log_handlers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto content = zepo::media::read_clip_object(QByteArrayView(data, qsizetype(size)));
    // What loads is whole: a file to play and a picture within the reader's bounds.
    constexpr int kMaxSide = 4096;
    if (content && (content->path.isEmpty() || content->picture.isNull() || content->picture.width() > kMaxSide ||
                    content->picture.height() > kMaxSide))
        std::abort();
    return 0;
}
