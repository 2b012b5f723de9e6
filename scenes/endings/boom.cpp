// boom — the explosion: a bomb thrown at the bar's door, then the arrest.
#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/runtime/frame_chain.h"
#include "shell/runtime/scene.h"

namespace zepo::scenes {
namespace {

#define BOOM_CONTROLS(X)                                                                                   \
    X(Timer8) X(Timer7) X(Timer6) X(Timer5) X(Timer4) X(Timer3) X(Timer2) X(Timer1) X(Command2) X(Command1) \
    X(Label1) X(Image8) X(Image7) X(Image6) X(Image5) X(Image4) X(Image3) X(Image1) X(Image2)
ZEPO_CONTROLS(C, BOOM_CONTROLS)

// Once lit, the bomb leads to the arrest wherever the player is: these
// timers keep the program going with every window closed.
constexpr TimerProps kRoad{.leads_on = true};

const SceneDesign design{
    .name = "boom",
    .caption = "Z.E.P.O.",
    .placement = {2895, 945, 7515, 7575},
    .controls = {
        timer(C::Timer8, 5000, kRoad),
        timer(C::Timer7, 50, kRoad),
        timer(C::Timer6, 50, kRoad),
        timer(C::Timer5, 50, kRoad),
        timer(C::Timer4, 50, kRoad),
        timer(C::Timer3, 50, kRoad),
        timer(C::Timer2, 50, kRoad),
        timer(C::Timer1, 50, kRoad),
        button(C::Command2, {2880, 6120, 1215, 495}, "entré", {.tab = 1}),
        button(C::Command1, {4800, 6120, 2295, 1095}, "Let's Rock", {.tab = 0}),
        label(C::Label1, {10080, 0, 495, 255}, "5000", {.tab = 2}),
        image(C::Image8, {11280, 7560, 7500, 6000}, pictures::boom_frame7, {.visible = false}),
        image(C::Image7, {11760, 7560, 7500, 6000}, pictures::boom_frame6, {.visible = false}),
        image(C::Image6, {11520, 6960, 7500, 6000}, pictures::boom_frame5, {.visible = false}),
        image(C::Image5, {11160, 6600, 7500, 6000}, pictures::boom_frame4, {.visible = false}),
        image(C::Image4, {11280, 6600, 7500, 6000}, pictures::boom_frame3, {.visible = false}),
        image(C::Image3, {11640, 7320, 7500, 6000}, pictures::boom_frame2, {.visible = false}),
        image(C::Image1, {0, 0, 7500, 6000}, pictures::boom_start),
        image(C::Image2, {11640, 7560, 7500, 6000}, pictures::boom_frame1, {.visible = false}),
    },
    .control_names = C_names,
};

// The explosion chain: seven frames of 21 ticks, 1050 ms each.
const FrameChain<C> explosion{
    .display = C::Image1,
    .counter = C::Label1,
    .step = 200,
    .reset = 0,
    .closing = {Closing::ResetCounter, Closing::DisableOwn, Closing::EnableNext, Closing::Extra},
    .links = {
        {C::Timer1, C::Image2, 4000},
        {C::Timer2, C::Image3, 4000},
        {C::Timer3, C::Image4, 4000},
        {C::Timer4, C::Image5, 4000},
        {C::Timer5, C::Image6, 4000},
        {C::Timer6, C::Image7, 4000},
        {C::Timer7, C::Image8, 4000},
    },
};

// BOOM: the last message, then nothing but the wait for the police.
void after_the_blast(Scene& s, C timer) {
    if (timer != C::Timer7) return;
    s.ShowMessageBox("brule sale chien", "hahaha");
    s[C::Command1].setEnabled(false);
    s[C::Command2].setEnabled(false);
    s.EnableTimer(C::Timer8);
}

void handlers(HandlerTable& table) {
    Handlers<C> on(table);
    bind_frame_chain(on, explosion, {.per_tick = nullptr, .closing = after_the_blast});

    // "Let's Rock".
    on.click(C::Command1, [](Scene& s) {
        s.ShowMessageBox("prend ca épais", "Z.E.P.O.");
        s.EnableTimer(C::Timer1);
    });
    // "entré": back into the bar; a lit bomb goes on unseen.
    on.click(C::Command2, [](Scene& s) {
        s.Hide();
        s.Show("tab2");
    });
    on.timer(C::Timer8, [](Scene& s) {
        s.DisableTimer(C::Timer8);
        s.Hide();
        s.SetVisible("police", true);
    });
}

}  // namespace

const SceneType boom{&design, &handlers};

}  // namespace zepo::scenes
