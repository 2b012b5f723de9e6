#pragma once
#include <span>

#include "shell/runtime/handlers.h"

namespace zepo::scenes {

extern const SceneType feudebut;
extern const SceneType mission2;
extern const SceneType tab2;
extern const SceneType tab2gauche;
extern const SceneType tab2exit;
extern const SceneType tab2droit;
extern const SceneType tab2out;
extern const SceneType tab3;
extern const SceneType tab2toilette;
extern const SceneType tab2toilette2;
extern const SceneType tab2toilette3;
extern const SceneType fin;
extern const SceneType fin2;
extern const SceneType fin3;
extern const SceneType fin4;
extern const SceneType fin5;
extern const SceneType police;
extern const SceneType boom;
extern const SceneType tab2box;

// Every scene of the game; the run time creates them by name.
std::span<const SceneType* const> catalog();
inline constexpr const char* kStartScene = "feudebut";
// The bar room, which every way to the jukebox passes through.
inline constexpr const char* kBarRoomScene = "tab2";

}  // namespace zepo::scenes
