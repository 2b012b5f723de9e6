// The game started where no window can be opened: one line of its own on
// standard error and status 1, rather than Qt's abort, whatever the window
// system's libraries or Qt's platform plug-ins installed would say.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QProcess>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

namespace {

// An X server of its own on an abstract socket, which libxcb tries first
// for a local display: it takes the connection, then says nothing, hangs up
// at once, or refuses the login as a server does to a client without its
// cookie.
class FakeXServer {
public:
    enum Answer { Silent, HangsUp, Refuses };

    explicit FakeXServer(Answer answer) : answer_(answer) {
        // The socket is created close-on-exec, so the game started by the test never inherits the
        // listening end.
        listening_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listening_ < 0) return;
        // A display number that nothing else on this machine uses.
        for (int n = 4000 + int(::getpid() % 1000), tries = 0; tries < 1000; ++n, ++tries) {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string name = "/tmp/.X11-unix/X" + std::to_string(n);
            // sun_path[0] stays zero from the value-initialised address, which makes the name
            // abstract: no file is created under /tmp.
            std::memcpy(address.sun_path + 1, name.data(), name.size());
            // The length covers the leading zero byte plus the name and no terminator, since an
            // abstract name is exactly these bytes.
            const auto size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            if (::bind(listening_, reinterpret_cast<sockaddr*>(&address), size) == 0) {
                number_ = n;
                break;
            }
        }
        // Any failure leaves number_ at -1, so up() reports false and no serving thread starts.
        if (number_ < 0 || ::listen(listening_, 8) != 0 || ::pipe2(stop_, O_CLOEXEC) != 0) {
            number_ = -1;
            return;
        }
        // A Silent server has no thread: the kernel still completes each connection into the
        // backlog of 8, but nothing is ever read or written.
        if (answer_ != Silent) serving_ = std::thread([this] { serve(); });
    }
    ~FakeXServer() {
        if (serving_.joinable()) {
            // The byte on the pipe wakes serve's poll. Joining before the descriptors close keeps
            // the thread from polling a closed descriptor.
            [[maybe_unused]] const ssize_t n = ::write(stop_[1], "x", 1);
            serving_.join();
        }
        for (int fd : {listening_, stop_[0], stop_[1]})
            if (fd >= 0) ::close(fd);
    }
    FakeXServer(const FakeXServer&) = delete;
    FakeXServer& operator=(const FakeXServer&) = delete;

    bool up() const { return number_ >= 0; }
    QString display() const { return QStringLiteral(":%1").arg(number_); }

private:
    void serve() {
        for (;;) {
            pollfd fds[2] = {{listening_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            // EINTR falls through to another poll; any other poll error ends the thread.
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
            if (fds[1].revents) return;
            if (!fds[0].revents) continue;
            // HangsUp closes each client at once without writing anything.
            const int client = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            if (answer_ == Refuses) {
                // The connection setup's reply: failed, with the reason.
                const std::string reason = "Authorization required, but no authorization protocol specified\n";
                std::string reply(8, '\0');
                reply[0] = 0;  // failed
                reply[1] = char(reason.size());
                reply[2] = 11;  // protocol 11.0, little end first
                // Rounds the reason up to whole 4-byte units. The 64-byte reason stays 64, so
                // reply[6] is 16 and the reply is 72 bytes.
                const std::size_t padded = (reason.size() + 3) / 4 * 4;
                reply[6] = char(padded / 4);
                reply += reason;
                // Pads the tail with zero bytes up to the rounded length.
                reply.resize(8 + padded, '\0');
                [[maybe_unused]] const ssize_t n = ::write(client, reply.data(), reply.size());
            }
            ::close(client);
        }
    }

    Answer answer_;
    // number_ stays -1 until a name is bound, and up() reads it.
    int listening_ = -1, number_ = -1;
    int stop_[2] = {-1, -1};
    std::thread serving_;
};

enum class RuntimeDir { AsGiven, Unset, Empty };

struct Place {
    const char* name;
    const char* display;  // nullptr: unset
    const char* wayland;
    const char* says;
    // When set, a fresh server is started and its display replaces whatever display holds.
    std::optional<FakeXServer::Answer> server = std::nullopt;  // DISPLAY names it
    RuntimeDir runtime_dir = RuntimeDir::AsGiven;
};

// gtest prints a parameter through this, showing the place's name instead of raw bytes.
void PrintTo(const Place& p, std::ostream* os) { *os << p.name; }

class NoDisplay : public ::testing::TestWithParam<Place> {};

TEST_P(NoDisplay, SaysSoInOneLineAndExitsWithOne) {
    const Place& p = GetParam();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The inherited variables go first, so the display the test itself runs on never reaches the
    // game. Without QT_QPA_PLATFORM, Qt picks its platform plug-in on its own.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(v));
    if (p.display) env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(p.display));
    if (p.wayland) env.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(p.wayland));
    std::optional<FakeXServer> server;
    if (p.server) {
        server.emplace(*p.server);
        ASSERT_TRUE(server->up()) << "no display number free for the server";
        env.insert(QStringLiteral("DISPLAY"), server->display());
    }
    // The directory is made for every place but only used by Empty. It is deleted when the test
    // ends.
    QTemporaryDir runtime_dir;
    if (p.runtime_dir == RuntimeDir::Unset) env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    // A freshly made empty directory holds no Wayland socket, so the named display cannot be found
    // there.
    if (p.runtime_dir == RuntimeDir::Empty) env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_dir.path());
    QProcess game;
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(ZEPO_GAME), {});
    // Sixty seconds covers the Silent server too, whose place expects the game to give up within
    // seconds.
    ASSERT_TRUE(game.waitForFinished(60'000)) << "the game did not end";
    const QString err = QString::fromUtf8(game.readAllStandardError());
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(game.exitCode(), 1) << err.toStdString();
    // Exactly one newline means the game wrote a single line and nothing from the libraries
    // beneath it.
    EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
    EXPECT_TRUE(err.startsWith(QStringLiteral("zepo: no display: "))) << err.toStdString();
    EXPECT_TRUE(err.contains(QString::fromLatin1(p.says))) << err.toStdString();
    if (server) {
        // The message must name the fake server's own display number.
        EXPECT_TRUE(err.contains(QStringLiteral("DISPLAY=") + server->display())) << err.toStdString();
    }
}

const Place places[] = {
    {"Unset", nullptr, nullptr, "neither DISPLAY nor WAYLAND_DISPLAY"},
    {"XServerAbsent", ":9999", nullptr, "DISPLAY=:9999"},
    {"WaylandAbsent", nullptr, "zepo-nowhere", "WAYLAND_DISPLAY=zepo-nowhere"},
    // libwayland's own complaint stays unsaid, with Qt's Wayland plug-in installed.
    {"WaylandAbsentWithoutRuntimeFolder", nullptr, "zepo-nowhere", "WAYLAND_DISPLAY=zepo-nowhere", std::nullopt,
     RuntimeDir::Unset},
    {"WaylandAbsentFromRuntimeFolder", nullptr, "zepo-nowhere", "WAYLAND_DISPLAY=zepo-nowhere", std::nullopt,
     RuntimeDir::Empty},
    // libxcb writes the server's reason itself.
    {"XServerRefusesTheLogin", nullptr, nullptr, "cannot open a window on DISPLAY=", FakeXServer::Refuses},
    {"XServerHangsUp", nullptr, nullptr, "cannot open a window on DISPLAY=", FakeXServer::HangsUp},
    // Bounded to seconds rather than waited for until the player gives up.
    {"XServerNeverAnswers", nullptr, nullptr, "no answer from DISPLAY=", FakeXServer::Silent},
};
// Each instance is named after its place, for example Game/NoDisplay.Unset.
INSTANTIATE_TEST_SUITE_P(Game, NoDisplay, ::testing::ValuesIn(places),
                         [](const auto& info) { return std::string(info.param.name); });

// The X server goes away while the game shows its opening: the game ends
// with status 1 and Qt's one line, and a sanitized build finds nothing
// left behind.
TEST(DisplayGone, TheGameEndsWithStatusOne) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) GTEST_SKIP() << "no Xvfb (tools/setup.sh test installs it)";
    QProcess server;
    // With -displayfd 1, Xvfb chooses a free display number itself and writes it, ended by a
    // newline, to its standard output.
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("640x480x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForStarted(10'000));
    QByteArray number;
    while (!number.contains('\n') && server.waitForReadyRead(30'000)) number += server.readAllStandardOutput();
    // Without the newline the number may be incomplete, so the test stops here.
    ASSERT_TRUE(number.contains('\n')) << "Xvfb gave no display";
    const QByteArray display = ":" + number.trimmed();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(v));
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    QProcess game;
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(ZEPO_GAME), {});
    ASSERT_TRUE(game.waitForStarted(10'000));
    // Up: its opening's window is on the screen.
    bool shown = false;
    // The test's own connection, used only to watch for a window the game maps.
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // The timer starts on the first pass. The loop ends when a window is viewable, when the game
    // exits, or after sixty seconds.
    for (QElapsedTimer waited; !shown && game.state() == QProcess::Running;) {
        if (!waited.isValid()) waited.start();
        if (waited.elapsed() > 60'000) break;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
        for (int i = 0; tree && i < xcb_query_tree_children_length(tree) && !shown; ++i) {
            auto* a = xcb_get_window_attributes_reply(
                c, xcb_get_window_attributes(c, xcb_query_tree_children(tree)[i]), nullptr);
            // Any viewable child of the root counts as the opening's window.
            shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
            free(a);
        }
        free(tree);
        // Waits up to 50 ms between polls, returning early if the game ends.
        if (!shown) game.waitForFinished(50);
    }
    // The test's connection closes before the server dies, so only the game sees the loss.
    xcb_disconnect(c);
    ASSERT_TRUE(shown) << "the opening never showed";
    // Killing Xvfb takes the display away while the game is running.
    server.kill();
    server.waitForFinished();
    ASSERT_TRUE(game.waitForFinished(60'000)) << "the game did not end";
    const QString err = QString::fromUtf8(game.readAllStandardError());
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(game.exitCode(), 1) << err.toStdString();
    // A sanitizer report would mention "Sanitizer" on standard error; the game must leave none.
    EXPECT_FALSE(err.contains(QStringLiteral("Sanitizer"))) << err.toStdString();
}

}  // namespace
