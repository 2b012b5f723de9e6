#pragma once
#include <span>

#include "shell/runtime/handlers.h"

namespace zepo::scenes {

extern const SceneType feudebut;

// Every scene of the game; the run time creates them by name.
std::span<const SceneType* const> catalog();
inline constexpr const char* kStartScene = "feudebut";

}  // namespace zepo::scenes
