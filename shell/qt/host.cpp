#include "shell/qt/host.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QSocketNotifier>
#include <QStyleOptionButton>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <utility>

#ifdef __linux__
#include <sys/timerfd.h>
#include <unistd.h>
#endif

#include "shell/qt/monotonic.h"
#include "shell/qt/scene_window.h"

namespace zepo::qt {

namespace {

constexpr qint64 kNsPerMs = 1'000'000;
// How long a hidden scene's window may wait on the screen for the window
// that takes its place to be painted (one that the window manager keeps
// minimised or never maps would hold it for ever).
constexpr int kCoverBoundMs = 250;

SceneWindow* window(const Scene& s) { return static_cast<SceneWindow*>(s.host_data); }

QString text_of(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

}  // namespace

QtHost::QtHost(VirtualClock clock)
    : clock_(std::move(clock)), origin_ns_(monotonic_ns()), queue_(std::make_unique<QObject>()) {
    if (!clock_) {
#ifdef __linux__
        // The kernel wakes us at the due time itself: no rounding to whole
        // milliseconds, and no spinning through the last fraction of one.
        timer_fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (timer_fd_ >= 0) {
            notifier_ = std::make_unique<QSocketNotifier>(timer_fd_, QSocketNotifier::Read);
            QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
                // Setting the timer again clears its expiry, as reading it
                // would: the read is needed only when the wake-up set nothing.
                rearmed_ = false;
                wake();
                if (rearmed_ || timer_fd_ < 0) return;
                std::uint64_t expirations = 0;
                const ssize_t n = ::read(timer_fd_, &expirations, sizeof expirations);
                // Nothing to read is a spurious wake-up; anything else would
                // leave the file readable for ever, or the game without ticks.
                if (n != sizeof expirations && !(n < 0 && (errno == EAGAIN || errno == EINTR))) use_qt_timer();
            });
        }
#endif
        if (timer_fd_ < 0) use_qt_timer();
    }
    cover_bound_ = std::make_unique<QTimer>();
    cover_bound_->setSingleShot(true);
    QObject::connect(cover_bound_.get(), &QTimer::timeout, [this] {
        coming_.clear();
        let_go();
    });
    // Windows come and go between scenes; only the run time ends the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    assets_.clip_picture = [this](const Scene& s, int control) { return media_.picture(s, control); };
}

void QtHost::use_qt_timer() {
    // Often from the notifier's own signal: not deleted under its feet.
    if (notifier_) {
        notifier_->setEnabled(false);
        notifier_.release()->deleteLater();
    }
#ifdef __linux__
    if (timer_fd_ >= 0) ::close(timer_fd_);
    timer_fd_ = -1;
#endif
    if (timer_) return;
    timer_ = std::make_unique<QTimer>();
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { wake(); });
    arm();
}

QtHost::~QtHost() {
    // The run time may be gone already: its scenes are not touched.
    for (SceneWindow* w : windows_) delete w;
    notifier_.reset();
#ifdef __linux__
    if (timer_fd_ >= 0) ::close(timer_fd_);
#endif
}

QWidget* QtHost::window_of(const Scene& s) const { return window(s); }

void QtHost::warm_up(const SceneDesign& first) {
    QWidget probe;
    probe.setAttribute(Qt::WA_DontShowOnScreen);
    probe.setGeometry(0, 0, 16, 16);
    probe.ensurePolished();
    probe.show();
    QCoreApplication::processEvents();
    probe.hide();
    // The first frame's texts in their faces at their sizes, and its buttons
    // at theirs, drawn aside: its paint then finds the faces open, the
    // glyphs drawn and the style's button pieces made.
    auto drawn = [](const ControlDesign& c) {
        return c.visible && c.container < 0 && (c.kind == Kind::Button || (c.kind == Kind::Label && !c.caption.empty()));
    };
    QSize room(1, 1);
    for (const ControlDesign& c : first.controls)
        if (drawn(c)) room = room.expandedTo(to_px(c.rect).size());
    QImage img(room, QImage::Format_RGB32);
    QPainter p(&img);
    for (const ControlDesign& c : first.controls) {
        if (!drawn(c)) continue;
        const QRect r(QPoint(0, 0), to_px(c.rect).size());
        const QString caption = text_of(c.caption);
        const QFont& f = assets_.font(c.font);
        if (c.kind == Kind::Label) {
            draw_caption(p, r, caption, c.font, assets_);
        } else if (c.kind == Kind::Button) {
            QStyleOptionButton opt;
            opt.initFrom(&probe);
            opt.rect = r;
            opt.text = caption;
            opt.state &= ~(QStyle::State_Enabled | QStyle::State_HasFocus | QStyle::State_MouseOver);
            opt.state |= QStyle::State_Raised;
            if (c.enabled)
                opt.state |= QStyle::State_Enabled;
            else
                opt.palette.setCurrentColorGroup(QPalette::Disabled);
            p.setFont(f);
            opt.fontMetrics = QFontMetrics(f);
            probe.style()->drawControl(QStyle::CE_PushButton, &opt, &p, &probe);
        }
    }
}

void QtHost::after_first_paint(std::function<void()> job) {
    if (painted_)
        QMetaObject::invokeMethod(queue_.get(), std::move(job), Qt::QueuedConnection);
    else
        after_first_paint_.push_back(std::move(job));
}

void QtHost::after_painting(std::string_view scene, std::function<void()> job) {
    after_painting_.emplace_back(std::string(scene), std::move(job));
}

void QtHost::painted(SceneWindow& w) {
    if (std::erase(coming_, &w) && coming_.empty() && !leaving_.empty()) {
        // After this paint has reached the window system: queued.
        QMetaObject::invokeMethod(
            queue_.get(),
            [this] {
                if (coming_.empty()) let_go();
            },
            Qt::QueuedConnection);
    }
    // The pictures that a shown scene may show later, once its first frame
    // is out; queued, so that the frame reaches the screen first.
    if (!reading_ && assets_.waiting()) {
        reading_ = true;
        QMetaObject::invokeMethod(queue_.get(), [this] { read_waiting_pictures(); }, Qt::QueuedConnection);
    }
    for (auto it = after_painting_.begin(); it != after_painting_.end();) {
        if (it->first != w.scene()->name()) {
            ++it;
            continue;
        }
        QMetaObject::invokeMethod(queue_.get(), std::move(it->second), Qt::QueuedConnection);
        it = after_painting_.erase(it);
    }
    if (painted_) return;
    painted_ = true;
    for (auto& job : std::exchange(after_first_paint_, {}))
        QMetaObject::invokeMethod(queue_.get(), std::move(job), Qt::QueuedConnection);
}

void QtHost::read_waiting_pictures() {
    // One a turn: a tick due meanwhile waits for one picture at most.
    reading_ = !ended_ && assets_.read_one();
    if (reading_) QMetaObject::invokeMethod(queue_.get(), [this] { read_waiting_pictures(); }, Qt::QueuedConnection);
}

// --- clock ----------------------------------------------------------------

qint64 QtHost::elapsed_ns() const { return monotonic_ns() - origin_ns_; }

Millis QtHost::now() { return clock_ ? clock_() : elapsed_ns() / kNsPerMs; }

void QtHost::wake_at(std::optional<Millis> due) {
    due_ = due;
    if (!clock_) arm();
}

void QtHost::arm() {
    if (clock_) return;  // the virtual clock's owner calls Runtime::clock()
    const bool stop = !due_ || ended_;
#ifdef __linux__
    if (timer_fd_ >= 0) {
        // Absolute, on the clock that now() reads: a late wake-up never
        // pushes the next one back. A due time already past fires at once.
        itimerspec spec{};
        if (!stop) {
            const qint64 at = std::max<qint64>(origin_ns_ + *due_ * kNsPerMs, 1);
            spec.it_value.tv_sec = time_t(at / 1'000'000'000);
            spec.it_value.tv_nsec = long(at % 1'000'000'000);
        }
        if (timerfd_settime(timer_fd_, TFD_TIMER_ABSTIME, &spec, nullptr) == 0) {
            rearmed_ = true;
            return;
        }
        // Refused: the Qt timer takes over, rather than no tick ever again.
        use_qt_timer();
        return;
    }
#endif
    if (stop) {
        timer_->stop();
        return;
    }
    // Qt's timers count whole milliseconds: wait rounded up, and never early.
    const qint64 left = *due_ * kNsPerMs - elapsed_ns();
    timer_->start(int(std::max<qint64>(0, (left + kNsPerMs - 1) / kNsPerMs)));
}

void QtHost::wake() {
    if (ended_ || !runtime_) return;
    if (due_ && elapsed_ns() < *due_ * kNsPerMs) {
        arm();  // woken early
        return;
    }
    runtime_->clock();
}

// --- windows --------------------------------------------------------------

void QtHost::window_created(Scene& s) {
    media_.scene_created(s);
    auto* w = new SceneWindow(*this, s);
    s.host_data = w;
    windows_.push_back(w);
}

void QtHost::window_shown(Scene& s) {
    SceneWindow* w = window(s);
    if (!w || ended_) return;
    assets_.retain(s);
    if (w->leaving()) {
        std::erase(leaving_, w);
        w->stay();
    }
    if (!w->isVisible()) {
        w->show();
        coming_.push_back(w);
    }
    w->raise();
    w->activateWindow();
}

void QtHost::window_hidden(Scene& s) {
    if (SceneWindow* w = window(s)) {
        // Not painted yet, it covers nothing: it goes at once.
        if (std::erase(coming_, w) || !w->isVisible())
            w->hide_and_let_go();
        else if (!w->leaving()) {
            w->leave();
            leaving_.push_back(w);
        }
    }
    // A hidden scene paints nothing, though its timers may go on.
    assets_.release(s);
}

void QtHost::let_go_when_covered() {
    if (leaving_.empty()) return;
    if (coming_.empty())
        let_go();
    else if (!cover_bound_->isActive())
        cover_bound_->start(kCoverBoundMs);
}

void QtHost::let_go() {
    cover_bound_->stop();
    for (SceneWindow* w : std::exchange(leaving_, {})) w->hide_and_let_go();
}

void QtHost::window_destroyed(Scene& s) {
    media_.scene_destroyed(s);
    assets_.release(s);
    SceneWindow* w = window(s);
    if (!w) return;
    std::erase(leaving_, w);
    std::erase(coming_, w);
    s.host_data = nullptr;
    w->detach();
    w->hide();
    windows_.erase(std::remove(windows_.begin(), windows_.end(), w), windows_.end());
    // Often inside the window's own closeEvent: not deleted under its feet.
    w->deleteLater();
}

void QtHost::window_dirty(Scene& s, PixelRect r) {
    if (SceneWindow* w = window(s)) w->mark_dirty(QRect(r.x, r.y, r.width, r.height));
}

void QtHost::pointer_changed(Scene& s) {
    if (SceneWindow* w = window(s)) w->update_pointer();
}

void QtHost::flush() {
    if (ended_) return;
    for (SceneWindow* w : windows_) w->repaint_dirty();
    // The turn's windows are up: those it hid go once the new ones show.
    let_go_when_covered();
}

// --- services -------------------------------------------------------------

void QtHost::message_box(std::string_view text, std::string_view title) {
    if (ended_) return;
    QWidget* parent = nullptr;
    if (runtime_ && runtime_->active()) {
        SceneWindow* w = window(*runtime_->active());
        if (w && w->isVisible()) parent = w;
    }
    MessageBox box(text_of(text), text_of(title), parent);
    box.exec();
}

void QtHost::beep() { QApplication::beep(); }

void QtHost::clip_action(Scene& s, int control, int action) { media_.action(s, control, action); }

void QtHost::program_ended() {
    if (ended_) return;
    ended_ = true;
    arm();
    cover_bound_->stop();
    leaving_.clear();
    coming_.clear();
    media_.stop_all();
    // Every window, a message box too: the event loop may stop inside one.
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    // Without a running loop (the end came during start-up) this does
    // nothing; main() reads ended() instead.
    QCoreApplication::exit(exit_code_);
}

void QtHost::failure(std::string_view report) {
    std::fprintf(stderr, "zepo: %.*s\n", int(report.size()), report.data());
    std::fflush(stderr);
    exit_code_ = 1;
}

}  // namespace zepo::qt
