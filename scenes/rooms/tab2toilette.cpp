// tab2toilette — the washroom seen from its door.
#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/runtime/scene.h"

namespace zepo::scenes {
namespace {

// Every control of the washroom view is named once; ZEPO_CONTROLS expands the list.
#define TAB2TOILETTE_CONTROLS(X) X(Command5) X(Command4) X(Command3) X(Command2) X(Command1) X(Image5) X(Image2) X(Image1)
ZEPO_CONTROLS(C, TAB2TOILETTE_CONTROLS)

const SceneDesign design{
    .name = "tab2toilette",
    .caption = "Z.E.P.O.",
    .placement = {2280, 630, 7515, 7770},
    .controls = {
        button(C::Command5, {2880, 7200, 1215, 495}, "tuer", {.enabled = false, .tab = 4}),
        button(C::Command4, {2880, 6600, 1215, 495}, "arrière", {.tab = 3}),
        button(C::Command3, {6270, 6885, 1215, 495}, "droit", {.enabled = false, .tab = 2}),
        button(C::Command2, {0, 6870, 1215, 495}, "gauche", {.enabled = false, .tab = 1}),
        button(C::Command1, {2880, 6000, 1215, 495}, "avant", {.tab = 0}),
        image(C::Image5, {6750, 0, 750, 750}, pictures::corner_logo),
        image(C::Image2, {5160, 3720, 2025, 1860}, pictures::washroom_plant),
        image(C::Image1, {0, 0, 7500, 6000}, pictures::washroom),
    },
    .control_names = C_names,
};

void handlers(HandlerTable& table) {
    Handlers<C> on(table);
    // "avant" moves closer, to the washbasin cabinet in tab2toilette2.
    on.click(C::Command1, [](Scene& s) {
        s.Show("tab2toilette2");
        s.Hide();
    });
    // "arrière" goes back to the corridor scene, tab2gauche. This scene is hidden before that one
    // is shown.
    on.click(C::Command4, [](Scene& s) {
        s.Hide();
        s.Show("tab2gauche");
    });
    // Only the plant answers a click; the rest of the washroom picture has no handler.
    on.click(C::Image2, [](Scene& s) { s.ShowMessageBox("quand on manque de papier", "ouach"); });
}

}  // namespace

const SceneType tab2toilette{&design, &handlers};

}  // namespace zepo::scenes
