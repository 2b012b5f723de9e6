#pragma once
// A small test game of its own: three scenes that exercise every mechanism
// of the run time, with handlers that write what they do into a log.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/runtime/runtime.h"
#include "shell/runtime/virtual_clock.h"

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

// The host: a virtual clock, and message boxes answered by a callback.
class FakeHost final : public Host {
public:
    Millis clock = 0;
    std::vector<std::string> boxes;
    std::function<void()> while_box_open;
    bool ended = false;
    std::vector<std::string> failures;
    int dirty = 0, flushes = 0;

    Millis now() override { return clock; }
    void wake_at(std::optional<Millis>) override {}
    void window_created(Scene&) override {}
    void window_shown(Scene&) override {}
    void window_hidden(Scene&) override {}
    void window_destroyed(Scene&) override {}
    void window_dirty(Scene&, PixelRect) override { ++dirty; }
    void pointer_changed(Scene&) override {}
    void flush() override { ++flushes; }
    void message_box(std::string_view text, std::string_view title) override {
        boxes.push_back(std::string(title) + ": " + std::string(text));
        if (while_box_open) {
            auto f = std::move(while_box_open);
            while_box_open = nullptr;
            f();
        }
    }
    void beep() override {}
    void program_ended() override { ended = true; }
    void failure(std::string_view report) override { failures.push_back(std::string(report)); }
};

}  // namespace zepo::lab
