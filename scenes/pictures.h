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

// The bartender's portrait, and the bar room as the player first sees it.
inline constexpr Picture bartender_closed{"bartender_closed", 129, 114};
inline constexpr Picture bartender_open{"bartender_open", 129, 114};
inline constexpr Picture bartender_frown{"bartender_frown", 129, 114};
inline constexpr Picture bar_ahead{"bar_ahead", 500, 400};
inline constexpr Picture bar_glance{"bar_glance", 500, 400};
inline constexpr Picture bar_smile{"bar_smile", 500, 400};

// The ring of views and the street.
inline constexpr Picture door_closed{"door_closed", 500, 400};
inline constexpr Picture door_open{"door_open", 500, 400};
inline constexpr Picture exit_view{"exit_view", 500, 400};
inline constexpr Picture jukebox_side{"jukebox_side", 500, 400};
inline constexpr Picture bar_front{"bar_front", 500, 400};

// The washrooms, and the cut-outs copied from them.
inline constexpr Picture washroom{"washroom", 500, 400};
inline constexpr Picture washroom_plant{"washroom_plant", 135, 124};
inline constexpr Picture basin_cabinet{"basin_cabinet", 500, 400};
inline constexpr Picture basin_cabinet_door{"basin_cabinet_door", 113, 109};
inline constexpr Picture urinals{"urinals", 500, 400};
inline constexpr Picture urinals_machine{"urinals_machine", 123, 215};
inline constexpr Picture urinals_bowl{"urinals_bowl", 102, 105};

// The murder: one stage, the start picture (and a copy in another skin
// shade) and eight frames.
inline constexpr Picture murder_start{"murder_start", 500, 400};
inline constexpr Picture murder_start_copy{"murder_start_copy", 500, 400};
inline constexpr Picture murder_frame1{"murder_frame1", 500, 400};
inline constexpr Picture murder_frame2{"murder_frame2", 500, 400};
inline constexpr Picture murder_frame3{"murder_frame3", 500, 400};
inline constexpr Picture murder_frame4{"murder_frame4", 500, 400};
inline constexpr Picture murder_frame5{"murder_frame5", 500, 400};
inline constexpr Picture murder_frame6{"murder_frame6", 500, 400};
inline constexpr Picture murder_frame7{"murder_frame7", 500, 400};
inline constexpr Picture murder_frame8{"murder_frame8", 500, 400};

// The escape walk and the arrest.
inline constexpr Picture escape_bar{"escape_bar", 500, 400};
inline constexpr Picture escape_jukebox{"escape_jukebox", 500, 400};
inline constexpr Picture escape_street{"escape_street", 500, 400};
inline constexpr Picture police_waiting{"police_waiting", 500, 400};
inline constexpr Picture police_at_cell{"police_at_cell", 500, 400};
inline constexpr Picture police_pointing{"police_pointing", 500, 400};

// The explosion: the start picture (the game's only 8-bit one) and seven frames.
inline constexpr Picture boom_start{"boom_start", 500, 400};
inline constexpr Picture boom_frame1{"boom_frame1", 500, 400};
inline constexpr Picture boom_frame2{"boom_frame2", 500, 400};
inline constexpr Picture boom_frame3{"boom_frame3", 500, 400};
inline constexpr Picture boom_frame4{"boom_frame4", 500, 400};
inline constexpr Picture boom_frame5{"boom_frame5", 500, 400};
inline constexpr Picture boom_frame6{"boom_frame6", 500, 400};
inline constexpr Picture boom_frame7{"boom_frame7", 500, 400};

// The jukebox, and the media-player objects of its two clips
// (assets/<id>.ole: compound files holding the file to play and a picture).
inline constexpr Picture jukebox{"jukebox", 500, 400};
inline constexpr EmbeddedObject clip_morlask{"clip_morlask"};
inline constexpr EmbeddedObject clip_zandrel{"clip_zandrel"};

// The closing screen's icon, which is also the program's: assets/program_icon.ico
// holds its 32 and 16 pixel images. Not a BMP, so not in all[].
inline constexpr Picture program_icon{"program_icon", 32, 32};

inline constexpr const Picture* all[] = {
    &title_word_1, &title_word_2,   &title_word_3,   &title_word_4,
    &tagline_prepar, &tagline_for, &tagline_warfar, &opening_logo,
    &corner_logo,
    &bartender_closed, &bartender_open, &bartender_frown,
    &bar_ahead, &bar_glance, &bar_smile,
    &door_closed, &door_open, &exit_view, &jukebox_side, &bar_front,
    &washroom, &washroom_plant, &basin_cabinet, &basin_cabinet_door,
    &urinals, &urinals_machine, &urinals_bowl,
    &murder_start, &murder_start_copy, &murder_frame1, &murder_frame2, &murder_frame3,
    &murder_frame4, &murder_frame5, &murder_frame6, &murder_frame7, &murder_frame8,
    &escape_bar, &police_waiting, &police_at_cell, &police_pointing,
    &escape_jukebox, &escape_street,
    &boom_start, &boom_frame1, &boom_frame2, &boom_frame3, &boom_frame4, &boom_frame5,
    &boom_frame6, &boom_frame7,
    &jukebox,
};

}  // namespace zepo::pictures
