/*
 * Builds the lab game: three scene designs, their handlers and the shared script. Every handler
 * goes through note, which logs "scene.what" and then calls script().on, so tests see the order of
 * events and can act inside any of them.
 */
#include "tests/runtime/lab.h"

namespace zepo::lab {

// A function-local static, so every Runtime in the process shares one script, and tests clear it
// between cases.
Script& script() {
    static Script s;
    return s;
}

namespace {

// The entry is logged before on runs, so anything on logs comes after it. on gets what without the
// scene name, e.g. "Button1.Click".
void note(Scene& s, std::string what) {
    script().log.push_back(std::string(s.name()) + "." + what);
    if (script().on) script().on(s, what);
}

// Button2 has tab 0 and so gets the first focus. Image2 spans the whole inside and is declared
// last, so everything else lies in front of it for the mouse. Only Timer4 starts enabled, with an
// interval of 1000 ms.
const SceneDesign lab_design{
    .name = "lab",
    .caption = "lab",
    .placement = {0, 0, 6000, 4500},
    .controls = {
        button(L::Button1, {0, 0, 1500, 600}, "one", {.tab = 2}),
        button(L::Button2, {1500, 0, 1500, 600}, "two", {.tab = 0}),
        frame(L::Frame1, {3000, 0, 1500, 600}, {.tab = 1}),
        button(L::Inner, {0, 0, 750, 600}, "inner", {.tab = 3, .in = L::Frame1}),
        button(L::Hidden, {4500, 0, 1500, 600}, "hidden", {.visible = false, .tab = 4}),
        label(L::Label1, {0, 0, 3000, 1500}, "label", {.tab = 5}),
        image(L::Image1, {0, 1200, 3000, 1500}, Picture{"a", 200, 100}),
        line(L::Line1, 0, 2000, 6000, 2000, {.width = 5}),
        shape(L::Shape1, {0, 2500, 6000, 1000}),
        image(L::Image2, {0, 0, 6000, 4500}, Picture{"b", 400, 300}),
        timer(L::Timer1, 100),
        timer(L::Timer2, 100),
        timer(L::Timer3, 250),
        timer(L::Timer4, 1000, {.enabled = true}),
    },
    .control_names = L_names,
};

void lab_handlers(HandlerTable& t) {
    Handlers<L> on(t);
    // Label1 and Frame1 get no click handler, so clicks on them log nothing. Timers log their bare
    // name, as "lab.Timer4".
    for (L c : {L::Button1, L::Button2, L::Inner, L::Hidden, L::Image1, L::Image2})
        on.click(c, [c](Scene& s) { note(s, std::string(L_names[int(c)]) + ".Click"); });
    for (L c : {L::Button1, L::Inner, L::Label1, L::Image2, L::Frame1})
        on.mouse_move(c, [c](Scene& s) { note(s, std::string(L_names[int(c)]) + ".MouseMove"); });
    for (L c : {L::Timer1, L::Timer2, L::Timer3, L::Timer4})
        on.timer(c, [c](Scene& s) { note(s, std::string(L_names[int(c)])); });
    on.scene_mouse_move([](Scene& s) { note(s, "MouseMove"); });
}

const SceneDesign second_design{
    .name = "second",
    .caption = "second",
    .placement = {0, 0, 3000, 3000},
    .controls = {
        button(S::Go, {0, 0, 1500, 600}, "go", {.tab = 0}),
        timer(S::Timer1, 500, {.enabled = true}),
        timer(S::Road, 700, {.leads_on = true}),
    },
    .control_names = S_names,
};

void second_handlers(HandlerTable& t) {
    Handlers<S> on(t);
    on.load([](Scene& s) { note(s, "Load"); });
    on.click(S::Go, [](Scene& s) { note(s, "Go.Click"); });
    on.timer(S::Timer1, [](Scene& s) { note(s, "Timer1"); });
    on.timer(S::Road, [](Scene& s) { note(s, "Road"); });
}

const SceneDesign bare_design{
    .name = "bare",
    .caption = "bare",
    .placement = {0, 0, 3000, 3000},
    .window = {.border_style = 0},
    .controls = {button(B::Only, {0, 0, 1500, 600}, "only", {.tab = 0})},
    .control_names = B_names,
};

void bare_handlers(HandlerTable& t) {
    Handlers<B> on(t);
    on.click(B::Only, [](Scene& s) { note(s, "Only.Click"); });
}

const SceneType lab_type{&lab_design, &lab_handlers};
const SceneType second_type{&second_design, &second_handlers};
const SceneType bare_type{&bare_design, &bare_handlers};

}  // namespace

std::span<const SceneType* const> catalog() {
    static const SceneType* const all[] = {&lab_type, &second_type, &bare_type};
    return all;
}

}  // namespace zepo::lab
