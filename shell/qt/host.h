#pragma once
// The Qt host: one top-level window per scene, painted from the run time's
// model; the mouse, the keys and the window system's requests go back to
// the run time. The game's behaviour stays in the run time and the scenes.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/qt/media.h"
#include "shell/qt/message_box.h"
#include "shell/qt/painting.h"
#include "shell/runtime/runtime.h"

class QObject;
class QSocketNotifier;
class QTimer;
class QWidget;

namespace zepo::qt {

class SceneWindow;

class QtHost final : public Host {
public:
    // Empty: the real clock, with a precise timer that wakes the run time.
    // Given: a clock that someone else moves (tests); the host then arms
    // no timer, and whoever moves the clock calls Runtime::clock().
    using VirtualClock = std::function<Millis()>;
    explicit QtHost(VirtualClock clock = {});
    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    // The run time that this host serves; before Runtime::start().
    void attach(Runtime& rt) { runtime_ = &rt; }
    // Pays the toolkit's first-use costs (style, fonts, the first native
    // window) before Runtime::start(), for the scene that it shows first:
    // they would otherwise make the first ticks of that scene late.
    void warm_up(const SceneDesign& first);
    // Runs `job` on the event loop's turn after the first paint of any
    // scene's window (the next turn if that is past): for what the first
    // frame can do without.
    void after_first_paint(std::function<void()> job);
    // Runs `job` on the event loop's turn after the named scene's window
    // has first been painted: for what that scene tells is near.
    void after_painting(std::string_view scene, std::function<void()> job);
    // A scene's window has been painted on the screen: what waited for a
    // frame follows.
    void painted(SceneWindow& w);
    Runtime* runtime() const { return runtime_; }

    bool ended() const { return ended_; }
    int exit_code() const { return exit_code_; }
    // The real clock in nanoseconds, on the same origin as now().
    qint64 elapsed_ns() const;
    // The time the run time last asked to be woken at.
    std::optional<Millis> wake_due() const { return due_; }
    QWidget* window_of(const Scene& s) const;
    Assets& assets() { return assets_; }
    Media& media() { return media_; }

    // Host
    Millis now() override;
    void wake_at(std::optional<Millis> due) override;
    void window_created(Scene&) override;
    void window_shown(Scene&) override;
    void window_hidden(Scene&) override;
    void window_destroyed(Scene&) override;
    void window_dirty(Scene&, PixelRect) override;
    void pointer_changed(Scene&) override;
    void flush() override;
    void message_box(std::string_view text, std::string_view title) override;
    void beep() override;
    void clip_action(Scene&, int control, int action) override;
    void program_ended() override;
    void failure(std::string_view report) override;

private:
    void arm();
    void wake();
    // The wake-up from a Qt timer from now on (the kernel's timer file is
    // missing or failed).
    void use_qt_timer();
    void read_waiting_pictures();
    void let_go_when_covered();
    void let_go();

    VirtualClock clock_;
    qint64 origin_ns_ = 0;  // CLOCK_MONOTONIC at construction: time 0
    // The wake-up: a timer file armed at an absolute monotonic time, or
    // (where there is none) a Qt timer.
    int timer_fd_ = -1;
    bool rearmed_ = false;  // since the timer file last fired
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QTimer> timer_;
    std::optional<Millis> due_;
    Runtime* runtime_ = nullptr;
    std::vector<SceneWindow*> windows_;
    // A scene change puts the new window up before the old one goes: the
    // windows that the run time has hidden stay on the screen until every
    // window shown since has been painted, or the bound has passed.
    std::vector<SceneWindow*> leaving_;
    std::vector<SceneWindow*> coming_;  // shown, not painted yet
    std::unique_ptr<QTimer> cover_bound_;
    Assets assets_;
    Media media_;
    bool ended_ = false;
    int exit_code_ = 0;
    bool painted_ = false;
    std::vector<std::function<void()>> after_first_paint_;
    std::vector<std::pair<std::string, std::function<void()>>> after_painting_;
    bool reading_ = false;  // a picture's decoding is queued
    // What the host queues on the event loop goes with it.
    std::unique_ptr<QObject> queue_;
};

}  // namespace zepo::qt
