#pragma once
// A small test game of its own: three scenes that exercise every mechanism
// of the run time, with handlers that write what they do into a log.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/runtime/runtime.h"
#include "shell/runtime/virtual_clock.h"
#include "tests/support/fake_host.h"

namespace zepo::lab {

#define LAB_CONTROLS(X)                                                                              \
    X(Button1) X(Button2) X(Frame1) X(Inner) X(Hidden) X(Label1) X(Image1) X(Line1) X(Shape1) X(Image2) \
    X(Timer1) X(Timer2) X(Timer3) X(Timer4)
ZEPO_CONTROLS(L, LAB_CONTROLS)

#define SECOND_CONTROLS(X) X(Go) X(Timer1) X(Road)
ZEPO_CONTROLS(S, SECOND_CONTROLS)

#define BARE_CONTROLS(X) X(Only)
ZEPO_CONTROLS(B, BARE_CONTROLS)

// What the handlers do is set per test.
struct Script {
    std::vector<std::string> log;
    std::function<void(Scene&, std::string_view what)> on;
};
Script& script();

std::span<const SceneType* const> catalog();

using test_support::FakeHost;

}  // namespace zepo::lab
