#pragma once
// The headless host: a virtual clock that moves only when a scenario says
// so, and message boxes as nested loops that the scenario drives.
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shell/runtime/runtime.h"

namespace zepo::headless {

enum class Outcome : int { Passed = 0, Failed = 1, Malformed = 2 };

class Scenario final : public Host {
public:
    Scenario(std::span<const SceneType* const> catalog, std::string_view start);

    // Plays the steps against a fresh program; reports failures to err.
    Outcome run(std::string_view file_name, std::string_view text, std::ostream& err);

    // Host
    Millis now() override { return now_; }
    void wake_at(std::optional<Millis>) override {}
    void window_created(Scene&) override {}
    void window_shown(Scene&) override {}
    void window_hidden(Scene&) override {}
    void window_destroyed(Scene&) override {}
    void window_dirty(Scene&, PixelRect) override {}
    void pointer_changed(Scene&) override {}
    void flush() override {}
    void message_box(std::string_view text, std::string_view title) override;
    void beep() override {}
    void program_ended() override {}
    void failure(std::string_view report) override;

    Runtime& runtime() { return rt_; }
    void advance_to(Millis target);

private:
    struct Stop {
        Outcome outcome;
    };
    struct EndOfFile {};

    void check_advances();
    void steps(bool inside_box);
    void step(const std::vector<std::string>& tokens, bool inside_box, bool& box_closed);
    void expect(const std::vector<std::string>& t);
    [[noreturn]] void malformed(const std::string& why);
    [[noreturn]] void failed(const std::string& expected, const std::string& actual, const Scene* show);
    Scene& scene(const std::string& name);
    std::pair<Scene*, int> control(const std::string& dotted);

    Runtime rt_;
    Millis now_ = 0;
    std::string file_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    int line_ = 0;
    std::ostream* err_ = nullptr;
    std::optional<std::string> failure_;
};

}  // namespace zepo::headless
