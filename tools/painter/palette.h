#pragma once
// Every colour the painter uses, picture by picture. Pictures name these
// constants and never spell out a colour of their own.
#include <QColor>

namespace zepo::painter::palette {

inline constexpr QRgb black = 0xff000000;
inline constexpr QRgb white = 0xffffffff;

// The green lettering of the title and tagline words. The smoothed edges
// use a few darker steps of the same green, from black up to full.
inline constexpr int lettering_green = 128;
inline constexpr int lettering_steps = 4;  // full green is step 4
inline constexpr QRgb lettering_ground = black;

// The studio logo (opening and corners): flat colours only.
inline constexpr QRgb logo_ground = white;
inline constexpr QRgb logo_ink = black;         // frame, block letters, outlines
inline constexpr QRgb logo_red = 0xffff0000;    // brush stroke and dab
inline constexpr QRgb logo_shade = 0xffbf0000;  // red 191
inline constexpr QRgb logo_deep = 0xff8f0000;   // red 143
// Outside the rounded frame of the opening logo: the black of its window,
// so that only the rounded frame shows.
inline constexpr QRgb logo_surround = black;

// The bartender and his bar room: flat colours with black outlines.
inline constexpr QRgb bar_ground = white;
inline constexpr QRgb bar_ink = black;
inline constexpr QRgb bartender_skin = 0xfff0c87f;    // pale orange: 240, 200, 127
inline constexpr QRgb bartender_eye = white;
inline constexpr QRgb bartender_jacket = 0xffc0c0c0;  // light grey
inline constexpr QRgb bartender_shirt = 0xff0000ff;   // pure blue
// The drink labels lying on the notice are a shade darker (192, 192, 0).
inline constexpr QRgb notice_face = 0xffcfc800;  // 207, 200, 0
inline constexpr QRgb notice_rim = 0xff808000;   // olive
inline constexpr QRgb counter_top = 0xffc88c50;  // light brown
inline constexpr QRgb bar_dark_wood = 0xff643214;  // counter front and rail
inline constexpr QRgb glass_beer = 0xffffff00;
inline constexpr QRgb chair_wood = 0xff96602a;

// The views around the bar room and the street: flat colours with black
// outlines.
inline constexpr QRgb room_white = white;
inline constexpr QRgb room_ink = black;
inline constexpr QRgb room_brown = 0xff804000;       // doors, trunk, wall band, chair
inline constexpr QRgb room_dark_brown = 0xff402000;  // skirting and floor bands
inline constexpr QRgb room_table = 0xffa05020;       // table tops, a lighter wood
inline constexpr QRgb room_yellow = 0xffffff00;
inline constexpr QRgb room_blue = 0xff0000ff;
inline constexpr QRgb room_red = 0xffff0000;
inline constexpr QRgb room_green = 0xff008000;
inline constexpr QRgb room_bright_green = 0xff00ff00;
inline constexpr QRgb room_dark_green = 0xff004000;  // needles in shade, the bin's side
// The bar's front as the street sees it.
inline constexpr QRgb front_wood = room_brown;
inline constexpr QRgb front_dark_wood = room_dark_brown;
inline constexpr QRgb front_hanging = 0xffffff80;  // pale yellow
inline constexpr QRgb front_sign_letters = room_blue;
inline constexpr QRgb front_painted_word = room_red;

// The washrooms: flat colours with black outlines on white.
inline constexpr QRgb wash_white = white;                  // walls, floor, machine, bowls
inline constexpr QRgb wash_ink = black;                    // outlines, gaps, soil, floor line
inline constexpr QRgb wash_brown = 0xff804000;             // cabinet, doors, pot, leaf patches
inline constexpr QRgb wash_dark_brown = 0xff402000;        // door edges, the cabinet's side
inline constexpr QRgb wash_window = 0xff00ffff;            // cyan panes
inline constexpr QRgb wash_basin = 0xffc0c0c0;             // light grey
inline constexpr QRgb wash_water = 0xff80ffff;             // light cyan
inline constexpr QRgb wash_metal = 0xff808080;             // grey: taps, pipes, knob, flap
inline constexpr QRgb wash_knob = 0xffffff00;              // yellow door knobs
inline constexpr QRgb wash_leaf = 0xff008000;              // green
inline constexpr QRgb wash_urinal = 0xffffff80;            // pale yellow
inline constexpr QRgb wash_panel = 0xffc0c0c0;             // the machine's light-grey panel
inline constexpr QRgb wash_slot = 0xffe0e0e0;              // the pale slot in the coin knob
inline constexpr QRgb wash_scrawl = 0xffff0000;            // the red letters and heart
// The cabinet door's cut-out draws a thin line of this along its right
// edge, over the door's brown.
inline constexpr QRgb wash_door_line = 0xff808001;         // olive, 128, 128, 1

// The murder: the player's character and the bartender full length, flat
// colours with black outlines on white.
inline constexpr QRgb murder_ground = white;
inline constexpr QRgb murder_ink = black;
inline constexpr QRgb murder_pale_yellow = 0xffffff80;  // his face, both men's hands
inline constexpr QRgb murder_green = 0xff008000;        // hat, trousers
inline constexpr QRgb murder_red = 0xffff0000;          // shirt, hat band, and blood
inline constexpr QRgb murder_blue = 0xff0000ff;         // collars, belt, the bartender's trousers
inline constexpr QRgb murder_brown = 0xff804000;        // shoes
inline constexpr QRgb murder_blood = murder_red;
// The bartender's skin: the start picture was drawn a shade off (240, 200,
// 125); its copy and the frames have the bar room's 240, 200, 127.
inline constexpr QRgb murder_start_skin = 0xfff0c87d;
inline constexpr QRgb murder_skin = bartender_skin;
inline constexpr QRgb murder_eye = white;
inline constexpr QRgb murder_sweater = 0xffc0c0c0;  // light grey
inline constexpr QRgb murder_beer = 0xffffff00;
inline constexpr QRgb murder_froth = white;
inline constexpr QRgb murder_blade = 0xff808080;   // mid-grey
inline constexpr QRgb murder_guard = 0xff404040;   // dark grey
inline constexpr QRgb murder_handle = 0xff402000;  // dark brown
// The bar room after it: the red dots on the wall.
inline constexpr QRgb escape_spray = murder_red;

// The police station: flat colours with black outlines on white.
inline constexpr QRgb police_ground = white;
inline constexpr QRgb police_ink = black;  // bars, lettering, glasses, band, belt, tag, shoes
inline constexpr QRgb police_blue = 0xff0000ff;  // cap, uniform, trousers
inline constexpr QRgb police_skin = 0xffffff80;  // pale yellow
inline constexpr QRgb police_collar = 0xff00ffff;
inline constexpr QRgb police_badge = 0xffffff00;

// The explosion: the bar's front with the player's hands, a bomb and a
// lighter over it. The frames draw the front in its usual colours; the
// start picture, 8-bit, in colours of its palette's colour cube.
inline constexpr QRgb boom_skin = front_hanging;  // the hands, pale yellow like every hand in the game
inline constexpr QRgb boom_ink = black;
inline constexpr QRgb boom_bomb = black;
inline constexpr QRgb boom_highlight = white;
inline constexpr QRgb boom_fuse = 0xff999999;          // grey: 153, 153, 153
inline constexpr QRgb boom_metal = 0xffcccccc;         // the lighter's head: 204, 204, 204
inline constexpr QRgb boom_dark_metal = 0xff666666;    // the wheel and the bomb's neck
inline constexpr QRgb boom_flame_edge = 0xffff0000;
inline constexpr QRgb boom_flame_core = 0xffffff00;
inline constexpr QRgb boom_flame_base = 0xffff9900;    // orange: 255, 153, 0
inline constexpr QRgb boom_spark_red = 0xffff0000;
inline constexpr QRgb boom_spark_yellow = 0xffffff00;
inline constexpr QRgb boom_star = 0xffff0000;
inline constexpr QRgb boom_letters = black;
inline constexpr QRgb boom_start_wood = 0xff993300;       // reddish brown: 153, 51, 0
inline constexpr QRgb boom_start_dark_wood = 0xff333300;  // olive: 51, 51, 0
inline constexpr QRgb boom_start_pale = 0xffffff99;       // pale yellow: 255, 255, 153
// The start picture's palette: the 216 colours of the cube of levels
// 0, 51, ... 255, red slowest, then 40 greys strictly between black and
// white (level 255 * i / 41, rounded, i = 1 to 40), none of them a cube level.
inline constexpr int boom_cube_levels = 6;
inline constexpr int boom_cube_step = 51;
inline constexpr int boom_extra_greys = 40;

// The jukebox side on the way out: a dropped beer mug among drops of blood.
inline constexpr QRgb mug_glass = white;
inline constexpr QRgb mug_ink = black;
inline constexpr QRgb mug_beer = 0xffffff00;
inline constexpr QRgb mug_blood = 0xffff0000;

// The street at the end of the walk: the blood on the doorway. The
// policeman keeps the station's colours.
inline constexpr QRgb street_blood = 0xffff0000;

// The jukebox's front: flat bands behind the yellow panel, which is the
// very yellow of the labels lying on it.
inline constexpr QRgb jukebox_white = white;
inline constexpr QRgb jukebox_red = 0xffff0000;
inline constexpr QRgb jukebox_blue = 0xff0000ff;
inline constexpr QRgb jukebox_panel = 0xffffff00;
inline constexpr QRgb jukebox_ink = black;

// The media clips' cached pictures: a document icon over a name strip.
inline constexpr QRgb clip_ground = white;
inline constexpr QRgb clip_page = white;
inline constexpr QRgb clip_ink = black;
inline constexpr QRgb clip_strip = 0xffc0c0c0;  // light grey

// The program icon: the standard 16-colour palette, in the order of its
// indexes in the icon file.
inline constexpr QRgb icon_black = 0xff000000;
inline constexpr QRgb icon_maroon = 0xff800000;
inline constexpr QRgb icon_green = 0xff008000;
inline constexpr QRgb icon_olive = 0xff808000;
inline constexpr QRgb icon_navy = 0xff000080;
inline constexpr QRgb icon_purple = 0xff800080;
inline constexpr QRgb icon_teal = 0xff008080;
inline constexpr QRgb icon_silver = 0xffc0c0c0;
inline constexpr QRgb icon_grey = 0xff808080;
inline constexpr QRgb icon_red = 0xffff0000;
inline constexpr QRgb icon_lime = 0xff00ff00;
inline constexpr QRgb icon_yellow = 0xffffff00;
inline constexpr QRgb icon_blue = 0xff0000ff;
inline constexpr QRgb icon_fuchsia = 0xffff00ff;
inline constexpr QRgb icon_aqua = 0xff00ffff;
inline constexpr QRgb icon_white = 0xffffffff;
inline constexpr QRgb icon_palette[16] = {
    icon_black, icon_maroon, icon_green, icon_olive, icon_navy,    icon_purple,
    icon_teal,  icon_silver, icon_grey,  icon_red,   icon_lime,    icon_yellow,
    icon_blue,  icon_fuchsia, icon_aqua, icon_white,
};

// Green of lettering step s, 0 (black) to lettering_steps (full green).
constexpr QRgb lettering(int step) {
    return 0xff000000u | (QRgb(lettering_green * step / lettering_steps) << 8);
}

}  // namespace zepo::painter::palette
