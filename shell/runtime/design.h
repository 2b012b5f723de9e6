#pragma once
// A scene's design-time table: its window and its controls, front to back.
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "shell/runtime/picture.h"
#include "shell/runtime/types.h"

namespace zepo {

struct ControlDesign {
    int id = -1;  // the control's place in its scene's list
    Kind kind = Kind::Label;
    Rect rect{};
    Twips x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // lines
    std::string_view caption{};
    const Picture* picture = nullptr;
    const EmbeddedObject* object = nullptr;  // media clips
    bool enabled = true;
    bool visible = true;
    bool stretch = false;
    int tab = -1;        // tab position; -1 for kinds that have none
    int index = -1;      // index within a control array
    int container = -1;  // the frame that holds it
    std::optional<Color> back_color{};
    std::optional<Color> fore_color{};
    std::optional<Color> border_color{};
    Font font{};
    int border_width = 1;  // pixels
    int interval = 0;      // timers, milliseconds
    bool leads_on = false; // a timer that can still lead to a scene being shown
};

struct WindowOptions {
    int border_style = 2;  // 0: no border and no title bar; 2: sizable
    bool control_box = true;
    bool min_button = true;
    bool max_button = true;
    bool show_in_taskbar = true;
    const Picture* icon = nullptr;  // none: the window carries no icon of its own
};

struct SceneDesign {
    std::string_view name{};
    std::string_view caption{};
    Rect placement{};  // screen place and inside size
    std::optional<Color> back_color{};
    WindowOptions window{};
    std::vector<ControlDesign> controls{};
    std::span<const std::string_view> control_names{};
};

// The optional properties of a control in a design table.
template <class E>
struct Props {
    bool enabled = true;
    bool visible = true;
    int tab = -1;
    int index = -1;
    std::optional<E> in{};  // the frame that holds it
    bool stretch = false;
    std::optional<Color> back{};
    std::optional<Color> fore{};
    std::optional<Color> border{};
    Font font{};
    int width = 1;  // border width in pixels
};

namespace design_detail {
template <class E>
ControlDesign make(E id, Kind kind, const Props<E>& p) {
    ControlDesign c;
    c.id = static_cast<int>(id);
    c.kind = kind;
    c.enabled = p.enabled;
    c.visible = p.visible;
    c.tab = p.tab;
    c.index = p.index;
    c.container = p.in ? static_cast<int>(*p.in) : -1;
    c.stretch = p.stretch;
    c.back_color = p.back;
    c.fore_color = p.fore;
    c.border_color = p.border;
    c.font = p.font;
    c.border_width = p.width;
    return c;
}
}  // namespace design_detail

template <class E>
ControlDesign button(E id, Rect r, std::string_view caption, Props<E> p = {}) {
    auto c = design_detail::make(id, Kind::Button, p);
    c.rect = r;
    c.caption = caption;
    return c;
}

template <class E>
ControlDesign image(E id, Rect r, const Picture& picture, Props<E> p = {}) {
    auto c = design_detail::make(id, Kind::Image, p);
    c.rect = r;
    c.picture = &picture;
    return c;
}

template <class E>
ControlDesign label(E id, Rect r, std::string_view caption, Props<E> p = {}) {
    auto c = design_detail::make(id, Kind::Label, p);
    c.rect = r;
    c.caption = caption;
    return c;
}

struct TimerProps {
    bool enabled = false;
    bool leads_on = false;
};

template <class E>
ControlDesign timer(E id, int interval, TimerProps t = {}) {
    auto c = design_detail::make(id, Kind::Timer, Props<E>{});
    c.interval = interval;
    c.enabled = t.enabled;
    c.leads_on = t.leads_on;
    return c;
}

template <class E>
ControlDesign line(E id, Twips x1, Twips y1, Twips x2, Twips y2, Props<E> p = {}) {
    auto c = design_detail::make(id, Kind::Line, p);
    c.x1 = x1;
    c.y1 = y1;
    c.x2 = x2;
    c.y2 = y2;
    return c;
}

template <class E>
ControlDesign shape(E id, Rect r, Props<E> p = {}) {
    auto c = design_detail::make(id, Kind::Shape, p);
    c.rect = r;
    return c;
}

template <class E>
ControlDesign frame(E id, Rect r, Props<E> p = {}) {
    auto c = design_detail::make(id, Kind::Frame, p);
    c.rect = r;
    return c;
}

template <class E>
ControlDesign clip(E id, Rect r, const EmbeddedObject& object, Props<E> p = {}) {
    auto c = design_detail::make(id, Kind::Clip, p);
    c.rect = r;
    c.object = &object;
    return c;
}

}  // namespace zepo

// One list per scene gives both the control enum (a misspelt control does
// not compile) and the names that the scenario runner and dumps use:
//   #define STREET_CONTROLS(X) X(Command2) X(Command4) X(Command1) X(Image1)
//   ZEPO_CONTROLS(Street, STREET_CONTROLS)
#define ZEPO_CONTROL_ENUM_ITEM(n) n,
#define ZEPO_CONTROL_NAME_ITEM(n) std::string_view{#n},
#define ZEPO_CONTROLS(Enum, LIST)                                  \
    enum class Enum : int { LIST(ZEPO_CONTROL_ENUM_ITEM) };        \
    inline constexpr std::string_view Enum##_names[] = {LIST(ZEPO_CONTROL_NAME_ITEM)};
