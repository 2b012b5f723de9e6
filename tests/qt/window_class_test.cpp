// The game's windows on a real X server (Xvfb, which the test starts on a
// display of its own): a dock matches them to the desktop entry by their
// WM_CLASS, which must be the entry's StartupWMClass.
#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Returns the text after "key=" on the first trimmed line that starts with it, e.g. "Foo" for
// "StartupWMClass=Foo". An entry that cannot be opened, or that lacks the key, gives an empty
// string, which the test rejects.
std::string entry_key(const char* key) {
    QFile entry(QStringLiteral(ZEPO_DESKTOP_ENTRY));
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    const QByteArray prefix = QByteArray(key) + '=';
    while (!entry.atEnd()) {
        const QByteArray line = entry.readLine().trimmed();
        if (line.startsWith(prefix)) return line.mid(prefix.size()).toStdString();
    }
    return {};
}

// WM_CLASS of every top-level window: instance and class, zero-separated.
std::vector<std::string> window_classes(xcb_connection_t* c) {
    std::vector<std::string> classes;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // xcb replies are malloc'd, so each one is owned by a unique_ptr that frees it. A failed query
    // gives no classes, and the wait loop simply polls again.
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &free);
    if (!tree) return classes;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        // The STRING is fetched raw, up to 256 four-byte units, with both NUL terminators kept, so
        // the final comparison checks instance and class exactly. Windows without a WM_CLASS give
        // no value and are skipped.
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> p(
            xcb_get_property_reply(
                c, xcb_get_property(c, 0, children[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr),
            &free);
        if (p && xcb_get_property_value_length(p.get()) > 0)
            classes.emplace_back(static_cast<const char*>(xcb_get_property_value(p.get())),
                                 std::size_t(xcb_get_property_value_length(p.get())));
    }
    return classes;
}

// Ends a child process however the test ends.
struct Ended {
    QProcess& process;
    // Runs on every way out of the test, including an ASSERT that returns early. The game's guard
    // is declared after Xvfb's, so the game is killed before its display server is.
    ~Ended() {
        process.kill();
        process.waitForFinished(30'000);
    }
};

TEST(WindowClass, IsTheDesktopEntrysStartupWMClass) {
    const std::string wm_class = entry_key("StartupWMClass");
    ASSERT_FALSE(wm_class.empty()) << "the entry " ZEPO_DESKTOP_ENTRY " has no StartupWMClass";

    const QString xvfb_program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    ASSERT_FALSE(xvfb_program.isEmpty()) << "Xvfb (Debian's xvfb) is needed";
    // -displayfd: the server picks a free display and names it once it is ready.
    QProcess xvfb;
    xvfb.start(xvfb_program, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("1024x768x24")});
    ASSERT_TRUE(xvfb.waitForStarted(30'000));
    const Ended xvfb_ended{xvfb};
    QByteArray number;
    // The display number may arrive in pieces, so only a trailing newline ends the wait; output
    // "99\n" gives the display ":99".
    for (QDeadlineTimer ready(60'000); !number.endsWith('\n') && !ready.hasExpired();)
        if (xvfb.waitForReadyRead(1000)) number += xvfb.readAllStandardOutput();
    ASSERT_TRUE(number.endsWith('\n')) << "Xvfb named no display: " << xvfb.readAllStandardError().toStdString();
    const QString display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Dropping WAYLAND_DISPLAY and forcing the xcb platform makes the game open its windows on
    // this Xvfb, not on the test's own session.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess game;
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(ZEPO_GAME), {});
    ASSERT_TRUE(game.waitForStarted(30'000));
    const Ended game_ended{game};

    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> c(
        xcb_connect(display.toLatin1().constData(), nullptr), &xcb_disconnect);
    ASSERT_EQ(xcb_connection_has_error(c.get()), 0) << "no connection to Xvfb on " << display.toStdString();
    std::vector<std::string> classes;
    // Stopping when the game exits lets a crash fail at once with its error output, instead of
    // after 60 s.
    for (QDeadlineTimer shown(60'000); classes.empty() && !shown.hasExpired() && game.state() == QProcess::Running;
         QThread::msleep(50))
        classes = window_classes(c.get());
    ASSERT_FALSE(classes.empty()) << "the game showed no window: " << game.readAllStandardError().toStdString();
    // Every top-level window must carry the instance "zepo" and the entry's StartupWMClass as its
    // class, each one NUL-terminated.
    const std::string expected = std::string("zepo") + '\0' + wm_class + '\0';
    for (const std::string& got : classes) EXPECT_EQ(got, expected);
}

}  // namespace
