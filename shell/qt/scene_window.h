#pragma once
// One scene's top-level window: paints the scene and forwards its input.
#include <QImage>
#include <QRegion>
#include <QWidget>

#include "shell/runtime/scene.h"

namespace zepo::qt {

class QtHost;

// Pointer 14, the arrow with a question mark, the same on every desktop;
// its hot spot is the arrow's tip at 0, 0.
QImage arrow_question_image();

// The Motif window-manager hints of a scene's window: which decorations and
// which functions the window manager gives it. Qt writes only the functions
// for a title bar without buttons, which most window managers take as
// leave to draw every button anyway.
struct MotifHints {
    enum : unsigned {
        kFunctions = 1,
        kDecorations = 2,
    };
    enum Function : unsigned { kResize = 2, kMove = 4, kMinimize = 8, kMaximize = 16, kClose = 32 };
    enum Decoration : unsigned { kBorder = 2, kResizeHandle = 4, kTitle = 8, kMenu = 16, kMinimizeButton = 32,
                                 kMaximizeButton = 64 };
    unsigned flags = 0, functions = 0, decorations = 0;
};
MotifHints motif_hints_for(const WindowOptions& w);

class SceneWindow final : public QWidget {
public:
    SceneWindow(QtHost& host, Scene& scene);

    Scene* scene() const { return scene_; }
    // The run time has destroyed the scene: nothing of it may be read again.
    void detach() { scene_ = nullptr; }

    void mark_dirty(const QRect& r);
    void repaint_dirty();  // now, not on the next pass of the event loop
    void update_pointer();
    // The run time has hidden the scene; the window stays on the screen,
    // as it is, until the window that takes its place has been painted.
    void leave();
    bool leaving() const { return leaving_; }
    // Shown again before it went: painted whole from the scene as it is now.
    void stay();
    // Hides the window and gives back its backing store's pixels: it is
    // painted whole when shown again.
    void hide_and_let_go();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Tab belongs to the run time's own focus order.
    bool focusNextPrevChild(bool) override { return false; }

private:
    bool live() const;
    void write_motif_hints();

    QtHost& host_;
    Scene* scene_;
    QRegion dirty_;
    bool leaving_ = false;
};

}  // namespace zepo::qt
