#pragma once
// The monkey: seeded random play from program start on the headless host,
// game after game until its time runs out. A play that ends otherwise than
// by the game's own end (a failure report, a crash, a sanitizer's report, a
// step that never returns) is written out as a scenario file, shortened by
// replaying candidates with the scenario runner.
#include <span>
#include <string_view>

#include "shell/runtime/handlers.h"

namespace zepo::headless {

// zepo-monkey [--seed N] [--budget S] [--step-timeout S] [--shrink-budget S]
//             [--max-steps N] [--runner PATH] [--out DIR]
// Exit status: 0 every game ended by itself or was cut by the budget,
// 1 a failing play was found (its files are printed), 2 a bad command line.
int monkey_main(int argc, char** argv, std::span<const SceneType* const> catalog, std::string_view start);

}  // namespace zepo::headless
