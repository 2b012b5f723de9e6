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

// Steps made up while the game plays (the monkey): asked for one line at a
// time, after the previous one has run; nullopt ends the scenario.
class StepSource {
public:
    virtual ~StepSource() = default;
    virtual std::optional<std::string> next_step() = 0;
};

class Scenario final : public Host {
public:
    Scenario(std::span<const SceneType* const> catalog, std::string_view start);

    // Plays the steps against a fresh program; reports failures to err.
    Outcome run(std::string_view file_name, std::string_view text, std::ostream& err);
    // Plays the steps that the source makes up, against a fresh program.
    Outcome run(std::string_view name, StepSource& source, std::ostream& err);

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

    Outcome play(std::ostream& err);
    std::optional<std::string> next_line();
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
    StepSource* source_ = nullptr;
    std::size_t next_ = 0;
    int line_ = 0;
    std::ostream* err_ = nullptr;
    std::optional<std::string> failure_;
};

// zepo-scenario FILE... on a game: 0 all passed, 1 an expectation failed, 2 a
// malformed scenario.
int scenario_main(int argc, char** argv, std::span<const SceneType* const> catalog, std::string_view start);

}  // namespace zepo::headless
