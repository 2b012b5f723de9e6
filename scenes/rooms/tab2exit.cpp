// tab2exit — the bar's exit, the way out into the street.
#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/runtime/scene.h"

namespace zepo::scenes {
namespace {

// Every control of the exit view is named once; ZEPO_CONTROLS expands the list.
#define TAB2EXIT_CONTROLS(X) X(Command4) X(Command1) X(Command2) X(Command3) X(Image5) X(Image1)
ZEPO_CONTROLS(C, TAB2EXIT_CONTROLS)

const SceneDesign design{
    .name = "tab2exit",
    .caption = "Z.E.P.O.",
    .placement = {2355, 1095, 7440, 7470},
    .controls = {
        button(C::Command4, {2880, 6600, 1215, 495}, "tuer", {.enabled = false, .tab = 3}),
        button(C::Command1, {0, 6240, 1215, 495}, "gauche", {.tab = 2}),
        button(C::Command2, {2880, 6015, 1215, 495}, "avant", {.tab = 1}),
        button(C::Command3, {6240, 6240, 1215, 495}, "droit", {.tab = 0}),
        image(C::Image5, {6750, -15, 750, 750}, pictures::corner_logo),
        image(C::Image1, {0, 0, 7500, 6000}, pictures::exit_view),
    },
    .control_names = C_names,
};

// "tuer" (Command4) is disabled and has no handler, and neither picture answers a click.
void handlers(HandlerTable& table) {
    Handlers<C> on(table);
    // "gauche" leads to tab2droit.
    on.click(C::Command1, [](Scene& s) {
        s.Show("tab2droit");
        s.Hide();
    });
    // "droit" leads to tab2gauche.
    on.click(C::Command3, [](Scene& s) {
        s.Show("tab2gauche");
        s.Hide();
    });
    // "avant" steps out into the street. This scene is hidden before tab2out is shown.
    on.click(C::Command2, [](Scene& s) {
        s.Hide();
        s.Show("tab2out");
    });
}

}  // namespace

const SceneType tab2exit{&design, &handlers};

}  // namespace zepo::scenes
