// The frame chain on a small chain of three frames: step 250 against a
// threshold of 5000, so every frame lasts 21 ticks.
#include <gtest/gtest.h>

#include "shell/runtime/frame_chain.h"
#include "tests/runtime/lab.h"

namespace zepo::lab {
namespace {

#define CHAIN_CONTROLS(X) X(Start) X(Counter) X(Display) X(P1) X(P2) X(P3) X(T1) X(T2) X(T3)
ZEPO_CONTROLS(K, CHAIN_CONTROLS)

constexpr Picture p0{"p0", 10, 10}, p1{"p1", 10, 10}, p2{"p2", 10, 10}, p3{"p3", 10, 10};

const SceneDesign chain_design{
    .name = "chain",
    .placement = {0, 0, 3000, 3000},
    .controls = {
        button(K::Start, {0, 0, 1000, 500}, "start", {.tab = 0}),
        label(K::Counter, {5000, 0, 500, 255}, "5000", {.visible = false}),
        image(K::Display, {0, 600, 150, 150}, p0),
        image(K::P1, {0, 600, 150, 150}, p1, {.visible = false}),
        image(K::P2, {0, 600, 150, 150}, p2, {.visible = false}),
        image(K::P3, {0, 600, 150, 150}, p3, {.visible = false}),
        timer(K::T1, 50),
        timer(K::T2, 50),
        timer(K::T3, 50),
    },
    .control_names = K_names,
};

const FrameChain<K> chain{
    .display = K::Display,
    .counter = K::Counter,
    .step = 250,
    .reset = 0,
    .closing = {Closing::EnableNext, Closing::DisableOwn, Closing::ResetCounter, Closing::Extra},
    .links = {{K::T1, K::P1, 5000}, {K::T2, K::P2, 5000}, {K::T3, K::P3, 5000}},
};

std::vector<std::string> closings;

void chain_handlers(HandlerTable& t) {
    Handlers<K> on(t);
    bind_frame_chain(on, chain,
                     {.per_tick = nullptr,
                      .closing = [](Scene& s, K timer) {
                          // The extra sees the closing steps before it done.
                          closings.push_back(std::string(K_names[int(timer)]) + " at " +
                                             std::to_string(s[K::Counter].Top()));
                      }});
    on.click(K::Start, [](Scene& s) { s.EnableTimer(K::T1); });
}

const SceneType chain_type{&chain_design, &chain_handlers};

class FrameChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        closings.clear();
        rt.start();
        s = rt.find("chain");
    }
    void advance(Millis ms) { advance_virtual_clock(rt, host.clock, host.clock + ms); }
    void start() { rt.key(*s, Key::Enter); }
    std::string shown() const { return s->control(int(K::Display)).picture->id; }
    int counter() const { return s->control(int(K::Counter)).rect.top; }
    std::vector<std::string> running() const {
        std::vector<std::string> r;
        for (K t : {K::T1, K::T2, K::T3})
            if (s->control(int(t)).enabled) r.push_back(std::string(K_names[int(t)]));
        return r;
    }

    const SceneType* const all[1] = {&chain_type};
    FakeHost host;
    Runtime rt{all, "chain", host};
    Scene* s = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(FrameChainTest, EachFrameLastsUntilTheCounterIsStrictlyOverItsThreshold) {
    start();
    EXPECT_EQ(shown(), "p0");  // the design picture until the first tick
    advance(50);
    EXPECT_EQ(shown(), "p1");
    EXPECT_EQ(counter(), 250);
    advance(950);  // 20 ticks: exactly 5000 is not over
    EXPECT_EQ(counter(), 5000);
    EXPECT_EQ(running(), Names{"T1"});
    advance(50);
    EXPECT_EQ(counter(), 0);
    EXPECT_EQ(running(), Names{"T2"});
    EXPECT_EQ(closings, Names{"T1 at 0"});
    advance(50);
    EXPECT_EQ(shown(), "p2");
    advance(2050);  // to the chain's 63rd and last tick
    EXPECT_EQ(host.clock, 3150);
    EXPECT_EQ(running(), Names{});
    EXPECT_EQ(shown(), "p3");
    EXPECT_EQ(closings, (Names{"T1 at 0", "T2 at 0", "T3 at 0"}));
}

TEST_F(FrameChainTest, EnablingTheRunningFirstTimerStartsNothingNew) {
    start();
    advance(500);
    start();
    advance(550);
    EXPECT_EQ(running(), Names{"T2"});
    EXPECT_EQ(closings, Names{"T1 at 0"});
}

TEST_F(FrameChainTest, ASecondStartRunsTwoChainsWhoseCrossingsAlternate) {
    start();
    advance(1150);  // T2's second tick: counter 500
    start();        // T1 again; from now on T2 and T1 tick in turn
    advance(50);
    EXPECT_EQ(shown(), "p1");
    EXPECT_EQ(counter(), 1000);  // both add to the one counter
    advance(450);               // T2 crosses on the 19th shared tick
    EXPECT_EQ(running(), (Names{"T1", "T3"}));
    EXPECT_EQ(counter(), 250);  // and T1 ticked after the reset
    advance(500);               // then T1, 21 ticks later
    EXPECT_EQ(running(), (Names{"T2", "T3"}));
    EXPECT_EQ(counter(), 0);
    advance(550);  // then the first run again, which ends
    EXPECT_EQ(running(), Names{"T2"});
    EXPECT_EQ(closings, (Names{"T1 at 0", "T2 at 0", "T1 at 0", "T3 at 0"}));
    advance(2050);  // the second run goes on alone and ends in its turn
    EXPECT_EQ(running(), Names{});
    EXPECT_EQ(closings.back(), "T3 at 0");
    EXPECT_EQ(std::count(closings.begin(), closings.end(), "T3 at 0"), 2);
}

TEST_F(FrameChainTest, AHandOverIntoTheOtherRunsTimerMergesTheTwoRuns) {
    start();
    advance(1100);  // T2's first tick: counter 250
    start();
    advance(500);  // T1 crosses on the 20th shared tick, into the running T2
    EXPECT_EQ(running(), Names{"T2"});
    EXPECT_EQ(counter(), 0);
    EXPECT_EQ(closings, (Names{"T1 at 0", "T1 at 0"}));
    advance(2100);  // one run again: T2 and T3 take 21 ticks each
    EXPECT_EQ(host.clock, 3700);
    EXPECT_EQ(running(), Names{});
    EXPECT_EQ(std::count(closings.begin(), closings.end(), "T3 at 0"), 1);
}

TEST_F(FrameChainTest, AHiddenSceneRunsItsChainToTheEndUnseen) {
    start();
    advance(500);
    rt.find("chain")->Hide();
    advance(2650);
    EXPECT_FALSE(s->visible());
    EXPECT_EQ(running(), Names{});
    EXPECT_EQ(shown(), "p3");
}

}  // namespace
}  // namespace zepo::lab
