// fin — the murder: a choice, then eight frames of the knife.
#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/runtime/frame_chain.h"
#include "shell/runtime/scene.h"

namespace zepo::scenes {
namespace {

// The eight chain timers are listed here, and all of them start disabled in the design; only the
// click on Command1 starts Timer1.
#define FIN_CONTROLS(X)                                                                                 \
    X(Command3) X(Command2) X(Command1) X(Timer8) X(Timer7) X(Timer6) X(Timer5) X(Timer4) X(Timer3) X(Timer2) \
    X(Timer1) X(Label1) X(Image10) X(Image9) X(Image8) X(Image7) X(Image6) X(Image5) X(Image4) X(Image3)     \
    X(Image2) X(Image1)
ZEPO_CONTROLS(C, FIN_CONTROLS)

const SceneDesign design{
    .name = "fin",
    .caption = "Z.E.P.O.",
    .placement = {2925, 990, 7500, 7530},
    .controls = {
        button(C::Command3, {4680, 6120, 1815, 735}, "Non, tuer c'est mal", {.tab = 3}),
        // A hidden twin, one step behind: the way out once the murder has begun.
        button(C::Command2, {4680, 6120, 1815, 735}, "Non, tuer c'est mal", {.visible = false, .tab = 2}),
        button(C::Command1, {840, 6120, 1815, 735}, "Yeah tuer se con", {.tab = 1}),
        timer(C::Timer8, 50),
        timer(C::Timer7, 50),
        timer(C::Timer6, 50),
        timer(C::Timer5, 50),
        timer(C::Timer4, 50),
        timer(C::Timer3, 50),
        timer(C::Timer2, 50),
        timer(C::Timer1, 50),
        label(C::Label1, {8160, 0, 495, 255}, "6500", {.visible = false, .tab = 0}),
        image(C::Image10, {0, 0, 7500, 6000}, pictures::murder_start),
        image(C::Image9, {10080, 4560, 7500, 6000}, pictures::murder_frame8, {.visible = false}),
        image(C::Image8, {7800, 4200, 7500, 6000}, pictures::murder_frame7, {.visible = false}),
        image(C::Image7, {6360, 5280, 7500, 6000}, pictures::murder_frame6, {.visible = false}),
        image(C::Image6, {10200, 2640, 7500, 6000}, pictures::murder_frame5, {.visible = false}),
        image(C::Image5, {8040, 2880, 7500, 6000}, pictures::murder_frame4, {.visible = false}),
        image(C::Image4, {6000, 2520, 7500, 6000}, pictures::murder_frame3, {.visible = false}),
        image(C::Image3, {10200, 360, 7500, 6000}, pictures::murder_frame2, {.visible = false}),
        image(C::Image2, {7680, 480, 7500, 6000}, pictures::murder_frame1, {.visible = false}),
        image(C::Image1, {7440, 240, 7500, 6000}, pictures::murder_start_copy, {.visible = false}),
    },
    .control_names = C_names,
};

// The murder chain: eight frames of 21 ticks, 1050 ms each.
const FrameChain<C> murder{
    .display = C::Image10,
    .counter = C::Label1,
    .step = 250,
    .reset = 0,
    .closing = {Closing::EnableNext, Closing::DisableOwn, Closing::ResetCounter, Closing::Extra},
    .links = {
        {C::Timer1, C::Image2, 5000},
        {C::Timer2, C::Image3, 5000},
        {C::Timer3, C::Image4, 5000},
        {C::Timer4, C::Image5, 5000},
        {C::Timer5, C::Image6, 5000},
        {C::Timer6, C::Image7, 5000},
        {C::Timer7, C::Image8, 5000},
        {C::Timer8, C::Image9, 5000},
    },
};

// After the first frame there is no going back.
void no_way_back(Scene& s, C timer) {
    // This runs as the chain's closing step, but only the end of Timer1 acts. Once the first knife
    // frame is over, the Yeah button is locked and the twin gets its new caption, while Timer2
    // onward carries on.
    if (timer != C::Timer1) return;
    s[C::Command1].setEnabled(false);
    // Only Command2 is renamed. Command3, which would go back to the bar unchanged, is already
    // hidden by the click on Command1.
    s[C::Command2].setCaption("je **** mon camps");
}

void handlers(HandlerTable& table) {
    Handlers<C> on(table);
    // There is no per-tick work: the chain alone swaps the frames, and no_way_back is its only
    // hook.
    bind_frame_chain(on, murder, {.per_tick = nullptr, .closing = no_way_back});

    // "Non, tuer c'est mal": back to the bar, nothing changed.
    on.click(C::Command3, [](Scene& s) {
        // This button can only be pressed before the click on Command1 hides it, so no timer is
        // running when it leaves for tab2.
        s.Hide();
        s.Show("tab2");
    });
    // "Yeah tuer se con".
    on.click(C::Command1, [](Scene& s) {
        // Command2 and Command3 share the rectangle at 4680, 6120. Swapping their visibility keeps
        // a Non button in the same spot, but from now on it leads to fin2 instead of tab2.
        s.ShowMessageBox("Prend ca trou de cul", "Ouuuu");
        s.EnableTimer(C::Timer1);
        s[C::Command2].setVisible(true);
        s[C::Command3].setVisible(false);
    });
    // The twin leads out into the escape walk.
    on.click(C::Command2, [](Scene& s) {
        // This button is reachable only after Command1 made it visible, whether or not the knife
        // frames have finished.
        s.Hide();
        s.Show("fin2");
    });
}

}  // namespace

// Listed in catalog(); tab2's tuer button reaches it by the name fin.
const SceneType fin{&design, &handlers};

}  // namespace zepo::scenes
