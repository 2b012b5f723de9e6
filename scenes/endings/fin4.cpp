// fin4 — the escape: the bar's exit, as the ring shows it.
#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/runtime/scene.h"

namespace zepo::scenes {
namespace {

#define FIN4_CONTROLS(X) X(Command4) X(Command3) X(Command2) X(Command1) X(Image1)
ZEPO_CONTROLS(C, FIN4_CONTROLS)

const SceneDesign design{
    .name = "fin4",
    .caption = "Z.E.P.O.",
    .placement = {2340, 1080, 7455, 7455},
    .controls = {
        button(C::Command4, {2760, 6600, 1215, 495}, "tuer", {.enabled = false, .tab = 3}),
        button(C::Command3, {6120, 6360, 1215, 495}, "droit", {.enabled = false, .tab = 2}),
        button(C::Command2, {2760, 6000, 1215, 495}, "avant", {.tab = 1}),
        button(C::Command1, {120, 6360, 1215, 495}, "gauche", {.enabled = false, .tab = 0}),
        image(C::Image1, {0, 0, 7500, 6000}, pictures::exit_view),
    },
    .control_names = C_names,
};

// Unlike fin2 and fin3, the way on here is avant, Command2, since droit is disabled in this scene.
// So the escape goes straight ahead to fin5.
void handlers(HandlerTable& table) {
    Handlers<C> on(table);
    on.click(C::Command2, [](Scene& s) {
        // fin5 is shown before this scene hides, the reverse of the order used in fin2 and fin3.
        s.Show("fin5");
        s.Hide();
    });
}

}  // namespace

const SceneType fin4{&design, &handlers};

}  // namespace zepo::scenes
