/*
 * Pairs each catalogue picture with the function that paints it, in one fixed table, and answers
 * two questions about that table: the whole list in order, and the entry for one picture. Lookup
 * compares the pictures' ids as C strings rather than comparing Picture addresses, so a Picture
 * stored elsewhere but carrying the same id still finds its painter. Each painter takes no
 * arguments and returns a fresh image.
 */
#include "registry.h"

#include <cstring>

#include "bar.h"
#include "jukebox.h"
#include "explosion.h"
#include "jukebox_mug.h"
#include "murder.h"
#include "opening.h"
#include "police.h"
#include "rooms.h"
#include "street.h"
#include "washrooms.h"

namespace zepo::painter {

namespace {

// The order here is the order paintings() hands out. Nothing rejects two entries with the same id;
// painting_of would then return the first and never reach the second.
const Painting table[] = {
    {&pictures::title_word_1, paint_title_word_1},
    {&pictures::title_word_2, paint_title_word_2},
    {&pictures::title_word_3, paint_title_word_3},
    {&pictures::title_word_4, paint_title_word_4},
    {&pictures::tagline_prepar, paint_tagline_prepar},
    {&pictures::tagline_for, paint_tagline_for},
    {&pictures::tagline_warfar, paint_tagline_warfar},
    {&pictures::opening_logo, paint_opening_logo},
    {&pictures::corner_logo, paint_corner_logo},
    {&pictures::bartender_closed, paint_bartender_closed},
    {&pictures::bartender_open, paint_bartender_open},
    {&pictures::bartender_frown, paint_bartender_frown},
    {&pictures::bar_ahead, paint_bar_ahead},
    {&pictures::bar_glance, paint_bar_glance},
    {&pictures::bar_smile, paint_bar_smile},
    {&pictures::door_closed, paint_door_closed},
    {&pictures::door_open, paint_door_open},
    {&pictures::exit_view, paint_exit_view},
    {&pictures::jukebox_side, paint_jukebox_side},
    {&pictures::bar_front, paint_bar_front},
    {&pictures::jukebox, paint_jukebox},
    {&pictures::murder_start, paint_murder_start},
    {&pictures::murder_start_copy, paint_murder_start_copy},
    {&pictures::murder_frame1, paint_murder_frame1},
    {&pictures::murder_frame2, paint_murder_frame2},
    {&pictures::murder_frame3, paint_murder_frame3},
    {&pictures::murder_frame4, paint_murder_frame4},
    {&pictures::murder_frame5, paint_murder_frame5},
    {&pictures::murder_frame6, paint_murder_frame6},
    {&pictures::murder_frame7, paint_murder_frame7},
    {&pictures::murder_frame8, paint_murder_frame8},
    {&pictures::escape_bar, paint_escape_bar},
    {&pictures::police_waiting, paint_police_waiting},
    {&pictures::police_at_cell, paint_police_at_cell},
    {&pictures::police_pointing, paint_police_pointing},
    {&pictures::escape_jukebox, paint_escape_jukebox},
    {&pictures::escape_street, paint_escape_street},
    {&pictures::boom_start, paint_boom_start},
    {&pictures::boom_frame1, paint_boom_frame1},
    {&pictures::boom_frame2, paint_boom_frame2},
    {&pictures::boom_frame3, paint_boom_frame3},
    {&pictures::boom_frame4, paint_boom_frame4},
    {&pictures::boom_frame5, paint_boom_frame5},
    {&pictures::boom_frame6, paint_boom_frame6},
    {&pictures::boom_frame7, paint_boom_frame7},
    {&pictures::washroom, paint_washroom},
    {&pictures::washroom_plant, paint_washroom_plant},
    {&pictures::basin_cabinet, paint_basin_cabinet},
    {&pictures::basin_cabinet_door, paint_basin_cabinet_door},
    {&pictures::urinals, paint_urinals},
    {&pictures::urinals_machine, paint_urinals_machine},
    {&pictures::urinals_bowl, paint_urinals_bowl},
};

}  // namespace

// The span views this array itself, with no copy, and the array has static storage, so the span
// stays valid for the whole run.
std::span<const Painting> paintings() { return table; }

const Painting* painting_of(const Picture& picture) {
    // A linear scan from the top. strcmp needs both ids to be non-null, NUL-terminated strings, in
    // the table and in the caller's picture.
    for (const Painting& painting : table)
        if (std::strcmp(painting.picture->id, picture.id) == 0) return &painting;
    // No id matched; this null is the header's "nothing paints it yet".
    return nullptr;
}

}  // namespace zepo::painter
