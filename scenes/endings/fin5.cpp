// fin5 — the escape ends in the street, where a policeman waits.
#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/runtime/scene.h"

namespace zepo::scenes {
namespace {

#define FIN5_CONTROLS(X) X(Command1) X(Command4) X(Image1)
ZEPO_CONTROLS(C, FIN5_CONTROLS)

const SceneDesign design{
    .name = "fin5",
    .caption = "Z.E.P.O.",
    .placement = {2295, 1080, 7500, 7425},
    .controls = {
        button(C::Command1, {6240, 6720, 1215, 495}, "exit", {.enabled = false, .tab = 1}),
        button(C::Command4, {2400, 6480, 1935, 495}, "sa faire arrèter", {.tab = 0}),
        image(C::Image1, {0, 0, 7500, 6000}, pictures::escape_street),
    },
    .control_names = C_names,
};

// Only Command4 is wired. Exit starts disabled, so the walk through fin2 to fin5 can only end in
// the police scene.
void handlers(HandlerTable& table) {
    Handlers<C> on(table);
    on.click(C::Command4, [](Scene& s) {
        // This scene is hidden first; police then runs on its own timers, starting with the
        // enabled Timer1.
        s.Hide();
        s.Show("police");
    });
}

}  // namespace

const SceneType fin5{&design, &handlers};

}  // namespace zepo::scenes
