// tab2gauche — the left side of the bar, with the washroom door.
#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/runtime/scene.h"

namespace zepo::scenes {
namespace {

// Every control of the left side is named once; ZEPO_CONTROLS expands the list.
#define TAB2GAUCHE_CONTROLS(X) X(Command4) X(Command3) X(Command2) X(Command1) X(Image5) X(Image1) X(Image2)
ZEPO_CONTROLS(C, TAB2GAUCHE_CONTROLS)

const SceneDesign design{
    .name = "tab2gauche",
    .caption = "Z.E.P.O.",
    .placement = {1935, 1080, 7530, 7440},
    .controls = {
        button(C::Command4, {2880, 6600, 1215, 495}, "tuer", {.enabled = false, .tab = 3}),
        button(C::Command3, {6240, 6240, 1215, 495}, "droit", {.tab = 2}),
        button(C::Command2, {2880, 6000, 1215, 495}, "avant", {.tab = 1}),
        button(C::Command1, {0, 6240, 1215, 495}, "gauche", {.tab = 0}),
        image(C::Image5, {6735, 0, 750, 750}, pictures::corner_logo),
        image(C::Image1, {0, 0, 7500, 6000}, pictures::door_closed),
        image(C::Image2, {0, 0, 7500, 6000}, pictures::door_open),
    },
    .control_names = C_names,
};

void handlers(HandlerTable& table) {
    Handlers<C> on(table);

    // The door, closed or open, is locked.
    on.click(C::Image1, [](Scene& s) { s.ShowMessageBox("la porte est barré"); });
    // Both door pictures give the same message, so whichever one receives the click makes no
    // difference.
    on.click(C::Image2, [](Scene& s) { s.ShowMessageBox("la porte est barré"); });

    // "gauche" leads to the exit view, tab2exit.
    on.click(C::Command1, [](Scene& s) {
        s.Show("tab2exit");
        s.Hide();
    });
    // "droit" returns to the bar, tab2.
    on.click(C::Command3, [](Scene& s) {
        s.Show("tab2");
        s.Hide();
    });
    // "avant": the door opens for good, then the washrooms.
    on.click(C::Command2, [](Scene& s) {
        // The picture copy comes before the message and the scene change. It is the only step here
        // that alters this scene's controls.
        s.CopyPicture(C::Image2, C::Image1);
        s.ShowMessageBox("une drôle d'odeur flotte dans l'air", "Z.E.P.O.");
        s.Show("tab2toilette");
        s.Hide();
    });
}

}  // namespace

const SceneType tab2gauche{&design, &handlers};

}  // namespace zepo::scenes
