// fin3 — the escape: past the jukebox, the dropped mug on the floor.
#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/runtime/scene.h"

namespace zepo::scenes {
namespace {

#define FIN3_CONTROLS(X) X(Command4) X(Command3) X(Command2) X(Command1) X(Image1)
ZEPO_CONTROLS(C, FIN3_CONTROLS)

const SceneDesign design{
    .name = "fin3",
    .caption = "Z.E.P.O.",
    .placement = {4440, 1230, 7515, 7305},
    .controls = {
        button(C::Command4, {3000, 6720, 1215, 495}, "tuer", {.enabled = false, .tab = 3}),
        button(C::Command3, {6360, 6120, 1215, 495}, "droit", {.tab = 2}),
        button(C::Command2, {3000, 6000, 1215, 495}, "avant", {.enabled = false, .tab = 1}),
        button(C::Command1, {120, 6120, 1215, 495}, "gauche", {.enabled = false, .tab = 0}),
        image(C::Image1, {0, 0, 7500, 6000}, pictures::escape_jukebox),
    },
    .control_names = C_names,
};

// Only droit, Command3, is wired. Gauche, avant and tuer start disabled and stay that way, which
// leaves fin4 as the single way on.
void handlers(HandlerTable& table) {
    Handlers<C> on(table);
    on.click(C::Command3, [](Scene& s) {
        // This scene is hidden before the next one is shown, as in fin2, whereas fin4 shows its
        // next scene first.
        s.Hide();
        s.Show("fin4");
    });
}

}  // namespace

const SceneType fin3{&design, &handlers};

}  // namespace zepo::scenes
