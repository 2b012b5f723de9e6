#pragma once
// A host for tests: a virtual clock, message boxes answered by a callback,
// and a record of what the run time asked of the platform.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/runtime/runtime.h"

namespace zepo::test_support {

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

}  // namespace zepo::test_support
