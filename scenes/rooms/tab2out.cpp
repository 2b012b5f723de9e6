// tab2out — the bar's front, seen from the street.
#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/runtime/scene.h"

namespace zepo::scenes {
namespace {

// Every control of the street view is named once; ZEPO_CONTROLS expands the list.
#define TAB2OUT_CONTROLS(X) X(Command2) X(Command4) X(Command1) X(Image1)
ZEPO_CONTROLS(C, TAB2OUT_CONTROLS)

const SceneDesign design{
    .name = "tab2out",
    .caption = "Z.E.P.O.",
    .placement = {2310, 1095, 7485, 7500},
    .controls = {
        button(C::Command2, {3000, 6000, 1215, 495}, "entré", {.tab = 2}),
        button(C::Command4, {3000, 6840, 1215, 495}, "tuer", {.tab = 1}),
        button(C::Command1, {6240, 6360, 1215, 495}, "exit", {.tab = 0}),
        image(C::Image1, {0, 0, 7500, 6000}, pictures::bar_front),
    },
    .control_names = C_names,
};

// Clicking the bar's front picture and clicking "entré" both return to the bar. This scene is
// hidden before tab2 is shown.
void back_inside(Scene& s) {
    s.Hide();
    s.Show("tab2");
}

void handlers(HandlerTable& table) {
    Handlers<C> on(table);
    on.click(C::Image1, back_inside);
    on.click(C::Command2, back_inside);
    // This is the only scene here where "tuer" is enabled. It leads to the explosion scene, boom.
    on.click(C::Command4, [](Scene& s) {
        s.Show("boom");
        s.Hide();
    });
    // After the goodbye box, "exit" opens the closing screen, whose own timer ends the program.
    on.click(C::Command1, [](Scene& s) {
        s.ShowMessageBox("merci d'avoir essayer Z.E.P.O.", "Z.E.P.O");
        s.Show("tab3");
        s.Hide();
    });
}

}  // namespace

const SceneType tab2out{&design, &handlers};

}  // namespace zepo::scenes
