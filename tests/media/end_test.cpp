// The end of the program with the real host and scenes, as child
// processes: zepo-jukebox-probe plays the jukebox and closes it, with
// audio systems that never answer; the game itself, left at the opening,
// never maps the media libraries. Bounds of seconds: they only tell an end
// that waits for the audio system from one that does not (the benchmark
// prints the real figures).
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <chrono>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <thread>

#include "shell/qt/monotonic.h"
#include "tests/media/media_support.h"
#include "tests/support/made_midi.h"

namespace {

using namespace std::chrono_literals;

// What a case sets up in its folder: the probe's environment, what must
// stay open (a listening socket, a pipe's reading end) while it runs, a
// reader beside it, a user of its own with a limit on its processes.
struct ChildSetUp {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    std::vector<int> held;
    std::thread reader;
    QString probe = QStringLiteral(ZEPO_PROBE);
    rlim_t processes = 0;  // its limit, as a user without privileges; 0: none
    int wait_ms = 800;     // from the press to the close box
    std::function<void(const QDir& dir)> check;  // after its end
    ~ChildSetUp() {
        if (reader.joinable()) reader.join();
        for (int fd : held) ::close(fd);
    }
};

struct Ending {
    const char* name;
    std::function<void(const QDir& dir, ChildSetUp& setup)> prepare;
    bool music;                 // FluidSynth and libgsf come with the jukebox
    const char* said = nullptr;  // in the one line on standard error that it must say, if any
};

// The reading end of a pipe that the probe records into.
int pipe_to_record_into(const QDir& dir, ChildSetUp& s) {
    const QByteArray path = QFile::encodeName(dir.filePath("pipe"));
    if (::mkfifo(path.constData(), 0600) != 0) return -1;
    s.env.insert(QStringLiteral("ZEPO_AUDIO_FILE"), QString::fromUtf8(path));
    return ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

// A recording closed whole: its header gives the sizes written.
void whole_wav(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    ASSERT_GT(b.size(), 44);
    EXPECT_EQ(qFromLittleEndian<quint32>(b.constData() + 4), quint32(b.size() - 8));
    EXPECT_EQ(qFromLittleEndian<quint32>(b.constData() + 40), quint32(b.size() - 44));
}

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

// A sound server that takes the connection and never says a word.
void hung_sound_server(const QDir& dir, ChildSetUp& s) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    s.held.push_back(fd);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(dir.filePath("pulse"));
    ASSERT_LT(std::size_t(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(fd, 16), 0);
    s.env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + QString::fromUtf8(path));
}

const Ending endings[] = {
    {"RecordingIntoAFile",
     [](const QDir& dir, ChildSetUp& s) {
         s.env.insert(QStringLiteral("ZEPO_AUDIO_FILE"), dir.filePath("out.wav"));
         s.check = [](const QDir& dir) { whole_wav(dir.filePath("out.wav")); };
     },
     true},
    // The pipe fills within a second of music, then takes nothing more.
    {"RecordingIntoAPipeNobodyReads",
     [](const QDir& dir, ChildSetUp& s) {
         const int fd = pipe_to_record_into(dir, s);
         ASSERT_GE(fd, 0);
         s.held.push_back(fd);
     },
     true},
    // Its reader goes after 20,000 bytes (a tenth of a second of music):
    // the recording ends there, the game goes on, whatever SIGPIPE does.
    // The probe waits long enough for it on a loaded machine too.
    {"RecordingIntoAPipeWhoseReaderGoes",
     [](const QDir& dir, ChildSetUp& s) {
         const int fd = pipe_to_record_into(dir, s);
         ASSERT_GE(fd, 0);
         s.wait_ms = 3000;
         s.reader = std::thread([fd] {
             char bytes[4096];
             const auto until = std::chrono::steady_clock::now() + 30s;
             for (long got = 0; got < 20000 && std::chrono::steady_clock::now() < until;) {
                 pollfd p{fd, POLLIN, 0};
                 ::poll(&p, 1, 100);
                 const ssize_t n = ::read(fd, bytes, sizeof bytes);
                 if (n > 0) got += n;
             }
             ::close(fd);
         });
     },
     true, "the recording into"},
    {"RecordingIntoAFullDevice",
     [](const QDir&, ChildSetUp& s) {
         s.env.insert(QStringLiteral("ZEPO_AUDIO_FILE"), QStringLiteral("/dev/full"));
         s.wait_ms = 3000;
     },
     true, "the recording into /dev/full ended"},
    // As a user allowed 8 processes and threads in all (off screen the
    // game starts fewer threads than on a display): the music plays, its
    // synthesiser asking for no thread per core.
    {"EightThreadsAtMost",
     [](const QDir& dir, ChildSetUp& s) {
         s.env.insert(QStringLiteral("ZEPO_AUDIO_FILE"), dir.filePath("out.wav"));
         s.processes = 8;
         s.check = [](const QDir& dir) { whole_wav(dir.filePath("out.wav")); };
     },
     true},
    {"NoThreadToSpare",
     [](const QDir& dir, ChildSetUp& s) {
         s.env.insert(QStringLiteral("ZEPO_AUDIO_FILE"), dir.filePath("out.wav"));
         s.env.insert(QStringLiteral("ZEPO_PROBE_SPARE_THREADS"), QStringLiteral("0"));
         s.processes = 1024;
     },
     true, "no thread to spare"},
    {"NoThreadToSpareForTheRecording",
     [](const QDir& dir, ChildSetUp& s) {
         s.env.insert(QStringLiteral("ZEPO_AUDIO_FILE"), dir.filePath("out.wav"));
         s.env.insert(QStringLiteral("ZEPO_PROBE_SPARE_THREADS"), QStringLiteral("1"));
         s.processes = 1024;
     },
     true, "no thread to spare for the recording"},
    {"HungSoundServer",
     [](const QDir& dir, ChildSetUp& s) {
         hung_sound_server(dir, s);
         s.env.insert(QStringLiteral("ZEPO_AUDIO_DRIVER"), QStringLiteral("pulseaudio"));
     },
     true},
    // Every driver in its turn, the hung server among them.
    {"HungSoundServerAmongTheDrivers",
     [](const QDir& dir, ChildSetUp& s) {
         hung_sound_server(dir, s);
         s.env.remove(QStringLiteral("ZEPO_AUDIO_DRIVER"));
     },
     true},
    // No module beside the probe nor in ../lib/zepo: everything but the music.
    {"NoMediaModule",
     [](const QDir& dir, ChildSetUp& s) {
         dir.mkpath("bin");
         const QString copy = dir.filePath("bin/zepo-jukebox-probe");
         ASSERT_TRUE(QFile::copy(s.probe, copy));
         s.probe = copy;
         s.env.insert(QStringLiteral("ZEPO_AUDIO_FILE"), dir.filePath("out.wav"));
     },
     false, "libzepo_media.so: cannot open shared object file"},
};

class EndOfTheProgram : public ::testing::TestWithParam<Ending> {};

TEST_P(EndOfTheProgram, ComesPromptlyWithTheGamesStatus) {
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    zepo::qt::media_tests::put_pieces(dir.filePath("media"), zepo::test_support::tiny_rmi());
    ChildSetUp s;
    s.env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    s.env.insert(QStringLiteral("ZEPO_MEDIA_DIR"), dir.filePath("media"));
    s.env.insert(QStringLiteral("ZEPO_AUDIO_DRIVER"), QStringLiteral("file"));
    GetParam().prepare(dir, s);
    if (HasFatalFailure()) return;

    QProcess probe;
    if (s.processes) {
        // RLIMIT_NPROC counts every process of a user: a user of its own,
        // which only root can take; as root, the limit is not enforced.
        if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run the game as a user of its own";
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        s.env.insert(QStringLiteral("HOME"), dir.path());
        const uid_t user = 40000 + uid_t(::getpid() % 20000);
        const rlimit limit{s.processes, s.processes};
        probe.setChildProcessModifier([user, limit] {
            if (::setrlimit(RLIMIT_NPROC, &limit) != 0 || ::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 ||
                ::setuid(user) != 0)
                ::_exit(127);
        });
    }
    probe.setProcessEnvironment(s.env);
    probe.setProcessChannelMode(QProcess::SeparateChannels);
    probe.start(s.probe, {QString::number(s.wait_ms)});
    ASSERT_TRUE(probe.waitForStarted(10000));
    // Its end, seen as soon as it comes.
    long long ended_ns = 0;
    const auto give_up = std::chrono::steady_clock::now() + 60s;
    while (probe.state() != QProcess::NotRunning && std::chrono::steady_clock::now() < give_up) {
        if (probe.waitForFinished(2)) break;
    }
    ended_ns = zepo::qt::monotonic_ns();
    if (probe.state() != QProcess::NotRunning) {
        probe.kill();
        probe.waitForFinished();
        FAIL() << "the program did not end within a minute";
    }
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    const QString err = QString::fromUtf8(probe.readAllStandardError());
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(probe.exitCode(), 0) << err.toStdString();
    if (s.check) s.check(dir);

    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << out.toStdString() << err.toStdString();
    EXPECT_EQ(lines[0], GetParam().music ? QStringLiteral("picture 1") : QStringLiteral("picture 0"));
    EXPECT_EQ(lines[1], GetParam().music ? QStringLiteral("mapped fluidsynth=1 gsf=1")
                                         : QStringLiteral("mapped fluidsynth=0 gsf=0"));
    ASSERT_TRUE(lines[2].startsWith(QStringLiteral("closing ")));
    const double after_ms = double(ended_ns - lines[2].mid(8).toLongLong()) / 1e6;
    EXPECT_LT(after_ms, 5000) << "the program ended " << after_ms << " ms after its last window closed";
    RecordProperty("ms_after_closing", int(after_ms));
    // At most one line of ours about the sound, nothing from its libraries
    // (the offscreen platform's own notices aside).
    EXPECT_LE(err.count(QStringLiteral("zepo:")), 1) << err.toStdString();
    if (GetParam().said) {
        EXPECT_EQ(err.count(QStringLiteral("zepo: no music: ")), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(GetParam().said))) << err.toStdString();
    }
    for (const char* library : {"ALSA", "alsa", "fluidsynth", "jack", "Jack", "pulse", "Pulse"})
        EXPECT_FALSE(err.contains(QString::fromUtf8(library))) << err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Media, EndOfTheProgram, ::testing::ValuesIn(endings),
                         [](const auto& info) { return std::string(info.param.name); });

// The game left at its opening maps neither FluidSynth nor libgsf.
TEST(MediaModule, GameAtTheOpeningMapsNoMediaLibrary) {
    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(ZEPO_GAME), {});
    ASSERT_TRUE(game.waitForStarted(10000));
    const QString maps_path = QStringLiteral("/proc/%1/maps").arg(game.processId());
    const auto maps = [&] {
        QFile f(maps_path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Up, with its windows' library, and a while into the opening.
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (!maps().contains("libQt6Widgets") && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(1s);
    const QByteArray seen = maps();
    game.kill();
    game.waitForFinished();
    ASSERT_TRUE(seen.contains("libQt6Widgets"));
    EXPECT_FALSE(seen.contains("libfluidsynth"));
    EXPECT_FALSE(seen.contains("libgsf"));
}

}  // namespace
