/*
 * The run time behind every scene: it keeps the catalog of scene types; it creates, shows, hides
 * and destroys scenes; and it turns the host's input, clock and close calls into handler calls.
 * Each host entry point runs its work inside enter, which counts the nesting depth, delivers the
 * timer ticks that fell due, flushes the host and asks to be woken at the next due time. Input
 * that arrives while a handler runs (depth_ above zero) is dropped. Ticks that fall due while a
 * message box is open are held and delivered afterwards, once per timer. ProgramEnd, thrown by
 * exit_program or fail, unwinds to enter; once ended_ is set, every entry point returns at once.
 */
#include "shell/runtime/runtime.h"

#include <algorithm>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace zepo {

namespace {

// Raises the count it is given for exactly its own lifetime, so depth_ and box_depth_ fall back
// even when a handler throws ProgramEnd through it.
struct Counter {
    explicit Counter(int& n) : n_(n) { ++n_; }
    ~Counter() { --n_; }
    Counter(const Counter&) = delete;
    Counter& operator=(const Counter&) = delete;
    int& n_;
};

// The kinds that hit tests first, as lying above images and labels.
bool windowed(Kind k) { return k == Kind::Button || k == Kind::Frame || k == Kind::Clip; }

}  // namespace

// Checks each design once: the name list and the control list must match in length, and every
// control's id must equal its place in the list, because all later code indexes controls by id.
Runtime::Runtime(std::span<const SceneType* const> catalog, std::string_view start, Host& host)
    : start_(start), host_(host) {
    for (const SceneType* t : catalog) {
        const SceneDesign& d = *t->design;
        // The control list must follow the scene's control enum exactly.
        if (d.control_names.size() != d.controls.size())
            throw std::logic_error("scene " + std::string(d.name) + ": names and controls differ in number");
        for (std::size_t i = 0; i < d.controls.size(); ++i)
            if (d.controls[i].id != int(i))
                throw std::logic_error("scene " + std::string(d.name) + ": control " +
                                       std::string(d.control_names[i]) + " out of order in its table");
        catalog_.emplace(std::string(d.name), t);
    }
}

Runtime::~Runtime() = default;

// --- entry points ---------------------------------------------------------

template <class F>
void Runtime::enter(F&& f) {
    if (ended_) return;
    // depth_ stays raised for the whole call, so input the host passes in while f runs (for
    // instance during a message box) is turned away.
    Counter depth(depth_);
    // arm measures new timers from now_; tick later moves it to each tick's own due time.
    now_ = host_.now();
    try {
        f();
        // Then the ticks that fell due meanwhile, held ones first in due order.
        deliver_ticks();
    } catch (const ProgramEnd&) {
        // ExitProgram or a failure: nothing after it runs.
    }
    // Flushing and rewaking also run after ProgramEnd; an ended program asks for no wake at all.
    host_.flush();
    host_.wake_at(ended_ ? std::nullopt : next_due());
}

void Runtime::start() {
    enter([&] { show(start_); });
}

void Runtime::clock() {
    if (ended_) return;
    if (depth_ > 0) {
        // Inside a message box the tick waits for the box to close; in any
        // other nesting the outermost handler delivers it when it ends.
        if (box_open()) hold_due_ticks();
        // next_due skips held timers, so the wake is set only by timers that are not yet due.
        host_.wake_at(next_due());
        return;
    }
    enter([] {});
}

void Runtime::mouse_down(Scene& s, Twips x, Twips y) {
    if (depth_ > 0 || !s.visible_) return;
    enter([&] {
        const int h = under_mouse(s, x, y);
        // Remembered so that mouse_up can tell whether press and release hit the same control; h
        // may be -1 for the bare surface.
        down_scene_ = &s;
        down_control_ = h;
        if (h >= 0 && s.control(h).kind() == Kind::Button) {
            focus(s, h);
            s.pressed_ = h;
            s.changed(h);
        }
    });
}

void Runtime::mouse_up(Scene& s, Twips x, Twips y) {
    if (depth_ > 0 || !s.visible_) return;
    enter([&] {
        const int h = under_mouse(s, x, y);
        // For example, pressing Command1 and releasing over Image1 gives no click at all; the
        // pressed look is cleared either way.
        const bool same = down_scene_ == &s && down_control_ == h;
        down_scene_ = nullptr;
        down_control_ = kNowhere;
        if (s.pressed_ >= 0) {
            const int p = s.pressed_;
            s.pressed_ = -1;
            s.changed(p);
        }
        if (same && h >= 0) dispatch(s, h, Event::Click);
    });
}

void Runtime::mouse_move(Scene& s, Twips x, Twips y) {
    if (depth_ > 0 || !s.visible_) return;
    const int h = under_mouse(s, x, y);
    // kNowhere comes only from outside the inside area; -1, the bare surface, still reaches the
    // scene's own mouse_move handler.
    if (h == kNowhere) return;  // a drag out of the window: not even the scene hears of it
    enter([&] {
        if (h >= 0) {
            dispatch(s, h, Event::MouseMove);
        } else if (s.handlers_.mouse_move) {
            s.handlers_.mouse_move(s);
        }
    });
}

void Runtime::key(Scene& s, Key k) {
    if (depth_ > 0 || !s.visible_) return;
    enter([&] {
        if (k == Key::Enter || k == Key::Space) {
            // The focused control is clicked only if it can still take focus at this moment.
            if (s.focus_ >= 0 && can_focus(s, s.focus_)) dispatch(s, s.focus_, Event::Click);
            return;
        }
        const auto order = tab_order(s);
        if (order.empty()) return;
        const int n = int(order.size());
        // Backward is a step of n - 1, which is one back modulo n: with n = 3 and the focus at
        // position 0, the first try is (0 + 2) % 3 = 2.
        const int step = k == Key::Tab ? 1 : n - 1;
        auto at = std::find(order.begin(), order.end(), s.focus_);
        // With no focus in the order, Tab starts at n - 1, so its first try is position 0, and a
        // backward step starts at 0, so its first try is n - 1; the loop tries every position
        // once, ending on the start at i = n.
        int start = at == order.end() ? (k == Key::Tab ? n - 1 : 0) : int(at - order.begin());
        for (int i = 1; i <= n; ++i) {
            const int c = order[std::size_t((start + i * step) % n)];
            if (can_focus(s, c)) {
                focus(s, c);
                return;
            }
        }
    });
}

bool Runtime::close_request(Scene& s) {
    if (ended_) return true;
    const bool has_close_box = s.design_.window.border_style != 0 && s.design_.window.control_box;
    // false refuses the close: a window without a close box, or one asked to close while a handler
    // runs, stays open.
    if (!has_close_box || depth_ > 0) return false;
    enter([&] {
        destroy(s);
        // No window left and nothing that can still show one: end, rather
        // than leave an invisible process behind.
        if (!anything_left()) end_program();
    });
    return true;
}

void Runtime::show_scene(std::string_view name) {
    if (depth_ > 0) return;
    enter([&] { show(name); });
}

void Runtime::activated(Scene& s) {
    if (!ended_ && s.visible_) active_ = &s;
}

// --- ticks ----------------------------------------------------------------

std::optional<Millis> Runtime::next_due() const {
    // Held timers are left out because deliver_ticks takes them without waiting; nullopt when no
    // timer is running.
    std::optional<Millis> best;
    for (const auto& s : scenes_)
        for (const auto& c : s->controls_)
            if (c.kind() == Kind::Timer && c.enabled && !c.held && (!best || c.due < *best)) best = c.due;
    return best;
}

void Runtime::hold_due_ticks() {
    const Millis t = host_.now();
    for (const auto& s : scenes_)
        for (auto& c : s->controls_)
            if (c.kind() == Kind::Timer && c.enabled && !c.held && c.due <= t) c.held = true;
}

void Runtime::deliver_ticks() {
    // Due order; equal due times go to the tick that was scheduled first, so a
    // successor takes its predecessor's place in the round.
    while (!ended_) {
        const Millis t = host_.now();
        Scene* scene = nullptr;
        int timer = -1;
        for (const auto& s : scenes_) {
            for (std::size_t i = 0; i < s->controls_.size(); ++i) {
                const auto& c = s->controls_[i];
                if (c.kind() != Kind::Timer || !c.enabled || (!c.held && c.due > t)) continue;
                if (scene) {
                    const auto& b = scene->controls_[std::size_t(timer)];
                    // b is the best so far; c replaces it only if it is due earlier, or due at the
                    // same time with a lower order.
                    if (b.due < c.due || (b.due == c.due && b.order < c.order)) continue;
                }
                scene = s.get();
                timer = int(i);
            }
        }
        if (!scene) return;
        tick(*scene, timer, scene->controls_[std::size_t(timer)].held);
    }
}

void Runtime::tick(Scene& s, int timer, bool was_held) {
    auto& c = s.state(timer);
    if (tick_observer_) tick_observer_(s, timer, c.due, host_.now());
    // Every tick keeps the absolute schedule, so lateness never accumulates.
    // A held tick stands for all those that fell due while the box was open:
    // it acts at the last of them, so the timer keeps its own rhythm and
    // does not fall in step with a timer that the box's handler enables.
    if (was_held) {
        const Millis interval = c.design->interval;
        // Example: interval 100, due at 1000, box closed at 1350: (1350 - 1000) / 100 * 100 = 300,
        // so the tick acts at 1300 and the next falls due at 1400.
        c.due += (host_.now() - c.due) / interval * interval;
    }
    now_ = c.due;
    c.held = false;
    c.due = now_ + c.design->interval;
    // A fresh order puts this timer behind those scheduled before it whenever due times tie.
    c.order = ++schedule_order_;
    dispatch(s, timer, Event::Timer);
}

void Runtime::arm(Scene& s, int timer) {
    auto& c = s.state(timer);
    // Arming a running timer leaves its due time alone.
    if (c.enabled) return;  // already running: its rhythm goes on
    c.enabled = true;
    c.held = false;
    c.order = ++schedule_order_;
    // An interval of 0 never ticks.
    c.due = c.design->interval > 0 ? now_ + c.design->interval : std::numeric_limits<Millis>::max();
}

// --- dispatch -------------------------------------------------------------

void Runtime::dispatch(Scene& s, int control, Event e, bool check_state) {
    if (ended_) return;
    const ControlState& c = s.control(control);
    // The one place where input to hidden or disabled controls is dropped.
    if (check_state) {
        if (e == Event::Timer) {
            if (!c.enabled) return;
        } else {
            // Clicks and mouse moves also need the scene visible and the control shown on the
            // screen; disabled buttons hear nothing.
            if (!s.visible_ || !s.shown_on_screen(control)) return;
            if (c.kind() == Kind::Button && !c.enabled) return;
        }
    }
    const auto* h = s.handlers_.find(control, e);
    if (!h) return;
    // Counted only around the handler call, so input that arrives while the handler runs is
    // dropped; the handler is told the control's array index.
    Counter depth(depth_);
    (*h)(s, c.design->index);
}

int Runtime::under_mouse(const Scene& s, Twips x, Twips y) const {
    // Outside the window's inside area (a drag out of it, or a press that
    // the window system reports there) the mouse is over no part of the
    // scene, whatever control lies there beyond the edge.
    return inside(s, x, y) ? hit(s, x, y) : kNowhere;
}

bool Runtime::inside(const Scene& s, Twips x, Twips y) {
    // The inside size is the one the host last reported through resized.
    return Rect{0, 0, s.inside_width_, s.inside_height_}.contains(x, y);
}

void Runtime::resized(Scene& s, Twips width, Twips height) {
    s.inside_width_ = width;
    s.inside_height_ = height;
}

int Runtime::hit(const Scene& s, Twips x, Twips y) const {
    const int n = int(s.controls_.size());
    // Buttons and frames lie above everything else.
    for (int id = 0; id < n; ++id) {
        const auto& c = s.control(id);
        if (!windowed(c.kind()) || c.design->container >= 0 || !c.visible) continue;
        if (!s.placement_of(id).contains(x, y)) continue;
        if (c.kind() == Kind::Frame) {
            for (int ch = 0; ch < n; ++ch) {
                const auto& k = s.control(ch);
                if (k.design->container != id || !k.visible || !s.placement_of(ch).contains(x, y)) continue;
                // A disabled button leaves the mouse to its container.
                return (k.kind() == Kind::Button && !k.enabled) ? id : ch;
            }
            return id;
        }
        // A disabled top-level button shields whatever lies under it: the mouse is over the bare
        // surface.
        if (c.kind() == Kind::Button && !c.enabled) return -1;
        return id;
    }
    // Then images and labels, the earlier in the list in front; lines and
    // shapes never take the mouse.
    for (int id = 0; id < n; ++id) {
        const auto& c = s.control(id);
        if ((c.kind() == Kind::Image || c.kind() == Kind::Label) && c.design->container < 0 && c.visible &&
            s.placement_of(id).contains(x, y))
            return id;
    }
    return -1;
}

// --- focus ----------------------------------------------------------------

bool Runtime::can_focus(const Scene& s, int id) const {
    const auto& c = s.control(id);
    if (c.kind() != Kind::Button && c.kind() != Kind::Clip) return false;
    // The control and every container above it must be visible and enabled; a container of -1 ends
    // the walk.
    for (int i = id; i >= 0; i = s.control(i).design->container)
        if (!s.control(i).visible || !s.control(i).enabled) return false;
    return true;
}

std::vector<int> Runtime::tab_order(const Scene& s) const {
    std::vector<int> order;
    for (int id = 0; id < int(s.controls_.size()); ++id)
        if (s.control(id).design->tab >= 0) order.push_back(id);
    // Stable, so controls with equal tab positions keep their list order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return s.control(a).design->tab < s.control(b).design->tab; });
    return order;
}

void Runtime::focus(Scene& s, int id) {
    // Both the old and the new focus are reported changed; an id of -1 clears the focus.
    if (s.focus_ == id) return;
    if (s.focus_ >= 0) s.changed(s.focus_);
    s.focus_ = id;
    if (id >= 0) s.changed(id);
}

void Runtime::lost_control(Scene& s, int) {
    // A pressed control that can no longer take focus loses its pressed look.
    if (s.pressed_ >= 0 && !can_focus(s, s.pressed_)) {
        s.changed(s.pressed_);
        s.pressed_ = -1;
    }
    if (s.focus_ < 0 || can_focus(s, s.focus_)) return;
    // The focus moves on along the tab order, or to nothing.
    const auto order = tab_order(s);
    const int lost = s.focus_;
    auto at = std::find(order.begin(), order.end(), lost);
    const int n = int(order.size());
    const int from = at == order.end() ? -1 : int(at - order.begin());
    int next = -1;
    // Starting after the lost control and stopping before coming back to it; if it is not in the
    // order, or no other control can take focus, the focus goes to nothing.
    for (int i = 1; i < n && from >= 0; ++i) {
        const int c = order[std::size_t((from + i) % n)];
        if (can_focus(s, c)) {
            next = c;
            break;
        }
    }
    focus(s, next);
}

// --- scenes ---------------------------------------------------------------

const SceneType* Runtime::type(std::string_view name) const {
    auto it = catalog_.find(name);
    return it == catalog_.end() ? nullptr : it->second;
}

Scene* Runtime::find(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

std::vector<Scene*> Runtime::scenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    return out;
}

Scene& Runtime::show(std::string_view name) {
    Scene* s = find(name);
    if (!s) {
        const SceneType* t = type(name);
        // fail throws, so an unknown name never reaches create.
        if (!t) fail("the scene \"" + std::string(name) + "\" does not exist in this game");
        s = &create(*t);
    }
    const bool was_hidden = !s->visible_;
    s->visible_ = true;
    // Controls may have changed while the scene was hidden, so the focus is checked again.
    if (was_hidden && s->focus_ >= 0 && !can_focus(*s, s->focus_)) lost_control(*s, s->focus_);
    host_.window_shown(*s);
    active_ = s;
    return *s;
}

Scene& Runtime::create(const SceneType& t) {
    // The scene is in scenes_ before its load handler runs, so find already sees it.
    scenes_.push_back(std::make_unique<Scene>(*this, t));
    Scene& s = *scenes_.back();
    host_.window_created(s);
    for (int id = 0; id < int(s.controls_.size()); ++id) {
        const auto& c = s.control(id);
        if (c.kind() == Kind::Timer && c.design->enabled) arm(s, id);
    }
    for (int id : tab_order(s)) {
        if (can_focus(s, id)) {
            // Set directly, without changed: the window has not been painted yet.
            s.focus_ = id;
            break;
        }
    }
    if (s.handlers_.load) {
        // Input that arrives while load runs is dropped like that during any other handler.
        Counter depth(depth_);
        s.handlers_.load(s);
    }
    return s;
}

void Runtime::hide(Scene& s) {
    // Hiding keeps the scene, its state and its timers; only its visibility and its place as the
    // active scene change.
    if (!s.visible_) return;
    s.visible_ = false;
    host_.window_hidden(s);
    if (active_ == &s) active_ = nullptr;
}

void Runtime::destroy(Scene& s) {
    // Cleared before the scene is freed, so neither the pending press nor active_ points at a
    // freed scene.
    if (down_scene_ == &s) {
        down_scene_ = nullptr;
        down_control_ = kNowhere;
    }
    if (active_ == &s) active_ = nullptr;
    host_.window_destroyed(s);
    // The host is told while the scene can still be read; erasing its unique_ptr frees it.
    scenes_.erase(std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& p) { return p.get() == &s; }));
}

bool Runtime::anything_left() const {
    for (const auto& s : scenes_) {
        if (s->visible_) return true;
        for (const auto& c : s->controls_)
            if (c.kind() == Kind::Timer && c.enabled && c.design->leads_on) return true;
    }
    return false;
}

// --- services -------------------------------------------------------------

void Runtime::message_box(std::string_view text, std::string_view title) {
    if (ended_) return;
    // flush runs before the box opens so that what the handler changed is shown behind it.
    host_.flush();  // what the handler changed stands behind its box
    {
        Counter boxes(box_depth_);
        box_.emplace(std::string(text), std::string(title));
        struct Clear {
            std::optional<std::pair<std::string, std::string>>& b;
            // Clears box_ even if the host's box throws.
            ~Clear() { b.reset(); }
        } clear{box_};
        host_.message_box(text, title);
    }
    // Ticks that fell due while the box was open are held, one per timer.
    hold_due_ticks();
    // Timers armed after the box count from the moment it closed.
    now_ = host_.now();
}

void Runtime::end_program() {
    if (ended_) return;
    // Every timer is stopped, so next_due finds none.
    ended_ = true;
    for (const auto& s : scenes_)
        for (auto& c : s->controls_)
            if (c.kind() == Kind::Timer) c.enabled = c.held = false;
    host_.program_ended();
}

// Unlike exit_program, end returns to the handler, but dispatch then calls no further handlers.
void Runtime::end() { end_program(); }

void Runtime::exit_program() {
    end_program();
    throw ProgramEnd{};
}

void Runtime::fail(std::string report) {
    // The report reaches the host before the program ends.
    host_.failure(report);
    end_program();
    throw ProgramEnd{};
}

// --- printing -------------------------------------------------------------

namespace {
const char* kind_name(Kind k) {
    switch (k) {
        case Kind::Button: return "Button";
        case Kind::Image: return "Image";
        case Kind::Label: return "Label";
        case Kind::Timer: return "Timer";
        case Kind::Line: return "Line";
        case Kind::Shape: return "Shape";
        case Kind::Frame: return "Frame";
        case Kind::Clip: return "Clip";
    }
    // Only for a value outside the listed kinds.
    return "?";
}
const char* yes(bool b) { return b ? "True" : "False"; }
}  // namespace

// One line for the scene, then one per control in id order; a timer shows its due time only while
// it is enabled.
std::string Runtime::dump(const Scene& s) const {
    std::ostringstream o;
    o << "scene " << s.name() << (s.visible() ? " visible" : " hidden") << " pointer=" << s.pointer()
      << " focus=" << (s.focus() >= 0 ? std::string(s.control_name(s.focus())) : std::string("none")) << '\n';
    for (int id = 0; id < int(s.controls().size()); ++id) {
        const auto& c = s.control(id);
        o << "  " << s.control_name(id) << ' ' << kind_name(c.kind());
        switch (c.kind()) {
            case Kind::Timer:
                o << " Interval=" << c.design->interval << " Enabled=" << yes(c.enabled);
                if (c.enabled) o << " due=" << c.due << (c.held ? " held" : "");
                break;
            case Kind::Line:
                o << " X1=" << c.x1 << " Y1=" << c.y1 << " X2=" << c.x2 << " Y2=" << c.y2
                  << " Visible=" << yes(c.visible);
                break;
            default:
                o << " Left=" << c.rect.left << " Top=" << c.rect.top << " Visible=" << yes(c.visible);
                if (c.kind() == Kind::Button) o << " Enabled=" << yes(c.enabled);
                if (c.kind() == Kind::Button || c.kind() == Kind::Label) o << " Caption=\"" << c.caption << '"';
                if (c.picture) o << " Picture=" << c.picture->id;
                break;
        }
        o << '\n';
    }
    return o.str();
}

}  // namespace zepo
