// fin2 — the escape begins: the bar room without its bartender.
#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/runtime/scene.h"

namespace zepo::scenes {
namespace {

// The scene has only four buttons and the picture.
#define FIN2_CONTROLS(X) X(Command1) X(Command2) X(Command3) X(Command4) X(Image1)
ZEPO_CONTROLS(C, FIN2_CONTROLS)

const SceneDesign design{
    .name = "fin2",
    .caption = "Z.E.P.O.",
    .placement = {2235, 300, 7500, 7515},
    .controls = {
        button(C::Command1, {120, 6360, 1215, 495}, "gauche", {.enabled = false, .tab = 3}),
        button(C::Command2, {3000, 6000, 1215, 495}, "avant", {.enabled = false, .tab = 2}),
        button(C::Command3, {6240, 6360, 1215, 495}, "droit", {.tab = 1}),
        button(C::Command4, {3000, 6720, 1215, 495}, "tuer", {.enabled = false, .tab = 0}),
        image(C::Image1, {0, 0, 7500, 6000}, pictures::escape_bar),
    },
    .control_names = C_names,
};

// Only droit, Command3, gets a handler. The other three buttons start disabled in the design and
// nothing here enables them, so the escape can only go right, to fin3.
void handlers(HandlerTable& table) {
    Handlers<C> on(table);
    on.click(C::Command3, [](Scene& s) {
        // This scene is hidden before fin3 is shown, the same order fin3 uses for fin4.
        s.Hide();
        s.Show("fin3");
    });
}

}  // namespace

const SceneType fin2{&design, &handlers};

}  // namespace zepo::scenes
