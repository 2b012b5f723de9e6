// The Qt host's own resources: its wake-ups on the real clock, the
// pictures it keeps decoded for the scenes that are shown, and what waits
// for the first frame.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QWidget>
#include <QTimer>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "scenes/catalog.h"
#include "scenes/pictures.h"
#include "shell/qt/host.h"

namespace zepo::qt {
namespace {

// The opening's 10 ms timer (the logo's slide, 19 ticks) on the real clock:
// every tick comes, none before its due time, and a late one never pushes
// the next one back. `after_tick(n)` runs once the nth tick is in.
void expect_ticks_on_time(const std::function<void(std::size_t)>& after_tick = {}) {
    QtHost host;
    Runtime rt(scenes::catalog(), scenes::kStartScene, host);
    host.attach(rt);
    struct Tick {
        Millis due;
        qint64 at_ns;
    };
    std::vector<Tick> ticks;
    constexpr std::size_t kWanted = 19;
    rt.set_tick_observer([&](const Scene& s, int timer, Millis due, Millis) {
        if (s.control_name(timer) != "Timer1") return;
        ticks.push_back({due, host.elapsed_ns()});
        if (after_tick) after_tick(ticks.size());
        if (ticks.size() == kWanted) QCoreApplication::exit(0);
    });
    // Nothing blocks: 190 ms of ticks come well within seconds, even on a
    // loaded machine.
    QTimer::singleShot(20000, [] { QCoreApplication::exit(1); });
    rt.start();
    ASSERT_EQ(QApplication::exec(), 0) << "the real clock stopped after " << ticks.size() << " ticks";
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_GE(ticks[i].at_ns, ticks[i].due * 1'000'000) << "tick " << i << " came early";
        // Absolute due times: 10 ms apart whatever the lateness.
        if (i > 0) {
            EXPECT_EQ(ticks[i].due - ticks[i - 1].due, 10) << "tick " << i;
        }
    }
}

TEST(RealClock, TicksComeInOrderAndNeverEarly) { expect_ticks_on_time(); }

// The kernel's timer file of this process (the only host alive has one).
int timer_file() {
    for (int fd = 0; fd < 1024; ++fd) {
        char target[64] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        if (::readlink(link.c_str(), target, sizeof target - 1) > 0 && std::string(target) == "anon_inode:[timerfd]")
            return fd;
    }
    return -1;
}

// The timer file fails after a few ticks: another file takes its number,
// one that the kernel will not set as a timer. The ticks go on, from the Qt
// timer, without the other file waking the loop again and again (a file
// that reads as ready at once, with nothing or an error).
struct Fault {
    const char* name;
    const char* replacement;  // nullptr: a pipe that nobody writes to
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class TimerFileFails : public ::testing::TestWithParam<Fault> {};

TEST_P(TimerFileFails, TicksStillComeInOrderAndNeverEarly) {
    // The wake-ups that the file in the timer file's place gives.
    struct Wakes : QObject {
        int fd = -1, n = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::SockAct)
                if (auto* notifier = qobject_cast<QSocketNotifier*>(o); notifier && notifier->socket() == fd) ++n;
            return false;
        }
    } wakes;
    qApp->installEventFilter(&wakes);
    int writer = -1;
    expect_ticks_on_time([&](std::size_t n) {
        if (n != 3) return;
        const int fd = timer_file();
        ASSERT_GE(fd, 0) << "no timer file";
        int other = -1;
        if (GetParam().replacement) {
            other = ::open(GetParam().replacement, O_RDONLY | O_CLOEXEC);
        } else {
            int ends[2];
            ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
            other = ends[0];
            writer = ends[1];
        }
        ASSERT_GE(other, 0);
        ASSERT_EQ(::dup3(other, fd, O_CLOEXEC), fd);
        ::close(other);
        wakes.fd = fd;
    });
    qApp->removeEventFilter(&wakes);
    if (writer >= 0) ::close(writer);
    EXPECT_GE(wakes.fd, 0) << "the timer file was never replaced";
    // Sixteen ticks at most would each need one; a loop woken for nothing
    // counts them in thousands.
    EXPECT_LE(wakes.n, 32);
}

const Fault faults[] = {
    {"PipeNeverReady", nullptr},
    {"EmptyFileAlwaysReady", "/dev/null"},
    {"FolderThatFailsToRead", "/"},
};
INSTANTIATE_TEST_SUITE_P(RealClock, TimerFileFails, ::testing::ValuesIn(faults),
                         [](const auto& info) { return std::string(info.param.name); });

bool decoded(QtHost& host, const Picture& p) { return host.assets().decoded(p); }

// The images of a scene that show now.
std::vector<const Picture*> shown_pictures(const Scene& s) {
    std::vector<const Picture*> shown;
    for (const ControlState& c : s.controls())
        if (c.kind() == Kind::Image && c.visible && c.picture) shown.push_back(c.picture);
    return shown;
}

// Events until no retained picture waits (nothing blocks: seconds at most).
void settle(QtHost& host) {
    QElapsedTimer waited;
    waited.start();
    do QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    while (host.assets().waiting() && waited.elapsed() < 20000);
}

// A shown scene has the pictures it shows decoded before its first frame,
// and those it can show later right after that frame; a hidden one lets
// them go, except those another shown scene needs.
TEST(ScenePictures, DecodedWhileShownDroppedWhenHidden) {
    Millis clock = 0;
    QtHost host([&clock] { return clock; });
    Runtime rt(scenes::catalog(), "mission2", host);
    host.attach(rt);
    rt.start();
    Scene& briefing = *rt.find("mission2");
    ASSERT_FALSE(shown_pictures(briefing).empty());
    for (const Picture* p : shown_pictures(briefing)) EXPECT_TRUE(decoded(host, *p)) << p->id;
    settle(host);
    // The speech's holders, hidden images whose pictures the chain copies.
    for (const Picture* p : {&pictures::bartender_open, &pictures::bartender_frown, &pictures::corner_logo})
        EXPECT_TRUE(decoded(host, *p)) << p->id;
    EXPECT_FALSE(decoded(host, pictures::bar_glance));

    // "ok" (with the keyboard, so that nothing stays pressed): the briefing
    // hides, the bar shows.
    QWidget* w = host.window_of(briefing);
    rt.key(briefing, Key::Tab);
    QCoreApplication::processEvents();
    const QImage before = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    rt.key(briefing, Key::Enter);
    ASSERT_FALSE(briefing.visible());
    EXPECT_FALSE(decoded(host, pictures::bartender_open));
    EXPECT_TRUE(decoded(host, pictures::corner_logo)) << "the bar shows it too";
    Scene& bar = *rt.find("tab2");
    for (const Picture* p : shown_pictures(bar)) EXPECT_TRUE(decoded(host, *p)) << p->id;
    settle(host);
    for (const Picture* p : {&pictures::bar_ahead, &pictures::bar_glance, &pictures::bar_smile})
        EXPECT_TRUE(decoded(host, *p)) << p->id;

    // Shown again: decoded again, and on screen as it was although its
    // hidden window gave its pixels back.
    rt.show_scene("mission2");
    settle(host);
    EXPECT_TRUE(decoded(host, pictures::bartender_frown));
    const QImage after = w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(after == before);
}

// What waits for the first frame runs after it, never before, whether it
// was asked for before the start or after that frame.
TEST(FirstPaint, WaitingJobsRunOnlyOnceAWindowIsPainted) {
    Millis clock = 0;
    QtHost host([&clock] { return clock; });
    Runtime rt(scenes::catalog(), scenes::kStartScene, host);
    host.attach(rt);
    struct Paints : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++n;
            return false;
        }
    } paints;
    qApp->installEventFilter(&paints);
    std::vector<int> ran;  // the paints seen when each job ran
    host.after_first_paint([&] { ran.push_back(paints.n); });
    host.after_first_paint([&] { ran.push_back(paints.n); });
    rt.start();
    EXPECT_TRUE(ran.empty()) << "nothing painted yet";
    // Nothing blocks: seconds, even on a loaded machine.
    QElapsedTimer waited;
    waited.start();
    while (ran.size() < 2 && waited.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(ran.size(), 2u);
    for (int seen : ran) EXPECT_GE(seen, 1);

    // Past the first frame: on the next turn of the event loop, not at once.
    host.after_first_paint([&] { ran.push_back(-1); });
    EXPECT_EQ(ran.size(), 2u);
    while (ran.size() < 3 && waited.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(ran.size(), 3u);
    qApp->removeEventFilter(&paints);
}

}  // namespace
}  // namespace zepo::qt
