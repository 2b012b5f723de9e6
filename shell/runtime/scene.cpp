/*
 * Holds a scene's live state and carries out its handlers' requests. The constructor copies each
 * designed control into a ControlState. Navigation, message boxes, timers and the program's end go
 * to the Runtime, and ControlRef edits the controls. Each visible edit calls changed() before and
 * after the change; changed() turns the control's placement, summed up its frames, into pixels and
 * reports them dirty to the host. The random state and the beep count live in the Runtime and are
 * shared by every scene.
 */
#include "shell/runtime/scene.h"

#include <algorithm>
#include <array>

#include "shell/runtime/runtime.h"

namespace zepo {

// controls_ keeps the design's order, so a control's id indexes both, and each state points back
// into the design the scene refers to.
Scene::Scene(Runtime& rt, const SceneType& type)
    : rt_(rt),
      design_(*type.design),
      inside_width_(design_.placement.width),
      inside_height_(design_.placement.height) {
    controls_.reserve(design_.controls.size());
    for (const auto& d : design_.controls) {
        ControlState c;
        c.design = &d;
        c.rect = d.rect;
        c.x1 = d.x1;
        c.y1 = d.y1;
        c.x2 = d.x2;
        c.y2 = d.y2;
        c.caption = std::string(d.caption);
        c.picture = d.picture;
        c.visible = d.visible;
        // Timers start disabled: the run time starts the design-enabled ones.
        c.enabled = d.kind == Kind::Timer ? false : d.enabled;
        c.fore_color = d.fore_color;
        controls_.push_back(std::move(c));
    }
    if (type.bind) type.bind(handlers_);
}

int Scene::find_control(std::string_view name) const {
    for (std::size_t i = 0; i < design_.control_names.size(); ++i)
        if (design_.control_names[i] == name) return int(i);
    return -1;
}

// Each enclosing frame's left and top are added until a negative container ends the chain: left
// 100 inside a frame at 300 gives 400.
Rect Scene::placement_of(int id) const {
    const auto& c = control(id);
    Rect r = c.rect;
    for (int f = c.design->container; f >= 0; f = control(f).design->container) {
        r.left += control(f).rect.left;
        r.top += control(f).rect.top;
    }
    return r;
}

// One hidden frame anywhere up the chain hides the control.
bool Scene::shown_on_screen(int id) const {
    for (int i = id; i >= 0; i = control(i).design->container)
        if (!control(i).visible) return false;
    return true;
}

namespace {
// Rounds toward minus infinity for negatives too: floor_px(-1) is -1 where plain division gives 0,
// and ceil_px(16) = -floor_px(-16) = 2.
int floor_px(Twips t) { return t >= 0 ? t / kTwipsPerPixel : -((-t + kTwipsPerPixel - 1) / kTwipsPerPixel); }
int ceil_px(Twips t) { return -floor_px(-t); }
}  // namespace

// Lines span their end points plus the border width and one pixel on each side: ends at 0 and 30
// with border 1 give x -2, width 6. Other controls round outward: left 20, width 30 gives x 1,
// width 3.
PixelRect Scene::pixel_bounds(int id) const {
    const auto& c = control(id);
    if (c.kind() == Kind::Timer) return {};
    if (c.kind() == Kind::Line) {
        const int pad = c.design->border_width + 1;
        const int x0 = floor_px(std::min(c.x1, c.x2)) - pad, y0 = floor_px(std::min(c.y1, c.y2)) - pad;
        const int x1 = ceil_px(std::max(c.x1, c.x2)) + pad, y1 = ceil_px(std::max(c.y1, c.y2)) + pad;
        return {x0, y0, x1 - x0, y1 - y0};
    }
    const Rect r = placement_of(id);
    const int x0 = floor_px(r.left), y0 = floor_px(r.top);
    return {x0, y0, ceil_px(r.left + r.width) - x0, ceil_px(r.top + r.height) - y0};
}

void Scene::changed(int id) {
    // What cannot be seen needs no repainting: a hidden scene is painted
    // whole when shown, and a hidden control (a chain's counter) shows
    // nothing; a control that appears or goes is caught on its visible side.
    if (!visible_ || !shown_on_screen(id)) return;
    rt_.host_.window_dirty(*this, pixel_bounds(id));
}

void Scene::Show(std::string_view scene) { rt_.show(scene); }

void Scene::Hide() { rt_.hide(*this); }

// Hiding an unknown scene does nothing.
void Scene::SetVisible(std::string_view scene, bool visible) {
    if (visible) {
        rt_.show(scene);
    } else if (Scene* s = rt_.find(scene)) {
        rt_.hide(*s);
    }
}

void Scene::ShowMessageBox(std::string_view text) { rt_.message_box(text, Runtime::kApplicationTitle); }

void Scene::ShowMessageBox(std::string_view text, std::string_view title) { rt_.message_box(text, title); }

void Scene::copy_picture(int source, int target) {
    changed(target);
    state(target).picture = control(source).picture;
    changed(target);
}

void Scene::enable_timer(int id) { rt_.arm(*this, id); }

// Also drops held, the mark of a tick that fell due while a message box was open.
void Scene::disable_timer(int id) {
    auto& c = state(id);
    c.enabled = false;
    c.held = false;
}

void Scene::clip_action(int id, int action) {
    state(id).action = action;
    rt_.host_.clip_action(*this, id, action);
}

void Scene::SystemBeep() {
    ++rt_.beeps_;
    rt_.host_.beep();
}

double Scene::RandomFraction() {
    // The classic 24-bit generator of the desktop BASICs, never seeded: the
    // same run gives the same numbers.
    rt_.random_ = (rt_.random_ * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    // Masked to 24 bits and divided by 2^24, each result lies in [0, 1).
    return double(rt_.random_) / double(1u << 24);
}

Color Scene::PaletteColor(int index) {
    static constexpr std::array<Color, 16> palette{
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    // at() throws std::out_of_range for an index outside 0 to 15.
    return palette.at(std::size_t(index));
}

void Scene::SetPointer(int pointer) {
    pointer_ = pointer;
    rt_.host_.pointer_changed(*this);
}

void Scene::ExitProgram() { rt_.exit_program(); }

// --- ControlRef -----------------------------------------------------------

Twips ControlRef::Left() const { return s_.control(id_).rect.left; }
Twips ControlRef::Top() const { return s_.control(id_).rect.top; }
Twips ControlRef::X1() const { return s_.control(id_).x1; }
Twips ControlRef::Y1() const { return s_.control(id_).y1; }
Twips ControlRef::X2() const { return s_.control(id_).x2; }
Twips ControlRef::Y2() const { return s_.control(id_).y2; }

// Both calls are needed: the first repaints where the control was, the second where it now is.
#define ZEPO_SETTER(Name, member)            \
    void ControlRef::set##Name(Twips v) {    \
        s_.changed(id_);                     \
        s_.state(id_).member = v;            \
        s_.changed(id_);                     \
    }
ZEPO_SETTER(Left, rect.left)
ZEPO_SETTER(Top, rect.top)
ZEPO_SETTER(X1, x1)
ZEPO_SETTER(Y1, y1)
ZEPO_SETTER(X2, x2)
ZEPO_SETTER(Y2, y2)
#undef ZEPO_SETTER

void ControlRef::setVisible(bool v) {
    // changed() skips hidden controls, so hiding repaints through the first call and showing
    // through the second.
    s_.changed(id_);
    s_.state(id_).visible = v;
    s_.changed(id_);
    // Only hiding needs the run time to move focus and press off the control.
    if (!v) s_.rt_.lost_control(s_, id_);
}

void ControlRef::setEnabled(bool v) {
    // A timer's Enabled starts or stops it and repaints nothing.
    if (s_.control(id_).kind() == Kind::Timer) {
        if (v) s_.enable_timer(id_);
        else s_.disable_timer(id_);
        return;
    }
    s_.changed(id_);
    s_.state(id_).enabled = v;
    s_.changed(id_);
    if (!v) s_.rt_.lost_control(s_, id_);
}

void ControlRef::setCaption(std::string_view v) {
    s_.changed(id_);
    s_.state(id_).caption = std::string(v);
    s_.changed(id_);
}

// The area does not move, so one repaint after the change covers it.
void ControlRef::setForeColor(Color c) {
    s_.state(id_).fore_color = c;
    s_.changed(id_);
}

}  // namespace zepo
