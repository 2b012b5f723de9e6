// mission2 — the bartender's briefing: his portrait talks while six lines
// appear one by one in a speech bubble; a second bubble holds the whole speech.
#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/runtime/frame_chain.h"
#include "shell/runtime/scene.h"

namespace zepo::scenes {
namespace {

// Every name in this list becomes a C:: enumerator used by the design, the chain and the handlers
// below; a control used below but not listed here would not compile.
#define MISSION2_CONTROLS(X)                                                                            \
    X(Timer14) X(Command3) X(Command2) X(Command1) X(Timer13) X(Timer12) X(Timer11) X(Timer10) X(Timer9) \
    X(Timer8) X(Timer7) X(Timer6) X(Timer5) X(Timer4) X(Timer3) X(Timer2) X(Timer1) X(Line3) X(Line4)   \
    X(Label11) X(Label10) X(Line1) X(Label9) X(Line2) X(Shape1) X(Label8) X(Label7) X(Label5) X(Label4) \
    X(Label2) X(Label1) X(Image4) X(Image1) X(Image2) X(Image3) X(Label6) X(Label3) X(Shape2) X(Image5)
ZEPO_CONTROLS(C, MISSION2_CONTROLS)

// The whole speech, runs of spaces and all.
constexpr std::string_view kWholeSpeech =
    "Bienvenu chez bill             Bill c'est mon  nom            si vous  voulez demeurer dans cette endroit              vous devez boire au moin une consomation              si vous vous soulé      l'orifice bucale tacher de ne pas faire des chose qui pourait vous nuire             si non je vais téléphone au agent de la paix";

// All fourteen timers tick every 100 ms, but only Timer1 starts enabled, so the speech chain
// begins at its first link as soon as the scene exists. Image4 is the portrait the chain drives;
// Image1, Image2 and Image3 stay hidden and only hold the closed, open and frown pictures the
// links name. Bubble 1 (Shape1 with Line1 and Line2) and bubble 2 (Shape2, Line3, Line4 and
// Label10) both start hidden.
const SceneDesign design{
    .name = "mission2",
    .caption = "Z.E.P.O.",
    .placement = {2085, 1425, 8040, 5835},
    .controls = {
        timer(C::Timer14, 100),
        button(C::Command3, {4680, 5280, 1215, 495}, "Save game", {.enabled = false, .tab = 11}),
        button(C::Command2, {3360, 5280, 1215, 495}, "ok", {.tab = 10}),
        button(C::Command1, {2040, 5280, 1215, 495}, "peut tu répété ", {.tab = 9}),
        timer(C::Timer13, 100),
        timer(C::Timer12, 100),
        timer(C::Timer11, 100),
        timer(C::Timer10, 100),
        timer(C::Timer9, 100),
        timer(C::Timer8, 100),
        timer(C::Timer7, 100),
        timer(C::Timer6, 100),
        timer(C::Timer5, 100),
        timer(C::Timer4, 100),
        timer(C::Timer3, 100),
        timer(C::Timer2, 100),
        timer(C::Timer1, 100, {.enabled = true}),
        line(C::Line3, 5280, 3000, 3720, 3000, {.visible = false, .width = 3}),
        line(C::Line4, 5280, 3480, 3720, 3000, {.visible = false, .width = 3}),
        label(C::Label11, {5160, 3000, 255, 495}, "", {.tab = 13}),
        label(C::Label10, {5640, 2040, 1935, 2535}, kWholeSpeech, {.visible = false, .tab = 12}),
        line(C::Line1, 5400, 1440, 4080, 2400, {.visible = false, .width = 2}),
        label(C::Label9, {4920, 1200, 495, 375}, "", {.tab = 8}),
        line(C::Line2, 4920, 1440, 4080, 2400, {.visible = false, .width = 2}),
        shape(C::Shape1, {4680, 480, 2655, 975}, {.visible = false, .width = 2}),
        label(C::Label8, {5160, 840, 1575, 255}, "si non  je call lé  beux", {.visible = false, .tab = 7}),
        label(C::Label7, {5040, 720, 1935, 495}, " si tu te soule la yeul fait pas de stupidité",
              {.visible = false, .tab = 6}),
        label(C::Label5, {5400, 840, 1335, 255}, "si tu veut rester icit", {.visible = false, .tab = 4}),
        label(C::Label4, {5520, 840, 975, 375}, " Bill ben c moié", {.visible = false, .tab = 3}),
        label(C::Label2, {9000, 7200, 1335, 255}, "12121213131212", {.tab = 1}),
        label(C::Label1, {8760, 120, 1455, 615}, "5000", {.tab = 0}),
        image(C::Image4, {360, 1800, 3195, 3375}, pictures::bartender_closed, {.stretch = true}),
        image(C::Image1, {1680, 5760, 3195, 3375}, pictures::bartender_closed, {.visible = false, .stretch = true}),
        image(C::Image2, {3600, 5760, 3195, 3375}, pictures::bartender_open, {.visible = false, .stretch = true}),
        image(C::Image3, {5400, 5760, 3195, 3375}, pictures::bartender_frown, {.visible = false, .stretch = true}),
        label(C::Label6, {5040, 960, 2175, 255}, "faux tu boie 1 bière", {.visible = false, .tab = 5}),
        label(C::Label3, {5520, 840, 855, 375}, "bienvenu icit", {.visible = false, .tab = 2}),
        shape(C::Shape2, {5280, 1680, 2535, 3015}, {.visible = false, .width = 3}),
        image(C::Image5, {7305, -30, 750, 750}, pictures::corner_logo),
    },
    .control_names = C_names,
};

// The speech chain: the portrait talks for 26.9 s from the scene's creation.
const FrameChain<C> speech{
    .display = C::Image4,
    .counter = C::Label1,
    .step = 300,
    .reset = 1,
    .closing = {Closing::ResetCounter, Closing::Extra, Closing::EnableNext, Closing::DisableOwn},
    .links = {
        {C::Timer1, C::Image1, 6000},
        {C::Timer2, C::Image2, 6000},
        {C::Timer3, C::Image1, 6000},
        {C::Timer4, C::Image2, 6000},
        {C::Timer5, C::Image1, 6000},
        {C::Timer6, C::Image2, 6000},
        {C::Timer7, C::Image1, 6000},
        {C::Timer8, C::Image3, 6000},
        {C::Timer9, C::Image1, 6000},
        {C::Timer10, C::Image3, 8500},
        {C::Timer11, C::Image1, 6000},
        {C::Timer12, C::Image2, 6000},
        {C::Timer13, C::Image1, 6000},
    },
};

// Each frame shows or hides its speech line again on every tick.
void speech_line(Scene& s, C timer) {
    // The links drive the lines in pairs: the even timer of a pair shows a label and the odd one
    // after it hides it. Timer2 and Timer3 give Label3, Timer4 and Timer5 give Label4, and so on
    // up to Timer12 and Timer13 for Label8, so only one line is up at a time. Timer1 has no case
    // and falls to default.
    switch (timer) {
        case C::Timer2: s[C::Label3].setVisible(true); break;
        case C::Timer3: s[C::Label3].setVisible(false); break;
        case C::Timer4: s[C::Label4].setVisible(true); break;
        case C::Timer5: s[C::Label4].setVisible(false); break;
        case C::Timer6: s[C::Label5].setVisible(true); break;
        case C::Timer7: s[C::Label5].setVisible(false); break;
        case C::Timer8: s[C::Label6].setVisible(true); break;
        case C::Timer9: s[C::Label6].setVisible(false); break;
        case C::Timer10: s[C::Label7].setVisible(true); break;
        case C::Timer11: s[C::Label7].setVisible(false); break;
        case C::Timer12: s[C::Label8].setVisible(true); break;
        // The last link also takes down bubble 1, that is the shape and both tail lines that
        // open_bubble raised when Timer1 ended, so the bubble spans exactly the six lines.
        case C::Timer13:
            s[C::Label8].setVisible(false);
            s[C::Shape1].setVisible(false);
            s[C::Line1].setVisible(false);
            s[C::Line2].setVisible(false);
            break;
        default: break;
    }
}

// The first frame ends by showing bubble 1, still empty.
void open_bubble(Scene& s, C timer) {
    // The filter on Timer1 keeps the other twelve frame endings from raising the bubble again
    // after Timer13 has hidden it.
    if (timer != C::Timer1) return;
    s[C::Shape1].setVisible(true);
    s[C::Line1].setVisible(true);
    s[C::Line2].setVisible(true);
}

// Registers the speech chain with speech_line for every tick and open_bubble for frame endings,
// then the two button clicks.
void handlers(HandlerTable& table) {
    Handlers<C> on(table);
    bind_frame_chain(on, speech, {.per_tick = speech_line, .closing = open_bubble});

    // "peut tu répété ": the whole speech in bubble 2, once.
    on.click(C::Command1, [](Scene& s) {
        // Bubble 2 sits below bubble 1: its top is at 1680, and bubble 1's bottom edge is at 480 +
        // 975 = 1455. So the whole speech can come up while the chain is still showing single
        // lines, and nothing in this scene hides it again.
        s[C::Line3].setVisible(true);
        s[C::Line4].setVisible(true);
        s[C::Shape2].setVisible(true);
        s[C::Label10].setVisible(true);
        // Disabling the button is what limits this to one press.
        s[C::Command1].setEnabled(false);
    });

    // "ok": show first, then hide.
    on.click(C::Command2, [](Scene& s) {
        // The name must match the .name of a SceneDesign in the catalog; here that is tab2, the
        // bar room.
        s.Show("tab2");
        s.Hide();
    });
}

}  // namespace

// Pairs the design with its handlers; catalog() lists this object, and feudebut reaches it by the
// name mission2.
const SceneType mission2{&design, &handlers};

}  // namespace zepo::scenes
