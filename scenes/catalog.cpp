#include "scenes/catalog.h"

namespace zepo::scenes {

std::span<const SceneType* const> catalog() {
    static const SceneType* const all[] = {&feudebut};
    return all;
}

}  // namespace zepo::scenes
