#pragma once

namespace zepo {

// A stored bitmap. The run time only passes pictures around; the hosts load
// the pixels of assets/<id>.bmp, which the painter draws.
struct Picture {
    const char* id;
    int width;   // pixels
    int height;  // pixels
};

// An object embedded in a media clip, stored as assets/<id>.ole. The run time
// only names it; the host loads and plays it.
struct EmbeddedObject {
    const char* id;
};

}  // namespace zepo
