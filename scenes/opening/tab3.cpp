// tab3 — the closing screen: thanks, the maker's address in changing
// colours, a "quitter" that will not be pressed, and the end of the program
// 18 s after it first appears.
#include <cmath>

#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/runtime/scene.h"

namespace zepo::scenes {
namespace {

// Every control of the scene is named once in this list, in the same order as the controls in the
// design below. ZEPO_CONTROLS expands the list into the names that the design, the handlers and
// `C_names` use.
#define TAB3_CONTROLS(X)                                                                                \
    X(Timer2) X(Command10) X(Timer1) X(Frame1) X(Command1) X(Image3) X(Image2) X(Image1) X(Image5) X(Label4) \
    X(Label3) X(Label2) X(Label1)
ZEPO_CONTROLS(C, TAB3_CONTROLS)

constexpr Color kBlue = 0x00FF0000;

// The window has no border and stays off the taskbar. Command10 sits at x -1200, left of the
// window's edge, and no handler is registered for it. Because `border_style` is 0, the monkey's
// close step never takes this scene from its closable list, only as its fallback.
const SceneDesign design{
    .name = "tab3",
    .caption = "Z.E.P.O.",
    .placement = {2040, 1800, 8010, 5925},
    .back_color = kBlue,
    .window = {.border_style = 0, .show_in_taskbar = false, .icon = &pictures::program_icon},
    .controls = {
        timer(C::Timer2, 300, {.enabled = true}),
        button(C::Command10, {-1200, 1320, 855, 975}, "Command1", {.tab = 5}),
        timer(C::Timer1, 18000, {.enabled = true}),
        frame(C::Frame1, {2520, 3240, 2535, 735}, {.tab = 1}),
        button(C::Command1, {0, 0, 2535, 735}, "quitter", {.tab = 6, .in = C::Frame1}),
        image(C::Image3, {7260, 5175, 750, 750}, pictures::corner_logo),
        image(C::Image2, {0, 0, 750, 750}, pictures::corner_logo),
        image(C::Image1, {0, 5190, 750, 750}, pictures::corner_logo),
        image(C::Image5, {7260, 15, 750, 750}, pictures::corner_logo),
        label(C::Label4, {960, 5280, 6135, 255}, "http://www.fenmarsh.example",
              {.tab = 4, .back = kBlue, .fore = 0x000000FF, .font = {"MS Sans Serif", 9.75, true}}),
        label(C::Label3, {960, 4680, 5775, 495}, "Vous pouver me visiter a l'adresse internet suivant  :",
              {.tab = 3, .back = kBlue, .font = {"Playbill", 21.75}}),
        label(C::Label2, {1200, 4080, 5055, 375}, "Merci d'avoir essayer la démo de Z.E.P.O.",
              {.tab = 2, .back = kBlue, .font = {"MS Sans Serif", 12, true}}),
        label(C::Label1, {2400, 840, 2895, 615}, "Bonne journé ",
              {.tab = 0, .back = kBlue, .fore = 0x00FFFFFF, .font = {"MS Sans Serif", 24}}),
    },
    .control_names = C_names,
};

// The whole number nearest to x, an exact half going to the even neighbour.
int round_half_even(double x) {
    // Worked examples. 2.5 has floor 2, an exact half and an even floor, so it gives 2. 3.5 gives
    // 4. -0.5 has floor -1, which is odd, so it gives 0. 2.7 has d 0.7 above 0.5, so it goes up to
    // 3.
    const double f = std::floor(x);
    const double d = x - f;
    if (d > 0.5) return int(f) + 1;
    if (d < 0.5) return int(f);
    return std::fmod(f, 2.0) == 0.0 ? int(f) : int(f) + 1;
}

void handlers(HandlerTable& table) {
    Handlers<C> on(table);

    // Timer2's 300 is in the same units as Timer1's 18000 (18 s), so the address is recoloured
    // every 0.3 s. If RandomFraction lies in [0,1), the product lies in [0,15) and the palette
    // index in 0..15. The ends 0 and 15 come only from half-width ranges: 14.6 rounds to 15, 14.4
    // to 14.
    on.timer(C::Timer2, [](Scene& s) {
        const int index = round_half_even(s.RandomFraction() * 15);
        s[C::Label4].setForeColor(Scene::PaletteColor(index));
    });
    // ExitProgram ends the whole game. The monkey reports this as a play that ended by itself, and
    // its longest time steps (up to 29999) can reach it in one step.
    on.timer(C::Timer1, [](Scene& s) { s.ExitProgram(); });

    // "quitter" greys out under the mouse and comes back over the bare surface.
    on.scene_mouse_move([](Scene& s) {
        // Only a move over the scene's own surface makes the button pressable again. No click
        // handler is registered for Command1, so even a press would run nothing.
        s[C::Command1].setEnabled(true);
        s.SetPointer(kPointerArrow);
    });
    on.mouse_move(C::Command1, [](Scene& s) {
        s[C::Command1].setEnabled(false);
        s.SetPointer(kPointerNoDrop);
    });

    // The address shows a question pointer and answers a click with a thank-you box. Its colour is
    // changed by Timer2 above.
    on.mouse_move(C::Label4, [](Scene& s) { s.SetPointer(kPointerArrowQuestion); });
    on.click(C::Label4, [](Scene& s) { s.ShowMessageBox("merci de me visité", "Qel's Fenmarsh"); });
}

}  // namespace

// Other scenes reach this one by its design name: tab2out's "exit" button shows "tab3".
const SceneType tab3{&design, &handlers};

}  // namespace zepo::scenes
