#pragma once
// A live scene: its window state, its controls as they are now, and the
// operations that its handlers call.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "shell/runtime/design.h"
#include "shell/runtime/handlers.h"

namespace zepo {

class Runtime;

struct ControlState {
    const ControlDesign* design = nullptr;
    Rect rect{};
    Twips x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string caption;
    const Picture* picture = nullptr;
    bool enabled = true;  // timers: running
    bool visible = true;
    std::optional<Color> fore_color;
    int action = 0;  // media clips: the last Action set

    // Timers only.
    Millis due = 0;           // next tick
    bool held = false;        // a tick fell due while a message box was open
    std::uint64_t order = 0;  // when its tick was scheduled: breaks ties between equal due times

    Kind kind() const { return design->kind; }
};

class Scene;

// A control as a handler sees it. Reads are of the positions only; every
// write goes through the run time, which repaints and keeps the focus right.
class ControlRef {
public:
    ControlRef(Scene& s, int id) : s_(s), id_(id) {}

    Twips Left() const;
    Twips Top() const;
    Twips X1() const;
    Twips Y1() const;
    Twips X2() const;
    Twips Y2() const;

    void setLeft(Twips v);
    void setTop(Twips v);
    void setX1(Twips v);
    void setY1(Twips v);
    void setX2(Twips v);
    void setY2(Twips v);
    void setVisible(bool v);
    void setEnabled(bool v);
    void setCaption(std::string_view v);
    void setForeColor(Color c);

private:
    Scene& s_;
    int id_;
};

class Scene {
public:
    Scene(Runtime& rt, const SceneType& type);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // --- what handlers call ---------------------------------------------
    template <class E>
        requires std::is_enum_v<E>
    ControlRef operator[](E c) {
        return ControlRef(*this, static_cast<int>(c));
    }

    // Navigation: Show on another scene (or this one); hiding this one.
    void Show(std::string_view scene);
    void Hide();
    // Visible True on another scene: the same as Show.
    void SetVisible(std::string_view scene, bool visible);

    void ShowMessageBox(std::string_view text);  // titled "Z.E.P.O"
    void ShowMessageBox(std::string_view text, std::string_view title);

    template <class E>
    void CopyPicture(E source, E target) { copy_picture(int(source), int(target)); }
    template <class E>
    void EnableTimer(E t) { enable_timer(int(t)); }
    template <class E>
    void DisableTimer(E t) { disable_timer(int(t)); }

    // A media clip's Action 7 (play) and 9 (close).
    template <class E>
    void ActivateClip(E clip) { clip_action(int(clip), kClipActivate); }
    template <class E>
    void CloseClip(E clip) { clip_action(int(clip), kClipClose); }
    static constexpr int kClipActivate = 7;
    static constexpr int kClipClose = 9;

    void SystemBeep();
    double RandomFraction();
    static Color PaletteColor(int index);
    void SetPointer(int pointer);
    [[noreturn]] void ExitProgram();

    // --- what the run time and the hosts read ----------------------------
    std::string_view name() const { return design_.name; }
    const SceneDesign& design() const { return design_; }
    const HandlerTable& handlers() const { return handlers_; }
    bool visible() const { return visible_; }
    int pointer() const { return pointer_; }
    int focus() const { return focus_; }
    int pressed() const { return pressed_; }
    Color back_color() const { return design_.back_color.value_or(kDefaultBackColor); }
    const std::vector<ControlState>& controls() const { return controls_; }
    const ControlState& control(int id) const { return controls_.at(std::size_t(id)); }
    std::string_view control_name(int id) const { return design_.control_names[std::size_t(id)]; }
    int find_control(std::string_view name) const;  // -1 if none

    // Where a control lies inside the window, in twips (frames move their children).
    Rect placement_of(int id) const;
    PixelRect pixel_bounds(int id) const;  // what it covers on screen, for repainting
    bool shown_on_screen(int id) const;    // visible itself and within visible frames

    void* host_data = nullptr;  // the host's window for this scene

private:
    friend class Runtime;
    friend class ControlRef;

    ControlState& state(int id) { return controls_.at(std::size_t(id)); }
    void changed(int id);  // before and after a change: repaint what it covers
    void copy_picture(int source, int target);
    void enable_timer(int id);
    void disable_timer(int id);
    void clip_action(int id, int action);

    Runtime& rt_;
    const SceneDesign& design_;
    HandlerTable handlers_;
    std::vector<ControlState> controls_;
    bool visible_ = false;
    int pointer_ = kPointerDefault;
    int focus_ = -1;
    int pressed_ = -1;
    // The window's inside as the window system has it now: the design's
    // size until the player resizes a sizable window.
    Twips inside_width_ = 0, inside_height_ = 0;
};

}  // namespace zepo
