// Each scene's window as the window system gets it: where its inside lies,
// its border and buttons, its task-bar entry and its icon.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <string>

#include "scenes/catalog.h"
#include "shell/qt/host.h"
#include "shell/qt/scene_window.h"

namespace zepo::qt {
namespace {

enum class Icon { Blank, Program };

struct WindowCase {
    const char* scene;
    QRect inside;  // Left, Top, width and height in twips / 15
    Qt::WindowType type;
    Qt::WindowFlags has;
    Qt::WindowFlags lacks;
    Icon icon;
};

const WindowCase kWindows[] = {
    // A title bar without a control box: no close, minimise or maximise button.
    {"feudebut", {170, 108, 456, 385}, Qt::Window, Qt::WindowTitleHint | Qt::CustomizeWindowHint,
     Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
         Qt::FramelessWindowHint,
     Icon::Blank},
    // The default window: sizable, every button.
    {"mission2", {139, 95, 536, 389}, Qt::Window,
     Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint,
     Qt::FramelessWindowHint, Icon::Blank},
    // No border, no task-bar entry, the program's icon.
    {"tab3", {136, 120, 534, 395}, Qt::Tool, Qt::FramelessWindowHint, {}, Icon::Program},
};

bool blank(const QIcon& icon) {
    const QImage img = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    if (img.isNull()) return true;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) != 0) return false;
    return true;
}

TEST(SceneWindows, PlacementBorderAndIcon) {
    // A window without an icon of its own must not show the application's.
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QApplication::setWindowIcon(QIcon(red));

    Millis clock = 0;
    QtHost host([&clock] { return clock; });
    Runtime rt(scenes::catalog(), scenes::kStartScene, host);
    host.attach(rt);
    rt.start();
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(c.scene);
        if (!rt.find(c.scene)) rt.show_scene(c.scene);
        const Scene* s = rt.find(c.scene);
        ASSERT_NE(s, nullptr);
        const QWidget& w = *host.window_of(*s);
        EXPECT_EQ(w.geometry(), c.inside);
        EXPECT_EQ(w.windowType(), c.type);
        EXPECT_EQ(w.windowFlags() & c.has, c.has);
        EXPECT_EQ(w.windowFlags() & c.lacks, Qt::WindowFlags());
        EXPECT_EQ(w.windowTitle().toStdString(), std::string(s->design().caption));
        // What the window system gets: a window without an icon of its own
        // falls back to the application's there.
        ASSERT_NE(w.windowHandle(), nullptr);
        const QIcon icon = w.windowHandle()->icon();
        if (c.icon == Icon::Blank) {
            EXPECT_TRUE(blank(icon));
        } else {
            const auto sizes = icon.availableSizes();
            EXPECT_TRUE(sizes.contains(QSize(32, 32)) && sizes.contains(QSize(16, 16)))
                << "the program's icon, both of its images";
        }
    }
    QApplication::setWindowIcon(QIcon());
}

// What the window manager is asked to draw and to allow. A title bar with
// no button must say so in its decorations, not only in its functions.
TEST(SceneWindows, MotifHintsAskForTheDesignsFrame) {
    using H = MotifHints;
    const struct {
        const char* scene;
        unsigned decorations, lacks_decorations, functions, lacks_functions;
    } cases[] = {
        {"feudebut", H::kTitle | H::kBorder, H::kMenu | H::kMinimizeButton | H::kMaximizeButton, H::kMove,
         H::kClose | H::kMinimize | H::kMaximize},
        {"mission2", H::kTitle | H::kBorder | H::kMenu | H::kMinimizeButton | H::kMaximizeButton, 0,
         H::kMove | H::kResize | H::kClose | H::kMinimize | H::kMaximize, 0},
        {"tab3", 0, ~0u, 0, H::kClose | H::kMinimize | H::kMaximize | H::kResize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        const SceneType* t = nullptr;
        for (const SceneType* s : scenes::catalog())
            if (s->design->name == c.scene) t = s;
        ASSERT_NE(t, nullptr);
        const MotifHints h = motif_hints_for(t->design->window);
        EXPECT_EQ(h.flags, H::kFunctions | H::kDecorations);
        EXPECT_EQ(h.decorations & c.decorations, c.decorations);
        EXPECT_EQ(h.decorations & c.lacks_decorations, 0u);
        EXPECT_EQ(h.functions & c.functions, c.functions);
        EXPECT_EQ(h.functions & c.lacks_functions, 0u);
    }
}

// The pointer shapes a scene sets, as its window shows them.
TEST(SceneWindows, PointerShapes) {
    Millis clock = 0;
    QtHost host([&clock] { return clock; });
    Runtime rt(scenes::catalog(), scenes::kStartScene, host);
    host.attach(rt);
    rt.start();
    Scene& s = *rt.find(scenes::kStartScene);
    const QWidget& w = *host.window_of(s);
    const QImage own = arrow_question_image();
    const struct {
        int pointer;
        Qt::CursorShape shape;
    } cases[] = {{kPointerDefault, Qt::ArrowCursor}, {kPointerArrow, Qt::ArrowCursor},
                 {kPointerNoDrop, Qt::ForbiddenCursor}, {kPointerArrowQuestion, Qt::BitmapCursor},
                 {kPointerDefault, Qt::ArrowCursor}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        s.SetPointer(c.pointer);
        EXPECT_EQ(w.cursor().shape(), c.shape);
    }
    // The arrow with a question mark is the game's own picture, hot at the tip.
    s.SetPointer(kPointerArrowQuestion);
    EXPECT_EQ(w.cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32), own);
    EXPECT_EQ(w.cursor().hotSpot(), QPoint(0, 0));
    // An arrow: black at its tip, white inside, and a question mark right of it.
    EXPECT_EQ(own.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(own.pixel(2, 5), qRgb(255, 255, 255));
    int question_black = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 13; x < own.width(); ++x) question_black += own.pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_GT(question_black, 10);
    own.save(QStringLiteral(ZEPO_GRAB_DIR "/pointer-14.png"));
}

}  // namespace
}  // namespace zepo::qt
