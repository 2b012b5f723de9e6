// The desktop ends the game with a signal (SIGTERM at logout, SIGINT from
// a terminal, SIGHUP when the terminal goes): the game ends through its own
// end within seconds, the jukebox's recording closed whole, whatever runs
// (a message box's loop too), and the process dies of that signal, so that
// whoever started it sees which. A second signal while it ends ends it at
// once. The game and the probe are started with the three signals at their
// default disposition, as a desktop starts a program.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <chrono>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/media/media_support.h"
#include "tests/support/made_midi.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A piece long enough to be playing whenever the signal comes: one note
// held for a minute.
QByteArray minute_long_rmi() {
    using namespace zepo::test_support;
    const QByteArray track("\x00\xC0\x00"       // piano
                           "\x00\x90\x3C\x64"   // note on
                           "\xDA\x00\x80\x3C\x40"  // 11,520 ticks (a minute) later, note off
                           "\x00\xFF\x2F\x00",  // end of track
                           16);
    return riff("RMID", {{"data", smf(0, {track})}});
}

// A child process: its standard output read line by line, its standard
// error kept in a file for the failure messages.
class Child {
public:
    Child(const QString& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
          const QString& err_path) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, out[1], 1);
        posix_spawn_file_actions_addopen(&files, 2, QFile::encodeName(err_path).constData(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t defaults, none;
        sigemptyset(&defaults);
        for (int s : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) sigaddset(&defaults, s);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        const QByteArray path = QFile::encodeName(program);
        std::vector<std::string> arg_strings{path.toStdString()};
        arg_strings.insert(arg_strings.end(), args.begin(), args.end());
        std::vector<char*> argv, envp;
        for (std::string& a : arg_strings) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env_strings(env);
        for (char** e = environ; *e; ++e) env_strings.emplace_back(*e);  // the first of a name wins
        for (std::string& e : env_strings) envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, path.constData(), &files, &attr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attr);
        ::close(out[1]);
        out_ = out[0];
    }
    ~Child() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    void signal(int s) const { ::kill(pid_, s); }
    const std::string& output() const { return output_; }

    // Reads until a whole line `line` has come, the output ends or a minute passes.
    bool wait_for_line(const std::string& line) {
        const auto give_up = Clock::now() + 60s;
        while (output_.find(line + "\n") == std::string::npos && Clock::now() < give_up) {
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char bytes[512];
            const ssize_t n = ::read(out_, bytes, sizeof bytes);
            if (n <= 0) return false;
            output_.append(bytes, std::size_t(n));
        }
        return output_.find(line + "\n") != std::string::npos;
    }

    // The wait status once it has ended, looked at every few milliseconds;
    // nothing if it is still running after `limit`.
    std::optional<int> wait_for_end(std::chrono::milliseconds limit) {
        const auto give_up = Clock::now() + limit;
        while (!status_) {
            int status = 0;
            const pid_t got = ::waitpid(pid_, &status, WNOHANG);
            if (got == pid_) status_ = status;
            else if (Clock::now() > give_up) break;
            else std::this_thread::sleep_for(2ms);
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string output_;
    std::optional<int> status_;
};

// A recording closed whole: its header gives the sizes written.
void expect_whole_wav(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "no recording";
    const QByteArray b = f.readAll();
    ASSERT_GT(b.size(), 44) << "nothing recorded";
    EXPECT_EQ(qFromLittleEndian<quint32>(b.constData() + 4), quint32(b.size() - 8)) << "RIFF size";
    EXPECT_EQ(qFromLittleEndian<quint32>(b.constData() + 40), quint32(b.size() - 44)) << "data size";
}

struct Ending {
    const char* name;
    bool game;              // the game itself at its opening; else the probe playing the jukebox
    const char* mode;       // the probe's: wait, box or slow-end
    const char* waits_for;  // the probe's line after which the signal comes
    int signal;
    int second = 0;  // sent once the probe says its end has begun
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class EndingSignal : public ::testing::TestWithParam<Ending> {};

TEST_P(EndingSignal, EndsTheGameThroughItsEndAndTheProcessDiesOfIt) {
    const Ending& e = GetParam();
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    zepo::qt::media_tests::put_pieces(dir.filePath("media"), minute_long_rmi());
    const QString wav = dir.filePath("out.wav");
    const std::vector<std::string> env = {
        "QT_QPA_PLATFORM=offscreen",
        "ZEPO_MEDIA_DIR=" + dir.filePath("media").toStdString(),
        "ZEPO_AUDIO_DRIVER=file",
        "ZEPO_AUDIO_FILE=" + wav.toStdString(),
    };
    Child child(QString::fromUtf8(e.game ? ZEPO_GAME : ZEPO_PROBE), e.game ? std::vector<std::string>{}
                                                                        : std::vector<std::string>{e.mode},
                env, dir.filePath("err.txt"));
    ASSERT_TRUE(child.started());
    const auto said = [&] {
        QFile f(dir.filePath("err.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    };
    if (e.waits_for) {
        ASSERT_TRUE(child.wait_for_line(e.waits_for)) << child.output() << said();
    } else {
        // The game says nothing: somewhere in its start or at the opening.
        std::this_thread::sleep_for(300ms);
    }
    const auto signalled = Clock::now();
    child.signal(e.signal);
    if (e.second) {
        ASSERT_TRUE(child.wait_for_line("ending")) << child.output() << said();
        child.signal(e.second);
    }
    // Seconds: the game's own end takes milliseconds, and no more than
    // 300 ms for a sound that will not stop.
    const std::optional<int> status = child.wait_for_end(10s);
    ASSERT_TRUE(status) << "still running 10 s after the signal";
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - signalled).count();
    RecordProperty("ms_to_end", int(ms));
    EXPECT_TRUE(WIFSIGNALED(*status)) << "ended with status " << WEXITSTATUS(*status) << "\n" << said();
    if (WIFSIGNALED(*status)) {
        EXPECT_EQ(WTERMSIG(*status), e.second ? e.second : e.signal) << strsignal(WTERMSIG(*status));
    }
    if (!e.game && !e.second) expect_whole_wav(wav);
}

const Ending endings[] = {
    {"GameTerminated", true, nullptr, nullptr, SIGTERM},
    {"GameInterrupted", true, nullptr, nullptr, SIGINT},
    {"GameHungUp", true, nullptr, nullptr, SIGHUP},
    {"RecordingTerminated", false, "wait", "playing", SIGTERM},
    {"RecordingInterrupted", false, "wait", "playing", SIGINT},
    {"RecordingHungUp", false, "wait", "playing", SIGHUP},
    {"RecordingTerminatedWhileABoxIsOpen", false, "box", "box", SIGTERM},
    {"SecondSignalWhileEnding", false, "slow-end", "playing", SIGTERM, SIGINT},
};
INSTANTIATE_TEST_SUITE_P(Media, EndingSignal, ::testing::ValuesIn(endings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
