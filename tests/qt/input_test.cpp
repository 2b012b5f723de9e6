// Input through the window system, as a player gives it (events sent to the
// QWindow, not handed to a widget directly, which would pass a modal box):
// message boxes are modal, and Tab, Shift+Tab, Enter and Space belong to
// the run time's focus order rather than Qt's.
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shell/qt/host.h"
#include "shell/qt/message_box.h"
#include "shell/runtime/scene.h"

namespace zepo::qt {
namespace {

#define BOXER_CONTROLS(X) X(Command1) X(Command2) X(Label1)
ZEPO_CONTROLS(C, BOXER_CONTROLS)

const SceneDesign design{
    .name = "boxer",
    .caption = "Boîte",
    .placement = {1500, 1500, 4500, 3000},
    .controls = {
        button(C::Command1, {150, 150, 1500, 450}, "Boîte", {.tab = 0}),
        button(C::Command2, {150, 900, 1500, 450}, "Compte", {.tab = 1}),
        // Beyond the window's design width: only an enlarged window shows it.
        label(C::Label1, {4650, 150, 600, 300}, "Loin"),
    },
    .control_names = C_names,
};

int counted = 0;

void handlers(HandlerTable& t) {
    Handlers<C> on(t);
    on.click(C::Command1, [](Scene& s) { s.ShowMessageBox("Déjà là ?", "Boîte"); });
    on.click(C::Command2, [](Scene&) { ++counted; });
    on.click(C::Label1, [](Scene&) { ++counted; });
}

const SceneType boxer{&design, &handlers};
const SceneType* const catalog[] = {&boxer};

// Through the window, as the window system delivers it.
void click(QWidget& w, QPoint at) {
    QWindow* win = w.windowHandle();
    const QPointF global = w.mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(win, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(win, &release);
}

void key(QWidget& w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, mods);
    QCoreApplication::sendEvent(w.windowHandle(), &press);
    QKeyEvent release(QEvent::KeyRelease, k, mods);
    QCoreApplication::sendEvent(w.windowHandle(), &release);
}

// Counts the mouse presses that reach a widget.
class PressCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        presses += e->type() == QEvent::MouseButtonPress;
        return false;
    }
};

class SceneInput : public ::testing::Test {
protected:
    void SetUp() override {
        counted = 0;
        host.attach(rt);
        rt.start();
        QCoreApplication::processEvents();
        // A box that no step of the test expects must not hang it.
        stray_closer.setInterval(200);
        QObject::connect(&stray_closer, &QTimer::timeout, [this] {
            if (MessageBox* box = MessageBox::open_one()) {
                ++stray_boxes;
                box->ok_button()->click();
            }
        });
        stray_closer.start();
    }
    QWidget& window() { return *host.window_of(*rt.find("boxer")); }

    // Runs `inside` once the box is on screen, then presses its OK.
    void while_open(std::function<void(MessageBox&)> inside) {
        QTimer::singleShot(0, [inside] {
            MessageBox* box = MessageBox::open_one();
            ASSERT_NE(box, nullptr) << "no modal box open";
            inside(*box);
            box->ok_button()->click();
        });
    }

    Millis clock = 0;
    QtHost host{[this] { return clock; }};
    Runtime rt{catalog, "boxer", host};
    QTimer stray_closer;
    int stray_boxes = 0;
};

const QPoint kBoxButton(20, 20);    // Command1: 10,10 100 x 30
const QPoint kCountButton(20, 70);  // Command2: 10,60 100 x 30

TEST_F(SceneInput, MessageBoxShowsTitleAndTextWithOkOnly) {
    std::string title, text;
    int buttons = 0;
    while_open([&](MessageBox& box) {
        title = box.windowTitle().toStdString();
        text = box.text().toStdString();
        buttons = int(box.findChildren<QAbstractButton*>().size());
    });
    click(window(), kBoxButton);
    EXPECT_EQ(title, "Boîte");
    EXPECT_EQ(text, "Déjà là ?");
    EXPECT_EQ(buttons, 1);
    EXPECT_FALSE(rt.box_open());
}

TEST_F(SceneInput, ClickWhileMessageBoxIsOpenReachesNoScene) {
    click(window(), kCountButton);
    ASSERT_EQ(counted, 1) << "a window-level click should reach the scene when no box is open";

    PressCounter filter;
    int presses_while_open = -1;
    while_open([&](MessageBox&) {
        window().installEventFilter(&filter);
        click(window(), kCountButton);
        QCoreApplication::processEvents();
        window().removeEventFilter(&filter);
        presses_while_open = filter.presses;
    });
    click(window(), kBoxButton);
    EXPECT_EQ(presses_while_open, 0) << "the box does not keep the mouse from the scene's window";
    EXPECT_EQ(counted, 1) << "the click made while the box was open got through";

    click(window(), kCountButton);
    EXPECT_EQ(counted, 2) << "clicks come through again once the box is closed";
}

// Focus starts on Command1 (tab position 0). Each step: a key, then where
// the focus is and how many times Command2 has been clicked.
TEST_F(SceneInput, KeysMoveTheRunTimesFocusAndPressTheFocusedButton) {
    struct Step {
        const char* what;
        int key;
        Qt::KeyboardModifiers mods;
        C focus;
        int counted;
    };
    const Step steps[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, C::Command2, 0},
        {"Space", Qt::Key_Space, Qt::NoModifier, C::Command2, 1},
        {"Tab, wrapping round", Qt::Key_Tab, Qt::NoModifier, C::Command1, 1},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, C::Command2, 1},
        {"Return", Qt::Key_Return, Qt::NoModifier, C::Command2, 2},
        {"Enter on the keypad", Qt::Key_Enter, Qt::KeypadModifier, C::Command2, 3},
    };
    Scene& s = *rt.find("boxer");
    ASSERT_EQ(s.focus(), int(C::Command1));
    for (const Step& step : steps) {
        key(window(), step.key, step.mods);
        EXPECT_EQ(s.focus(), int(step.focus)) << "after " << step.what;
        EXPECT_EQ(counted, step.counted) << "after " << step.what;
    }
    EXPECT_EQ(stray_boxes, 0) << "a key pressed the wrong button";
}

// A click past the window's edge reaches nothing; once the player has
// enlarged the window, the same place is inside it.
TEST_F(SceneInput, AnEnlargedWindowsNewAreaTakesTheMouse) {
    const QPoint far_label(320, 20);  // Label1: 310,10 40 x 20
    click(window(), far_label);
    EXPECT_EQ(counted, 0) << "a click outside the window reached a control";
    window().resize(400, 200);
    QCoreApplication::processEvents();
    click(window(), far_label);
    EXPECT_EQ(counted, 1) << "the enlarged window's new area took no click";
}

}  // namespace
}  // namespace zepo::qt
