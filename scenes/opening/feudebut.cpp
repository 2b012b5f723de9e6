// feudebut — the opening sequence: the studio logo slides in, the label
// rises, six lines sweep out, then the title and the tagline words.
#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/runtime/scene.h"

namespace zepo::scenes {
namespace {

#define FEUDEBUT_CONTROLS(X)                                                                              \
    X(Timer16) X(Timer17) X(Command1) X(Timer15) X(Timer14) X(Timer13) X(Timer12) X(Timer11) X(Timer10) \
    X(Timer9) X(Timer8) X(Timer7) X(Timer6) X(Timer5) X(Timer4) X(Timer3) X(Timer2) X(Timer1)           \
    X(Image3) X(Line4) X(Image7) X(Image4) X(Image5) X(Line6) X(Line5) X(Line3) X(Line2) X(Line1)       \
    X(Label1) X(Image1) X(Image8) X(Image6) X(Image2)
ZEPO_CONTROLS(C, FEUDEBUT_CONTROLS)

constexpr Color kWhite = 0x00FFFFFF;
// Both the form and Label1 use this black, so the label's box is invisible against the window.
constexpr Color kBlack = 0x00000000;

// Only Timer1 (10 ms) and Timer2 (100 ms) start enabled. Timer3 to Timer17 are each started by the
// handler before them and each one stops itself, so at most one of them runs at a time. The window
// has no control box, minimize or maximize button.
const SceneDesign design{
    .name = "feudebut",
    .caption = "Qel fenmarsh",
    .placement = {2550, 1620, 6840, 5775},
    .back_color = kBlack,
    .window = {.control_box = false, .min_button = false, .max_button = false},
    .controls = {
        timer(C::Timer16, 1000),
        timer(C::Timer17, 3000),
        button(C::Command1, {4800, 4920, 1695, 495}, "Continuer...", {.enabled = false, .tab = 1}),
        timer(C::Timer15, 1000),
        timer(C::Timer14, 1000),
        timer(C::Timer13, 1000),
        timer(C::Timer12, 1000),
        timer(C::Timer11, 1000),
        timer(C::Timer10, 1000),
        timer(C::Timer9, 100),
        timer(C::Timer8, 100),
        timer(C::Timer7, 100),
        timer(C::Timer6, 100),
        timer(C::Timer5, 100),
        timer(C::Timer4, 100),
        timer(C::Timer3, 100),
        timer(C::Timer2, 100, {.enabled = true}),
        timer(C::Timer1, 10, {.enabled = true}),
        image(C::Image3, {720, 840, 1290, 780}, pictures::title_word_1, {.visible = false}),
        line(C::Line4, 2040, 3840, 4560, 3840, {.visible = false, .border = kWhite, .width = 4}),
        image(C::Image7, {4080, 2160, 1170, 855}, pictures::tagline_for, {.visible = false}),
        image(C::Image4, {5160, 480, 1200, 1140}, pictures::title_word_4, {.visible = false}),
        image(C::Image5, {3480, 840, 1545, 915}, pictures::title_word_3, {.visible = false}),
        line(C::Line6, 1920, 4320, 4680, 4320, {.visible = false, .border = kWhite, .width = 5}),
        line(C::Line5, 1920, 4080, 4680, 4080, {.visible = false, .border = kWhite, .width = 5}),
        line(C::Line3, 2040, 3600, 4560, 3600, {.visible = false, .border = kWhite, .width = 3}),
        line(C::Line2, 2040, 3360, 4560, 3360, {.visible = false, .border = kWhite, .width = 2}),
        line(C::Line1, 2040, 3120, 4560, 3120, {.visible = false, .border = kWhite, .width = 1}),
        label(C::Label1, {1800, 4680, 3255, 615}, "'s Fenmarsh",
              {.tab = 0, .back = kBlack, .fore = kWhite, .font = {"Comic Sans MS", 21.75}}),
        image(C::Image1, {6915, 240, 2310, 2160}, pictures::opening_logo, {.stretch = true}),
        image(C::Image8, {120, 3120, 6615, 1890}, pictures::tagline_warfar, {.visible = false, .stretch = true}),
        image(C::Image6, {1560, 2160, 2100, 1095}, pictures::tagline_prepar, {.visible = false}),
        image(C::Image2, {2040, 840, 1350, 825}, pictures::title_word_2, {.visible = false}),
    },
    .control_names = C_names,
};

void handlers(HandlerTable& table) {
    Handlers<C> on(table);

    // The logo slides in beside the chain.
    on.timer(C::Timer1, [](Scene& s) {
        auto logo = s[C::Image1];
        logo.setLeft(logo.Left() - 250);
        // The logo starts at 6915 and moves 250 a tick, so it stops on the 19th tick at 2165, the
        // first position below 2280. The test comes after the move, so the last step always lands
        // past the limit.
        if (logo.Left() < 2280) s.DisableTimer(C::Timer1);
    });

    // The label rises; the lines appear bottom first.
    on.timer(C::Timer2, [](Scene& s) {
        auto label = s[C::Label1];
        label.setTop(label.Top() - 100);
        // The label starts at 4680 and rises 100 a tick, so it stops at 2580 after 21 ticks and
        // hands over to Timer3. The line tests below still run on that last tick, and by then all
        // six have passed.
        if (label.Top() < 2600) {
            s.DisableTimer(C::Timer2);
            s.EnableTimer(C::Timer3);
        }
        // Line6 appears on tick 7 (top 3980), Line5 on 9, Line4 on 11, Line3 on 12, Line2 on 16
        // and Line1 on 19 (top 2780), so each line shows up as the rising label nears its height.
        if (label.Top() < 4080) s[C::Line6].setVisible(true);
        if (label.Top() < 3840) s[C::Line5].setVisible(true);
        if (label.Top() < 3680) s[C::Line4].setVisible(true);
        if (label.Top() < 3580) s[C::Line3].setVisible(true);
        if (label.Top() < 3120) s[C::Line2].setVisible(true);
        if (label.Top() < 2880) s[C::Line1].setVisible(true);
    });

    // Line1 out to the left, its left end first.
    on.timer(C::Timer3, [](Scene& s) {
        auto l = s[C::Line1];
        l.setX1(l.X1() - 300);
        // X1 goes from 2040 to -60 in 7 ticks, and only then does X2 start to follow, so the line
        // first stretches left off the window and then shrinks. X2 drops below 0, at -240, on tick
        // 22.
        if (l.X1() < -2) l.setX2(l.X2() - 300);
        if (l.X2() < 0) {
            s.DisableTimer(C::Timer3);
            s.EnableTimer(C::Timer4);
        }
    });

    // Line2 out to the right, its right end first.
    on.timer(C::Timer4, [](Scene& s) {
        auto l = s[C::Line2];
        l.setX2(l.X2() + 300);
        // This mirrors Timer3: X2 passes 6700 on tick 8 (6960), then X1 follows and passes 6700 at
        // 6840 on tick 23.
        if (l.X2() > 6700) l.setX1(l.X1() + 300);
        if (l.X1() > 6700) {
            s.DisableTimer(C::Timer4);
            s.EnableTimer(C::Timer5);
        }
    });

    // Line3 out to the left while Line4 goes out to the right.
    on.timer(C::Timer5, [](Scene& s) {
        auto l3 = s[C::Line3];
        auto l4 = s[C::Line4];
        // Both ends move together, so each line slides whole instead of stretching. After 16 ticks
        // Line3's X2 is -240 and Line4 spans 6840 to 9360.
        l3.setX2(l3.X2() - 300);
        l3.setX1(l3.X1() - 300);
        l4.setX2(l4.X2() + 300);
        l4.setX1(l4.X1() + 300);
        if (l3.X2() < 0) {
            s.DisableTimer(C::Timer5);
            s.EnableTimer(C::Timer6);
        }
    });

    // Line5 and Line6 tilt into a cross.
    on.timer(C::Timer6, [](Scene& s) {
        auto l5 = s[C::Line5];
        auto l6 = s[C::Line6];
        // Only one end of each line rises: Line5's left end and Line6's right end. After 14 ticks
        // Line5 runs from -120 down to 4080 and Line6 from 4320 up to 120, which makes the cross.
        l5.setY1(l5.Y1() - 300);
        l6.setY2(l6.Y2() - 300);
        if (l5.Y1() < -20) {
            s.DisableTimer(C::Timer6);
            s.EnableTimer(C::Timer7);
        }
    });

    // The cross straightens into two upright lines.
    on.timer(C::Timer7, [](Scene& s) {
        auto l5 = s[C::Line5];
        auto l6 = s[C::Line6];
        l5.setX1(l5.X1() + 200);
        l6.setX2(l6.X2() - 200);
        // Each line's top end moves 200 a tick toward the other side. After 13 ticks Line5's X1 is
        // 4520 and Line6's X2 is 2080, and the two bottom ends are then set to 2000 and 4600, so
        // both lines stand nearly upright.
        if (l5.X1() > 4450) {
            l6.setX1(2000);
            l5.setX2(4600);
            s.DisableTimer(C::Timer7);
            s.EnableTimer(C::Timer8);
        }
    });

    // Both lines rise out at the top.
    on.timer(C::Timer8, [](Scene& s) {
        auto l5 = s[C::Line5];
        auto l6 = s[C::Line6];
        l5.setY1(l5.Y1() - 300);
        l6.setY1(l6.Y1() - 300);
        l5.setY2(l5.Y2() - 300);
        l6.setY2(l6.Y2() - 300);
        // Line5's lower end starts at 4080, so the test passes after 17 ticks at -1020. By then
        // Line6's lower end is at -780, also above the window's top.
        if (l5.Y2() < -1000) {
            s.DisableTimer(C::Timer8);
            s.EnableTimer(C::Timer9);
        }
    });

    on.timer(C::Timer9, [](Scene& s) {
        // One 100 ms tick after the lines have gone, this clears the logo and the label before the
        // title starts.
        s[C::Image1].setVisible(false);
        s[C::Label1].setVisible(false);
        s.DisableTimer(C::Timer9);
        s.EnableTimer(C::Timer10);
    });

    // The title words, one a second, each with a beep.
    on.timer(C::Timer10, [](Scene& s) {
        // Timer10 to Timer13 reveal Image3, Image2, Image5 and Image4, which sit at left 720,
        // 2040, 3480 and 5160, so the title builds from left to right at one word a second.
        s[C::Image3].setVisible(true);
        s.SystemBeep();
        s.DisableTimer(C::Timer10);
        s.EnableTimer(C::Timer11);
    });
    on.timer(C::Timer11, [](Scene& s) {
        s[C::Image2].setVisible(true);
        s.SystemBeep();
        s.DisableTimer(C::Timer11);
        s.EnableTimer(C::Timer12);
    });
    on.timer(C::Timer12, [](Scene& s) {
        s[C::Image5].setVisible(true);
        s.SystemBeep();
        s.DisableTimer(C::Timer12);
        s.EnableTimer(C::Timer13);
    });
    on.timer(C::Timer13, [](Scene& s) {
        s[C::Image4].setVisible(true);
        s.SystemBeep();
        s.DisableTimer(C::Timer13);
        s.EnableTimer(C::Timer14);
    });

    // The tagline words, without beeps.
    on.timer(C::Timer14, [](Scene& s) {
        s[C::Image6].setVisible(true);
        s.DisableTimer(C::Timer14);
        s.EnableTimer(C::Timer15);
    });
    on.timer(C::Timer15, [](Scene& s) {
        s[C::Image7].setVisible(true);
        s.DisableTimer(C::Timer15);
        s.EnableTimer(C::Timer16);
    });
    on.timer(C::Timer16, [](Scene& s) {
        s[C::Image8].setVisible(true);
        s.DisableTimer(C::Timer16);
        s.EnableTimer(C::Timer17);
    });

    on.timer(C::Timer17, [](Scene& s) {
        // Timer17 waits 3000 ms after the last tagline word, then clears the tagline but leaves
        // the title words up. Only now does it enable Continuer..., the only button this scene
        // has.
        s[C::Image6].setVisible(false);
        s[C::Image7].setVisible(false);
        s[C::Image8].setVisible(false);
        s[C::Command1].setEnabled(true);
        s.DisableTimer(C::Timer17);
    });

    // "Continuer...": hide first, then the briefing.
    on.click(C::Command1, [](Scene& s) {
        s.Hide();
        s.Show("mission2");
    });
}

}  // namespace

const SceneType feudebut{&design, &handlers};

}  // namespace zepo::scenes
