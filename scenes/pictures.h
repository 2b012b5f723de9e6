#pragma once
// Every picture asset of the game: one file per distinct picture, shared by
// every Image that shows it. The painter draws them, the scenes name them.
#include "shell/runtime/picture.h"

namespace zepo::pictures {

// The opening sequence.
inline constexpr Picture title_word_1{"title_word_1", 86, 52};
inline constexpr Picture title_word_2{"title_word_2", 90, 55};
inline constexpr Picture title_word_3{"title_word_3", 103, 61};
inline constexpr Picture title_word_4{"title_word_4", 80, 76};
inline constexpr Picture tagline_prepar{"tagline_prepar", 140, 73};
inline constexpr Picture tagline_for{"tagline_for", 78, 57};
inline constexpr Picture tagline_warfar{"tagline_warfar", 173, 126};
inline constexpr Picture opening_logo{"opening_logo", 40, 36};

// The studio logo in the corners of most scenes.
inline constexpr Picture corner_logo{"corner_logo", 50, 50};

inline constexpr const Picture* all[] = {
    &title_word_1, &title_word_2,   &title_word_3,   &title_word_4,
    &tagline_prepar, &tagline_for, &tagline_warfar, &opening_logo,
    &corner_logo,
};

}  // namespace zepo::pictures
