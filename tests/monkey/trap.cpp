// A small game with a trap, for the monkey's own tests: "déclenche" pressed
// after "arme" twice and three ticks of the timer springs the fault that
// ZEPO_TRAP names (read here only, never by the game; unset: none). Built twice: as
// the monkey and as the scenario runner that replays its plays.
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "shell/headless/monkey.h"
#include "shell/headless/scenario.h"
#include "shell/runtime/scene.h"

namespace {

using namespace zepo;

// The controls are listed once as an X-macro and handed to ZEPO_CONTROLS with the prefix T; the
// design below uses the T:: ids and the T_names table from it.
#define TRAP_CONTROLS(X) X(Command1) X(Command2) X(Command3) X(Command4) X(Label1) X(Timer1)
ZEPO_CONTROLS(T, TRAP_CONTROLS)
#define DEN_CONTROLS(X) X(Command1) X(Label1)
ZEPO_CONTROLS(D, DEN_CONTROLS)

const SceneDesign trap_design{
    .name = "trap",
    .caption = "Piège",
    .placement = {1500, 1500, 6000, 4500},
    .controls = {
        button(T::Command1, {300, 300, 1500, 450}, "arme", {.tab = 0}),
        button(T::Command2, {300, 900, 1500, 450}, "déclenche", {.tab = 1}),
        button(T::Command3, {300, 1500, 1500, 450}, "boîte", {.tab = 2}),
        button(T::Command4, {300, 2100, 1500, 450}, "ailleurs", {.tab = 3}),
        label(T::Label1, {2400, 300, 3000, 3000}, "rien"),
        timer(T::Timer1, 200, {.enabled = true}),
    },
    .control_names = T_names,
};

// The den is reached only through "ailleurs" on the trap scene, and its "retour" button leads back
// there.
const SceneDesign den_design{
    .name = "den",
    .caption = "Tanière",
    .placement = {3000, 3000, 4500, 3000},
    .controls = {
        button(D::Command1, {300, 300, 1500, 450}, "retour", {.tab = 0}),
        label(D::Label1, {2000, 300, 2000, 2000}, "rien"),
    },
    .control_names = D_names,
};

// The handlers of both scenes share these counters, and nothing resets them, so arming and ticks
// made before a visit to the den still count after "retour".
int armed = 0, ticks = 0;

// Reads ZEPO_TRAP on every call. An unset or unknown value does nothing, so the click goes on as a
// plain click. Each known kind raises its own fault: showing a scene the catalog lacks, aborting,
// throwing out of the handler, or spinning forever.
void spring(Scene& s) {
    const std::string_view kind = std::getenv("ZEPO_TRAP") ? std::getenv("ZEPO_TRAP") : "";
    if (kind == "failure") s.Show("nowhere");
    if (kind == "abort") std::abort();
    if (kind == "throw") throw std::runtime_error("sprung");
    if (kind == "hang") {
        // With a volatile flag the compiler cannot prove the loop endless and drop it, so "hang"
        // really blocks the handler.
        volatile bool forever = true;
        while (forever) {
        }
    }
    if (kind == "overflow") {
        std::vector<int> v(3);
        volatile int past = v.data()[v.size() + std::size_t(armed)];
        (void)past;
    }
}

void trap_handlers(HandlerTable& t) {
    Handlers<T> on(t);
    on.click(T::Command1, [](Scene&) { ++armed; });
    on.click(T::Command2, [](Scene& s) {
        // Both counts are checked at click time. Two "arme" clicks and three firings of Timer1
        // spring the trap in either order, and further clicks spring it again.
        if (armed >= 2 && ticks >= 3) spring(s);
    });
    on.click(T::Command3, [](Scene& s) { s.ShowMessageBox("rien", "Piège"); });
    on.click(T::Command4, [](Scene& s) { s.Show("den"); });
    on.timer(T::Timer1, [](Scene&) { ++ticks; });
}

void den_handlers(HandlerTable& t) {
    Handlers<D> on(t);
    on.click(D::Command1, [](Scene& s) {
        // The den hides itself before the trap scene is shown again.
        s.Hide();
        s.Show("trap");
    });
}

// Each SceneType pairs a design with the function that fills its handler table.
const SceneType trap{&trap_design, &trap_handlers};
const SceneType den{&den_design, &den_handlers};
const SceneType* const catalog[] = {&trap, &den};

}  // namespace

// Both builds get the same catalog and the trap scene's name. ZEPO_TRAP_RUNNER picks the scenario
// runner over the monkey.
int main(int argc, char** argv) {
#ifdef ZEPO_TRAP_RUNNER
    return headless::scenario_main(argc, argv, catalog, "trap");
#else
    return headless::monkey_main(argc, argv, catalog, "trap");
#endif
}
