// police — the arrest, where both violent roads end; it hands over to the
// closing screen and keeps it in front until the program ends.
#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/runtime/scene.h"

namespace zepo::scenes {
namespace {

#define POLICE_CONTROLS(X) X(Command2) X(Timer2) X(Timer1) X(Command1) X(Image3) X(Image2) X(Image1)
ZEPO_CONTROLS(C, POLICE_CONTROLS)

const SceneDesign design{
    .name = "police",
    .caption = "Z.E.P.O.",
    .placement = {2190, 1035, 7455, 7485},
    .controls = {
        button(C::Command2, {5640, 6240, 1695, 615}, "je ****** mon camp", {.enabled = false, .tab = 1}),
        timer(C::Timer2, 500),
        timer(C::Timer1, 1000, {.enabled = true}),
        button(C::Command1, {840, 6120, 1335, 495}, "Épargné-moi", {.enabled = false, .tab = 0}),
        image(C::Image3, {-5760, 8520, 7500, 6000}, pictures::police_at_cell, {.visible = false}),
        image(C::Image2, {5760, 8640, 7500, 6000}, pictures::police_pointing, {.visible = false}),
        image(C::Image1, {0, 0, 7500, 6000}, pictures::police_waiting),
    },
    .control_names = C_names,
};

void handlers(HandlerTable& table) {
    Handlers<C> on(table);
    on.load([](Scene& s) { s.ShowMessageBox("tu vien de te faire arrèter", "pauvre con"); });
    on.timer(C::Timer1, [](Scene& s) {
        s.CopyPicture(C::Image3, C::Image1);
        s.ShowMessageBox("envoye en de dans");
        s.EnableTimer(C::Timer2);
        s.DisableTimer(C::Timer1);
    });
    // Never disabled: every 500 ms the closing screen is put in front again.
    on.timer(C::Timer2, [](Scene& s) {
        s.Show("tab3");
        s.Hide();
    });
}

}  // namespace

const SceneType police{&design, &handlers};

}  // namespace zepo::scenes
