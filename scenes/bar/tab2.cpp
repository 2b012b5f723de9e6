// tab2 — the bar room, the hub of the game: the bartender idles behind his
// counter until a drink makes him smile and opens the rest of the bar.
#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/runtime/scene.h"

namespace zepo::scenes {
namespace {

#define TAB2_CONTROLS(X)                                                                           \
    X(Command4) X(Command3) X(Command2) X(Command1) X(Timer2) X(Timer1) X(Image5) X(Image3) X(Label2) \
    X(Label1) X(Image1) X(Image2) X(Image4)
ZEPO_CONTROLS(C, TAB2_CONTROLS)

constexpr Color kNoticeLabel = 0x0000C0C0;

const SceneDesign design{
    .name = "tab2",
    .caption = "Z.E.P.O.",
    .placement = {2265, 345, 7470, 7500},
    .controls = {
        button(C::Command4, {2880, 6720, 1215, 495}, "tuer", {.tab = 5}),
        button(C::Command3, {6240, 6120, 1215, 495}, "droit", {.enabled = false, .tab = 4}),
        button(C::Command2, {2880, 6000, 1215, 495}, "avant", {.enabled = false, .tab = 3}),
        button(C::Command1, {0, 6120, 1215, 495}, "gauche", {.enabled = false, .tab = 2}),
        timer(C::Timer2, 3000),
        timer(C::Timer1, 3000, {.enabled = true}),
        image(C::Image5, {6750, 0, 750, 750}, pictures::corner_logo),
        image(C::Image3, {9090, 5415, 7500, 6000}, pictures::bar_ahead, {.visible = false}),
        label(C::Label2, {720, 720, 855, 255}, "40%   5$", {.tab = 1, .back = kNoticeLabel}),
        label(C::Label1, {720, 360, 855, 255}, "bière 3.75$", {.tab = 0, .back = kNoticeLabel}),
        image(C::Image1, {0, 0, 7500, 6000}, pictures::bar_ahead),
        image(C::Image2, {9210, 1560, 7500, 6000}, pictures::bar_glance, {.visible = false}),
        image(C::Image4, {7575, -870, 7500, 6000}, pictures::bar_smile, {.visible = false}),
    },
    .control_names = C_names,
};

// A drink: the answer first, then the smile for good and the way on.
void drink(Scene& s, std::string_view text, std::string_view title) {
    s.ShowMessageBox(text, title);
    s.DisableTimer(C::Timer1);
    s.DisableTimer(C::Timer2);
    s.CopyPicture(C::Image4, C::Image1);
    s[C::Command1].setEnabled(true);
    s[C::Command3].setEnabled(true);
}

void handlers(HandlerTable& table) {
    Handlers<C> on(table);

    // The idle animation: a glance aside, then ahead again, 3 s each.
    on.timer(C::Timer1, [](Scene& s) {
        s.CopyPicture(C::Image2, C::Image1);
        s.DisableTimer(C::Timer1);
        s.EnableTimer(C::Timer2);
    });
    on.timer(C::Timer2, [](Scene& s) {
        s.CopyPicture(C::Image3, C::Image1);
        s.DisableTimer(C::Timer2);
        s.EnableTimer(C::Timer1);
    });

    on.click(C::Label1, [](Scene& s) { drink(s, "un bonne bière", "Hhumm!!!"); });
    on.click(C::Label2, [](Scene& s) { drink(s, "ouff c'est 'hot' ca", "Aarrr"); });

    on.click(C::Command1, [](Scene& s) {
        s.Show("tab2gauche");
        s.Hide();
    });
    on.click(C::Command3, [](Scene& s) {
        s.Show("tab2droit");
        s.Hide();
    });
    on.click(C::Command4, [](Scene& s) {
        s.Show("fin");
        s.Hide();
    });
}

}  // namespace

const SceneType tab2{&design, &handlers};

}  // namespace zepo::scenes
