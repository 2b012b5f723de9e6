// Scene changes as the player sees them: on an X server of its own, under a
// real window manager, the game is walked around the bar while another
// thread reads the server's framebuffer in a loop. Between the window that
// goes and the one that comes, the desktop must never show where both lie,
// whichever order the handler uses (hide first or show first); after each
// step the screen shows the new scene's window painted whole where the
// window is, and it is the active window.
//
// zepo_screen_tests --wm metacity|openbox|xfwm4 [gtest options]
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "scenes/catalog.h"
#include "shell/qt/host.h"
#include "shell/qt/message_box.h"

namespace zepo::qt {
namespace {

// A colour that no scene's picture uses: where it shows, the desktop does.
constexpr QRgb kDesktop = 0x2B9E17;

std::string g_wm = "metacity";
std::string g_fb_file;  // the server's framebuffer, an XWD file

// --- the X server and the window manager ----------------------------------

pid_t spawn(const std::vector<std::string>& argv, int keep_fd = -1) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // A group of its own: what it starts (dbus-run-session's child) ends with it.
    setpgid(0, 0);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    if (!std::getenv("ZEPO_SCREEN_VERBOSE")) {
        dup2(null, 1);
        dup2(null, 2);
    }
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keep_fd) close(fd);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(-pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        usleep(10'000);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

bool owned(xcb_connection_t* c, const char* selection) {
    xcb_get_selection_owner_reply_t* r =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom(c, selection)), nullptr);
    const bool yes = r && r->owner != XCB_NONE;
    std::free(r);
    return yes;
}

struct Session {
    pid_t server = -1, wm = -1;
    std::string dir;
    xcb_connection_t* root_keeper = nullptr;  // holds the desktop's pixmap

    bool start(std::string& why) {
        char tmpl[] = "/tmp/zepo-screen-XXXXXX";
        if (!mkdtemp(tmpl)) return why = "no temporary folder", false;
        dir = tmpl;
        int fds[2];
        if (pipe(fds) != 0) return why = "no pipe", false;
        server = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-fbdir", dir,
                        "-nolisten", "tcp", "-noreset"},
                       fds[1]);
        close(fds[1]);
        std::string display;
        char ch = 0;
        while (read(fds[0], &ch, 1) == 1 && ch != '\n') display += ch;
        close(fds[0]);
        if (display.empty()) return why = "Xvfb did not start", false;
        setenv("DISPLAY", (":" + display).c_str(), 1);
        g_fb_file = dir + "/Xvfb_screen0";

        root_keeper = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(root_keeper)) return why = "no connection to Xvfb", false;
        paint_desktop();
        if (g_wm == "xfwm4")
            wm = spawn({"dbus-run-session", "--", "xfwm4", "--compositor=on"});
        else
            wm = spawn({g_wm});
        // The window manager has taken the screen once it owns WM_S0.
        for (int i = 0; i < 2000 && !owned(root_keeper, "WM_S0"); ++i) usleep(10'000);
        if (!owned(root_keeper, "WM_S0")) return why = g_wm + " did not start", false;
        // A compositor comes a moment later, where there is one, and may
        // read the desktop's picture only when it changes.
        for (int i = 0; i < 100 && !owned(root_keeper, "_NET_WM_CM_S0"); ++i) usleep(10'000);
        paint_desktop();
        return true;
    }
    // The desktop in its own colour, as a root pixmap: compositing window
    // managers paint the desktop from it. The pointer, which the server
    // draws into its framebuffer, goes to a corner out of the way.
    void paint_desktop() {
        xcb_connection_t* c = root_keeper;
        xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const xcb_pixmap_t pm = xcb_generate_id(c);
        xcb_create_pixmap(c, s->root_depth, pm, s->root, 8, 8);
        const xcb_gcontext_t gc = xcb_generate_id(c);
        const uint32_t colour = kDesktop;
        xcb_create_gc(c, gc, pm, XCB_GC_FOREGROUND, &colour);
        const xcb_rectangle_t all{0, 0, 8, 8};
        xcb_poly_fill_rectangle(c, pm, gc, 1, &all);
        xcb_change_window_attributes(c, s->root, XCB_CW_BACK_PIXMAP, &pm);
        for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"})
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, s->root, atom(c, name), XCB_ATOM_PIXMAP, 32, 1, &pm);
        xcb_clear_area(c, 0, s->root, 0, 0, 0, 0);
        xcb_warp_pointer(c, XCB_NONE, s->root, 0, 0, 0, 0, int16_t(s->width_in_pixels - 1),
                         int16_t(s->height_in_pixels - 1));
        xcb_flush(c);
    }
    void end() {
        stop(wm);
        if (root_keeper) xcb_disconnect(root_keeper);
        stop(server);
        if (!dir.empty()) {
            std::remove(g_fb_file.c_str());
            rmdir(dir.c_str());
        }
    }
};

// --- the framebuffer --------------------------------------------------------

class Framebuffer {
public:
    bool open(const std::string& file) {
        const int fd = ::open(file.c_str(), O_RDONLY);
        if (fd < 0) return false;
        struct stat st {};
        fstat(fd, &st);
        size_ = std::size_t(st.st_size);
        void* m = mmap(nullptr, size_, PROT_READ, MAP_SHARED, fd, 0);
        ::close(fd);
        if (m == MAP_FAILED) return false;
        base_ = static_cast<const unsigned char*>(m);
        auto field = [&](int i) {
            const unsigned char* p = base_ + 4 * i;
            return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
        };
        // XWD: header size, ..., width 4, height 5, ..., bits per pixel 11,
        // bytes per line 12, ..., colour count 19.
        width_ = int(field(4));
        height_ = int(field(5));
        bytes_per_line_ = int(field(12));
        pixels_ = base_ + field(0) + field(19) * 12;
        return field(11) == 32;
    }
    ~Framebuffer() {
        if (base_) munmap(const_cast<unsigned char*>(base_), size_);
    }
    QRgb at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
        const unsigned char* p = pixels_ + std::ptrdiff_t(y) * bytes_per_line_ + 4 * x;
        return qRgb(p[2], p[1], p[0]);
    }

private:
    const unsigned char* base_ = nullptr;
    const unsigned char* pixels_ = nullptr;
    std::size_t size_ = 0;
    int width_ = 0, height_ = 0, bytes_per_line_ = 0;
};

// Reads the screen in a loop, and for the step going on counts the reads
// in which the desktop showed inside the area that both windows cover.
class Watcher {
public:
    struct Seen {
        int reads = 0;
        int desktop_reads = 0;
        double worst = 0;  // the largest share of the area showing the desktop
        qint64 first_ns = -1, last_ns = -1;
    };
    explicit Watcher(const Framebuffer& fb) : fb_(fb), thread_([this] { run(); }) {}
    ~Watcher() {
        done_ = true;
        thread_.join();
    }
    void begin(QRect area) {
        std::lock_guard lock(m_);
        area_ = area;
        seen_ = {};
        watching_ = true;
    }
    Seen end() {
        std::lock_guard lock(m_);
        watching_ = false;
        return seen_;
    }

private:
    void run() {
        QElapsedTimer clock;
        clock.start();
        while (!done_) {
            QRect area;
            {
                std::lock_guard lock(m_);
                if (watching_) area = area_;
            }
            if (!area.isEmpty()) {
                int points = 0, desktop = 0;
                for (int y = area.top(); y <= area.bottom(); y += 5)
                    for (int x = area.left(); x <= area.right(); x += 5) {
                        ++points;
                        if ((fb_.at(x, y) & 0xFFFFFF) == kDesktop) ++desktop;
                    }
                std::lock_guard lock(m_);
                if (watching_ && area == area_) {
                    ++seen_.reads;
                    const double share = double(desktop) / points;
                    if (desktop > 0) {
                        ++seen_.desktop_reads;
                        if (seen_.first_ns < 0) seen_.first_ns = clock.nsecsElapsed();
                        seen_.last_ns = clock.nsecsElapsed();
                    }
                    seen_.worst = std::max(seen_.worst, share);
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    const Framebuffer& fb_;
    std::mutex m_;
    QRect area_;
    Seen seen_;
    bool watching_ = false;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// --- the walk ---------------------------------------------------------------

enum class Order { HideFirst, ShowFirst };

struct Step {
    const char* scene;
    const char* control;
    const char* target;
    Order order;
};

// Around the bar once, from the bar after a drink: every hide-first step
// that the bar's rooms and the murder scene have, the show-first ones
// between them.
const Step kRound[] = {
    {"tab2", "Command1", "tab2gauche", Order::ShowFirst},       // "gauche"
    {"tab2gauche", "Command1", "tab2exit", Order::ShowFirst},   // "gauche"
    {"tab2exit", "Command2", "tab2out", Order::HideFirst},      // "avant"
    {"tab2out", "Command2", "tab2", Order::HideFirst},          // "entré"
    {"tab2", "Command3", "tab2droit", Order::ShowFirst},        // "droit"
    {"tab2droit", "Command3", "tab2exit", Order::ShowFirst},    // "droit"
    {"tab2exit", "Command2", "tab2out", Order::HideFirst},      // "avant"
    {"tab2out", "Image1", "tab2", Order::HideFirst},            // the bar's front
    {"tab2", "Command3", "tab2droit", Order::ShowFirst},        // "droit"
    {"tab2droit", "Command2", "tab2box", Order::HideFirst},     // "avant"
    {"tab2box", "Command1", "tab2droit", Order::ShowFirst},     // "arrière"
    {"tab2droit", "Command1", "tab2", Order::ShowFirst},        // "gauche"
    {"tab2", "Command4", "fin", Order::ShowFirst},              // "tuer"
    {"fin", "Command3", "tab2", Order::HideFirst},              // "Non, tuer c'est mal"
    {"tab2", "Command1", "tab2gauche", Order::ShowFirst},       // "gauche"
    {"tab2gauche", "Command2", "tab2toilette", Order::ShowFirst},  // "avant", after its box
    {"tab2toilette", "Command1", "tab2toilette2", Order::ShowFirst},
    {"tab2toilette2", "Command3", "tab2toilette3", Order::HideFirst},
    {"tab2toilette3", "Command1", "tab2toilette2", Order::ShowFirst},
    {"tab2toilette2", "Command4", "tab2toilette", Order::ShowFirst},
    {"tab2toilette", "Command4", "tab2gauche", Order::HideFirst},  // "arrière"
    {"tab2gauche", "Command3", "tab2", Order::ShowFirst},          // "droit"
};
constexpr int kRounds = 3;

// Where a scene's inside lies on the screen: where its window is, or for a
// scene not created yet its stored place (the window manager may move it a
// little, to keep a title bar on the screen).
QRect place(QtHost& host, const Runtime& rt, const char* scene) {
    if (const Scene* s = rt.find(scene)) return host.window_of(*s)->geometry();
    const Rect& r = rt.type(scene)->design->placement;
    return QRect(r.left / kTwipsPerPixel, r.top / kTwipsPerPixel, r.width / kTwipsPerPixel, r.height / kTwipsPerPixel);
}

void click(Runtime& rt, Scene& s, const char* control) {
    const Rect r = s.placement_of(s.find_control(control));
    rt.mouse_down(s, r.left + r.width / 2, r.top + r.height / 2);
    rt.mouse_up(s, r.left + r.width / 2, r.top + r.height / 2);
}

// Events until `done`, for seconds at most: a loaded machine is slow, not stuck.
bool wait_for(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The share of the scene's window that the screen shows at its place as the
// window paints it.
double on_screen(const Framebuffer& fb, QWidget& w, const QRect& place) {
    const QImage img = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (img.size() != place.size()) return 0;
    int points = 0, same = 0;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3) {
            ++points;
            if ((fb.at(place.x() + x, place.y() + y) & 0xFFFFFF) == (img.pixel(x, y) & 0xFFFFFF)) ++same;
        }
    return double(same) / points;
}

TEST(SceneChange, TheDesktopNeverShowsBetweenTwoScenes) {
    Framebuffer fb;
    ASSERT_TRUE(fb.open(g_fb_file));
    // The check sees the desktop where it shows, or it would see nothing.
    ASSERT_TRUE(wait_for([&] { return (fb.at(8, 760) & 0xFFFFFF) == kDesktop; }))
        << "the desktop's colour never showed on the screen";
    QtHost host;
    Runtime rt(scenes::catalog(), "tab2", host);
    host.attach(rt);
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [] {
        if (MessageBox* box = MessageBox::open_one()) box->ok_button()->click();
    });
    boxes.start(20);
    rt.start();

    auto settled = [&](const char* scene) {
        Scene* s = rt.find(scene);
        if (!s || !s->visible() || rt.active() != s) return false;
        QWidget* w = host.window_of(*s);
        for (Scene* other : rt.scenes())
            if (other != s && host.window_of(*other)->isVisible()) return false;
        return QApplication::activeWindow() == w && on_screen(fb, *w, w->geometry()) == 1.0;
    };
    // What stands in the way, when a step never settles.
    auto state = [&](const char* scene) {
        std::string out = std::string("active ") + (rt.active() ? std::string(rt.active()->name()) : "none");
        QWidget* a = QApplication::activeWindow();
        for (Scene* s : rt.scenes()) {
            QWidget* w = host.window_of(*s);
            out += "; " + std::string(s->name()) + (s->visible() ? " shown" : " hidden") +
                   (w->isVisible() ? ", window mapped" : "") + (w == a ? ", window active" : "");
        }
        if (Scene* s = rt.find(scene)) {
            QWidget* w = host.window_of(*s);
            const QRect g = w->geometry();
            out += "; " + std::string(scene) + " at " + std::to_string(g.x()) + "," + std::to_string(g.y()) + " " +
                   std::to_string(g.width()) + "x" + std::to_string(g.height()) + ", " +
                   std::to_string(int(on_screen(fb, *w, w->geometry()) * 100)) + " % of it on screen";
        }
        return out;
    };
    ASSERT_TRUE(wait_for([&] { return settled("tab2"); })) << "the bar never showed: " << state("tab2");
    // A drink opens the ring.
    click(rt, *rt.find("tab2"), "Label1");
    ASSERT_TRUE(wait_for([&] { return settled("tab2"); })) << state("tab2");

    Watcher watcher(fb);
    int flashes[2] = {0, 0}, steps[2] = {0, 0};
    for (int round = 0; round < kRounds; ++round)
        for (const Step& step : kRound) {
            Scene* from = rt.find(step.scene);
            ASSERT_NE(from, nullptr) << step.scene;
            const QRect both = (place(host, rt, step.scene) & place(host, rt, step.target)).adjusted(2, 2, -2, -2);
            watcher.begin(both);
            click(rt, *from, step.control);
            const bool ok = wait_for([&] { return settled(step.target); });
            const Watcher::Seen seen = watcher.end();
            ASSERT_TRUE(ok) << step.scene << "." << step.control << " -> " << step.target
                            << ": the scene never stood whole on the screen as the active window: "
                            << state(step.target);
            const int k = step.order == Order::HideFirst ? 0 : 1;
            ++steps[k];
            if (seen.desktop_reads > 0) {
                ++flashes[k];
                std::printf("  %s.%s -> %s (%s): the desktop in %d of %d reads, over %.0f ms, up to %.0f %% of "
                            "the area\n",
                            step.scene, step.control, step.target, k == 0 ? "hide first" : "show first",
                            seen.desktop_reads, seen.reads, (seen.last_ns - seen.first_ns) / 1e6, seen.worst * 100);
            }
        }
    std::printf("%s: the desktop showed on %d of %d hide-first steps and %d of %d show-first steps\n", g_wm.c_str(),
                flashes[0], steps[0], flashes[1], steps[1]);
    EXPECT_EQ(flashes[0], 0) << "hide-first steps that showed the desktop";
    EXPECT_EQ(flashes[1], 0) << "show-first steps that showed the desktop";
    EXPECT_GE(steps[0], 24);
}

}  // namespace
}  // namespace zepo::qt

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--wm") == 0) zepo::qt::g_wm = argv[i + 1];
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    zepo::qt::Session session;
    std::string why;
    if (!session.start(why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        session.end();
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    int status = 0;
    {
        QApplication app(argc, argv);
        status = RUN_ALL_TESTS();
    }
    session.end();
    return status;
}
