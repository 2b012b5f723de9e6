// The order in which a turn's windows come and go: a window whose scene the
// run time hides stays up until the window shown in the same turn has been
// painted, whichever order the handler used, so that nothing but the desktop
// ever shows between the two; a window that nothing takes the place of goes
// at once.
#include <QApplication>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shell/qt/host.h"
#include "shell/runtime/scene.h"

namespace zepo::qt {
namespace {

#define ROOM_CONTROLS(X) X(Command1) X(Command2) X(Command3) X(Command4)
ZEPO_CONTROLS(C, ROOM_CONTROLS)

std::string_view other(const Scene& s) { return s.name() == "left" ? "right" : "left"; }

void room_handlers(HandlerTable& t) {
    Handlers<C> on(t);
    on.click(C::Command1, [](Scene& s) {  // hide first
        s.Hide();
        s.Show(other(s));
    });
    on.click(C::Command2, [](Scene& s) {  // show first
        s.Show(other(s));
        s.Hide();
    });
    on.click(C::Command3, [](Scene& s) {  // out and straight back
        s.Hide();
        s.Show(s.name());
    });
    on.click(C::Command4, [](Scene& s) { s.Hide(); });  // nothing takes its place
}

SceneDesign room(const char* name, Twips left) {
    return SceneDesign{
        .name = name,
        .caption = name,
        .placement = {left, 1500, 4500, 3000},
        .controls = {
            button(C::Command1, {150, 150, 1500, 450}, "1", {.tab = 0}),
            button(C::Command2, {150, 750, 1500, 450}, "2", {.tab = 1}),
            button(C::Command3, {150, 1350, 1500, 450}, "3", {.tab = 2}),
            button(C::Command4, {150, 1950, 1500, 450}, "4", {.tab = 3}),
        },
        .control_names = C_names,
    };
}

const SceneDesign left_design = room("left", 1500);
const SceneDesign right_design = room("right", 2250);
const SceneType left_room{&left_design, &room_handlers};
const SceneType right_room{&right_design, &room_handlers};
const SceneType* const catalog[] = {&left_room, &right_room};

// The paints and hides that the scenes' windows get, in order; a window
// named in `unpainted` never gets its paints (a window manager that never
// shows it).
class Record : public QObject {
public:
    std::vector<std::pair<QObject*, QEvent::Type>> seen;
    QObject* unpainted = nullptr;
    int index(QObject* o, QEvent::Type t) const {
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (seen[i] == std::make_pair(o, t)) return int(i);
        return -1;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint && e->type() != QEvent::Hide) return false;
        if (o == unpainted && e->type() == QEvent::Paint) return true;
        seen.emplace_back(o, e->type());
        return false;
    }
};

// Events until `done`; seconds at most, which a loaded machine never needs.
bool wait_for(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > 20000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

class WindowOrder : public ::testing::Test {
protected:
    void SetUp() override {
        host.attach(rt);
        rt.start();
        qApp->installEventFilter(&record);
        ASSERT_TRUE(wait_for([&] { return record.index(window("left"), QEvent::Paint) >= 0; }));
        record.seen.clear();
    }
    void TearDown() override { qApp->removeEventFilter(&record); }
    QWidget* window(const char* scene) { return rt.find(scene) ? host.window_of(*rt.find(scene)) : nullptr; }
    void click(const char* scene, C control) {
        Scene& s = *rt.find(scene);
        const Rect r = s.placement_of(int(control));
        rt.mouse_down(s, r.left + r.width / 2, r.top + r.height / 2);
        rt.mouse_up(s, r.left + r.width / 2, r.top + r.height / 2);
    }

    Millis clock = 0;
    QtHost host{[this] { return clock; }};
    Runtime rt{catalog, "left", host};
    Record record;
};

// Both orders of a scene change: when the turn ends both windows are up;
// the old one goes after the new one's first paint, and gives back its
// pixels then.
TEST_F(WindowOrder, TheOldWindowGoesOnlyOnceTheNewOneIsPainted) {
    struct Case {
        const char* order;
        C control;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"hide first, to a new window", C::Command1, "left", "right"},
        {"show first", C::Command2, "right", "left"},
        {"hide first, to a window shown before", C::Command1, "left", "right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        record.seen.clear();
        click(c.from, c.control);
        QWidget* from = window(c.from);
        QWidget* to = window(c.to);
        EXPECT_FALSE(rt.find(c.from)->visible());
        EXPECT_EQ(rt.active(), rt.find(c.to));
        EXPECT_TRUE(from->isVisible()) << "the old window went before the new one was painted";
        EXPECT_TRUE(to->isVisible());
        ASSERT_TRUE(wait_for([&] { return !from->isVisible(); }));
        const int painted = record.index(to, QEvent::Paint), hidden = record.index(from, QEvent::Hide);
        ASSERT_GE(painted, 0);
        EXPECT_LT(painted, hidden);
        ASSERT_NE(from->backingStore(), nullptr);
        EXPECT_EQ(from->backingStore()->size(), QSize(1, 1)) << "the hidden window kept its pixels";
        EXPECT_TRUE(to->isVisible());
    }
}

// A window that the same turn hides and shows again never leaves the
// screen, and shows its scene as the turn left it; a window that nothing
// takes the place of goes with the turn.
TEST_F(WindowOrder, AWindowShownAgainStaysAndOneAloneGoesAtOnce) {
    QWidget* left = window("left");
    click("left", C::Command3);
    EXPECT_TRUE(rt.find("left")->visible());
    EXPECT_TRUE(left->isVisible());
    ASSERT_TRUE(wait_for([&] { return record.index(left, QEvent::Paint) >= 0; })) << "not painted again";
    EXPECT_EQ(record.index(left, QEvent::Hide), -1);
    EXPECT_EQ(window("right"), nullptr);

    click("left", C::Command4);
    EXPECT_FALSE(left->isVisible()) << "nothing takes its place, yet it stayed";
}

// Where the new window never gets painted (a window manager that keeps it
// minimised), the old one still goes, after a short bound.
TEST_F(WindowOrder, TheOldWindowGoesEvenIfTheNewOneIsNeverPainted) {
    click("left", C::Command1);
    QWidget* left = window("left");
    record.unpainted = window("right");
    EXPECT_TRUE(left->isVisible());
    EXPECT_TRUE(wait_for([&] { return !left->isVisible(); }));
    EXPECT_EQ(record.index(window("right"), QEvent::Paint), -1);
}

}  // namespace
}  // namespace zepo::qt
