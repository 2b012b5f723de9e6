// tab2toilette2 — a close view of the washbasin cabinet.
#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/runtime/scene.h"

namespace zepo::scenes {
namespace {

// Every control of the cabinet close-up is named once; ZEPO_CONTROLS expands the list.
#define TAB2TOILETTE2_CONTROLS(X) X(Command5) X(Command4) X(Command3) X(Command2) X(Command1) X(Image5) X(Image2) X(Image1)
ZEPO_CONTROLS(C, TAB2TOILETTE2_CONTROLS)

const SceneDesign design{
    .name = "tab2toilette2",
    .caption = "Z.E.P.O.",
    .placement = {2340, 630, 7470, 7785},
    .controls = {
        button(C::Command5, {2880, 7200, 1215, 495}, "tuer", {.enabled = false, .tab = 4}),
        button(C::Command4, {2895, 6600, 1215, 495}, "arrière", {.tab = 3}),
        button(C::Command3, {6240, 6720, 1215, 495}, "droit", {.tab = 2}),
        button(C::Command2, {2850, 6000, 1215, 495}, "avant", {.tab = 1}),
        button(C::Command1, {0, 6720, 1215, 495}, "gauche", {.enabled = false, .tab = 0}),
        image(C::Image5, {6720, 0, 750, 750}, pictures::corner_logo),
        image(C::Image2, {3270, 2865, 1695, 1635}, pictures::basin_cabinet_door),
        image(C::Image1, {0, 0, 7500, 6000}, pictures::basin_cabinet),
    },
    .control_names = C_names,
};

// The cabinet and "avant" give the same find; the scene stays.
void toothbrush(Scene& s) { s.ShowMessageBox("vous trouver une veille brosse a dent", "Z.E.P.O."); }

// The toothbrush message has no lasting effect, so repeating it shows the same box each time.
void handlers(HandlerTable& table) {
    Handlers<C> on(table);
    on.click(C::Command2, toothbrush);
    on.click(C::Image2, toothbrush);
    // "droit" leads to the urinals, tab2toilette3.
    on.click(C::Command3, [](Scene& s) {
        s.Hide();
        s.Show("tab2toilette3");
    });
    // "arrière" returns to the washroom view, tab2toilette.
    on.click(C::Command4, [](Scene& s) {
        s.Show("tab2toilette");
        s.Hide();
    });
}

}  // namespace

const SceneType tab2toilette2{&design, &handlers};

}  // namespace zepo::scenes
