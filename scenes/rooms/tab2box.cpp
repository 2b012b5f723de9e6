// tab2box — the jukebox: two pieces of music to play, and "stop".
#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/runtime/scene.h"

namespace zepo::scenes {
namespace {

// Every control of the jukebox scene is named once here; ZEPO_CONTROLS turns the list into the
// names used below.
#define TAB2BOX_CONTROLS(X)                                                                          \
    X(Command4) X(Command3) X(Command2) X(jouer) X(Command6) X(Command1) X(OLE3) X(Label2) X(Label1) \
    X(OLE1) X(Label4) X(Label3) X(Image5) X(Image1)
ZEPO_CONTROLS(C, TAB2BOX_CONTROLS)

// The very yellow of the jukebox's panel.
constexpr Color kPanel = 0x0000FFFF;

// Command4 ("tuer") and Command2 (the "Jouer" beside "Grimwerk") start disabled and have no
// handlers, so only two of the three tunes can be played. Label3 has empty text.
const SceneDesign design{
    .name = "tab2box",
    .caption = "Z.E.P.O.",
    .placement = {1995, 1260, 7455, 7125},
    .controls = {
        button(C::Command4, {2880, 6600, 1215, 495}, "tuer", {.enabled = false, .tab = 11}),
        button(C::Command3, {4920, 3960, 1335, 495}, "Jouer", {.tab = 9}),
        button(C::Command2, {4920, 2880, 1335, 495}, "Jouer", {.enabled = false, .tab = 8}),
        button(C::jouer, {4920, 1800, 1335, 495}, "Jouer", {.tab = 4}),
        button(C::Command6, {3480, 5040, 1335, 495}, "stop", {.tab = 3}),
        button(C::Command1, {2895, 6000, 1215, 495}, "arrière", {.tab = 0}),
        // The clips lie below the window's design height, out of view.
        clip(C::OLE3, {6240, 7920, 735, 495}, pictures::clip_zandrel, {.tab = 10}),
        label(C::Label2, {960, 3960, 4095, 615}, "Zandrel", {.tab = 7, .back = kPanel}),
        label(C::Label1, {960, 2880, 4095, 615}, "Grimwerk", {.tab = 6, .back = kPanel}),
        clip(C::OLE1, {2400, 7920, 1575, 735}, pictures::clip_morlask, {.tab = 5}),
        label(C::Label4, {960, 1680, 4095, 615}, "Morlask", {.tab = 2, .back = kPanel}),
        label(C::Label3, {960, 1920, 3615, 375}, "", {.tab = 1, .back = kPanel}),
        image(C::Image5, {6720, 0, 750, 750}, pictures::corner_logo),
        image(C::Image1, {0, 0, 7500, 6000}, pictures::jukebox),
    },
    .control_names = C_names,
};

void handlers(HandlerTable& table) {
    Handlers<C> on(table);
    // "Jouer" by "Morlask" starts OLE1, which holds `clip_morlask`.
    on.click(C::jouer, [](Scene& s) { s.ActivateClip(C::OLE1); });
    // "Jouer" by "Zandrel" starts OLE3, which holds `clip_zandrel`.
    on.click(C::Command3, [](Scene& s) { s.ActivateClip(C::OLE3); });
    // Both, always, whichever plays.
    on.click(C::Command6, [](Scene& s) {
        s.CloseClip(C::OLE1);
        s.CloseClip(C::OLE3);
    });
    // "arrière" goes back to tab2droit, showing it before hiding the jukebox. It does not close a
    // clip that is still playing.
    on.click(C::Command1, [](Scene& s) {
        s.Show("tab2droit");
        s.Hide();
    });
}

}  // namespace

const SceneType tab2box{&design, &handlers};

}  // namespace zepo::scenes
