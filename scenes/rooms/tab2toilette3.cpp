// tab2toilette3 — the urinals, and a vending machine on the wall.
#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/runtime/scene.h"

namespace zepo::scenes {
namespace {

// Three buttons are the only members of their control arrays.
#define TAB2TOILETTE3_CONTROLS(X) X(Command4) X(Command2) X(Command1) X(Command3) X(Image5) X(Image3) X(Image2) X(Image1)
// ZEPO_CONTROLS expands the list. The `.index` fields below give each array's single member its
// index.
ZEPO_CONTROLS(C, TAB2TOILETTE3_CONTROLS)

const SceneDesign design{
    .name = "tab2toilette3",
    .caption = "Z.E.P.O.",
    .placement = {2310, 630, 7485, 7470},
    .controls = {
        button(C::Command4, {2880, 6840, 1215, 495}, "tuer", {.enabled = false, .tab = 3}),
        button(C::Command2, {2865, 6000, 1215, 495}, "avant", {.enabled = false, .tab = 2, .index = 1}),
        button(C::Command1, {0, 6300, 1215, 495}, "gauche", {.tab = 1, .index = 0}),
        button(C::Command3, {6195, 6270, 1215, 495}, "droit", {.enabled = false, .tab = 0, .index = 0}),
        image(C::Image5, {6675, -15, 750, 750}, pictures::corner_logo),
        image(C::Image3, {105, 795, 1845, 3225}, pictures::urinals_machine),
        image(C::Image2, {2565, 1575, 1530, 1575}, pictures::urinals_bowl),
        image(C::Image1, {0, -15, 7500, 6000}, pictures::urinals),
    },
    .control_names = C_names,
};

void handlers(HandlerTable& table) {
    Handlers<C> on(table);
    // Command1 is an array member, so its click handler takes the index as well. With index 0 as
    // its only member, the index carries nothing and is ignored.
    on.click(C::Command1, [](Scene& s, int /*index*/) {
        s.Show("tab2toilette2");
        s.Hide();
    });
    // The bowl and the vending machine each answer a click with their own box; the scene stays
    // put.
    on.click(C::Image2, [](Scene& s) { s.ShowMessageBox("une bonne piss", "haaa"); });
    on.click(C::Image3, [](Scene& s) { s.ShowMessageBox("une p'tit vite asoir", "Hoho"); });
}

}  // namespace

const SceneType tab2toilette3{&design, &handlers};

}  // namespace zepo::scenes
