/*
 * Checks the run time against the lab game, driven by a FakeHost whose clock the tests move by
 * hand. Each test starts a Runtime on "lab", steers handlers through script().on and reads back
 * the log that note builds; take empties it, so each check sees only what happened since the last
 * one. Time passes only through advance, or by setting host.clock and calling rt.clock.
 * host.while_box_open runs while a box is open, before ShowMessageBox returns, so time and input
 * can be injected in the middle of a box.
 */
#include <gtest/gtest.h>

#include "tests/runtime/lab.h"

namespace zepo::lab {
namespace {

class RuntimeTest : public ::testing::Test {
protected:
    // The script is reset before rt.start(), so no hook left by an earlier test fires during
    // start. lab is the start scene and exists once start returns.
    void SetUp() override {
        script() = {};
        rt.start();
        lab = rt.find("lab");
        ASSERT_NE(lab, nullptr);
    }
    // Cleared again so that no lambda capturing this fixture stays in the shared script once the
    // fixture is gone.
    void TearDown() override { script() = {}; }

    // Moves from the current host clock, e.g. advance(50) at 100 runs everything due up to 150.
    void advance(Millis ms) { advance_virtual_clock(rt, host.clock, host.clock + ms); }
    void click(Scene& s, Twips x, Twips y) {
        rt.mouse_down(s, x, y);
        rt.mouse_up(s, x, y);
    }
    // Clicks the centre of the control's placement; for Button1 at {0, 0, 1500, 600} that is (750,
    // 300).
    void click(L c) {
        const Rect r = lab->placement_of(int(c));
        click(*lab, r.left + r.width / 2, r.top + r.height / 2);
    }
    // The next click on Button1 runs f inside its handler.
    void on_button1(std::function<void(Scene&)> f) {
        // The hook stays set until it is replaced, so f also runs on any later Button1 click in
        // the same test.
        script().on = [f](Scene& s, std::string_view what) {
            if (what == "Button1.Click") f(s);
        };
    }
    // Hands back the log and leaves it empty, so consecutive checks see separate slices.
    std::vector<std::string> take() { return std::exchange(script().log, {}); }
    std::string focus_of(const Scene& s) const {
        // A negative focus index means no control has the focus.
        return s.focus() < 0 ? "none" : std::string(s.control_name(s.focus()));
    }

    FakeHost host;
    Runtime rt{lab::catalog(), "lab", host};
    Scene* lab = nullptr;
};

using Log = std::vector<std::string>;

// --- timers -----------------------------------------------------------------

TEST_F(RuntimeTest, DesignEnabledTimerTicksOneIntervalAfterCreationThenEveryInterval) {
    // Timer4 was enabled at creation, at 0: nothing by 999, the first tick at 1000, then ticks at
    // 2000 and 3000.
    advance(999);
    EXPECT_EQ(take(), Log{});
    advance(1);
    EXPECT_EQ(take(), Log{"lab.Timer4"});
    advance(2000);
    EXPECT_EQ(take(), (Log{"lab.Timer4", "lab.Timer4"}));
}

TEST_F(RuntimeTest, EnablingARunningTimerKeepsItsRhythm) {
    on_button1([](Scene& s) { s.EnableTimer(L::Timer1); });
    click(L::Button1);
    advance(60);
    click(L::Button1);  // at 60: must not move the tick due at 100 to 160
    take();
    // Timer1 was enabled at 0, so its tick is due at 100, which 40 ms after 60 reaches.
    advance(40);
    EXPECT_EQ(take(), Log{"lab.Timer1"});
}

TEST_F(RuntimeTest, TicksDueTogetherRunInTheOrderTheirTimersWereEnabled) {
    on_button1([](Scene& s) {
        // Timer2 is enabled first, so it ticks first at 100 and at 200, although Timer1 comes
        // before it in the design.
        s.EnableTimer(L::Timer2);
        s.EnableTimer(L::Timer1);
    });
    click(L::Button1);
    take();
    advance(200);
    EXPECT_EQ(take(), (Log{"lab.Timer2", "lab.Timer1", "lab.Timer2", "lab.Timer1"}));
}

TEST_F(RuntimeTest, LateTicksCatchUpOnTheAbsoluteScheduleWithoutDrift) {
    on_button1([](Scene& s) { s.EnableTimer(L::Timer1); });
    click(L::Button1);
    take();
    // With an interval of 100 from 0, a wake at 350 owes the ticks at 100, 200 and 300. All three
    // run now, and the next stays on the 100 grid at 400 rather than 450.
    host.clock = 350;  // a host whose wake-up came very late
    rt.clock();
    EXPECT_EQ(take(), (Log{"lab.Timer1", "lab.Timer1", "lab.Timer1"}));
    EXPECT_EQ(rt.next_due(), 400);
}

TEST_F(RuntimeTest, SuccessorEnabledInsideALateTickKeepsTheNominalTimeline) {
    script().on = [](Scene& s, std::string_view what) {
        if (what == "Button1.Click") s.EnableTimer(L::Timer1);
        if (what == "Timer1") {
            // Timer1 hands over to Timer3 (250 ms) inside its own late tick.
            s.DisableTimer(L::Timer1);
            s.EnableTimer(L::Timer3);
        }
    };
    click(L::Button1);
    host.clock = 130;  // the tick due at 100 comes 30 ms late
    rt.clock();
    EXPECT_EQ(rt.next_due(), 350);  // 100 + 250, not 130 + 250
}

TEST_F(RuntimeTest, DisabledTimerNeverTicksAgain) {
    script().on = [](Scene& s, std::string_view what) {
        // The tick at 1000 disables its own timer, so the remaining 4000 ms add nothing.
        if (what == "Timer4") s.DisableTimer(L::Timer4);
    };
    advance(5000);
    EXPECT_EQ(take(), Log{"lab.Timer4"});
    EXPECT_FALSE(lab->control(int(L::Timer4)).enabled);
}

// --- message boxes and held ticks ----------------------------------------

TEST_F(RuntimeTest, TicksDueDuringABoxAreHeldOncePerTimerAndDeliveredAfterTheHandler) {
    script().on = [&](Scene& s, std::string_view what) {
        if (what == "Button1.Click") {
            s.EnableTimer(L::Timer1);
            s.EnableTimer(L::Timer3);
            host.while_box_open = [&] { advance(520); };  // Timer1 due 5 times, Timer3 twice
            s.ShowMessageBox("text");
            script().log.push_back("after box");
        }
    };
    click(L::Button1);
    // Five Timer1 dues and two Timer3 dues collapse into one held tick each. They are delivered in
    // enable order after the handler returns, which is why "after box" comes first.
    EXPECT_EQ(take(), (Log{"lab.Button1.Click", "after box", "lab.Timer1", "lab.Timer3"}));
    EXPECT_EQ(host.boxes, Log{"Z.E.P.O: text"});
    // Delivered at 520, the held ticks leave their timers in their rhythm:
    // Timer1 next at 600, Timer3 at 750.
    EXPECT_EQ(rt.next_due(), 600);
    advance(80);
    EXPECT_EQ(take(), Log{"lab.Timer1"});
    advance(170);
    EXPECT_EQ(take(), (Log{"lab.Timer1", "lab.Timer3"}));  // 700 and 750
}

// A held tick runs when the box closes and acts at the last due time it
// stands for: its timer goes on at enable time + n x interval, and one
// enabled as the box closes (a second run of a frame chain) takes turns
// with it unless the box closed in the very millisecond a tick fell due.
TEST_F(RuntimeTest, AHeldTickLeavesItsTimerInItsOwnRhythm) {
    // In the 1049 case, Timer1's held tick runs at 1049 but stands for 1000, so Timer1 goes on at
    // 1100. Timer2, enabled at 1049, ticks at 1149 and 1249. At 500 the box closes just as a tick
    // falls due, so Timer2 ticks ahead of Timer1 at 600.
    struct Case {
        Millis box;    // how long the box stays open
        Millis until;  // the ticks up to then
        Log ticks;     // Timer1 enabled before the box, Timer2 after it
    } cases[] = {
        {50, 300, {"Timer1@100", "Timer2@150", "Timer1@200", "Timer2@250", "Timer1@300"}},
        {520, 800, {"Timer1@520", "Timer1@600", "Timer2@620", "Timer1@700", "Timer2@720", "Timer1@800"}},
        {500, 800, {"Timer1@500", "Timer2@600", "Timer1@600", "Timer2@700", "Timer1@700", "Timer2@800", "Timer1@800"}},
        {1049, 1300, {"Timer1@1049", "Timer1@1100", "Timer2@1149", "Timer1@1200", "Timer2@1249", "Timer1@1300"}},
    };
    for (const Case& c : cases) {
        script() = {};
        host.clock = 0;
        // A fresh Runtime per case, with the clock back at 0 and the script cleared, so no case
        // sees another's timers.
        Runtime fresh{lab::catalog(), "lab", host};
        fresh.start();
        Scene& s = *fresh.find("lab");
        Log ticks;
        script().on = [&](Scene& sc, std::string_view what) {
            if (what == "Button1.Click") {
                sc.EnableTimer(L::Timer1);
                // Goes to the absolute time c.box, which equals the box's duration only because
                // the clock starts at 0 here.
                host.while_box_open = [&] { advance_virtual_clock(fresh, host.clock, c.box); };
                sc.ShowMessageBox("text");
                sc.EnableTimer(L::Timer2);
            }
            if (what == "Timer1" || what == "Timer2") ticks.push_back(std::string(what) + "@" + std::to_string(host.clock));
        };
        // (100, 100) lies on Button1, whose rect starts at 0, 0.
        fresh.mouse_down(s, 100, 100);
        fresh.mouse_up(s, 100, 100);
        advance_virtual_clock(fresh, host.clock, c.until);
        EXPECT_EQ(ticks, c.ticks) << "box open " << c.box << " ms";
    }
}

TEST_F(RuntimeTest, ASuccessorEnabledInsideAHeldTickKeepsItsPredecessorsRhythm) {
    script().on = [&](Scene& s, std::string_view what) {
        if (what == "Button1.Click") {
            s.EnableTimer(L::Timer1);
            // 130 ms pass in the box, so Timer1's tick due at 100 is held and runs at 130, yet it
            // acts as if at 100.
            host.while_box_open = [&] { advance(130); };
            s.ShowMessageBox("text");
        }
        if (what == "Timer1") {
            s.DisableTimer(L::Timer1);
            s.EnableTimer(L::Timer3);
        }
    };
    click(L::Button1);
    EXPECT_EQ(rt.next_due(), 350);  // 100 + 250, not 130 + 250
}

TEST_F(RuntimeTest, DisablingATimerDropsItsHeldTick) {
    script().on = [&](Scene& s, std::string_view what) {
        if (what == "Button1.Click") {
            s.EnableTimer(L::Timer1);
            host.while_box_open = [&] { advance(300); };
            s.ShowMessageBox("text", "title");
            // Disabled after the box but before the handler returns, so the tick held for the dues
            // at 100, 200 and 300 is dropped. Only Timer4's tick at 1000 follows.
            s.DisableTimer(L::Timer1);
        }
    };
    click(L::Button1);
    advance(1000);
    EXPECT_EQ(take(), (Log{"lab.Button1.Click", "lab.Timer4"}));
    // An explicit title appears in the host's record in place of the default one.
    EXPECT_EQ(host.boxes, Log{"title: text"});
}

TEST_F(RuntimeTest, WhileABoxIsOpenNoSceneTakesInputAndCloseBoxesAreRefused) {
    on_button1([&](Scene& s) {
        host.while_box_open = [&] {
            // Every input here arrives while the box is open and must be dropped. (100, 4000)
            // would otherwise log Image2's MouseMove.
            click(L::Button2);
            rt.mouse_move(*lab, 100, 4000);
            rt.key(*lab, Key::Enter);
            EXPECT_FALSE(rt.close_request(*lab));
            EXPECT_TRUE(rt.box_open());
        };
        s.ShowMessageBox("text");
    });
    click(L::Button1);
    EXPECT_EQ(take(), Log{"lab.Button1.Click"});
    EXPECT_FALSE(rt.box_open());
    EXPECT_NE(rt.find("lab"), nullptr);
}

// --- hit testing and dispatch ---------------------------------------------

struct HitCase {
    const char* what;
    Twips x, y;
    std::function<void(Scene&)> prepare;
    const char* target;  // "scene": the bare surface
};

TEST_F(RuntimeTest, HitTestingFollowsTheDrawingOrder) {
    // Each change is made inside Timer4's tick at 1000, so it goes through a handler as it would
    // in the game.
    const auto disable = [](L c) { return [c](Scene& s) { s[c].setEnabled(false); }; };
    const auto hide = [](L c) { return [c](Scene& s) { s[c].setVisible(false); }; };
    // Inner's {0, 0, 750, 600} is relative to Frame1 at x 3000, so it covers x 3000 to 3750, and x
    // 4000 falls on the frame itself. Line1 lies at y 2000 and Shape1 at y 2500 to 3500, both
    // passed over for Image1 (y 1200 to 2700) or Image2.
    const HitCase cases[] = {
        {"a button lies above labels and images", 100, 100, nullptr, "Button1"},
        {"a frame's child is placed within it", 3100, 100, nullptr, "Inner"},
        {"a frame takes what its children leave", 4000, 100, nullptr, "Frame1"},
        {"a hidden button takes no mouse", 4600, 100, nullptr, "Image2"},
        {"the earlier of a label and an image is in front", 100, 1300, nullptr, "Label1"},
        {"an image under nothing else", 100, 1600, nullptr, "Image1"},
        {"lines take no mouse", 100, 2000, nullptr, "Image1"},
        {"shapes take no mouse", 100, 3000, nullptr, "Image2"},
        {"a disabled button leaves the mouse to the scene", 100, 100, disable(L::Button1), "scene"},
        {"a disabled child leaves the mouse to its frame", 3100, 100, disable(L::Inner), "Frame1"},
        {"the bare surface", 5000, 4000, hide(L::Image2), "scene"},
        {"a hidden frame hides its children", 3100, 100, hide(L::Frame1), "Image2"},
    };
    for (const auto& c : cases) {
        script() = {};
        // A fresh Runtime per case, so one case's hiding or disabling does not carry into the
        // next. The host clock is not reset, so advance goes on from where the last case left it.
        Runtime fresh{lab::catalog(), "lab", host};
        fresh.start();
        Scene& s = *fresh.find("lab");
        if (c.prepare) {
            script().on = [&](Scene& sc, std::string_view what) {
                if (what == "Timer4") c.prepare(sc);
            };
            advance_virtual_clock(fresh, host.clock, host.clock + 1000);
        }
        // A negative hit means the bare scene surface.
        const int h = fresh.hit(s, c.x, c.y);
        EXPECT_EQ(h < 0 ? std::string("scene") : std::string(s.control_name(h)), c.target) << c.what;
    }
}

TEST_F(RuntimeTest, MouseEventsGoToTheControlUnderTheMouseOnly) {
    click(*lab, 100, 1300);  // Label1 answers no click: nothing, not the image behind
    rt.mouse_move(*lab, 100, 1300);
    rt.mouse_move(*lab, 100, 4000);  // Image2 covers the scene
    // Only the two moves log; the click on Label1 logs nothing.
    EXPECT_EQ(take(), (Log{"lab.Label1.MouseMove", "lab.Image2.MouseMove"}));

    on_button1([](Scene& s) {
        s[L::Image2].setVisible(false);
        s[L::Button1].setEnabled(false);
        s[L::Inner].setEnabled(false);
    });
    click(L::Button1);
    take();
    rt.mouse_move(*lab, 5000, 4000);  // bare surface
    rt.mouse_move(*lab, 100, 100);    // the disabled button: its container, the scene
    rt.mouse_move(*lab, 3100, 100);   // the disabled child: its frame
    click(*lab, 100, 100);
    // The click at (100, 100) on the disabled Button1 goes to the scene, which has no click
    // handler, so it logs nothing.
    EXPECT_EQ(take(), (Log{"lab.MouseMove", "lab.MouseMove", "lab.Frame1.MouseMove"}));
}

TEST_F(RuntimeTest, OutsideTheWindowTheMouseIsOverNothing) {
    // The bare surface and a button that reaches past the right edge.
    on_button1([](Scene& s) {
        s[L::Image2].setVisible(false);
        // Button2 at left 5000 and 1500 wide reaches x 6500, past the 6000-wide inside, so (6200,
        // 100) lies on it but outside the window.
        s[L::Button2].setLeft(5000);
    });
    click(L::Button1);
    take();
    // The window's inside is 6000 x 4500 twips; a drag reports points beyond.
    const std::pair<Twips, Twips> outside[] = {{-15, 4000}, {6000, 4000}, {5000, -1}, {5000, 4500}, {6200, 100}};
    for (const auto& [x, y] : outside) rt.mouse_move(*lab, x, y);
    EXPECT_EQ(take(), Log{});
    rt.mouse_move(*lab, 5985, 4485);  // the last pixel inside
    EXPECT_EQ(take(), Log{"lab.MouseMove"});

    // Pressed past the edge where the button still lies: it is not pressed
    // and takes no focus, and a release back on it is no click.
    ASSERT_EQ(focus_of(*lab), "Button1");
    for (const auto& [x, y] : outside) {
        rt.mouse_down(*lab, x, y);
        EXPECT_EQ(lab->pressed(), -1) << x << ',' << y;
        // The release at (5500, 100) lands on Button2 inside the window, but the press was
        // refused, so it is no click.
        rt.mouse_up(*lab, 5500, 100);
    }
    EXPECT_EQ(focus_of(*lab), "Button1");
    EXPECT_EQ(take(), Log{});

    // Pressed on the button, released past the edge where it still lies.
    rt.mouse_down(*lab, 5500, 100);
    rt.mouse_up(*lab, 6200, 100);
    EXPECT_EQ(lab->pressed(), -1);
    EXPECT_EQ(take(), Log{});

    // Enlarged by the player, the window's new area is the scene's too.
    rt.resized(*lab, 7500, 6000);
    rt.mouse_move(*lab, 6500, 5000);
    rt.mouse_down(*lab, 5500, 100);
    rt.mouse_up(*lab, 6200, 100);
    EXPECT_EQ(take(), (Log{"lab.MouseMove", "lab.Button2.Click"}));
    rt.mouse_move(*lab, 7500, 5000);
    EXPECT_EQ(take(), Log{});
}

TEST_F(RuntimeTest, AClickIsAPressAndAReleaseOnTheSameControl) {
    rt.mouse_down(*lab, 100, 100);
    // The press records the control under the mouse; a release over another control clears it
    // without a click.
    EXPECT_EQ(lab->pressed(), int(L::Button1));
    rt.mouse_up(*lab, 1600, 100);  // released over Button2
    EXPECT_EQ(lab->pressed(), -1);
    EXPECT_EQ(take(), Log{});
}

// --- focus and keys ---------------------------------------------------------

TEST_F(RuntimeTest, FocusStartsOnTheFirstButtonInTabOrderAndTabSkipsWhatCannotTakeIt) {
    EXPECT_EQ(focus_of(*lab), "Button2");
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        rt.key(*lab, Key::Tab);
        seen.push_back(focus_of(*lab));
    }
    // Tab order is Button2 0, Frame1 1, Button1 2, Inner 3, Hidden 4, Label1 5. Tab skips the
    // frame, the hidden button and the label, and wraps.
    EXPECT_EQ(seen, (Log{"Button1", "Inner", "Button2", "Button1"}));
    rt.key(*lab, Key::ShiftTab);
    rt.key(*lab, Key::ShiftTab);
    // From Button1, ShiftTab goes to Button2 and then wraps backwards to Inner.
    EXPECT_EQ(focus_of(*lab), "Inner");
}

TEST_F(RuntimeTest, EnterAndSpacePressTheFocusedButton) {
    rt.key(*lab, Key::Enter);
    rt.key(*lab, Key::Space);
    EXPECT_EQ(take(), (Log{"lab.Button2.Click", "lab.Button2.Click"}));
}

TEST_F(RuntimeTest, AFocusedButtonThatIsDisabledOrHiddenPassesTheFocusOn) {
    on_button1([](Scene& s) { s[L::Button1].setEnabled(false); });
    click(L::Button1);  // the click focuses Button1, which then disables itself
    // The focus moves on, in tab order, to Inner as soon as Button1 disables itself inside its own
    // handler.
    EXPECT_EQ(focus_of(*lab), "Inner");
    rt.key(*lab, Key::Enter);
    EXPECT_EQ(take(), (Log{"lab.Button1.Click", "lab.Inner.Click"}));

    script().on = [](Scene& s, std::string_view what) {
        if (what == "Inner.Click") {
            s[L::Frame1].setVisible(false);  // hides the focused child
            s[L::Button2].setVisible(false);
        }
    };
    rt.key(*lab, Key::Enter);
    // Enter clicked Inner, which hid its frame and Button2. With Button1 still disabled, nothing
    // can take the focus, so later Enter and Space press nothing.
    EXPECT_EQ(focus_of(*lab), "none");
    rt.key(*lab, Key::Enter);
    rt.key(*lab, Key::Space);
    EXPECT_EQ(take(), Log{"lab.Inner.Click"});
}

TEST_F(RuntimeTest, TabFromNoFocusGoesToTheFirstAndShiftTabToTheLast) {
    on_button1([](Scene& s) {
        s[L::Button1].setVisible(false);
        s[L::Button2].setEnabled(false);
        s[L::Inner].setEnabled(false);
    });
    click(L::Button1);
    EXPECT_EQ(focus_of(*lab), "none");
    script().on = [](Scene& s, std::string_view what) {
        if (what == "Timer4") {
            s[L::Button2].setEnabled(true);
            s[L::Inner].setEnabled(true);
        }
    };
    advance(1000);
    EXPECT_EQ(focus_of(*lab), "none");  // enabling gives no focus
    rt.key(*lab, Key::Tab);
    EXPECT_EQ(focus_of(*lab), "Button2");
    script().on = [](Scene& s, std::string_view what) {
        if (what == "Timer4") s[L::Button2].setEnabled(false);
    };
    advance(1000);
    // Disabling the focused Button2 passes the focus on to Inner.
    EXPECT_EQ(focus_of(*lab), "Inner");
}

TEST_F(RuntimeTest, AClickGivesAButtonTheFocusButNotAnImageOrLabel) {
    click(L::Button1);
    EXPECT_EQ(focus_of(*lab), "Button1");
    click(*lab, 100, 1300);
    click(*lab, 100, 1600);
    EXPECT_EQ(focus_of(*lab), "Button1");
}

// --- scenes ------------------------------------------------------------------

TEST_F(RuntimeTest, ASceneIsCreatedOnFirstShowRunsLoadBeforeItIsShownAndStartsItsTimers) {
    // Starts true, so the check fails unless Load ran and saw the scene not yet visible.
    bool visible_in_load = true;
    script().on = [&](Scene& s, std::string_view what) {
        if (what == "Button1.Click") s.Show("second");
        if (what == "Load") visible_in_load = s.visible();
    };
    // Moving to 100 first shows that second's Timer1 counts from its creation: it ticks at 600,
    // after the advance of 500 below.
    advance(100);
    click(L::Button1);
    Scene* second = rt.find("second");
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(visible_in_load);
    EXPECT_TRUE(second->visible());
    EXPECT_EQ(rt.active(), second);
    EXPECT_EQ(take(), (Log{"lab.Button1.Click", "second.Load"}));
    advance(500);
    EXPECT_EQ(take(), Log{"second.Timer1"});
}

TEST_F(RuntimeTest, ABoxInLoadHoldsTheNewScenesTimersWhichCountFromItsCreation) {
    script().on = [&](Scene& s, std::string_view what) {
        if (what == "Button1.Click") s.Show("second");
        if (what == "Load") {
            host.while_box_open = [&] { advance(800); };
            s.ShowMessageBox("loading");
        }
    };
    click(L::Button1);
    EXPECT_EQ(take(), (Log{"lab.Button1.Click", "second.Load", "second.Timer1"}));
    EXPECT_EQ(rt.next_due(), 1000);  // lab's Timer4; second's Timer1 follows at 1300
}

TEST_F(RuntimeTest, HiddenScenesKeepEverythingAndTheirTimersTickOn) {
    on_button1([](Scene& s) {
        // Label1's top of 777 and the focus checked below show that a hidden scene keeps its
        // state.
        s[L::Label1].setTop(777);
        s.Hide();
    });
    click(L::Button1);
    EXPECT_FALSE(lab->visible());
    advance(3000);
    EXPECT_EQ(take(), (Log{"lab.Button1.Click", "lab.Timer4", "lab.Timer4", "lab.Timer4"}));
    click(L::Button2);  // a hidden window takes no clicks
    rt.show_scene("lab");
    EXPECT_EQ(rt.find("lab"), lab);
    EXPECT_EQ(lab->control(int(L::Label1)).rect.top, 777);
    EXPECT_EQ(focus_of(*lab), "Button1");  // the focus it had
    EXPECT_EQ(take(), Log{});
}

TEST_F(RuntimeTest, TheCloseBoxDestroysTheSceneAloneAndALaterShowCreatesItAfresh) {
    on_button1([](Scene& s) { s.Show("second"); });
    click(L::Button1);
    Scene* second = rt.find("second");
    rt.key(*second, Key::Tab);
    EXPECT_TRUE(rt.close_request(*second));
    EXPECT_EQ(rt.find("second"), nullptr);
    EXPECT_FALSE(rt.ended());
    take();
    rt.show_scene("second");
    // Only a freshly created scene runs Load again.
    EXPECT_EQ(take(), Log{"second.Load"});
}

TEST_F(RuntimeTest, ScenesWithoutACloseBoxRefuseToClose) {
    rt.show_scene("bare");
    EXPECT_FALSE(rt.close_request(*rt.find("bare")));
    EXPECT_NE(rt.find("bare"), nullptr);
}

TEST_F(RuntimeTest, ClosingTheLastVisibleSceneEndsTheProgramUnlessARoadTimerRuns) {
    script().on = [](Scene& s, std::string_view what) {
        if (what == "Button1.Click") {
            s.Show("second");
            s.Hide();
        }
        if (what == "Go.Click") s.EnableTimer(S::Road);
        if (what == "Road") {
            s.DisableTimer(S::Road);
            s.Show("lab");
        }
    };
    click(L::Button1);
    Scene* second = rt.find("second");
    // Enter presses Go, second's only button, which enables the Road timer (700 ms).
    rt.key(*second, Key::Enter);  // the road timer starts
    second->Hide();
    // The hidden lab and the hidden second with a road timer: goes on.
    EXPECT_TRUE(rt.close_request(*lab));
    EXPECT_FALSE(rt.ended());
    advance(700);
    EXPECT_TRUE(rt.find("lab"));  // the road showed a fresh lab
    // Now second is hidden and Road is disabled, so closing the only visible scene ends the
    // program.
    EXPECT_TRUE(rt.close_request(*rt.find("lab")));
    EXPECT_TRUE(rt.ended());
    EXPECT_TRUE(host.ended);
}

// --- the end of the program ------------------------------------------------

TEST_F(RuntimeTest, ExitProgramRunsNothingAfterIt) {
    script().on = [&](Scene& s, std::string_view what) {
        if (what == "Button1.Click") {
            s.Show("second");
            script().log.push_back("after show");
        }
        if (what == "Load") {
            s.ExitProgram();
        }
    };
    click(L::Button1);
    // ExitProgram inside Load cuts off the click handler as well, so "after show" is never logged.
    EXPECT_EQ(take(), (Log{"lab.Button1.Click", "second.Load"}));
    EXPECT_TRUE(rt.ended());
    EXPECT_TRUE(host.ended);
    advance(10000);
    click(L::Button2);
    rt.key(*lab, Key::Enter);
    EXPECT_EQ(take(), Log{});
    // Once the program has ended, no tick is due at all.
    EXPECT_FALSE(rt.next_due());
}

TEST_F(RuntimeTest, ExitProgramFromATickEndsEverythingAtOnce) {
    script().on = [](Scene& s, std::string_view what) {
        if (what == "Button1.Click") {
            s.EnableTimer(L::Timer1);
            s.EnableTimer(L::Timer2);  // due at the same moments, after Timer1
        }
        if (what == "Timer1") {
            s.ExitProgram();
            script().log.push_back("after exit");
        }
    };
    click(L::Button1);
    take();
    advance(1000);
    // Timer1's tick at 100 ends the program, so neither the rest of its handler nor Timer2's tick
    // due at the same moment runs.
    EXPECT_EQ(take(), Log{"lab.Timer1"});
    EXPECT_TRUE(rt.ended());
    EXPECT_FALSE(rt.next_due());
}

// The desktop ends the program while a handler's box is open: the handler
// goes on once the box closes, but no further box opens, no timer ticks and
// no event reaches a scene.
TEST_F(RuntimeTest, AnEndFromOutsideInsideABoxLeavesNothingMoreToRun) {
    on_button1([](Scene& s) {
        s.EnableTimer(L::Timer1);
        s.ShowMessageBox("first");
        script().log.push_back("after the box");
        s.ShowMessageBox("second");
    });
    // rt.end() runs inside the first box. The handler resumes, but the second ShowMessageBox opens
    // nothing, so only one box is recorded.
    host.while_box_open = [&] { rt.end(); };
    click(L::Button1);
    EXPECT_EQ(take(), (Log{"lab.Button1.Click", "after the box"}));
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_TRUE(rt.ended());
    EXPECT_TRUE(host.ended);
    EXPECT_FALSE(rt.next_due());
    advance(10000);
    click(L::Button2);
    EXPECT_EQ(take(), Log{});
}

TEST_F(RuntimeTest, ShowingASceneTheGameDoesNotHaveIsAReportedFailureThatEndsTheProgram) {
    on_button1([](Scene& s) {
        // The name is not in the catalog: the handler is cut off here, host.failures gets a
        // message naming it, and the program ends.
        s.Show("nowhere");
        script().log.push_back("after show");
    });
    click(L::Button1);
    EXPECT_EQ(take(), Log{"lab.Button1.Click"});
    ASSERT_EQ(host.failures.size(), 1u);
    EXPECT_NE(host.failures[0].find("nowhere"), std::string::npos);
    EXPECT_TRUE(rt.ended());
}

// --- services ------------------------------------------------------------------

TEST_F(RuntimeTest, RandomFractionIsTheSameUnseededSequenceEveryRun) {
    std::vector<double> a, b;
    on_button1([&](Scene& s) {
        // A thousand draws in each of two runtimes must match, so the sequence depends on neither
        // clock nor process.
        for (int i = 0; i < 1000; ++i) a.push_back(s.RandomFraction());
    });
    click(L::Button1);
    Runtime other{lab::catalog(), "lab", host};
    other.start();
    script().on = [&](Scene& s, std::string_view what) {
        if (what == "Button1.Click")
            for (int i = 0; i < 1000; ++i) b.push_back(s.RandomFraction());
    };
    click(*other.find("lab"), 100, 100);
    EXPECT_EQ(a, b);
    EXPECT_NEAR(a[0], 0.7055475, 1e-7);  // the classic generator's first value
    for (double v : a) {
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
    }
}

TEST(Palette, SixteenTextModeColours) {
    const std::pair<int, Color> cases[] = {
        {0, 0x000000}, {1, 0x800000}, {4, 0x000080}, {6, 0x008080}, {7, 0xC0C0C0},
        {8, 0x808080}, {9, 0xFF0000}, {12, 0x0000FF}, {14, 0x00FFFF}, {15, 0xFFFFFF},
    };
    // Ten of the sixteen indices are sampled; PaletteColor is static and needs no scene.
    for (auto [i, c] : cases) EXPECT_EQ(Scene::PaletteColor(i), c) << i;
}

TEST(Catalog, AControlOutOfItsEnumOrderIsRefused) {
    static const SceneDesign bad{
        .name = "bad",
        .placement = {0, 0, 100, 100},
        .controls = {button(B::Only, {0, 0, 10, 10}, "x"), button(B::Only, {0, 0, 10, 10}, "y")},
        .control_names = B_names,
    };
    static const SceneType type{&bad, nullptr};
    static const SceneType* const all[] = {&type};
    FakeHost host;
    // The check is made in the constructor, since start is never called here.
    EXPECT_THROW((Runtime{all, "bad", host}), std::logic_error);
}

}  // namespace
}  // namespace zepo::lab
