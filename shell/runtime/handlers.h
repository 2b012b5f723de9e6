#pragma once
// The events a scene answers: one handler per control and event.
#include <array>
#include <functional>
#include <vector>

namespace zepo {

class Scene;

enum class Event : int { Click = 0, MouseMove = 1, Timer = 2 };

struct HandlerTable {
    using Handler = std::function<void(Scene&, int index)>;
    std::vector<std::array<Handler, 3>> controls;  // by control id, then event
    std::function<void(Scene&)> load;
    std::function<void(Scene&)> mouse_move;  // over the scene's bare surface

    const Handler* find(int control, Event e) const {
        if (control < 0 || control >= int(controls.size())) return nullptr;
        const auto& h = controls[control][int(e)];
        return h ? &h : nullptr;
    }
};

// What a scene module writes: on.click(C::Command1, [](Scene& s) { ... });
template <class E>
class Handlers {
public:
    explicit Handlers(HandlerTable& t) : t_(t) {}

    void click(E c, std::function<void(Scene&)> f) { set(c, Event::Click, plain(std::move(f))); }
    // A button of a control array is told its index.
    void click(E c, std::function<void(Scene&, int)> f) { set(c, Event::Click, std::move(f)); }
    void mouse_move(E c, std::function<void(Scene&)> f) { set(c, Event::MouseMove, plain(std::move(f))); }
    void timer(E c, std::function<void(Scene&)> f) { set(c, Event::Timer, plain(std::move(f))); }
    void load(std::function<void(Scene&)> f) { t_.load = std::move(f); }
    void scene_mouse_move(std::function<void(Scene&)> f) { t_.mouse_move = std::move(f); }

private:
    static HandlerTable::Handler plain(std::function<void(Scene&)> f) {
        return [f = std::move(f)](Scene& s, int) { f(s); };
    }
    void set(E c, Event e, HandlerTable::Handler h) {
        const auto i = static_cast<std::size_t>(c);
        if (t_.controls.size() <= i) t_.controls.resize(i + 1);
        t_.controls[i][static_cast<int>(e)] = std::move(h);
    }
    HandlerTable& t_;
};

// A scene as the game knows it: its table and the binding of its handlers.
struct SceneDesign;
struct SceneType {
    const SceneDesign* design;
    void (*bind)(HandlerTable&);
};

}  // namespace zepo
