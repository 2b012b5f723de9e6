#pragma once

namespace zepo {

// A stored bitmap. The run time only passes pictures around; the hosts load
// the pixels of assets/<id>.bmp, which the painter draws.
struct Picture {
    const char* id;
    int width;   // pixels
    int height;  // pixels
};

}  // namespace zepo
