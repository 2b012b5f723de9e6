#pragma once
// One scene's top-level window: paints the scene and forwards its input.
#include <QRegion>
#include <QWidget>

#include "shell/runtime/scene.h"

namespace zepo::qt {

class QtHost;

class SceneWindow final : public QWidget {
public:
    SceneWindow(QtHost& host, Scene& scene);

    Scene* scene() const { return scene_; }
    // The run time has destroyed the scene: nothing of it may be read again.
    void detach() { scene_ = nullptr; }

    void mark_dirty(const QRect& r);
    void repaint_dirty();  // now, not on the next pass of the event loop
    void update_pointer();
    // Hides the window and gives back its backing store's pixels: it is
    // painted whole when shown again.
    void hide_and_let_go();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Tab belongs to the run time's own focus order.
    bool focusNextPrevChild(bool) override { return false; }

private:
    bool live() const;

    QtHost& host_;
    Scene* scene_;
    QRegion dirty_;
};

}  // namespace zepo::qt
