/*
 * Gathers the nineteen scene objects declared in catalog.h into one static array and returns it as
 * a span, so callers can walk every scene.
 */
#include "scenes/catalog.h"

namespace zepo::scenes {

std::span<const SceneType* const> catalog() {
    static const SceneType* const all[] = {
        &feudebut,     &mission2,      &tab2,          &tab2gauche, &tab2exit, &tab2droit,
        &tab2out,      &tab3,          &tab2toilette,  &tab2toilette2, &tab2toilette3,
        &fin,          &fin2,          &fin3,          &fin4,       &fin5,     &police,
        &boom,         &tab2box,
    };
    return all;
}

}  // namespace zepo::scenes
