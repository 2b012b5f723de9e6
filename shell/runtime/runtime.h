#pragma once
// The scene run time: scenes, their controls and timers, dispatch of every
// event, focus and keys, message boxes and the end of the program. It knows
// no toolkit; a host gives it a clock, windows and the platform's services.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/runtime/scene.h"

namespace zepo {

// The narrow interface through which the run time reaches the platform.
class Host {
public:
    virtual ~Host() = default;

    // Milliseconds since the program started.
    virtual Millis now() = 0;
    // The run time wants clock() called at this time (nullopt: no timer runs).
    virtual void wake_at(std::optional<Millis> due) = 0;

    virtual void window_created(Scene&) = 0;
    virtual void window_shown(Scene&) = 0;  // also makes it the active window
    virtual void window_hidden(Scene&) = 0;
    virtual void window_destroyed(Scene&) = 0;
    virtual void window_dirty(Scene&, PixelRect) = 0;
    virtual void pointer_changed(Scene&) = 0;
    // Put on screen everything changed so far.
    virtual void flush() = 0;

    // Modal: returns when the player has pressed OK. The run time holds
    // ticks and refuses input meanwhile.
    virtual void message_box(std::string_view text, std::string_view title) = 0;
    virtual void beep() = 0;
    // A media clip's Action was set (7: play its object, 9: close it). The
    // clip's object is the host's; a host without sound does nothing.
    virtual void clip_action(Scene&, int /*control*/, int /*action*/) {}
    // The program has ended (ExitProgram, the last window closed, or a failure).
    virtual void program_ended() = 0;
    // A fault of the run time or of a scene (an unknown scene shown): reported, then the program ends.
    virtual void failure(std::string_view report) = 0;
};

class Runtime {
public:
    // catalog: every scene the game has; start: the scene created at program start.
    Runtime(std::span<const SceneType* const> catalog, std::string_view start, Host& host);
    ~Runtime();

    // --- entry points for the host ----------------------------------------
    void start();
    void clock();  // deliver the ticks due by host.now()
    void mouse_down(Scene&, Twips x, Twips y);
    void mouse_up(Scene&, Twips x, Twips y);
    void mouse_move(Scene&, Twips x, Twips y);
    void key(Scene&, Key);
    // The player resized the window: its inside is now width x height.
    void resized(Scene&, Twips width, Twips height);
    // The window's close box or the window manager; false: refused.
    bool close_request(Scene&);
    void activated(Scene&);
    // Show on a scene from outside any handler (tests reach scenes directly).
    void show_scene(std::string_view name);
    // The program ends from outside the game (the desktop asks it to), as
    // ExitProgram would. Asked while a message box is open, it leaves the
    // handler that opened the box to go on once the box has closed, with
    // nothing more to show, no box and no tick.
    void end();

    // --- state ------------------------------------------------------------
    bool ended() const { return ended_; }
    bool box_open() const { return box_depth_ > 0; }
    std::optional<Millis> next_due() const;
    Scene* find(std::string_view name) const;
    std::vector<Scene*> scenes() const;  // in creation order
    Scene* active() const { return active_; }
    int beeps() const { return beeps_; }
    const std::optional<std::pair<std::string, std::string>>& box() const { return box_; }
    std::string dump(const Scene&) const;
    const SceneType* type(std::string_view name) const;

    // Told of every tick delivered: its scene, timer, due time and the
    // host's clock at delivery (for measuring lateness).
    using TickObserver = std::function<void(const Scene&, int timer, Millis due, Millis at)>;
    void set_tick_observer(TickObserver f) { tick_observer_ = std::move(f); }

    // Hit testing: the control that takes the mouse at x, y (-1: the scene's surface).
    int hit(const Scene&, Twips x, Twips y) const;
    // Within the window's inside area, where the scene can be under the mouse.
    static bool inside(const Scene&, Twips x, Twips y);

    static constexpr std::string_view kApplicationTitle = "Z.E.P.O";

private:
    friend class Scene;
    friend class ControlRef;
    class Entry;

    template <class F>
    void enter(F&& f);  // one event from the host, run to its end
    void after_outermost();
    void deliver_ticks();
    void tick(Scene&, int timer, bool was_held);
    void dispatch(Scene&, int control, Event, bool check_state = true);
    // What a press, a release or a move at x, y is over: a control, the
    // scene's surface (-1), or nothing (kNowhere).
    int under_mouse(const Scene&, Twips x, Twips y) const;
    void hold_due_ticks();

    Scene& show(std::string_view name);
    Scene& create(const SceneType&);
    void hide(Scene&);
    void destroy(Scene&);
    void message_box(std::string_view text, std::string_view title);
    [[noreturn]] void exit_program();
    [[noreturn]] void fail(std::string report);
    void end_program();

    void arm(Scene&, int timer);
    void focus(Scene&, int control);
    void lost_control(Scene&, int control);  // hidden or disabled: focus and press move off it
    bool can_focus(const Scene&, int control) const;
    std::vector<int> tab_order(const Scene&) const;
    bool anything_left() const;

    std::map<std::string, const SceneType*, std::less<>> catalog_;
    std::string start_;
    Host& host_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Millis now_ = 0;  // the time handlers act at: a tick's due time, or the host's clock
    int depth_ = 0;
    int box_depth_ = 0;
    bool ended_ = false;
    int beeps_ = 0;
    std::uint32_t random_ = 0x50000;
    std::uint64_t schedule_order_ = 0;
    std::optional<std::pair<std::string, std::string>> box_;
    TickObserver tick_observer_;
    static constexpr int kNowhere = -2;  // not even over the scene's surface
    Scene* down_scene_ = nullptr;
    int down_control_ = kNowhere;
};

// Thrown to unwind every handler at once; only the run time catches them.
struct ProgramEnd {};

}  // namespace zepo
