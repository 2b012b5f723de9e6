#include "shell/qt/scene_window.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QCursor>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "shell/qt/host.h"

#if ZEPO_HAS_XCB
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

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

QCursor cursor_for(int pointer) {
    switch (pointer) {
        case kPointerNoDrop: return Qt::ForbiddenCursor;
        // Cursor themes often lack the help arrow (a bare question mark
        // stands in): the game brings its own.
        case kPointerArrowQuestion: {
            static const QCursor help(QPixmap::fromImage(arrow_question_image()), 0, 0);
            return help;
        }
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

QImage arrow_question_image() {
    // The arrow, its tip on the hot spot, and beside it a question mark:
    // black drawn on white, outlined so that it shows on any background.
    static const char* const arrow[] = {
        "B",           "BB",          "BWB",         "BWWB",         "BWWWB",
        "BWWWWB",      "BWWWWWB",     "BWWWWWWB",    "BWWWWWWWB",    "BWWWWWWWWB",
        "BWWWWWWWWWB", "BWWWWWWBBBBB", "BWWWBWWB",   "BWWBBWWB",     "BWB  BWWB",
        "BB   BWWB",   "B     BWWB",  "      BWWB",  "       BB",
    };
    static const char* const question[] = {
        " BBBB ", "BB  BB", "BB  BB", "    BB", "   BB ", "  BB  ", "  BB  ", "      ", "  BB  ", "  BB  ",
    };
    constexpr int kSize = 32, kQuestionX = 14, kQuestionY = 1;
    QImage img(kSize, kSize, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    for (int y = 0; y < int(std::size(arrow)); ++y)
        for (int x = 0; arrow[y][x]; ++x)
            if (arrow[y][x] != ' ') img.setPixel(x, y, arrow[y][x] == 'B' ? black : white);
    for (int y = 0; y < int(std::size(question)); ++y)
        for (int x = 0; question[y][x]; ++x) {
            if (question[y][x] != 'B') continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int px = kQuestionX + x + dx, py = kQuestionY + y + dy;
                    if (qAlpha(img.pixel(px, py)) == 0) img.setPixel(px, py, white);
                }
        }
    for (int y = 0; y < int(std::size(question)); ++y)
        for (int x = 0; question[y][x]; ++x)
            if (question[y][x] == 'B') img.setPixel(kQuestionX + x, kQuestionY + y, black);
    return img;
}

MotifHints motif_hints_for(const WindowOptions& w) {
    MotifHints h;
    h.flags = MotifHints::kFunctions | MotifHints::kDecorations;
    if (w.border_style == 0) {
        h.functions = MotifHints::kMove;
        return h;  // no decoration at all
    }
    const bool sizable = w.border_style == 2;
    h.functions = MotifHints::kMove | (sizable ? unsigned(MotifHints::kResize) : 0u);
    h.decorations = MotifHints::kBorder | MotifHints::kTitle | (sizable ? unsigned(MotifHints::kResizeHandle) : 0u);
    if (w.control_box) {
        h.functions |= MotifHints::kClose;
        h.decorations |= MotifHints::kMenu;
        if (w.min_button) {
            h.functions |= MotifHints::kMinimize;
            h.decorations |= MotifHints::kMinimizeButton;
        }
        if (w.max_button) {
            h.functions |= MotifHints::kMaximize;
            h.decorations |= MotifHints::kMaximizeButton;
        }
    }
    return h;
}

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

void SceneWindow::write_motif_hints() {
#if ZEPO_HAS_XCB
    // Only on the X server itself (off screen there may be a bare interface).
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !scene_ || !windowHandle()) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;
    static const xcb_atom_t atom = [c] {
        const char name[] = "_MOTIF_WM_HINTS";
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }();
    if (atom == XCB_ATOM_NONE) return;
    const MotifHints h = motif_hints_for(scene_->design().window);
    const std::uint32_t data[5] = {h.flags, h.functions, h.decorations, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(winId()), atom, atom, 32, 5, data);
    xcb_flush(c);
#endif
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
        case QEvent::Show:
            // The native window exists and is not mapped yet: the window
            // manager reads the hints when it maps it.
            write_motif_hints();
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
    host_.painted(*scene_);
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

// An enlarged window's new area belongs to the scene: the mouse is over its surface there.
void SceneWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (live()) host_.runtime()->resized(*scene_, Twips(width()) * kTwipsPerPixel, Twips(height()) * kTwipsPerPixel);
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
