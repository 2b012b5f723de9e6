#include "shell/qt/scene_window.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <optional>

#include "shell/qt/host.h"

namespace zepo::qt {

namespace {

Qt::WindowFlags flags_for(const WindowOptions& w) {
    Qt::WindowFlags f = w.show_in_taskbar ? Qt::Window : Qt::Tool;
    if (w.border_style == 0) return f | Qt::FramelessWindowHint;
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (w.control_box) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (w.min_button) f |= Qt::WindowMinimizeButtonHint;
    if (w.max_button) f |= Qt::WindowMaximizeButtonHint;
    return f;
}

QIcon icon_for(const Picture* icon) {
    if (icon) return QIcon(QStringLiteral(":/assets/") + QString::fromUtf8(icon->id) + QStringLiteral(".ico"));
    // A null icon would fall back to the application's: give it a blank one.
    static const QIcon blank = [] {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        return QIcon(pm);
    }();
    return blank;
}

Qt::CursorShape cursor_for(int pointer) {
    switch (pointer) {
        case kPointerNoDrop: return Qt::ForbiddenCursor;
        case kPointerArrowQuestion: return Qt::WhatsThisCursor;
        default: return Qt::ArrowCursor;
    }
}

std::optional<Key> key_of(const QKeyEvent& k) {
    if (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    switch (k.key()) {
        case Qt::Key_Tab: return (k.modifiers() & Qt::ShiftModifier) ? Key::ShiftTab : Key::Tab;
        case Qt::Key_Backtab: return Key::ShiftTab;
        case Qt::Key_Return:
        case Qt::Key_Enter: return Key::Enter;
        case Qt::Key_Space: return Key::Space;
        default: return std::nullopt;
    }
}

Twips twips(double px) { return Twips(std::floor(px)) * kTwipsPerPixel; }

}  // namespace

SceneWindow::SceneWindow(QtHost& host, Scene& scene)
    : QWidget(nullptr, flags_for(scene.design().window)), host_(host), scene_(&scene) {
    const SceneDesign& d = scene.design();
    // Every pixel is painted from the model; Qt need not clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(QString::fromUtf8(d.caption.data(), qsizetype(d.caption.size())));
    setWindowIcon(icon_for(d.window.icon));
    setGeometry(d.placement.left / kTwipsPerPixel, d.placement.top / kTwipsPerPixel,
                d.placement.width / kTwipsPerPixel, d.placement.height / kTwipsPerPixel);
    update_pointer();
}

bool SceneWindow::live() const { return scene_ && !host_.ended() && host_.runtime(); }

void SceneWindow::mark_dirty(const QRect& r) {
    // A hidden window is painted whole when it is shown again: the ticks
    // of a hidden scene leave nothing to do here.
    if (!isVisible()) return;
    dirty_ += r;
    update(r);
}

void SceneWindow::repaint_dirty() {
    if (dirty_.isEmpty()) return;
    const QRegion r = dirty_;
    dirty_ = QRegion();
    if (isVisible()) repaint(r);
}

void SceneWindow::hide_and_let_go() {
    hide();
    if (QBackingStore* store = backingStore()) store->resize(QSize(1, 1));
}

void SceneWindow::update_pointer() {
    if (scene_) setCursor(cursor_for(scene_->pointer()));
}

bool SceneWindow::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::KeyPress:
            // Before QWidget::event, which would spend Tab on Qt's focus chain.
            if (const auto k = key_of(*static_cast<QKeyEvent*>(e))) {
                if (live()) host_.runtime()->key(*scene_, *k);
                return true;
            }
            break;
        case QEvent::WindowActivate:
            if (live()) host_.runtime()->activated(*scene_);
            break;
        default: break;
    }
    return QWidget::event(e);
}

void SceneWindow::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    if (!scene_) {
        p.fillRect(e->rect(), Qt::black);
        return;
    }
    paint_scene(p, *scene_, e->rect(), this, host_.assets());
    // Painted now: what was waiting in the dirty region is on screen.
    dirty_ -= e->region();
}

void SceneWindow::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !live()) return;
    const QPointF at = e->position();
    host_.runtime()->mouse_down(*scene_, twips(at.x()), twips(at.y()));
}

void SceneWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !live()) return;
    const QPointF at = e->position();
    host_.runtime()->mouse_up(*scene_, twips(at.x()), twips(at.y()));
}

void SceneWindow::mouseMoveEvent(QMouseEvent* e) {
    if (!live()) return;
    const QPointF at = e->position();
    host_.runtime()->mouse_move(*scene_, twips(at.x()), twips(at.y()));
}

void SceneWindow::closeEvent(QCloseEvent* e) {
    // After the end, or once the scene is gone, the window just goes.
    if (!live()) {
        e->accept();
        return;
    }
    // The run time destroys the scene itself (window_destroyed) when it agrees.
    if (host_.runtime()->close_request(*scene_))
        e->accept();
    else
        e->ignore();
}

}  // namespace zepo::qt
