// zepo-bench-jukebox — how long the jukebox holds the window thread, with
// an ordinary piece and with pieces that pile 300,000 and 2,000,000 notes
// onto one moment (the files are written here): "Jouer", "Jouer" again,
// "stop", "arrière" and the close box, on the game's own host and scenes;
// how long the program takes to end after its last window closed, with a
// sound server that never answers (zepo-jukebox-probe, a child process);
// the process's CPU before the first "Jouer" and after "stop"; its memory
// over 300 presses of "Jouer" with the recording driver and the system's;
// its threads; how long creating the jukebox holds the window thread, with
// the media module loaded there or ahead; and, with files under the cap
// that pile up to 16 million events onto one moment, the peak memory and
// how soon the next "Jouer" sounds.
// Not a test: run it by hand, headless is fine:
//   QT_QPA_PLATFORM=offscreen build/zepo-bench-jukebox
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scenes/catalog.h"
#include "shell/qt/host.h"
#include "shell/qt/monotonic.h"
#include "shell/qt/program_start.h"
#include "tests/support/made_midi.h"

using namespace zepo;
using test_support::be32;
using test_support::notes_at_one_moment;

namespace {

const char* const kFiles[] = {"5ème Symphonie de Morlask.rmi", "Concerto Brandebourgeois numéro 3 de Zandrel.rmi"};

// About 32 KB of music: a long walk up and down two octaves.
QByteArray ordinary_piece() {
    QByteArray track;
    track.append('\0').append(char(0xC0)).append('\0');
    for (int i = 0; i < 4000; ++i) {
        const char note = char(48 + std::abs(i % 48 - 24));
        track.append('\0').append(char(0x90)).append(note).append(char(90));
        track.append(char(0x30)).append(char(0x80)).append(note).append(char(64));
    }
    track.append(QByteArray("\x00\xFF\x2F\x00", 4));
    return QByteArray("MThd").append(be32(6)).append(QByteArray("\x00\x00\x00\x01\x00\x60", 6))
        .append("MTrk").append(be32(quint32(track.size()))).append(track);
}

void put_music(const QDir& media, const QByteArray& bytes) {
    media.mkpath(QStringLiteral("."));
    for (const char* name : kFiles) {
        QFile f(media.filePath(QString::fromUtf8(name)));
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
}

// The event loop runs, idle, for this long.
void run_for(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpu_ms() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return 1e3 * double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           1e-3 * double(use.ru_utime.tv_usec + use.ru_stime.tv_usec);
}

double rss_mib() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

int threads() { return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

// The peak resident memory since the last reset_peak(), in MiB.
double peak_mib() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
    return -1;
}
void reset_peak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// The share of a core the process used while its event loop idled for `ms`.
double cpu_share_over(int ms) {
    const double before = cpu_ms();
    QElapsedTimer t;
    t.start();
    run_for(ms);
    return 100 * (cpu_ms() - before) / double(t.elapsed());
}

// The game's host and scenes, started on the jukebox.
struct Game {
    std::unique_ptr<qt::QtHost> host = std::make_unique<qt::QtHost>();
    std::unique_ptr<Runtime> rt;

    explicit Game(const char* first = "tab2box") : rt(std::make_unique<Runtime>(scenes::catalog(), first, *host)) {
        host->attach(*rt);
        rt->start();
    }
    Scene& box() {
        if (!rt->find("tab2box") || !rt->find("tab2box")->visible()) rt->show_scene("tab2box");
        return *rt->find("tab2box");
    }
    // How long a click on the named control held the window thread, in ms.
    double click(std::string_view name) {
        box();
        return click_on("tab2box", name);
    }
    double click_on(const char* scene, std::string_view name) {
        Scene& s = *rt->find(scene);
        int id = 0;
        while (s.control_name(id) != name) ++id;
        const Rect r = s.control(id).design->rect;
        QElapsedTimer t;
        t.start();
        rt->mouse_down(s, r.left + r.width / 2, r.top + r.height / 2);
        rt->mouse_up(s, r.left + r.width / 2, r.top + r.height / 2);
        return double(t.nsecsElapsed()) / 1e6;
    }
    double close_box() {
        Scene& s = box();
        QElapsedTimer t;
        t.start();
        rt->close_request(s);
        return double(t.nsecsElapsed()) / 1e6;
    }
};

// When the first audible sample (louder than the dither) plays in a 16-bit
// stereo WAV file, in ms from its start; -1 when none does.
double first_audible_ms(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray b = f.readAll();
    if (b.size() < 44 || !b.startsWith("RIFF")) return -1;
    const int rate = int(qFromLittleEndian<quint32>(b.constData() + 24));
    for (qsizetype i = 44; i + 1 < b.size(); i += 2)
        if (std::abs(int(qFromLittleEndian<qint16>(b.constData() + i))) > 64) return 1000.0 * double((i - 44) / 4) / rate;
    return -1;
}

// From "Jouer" to its first note in the recording: when the recording's
// file appears (the output starts), plus the note's place in it.
double press_to_note_ms(Game& game, const QString& wav) {
    QFile::remove(wav);
    QElapsedTimer t;
    t.start();
    game.click("jouer");
    while (!QFile::exists(wav) && t.elapsed() < 5000) QThread::usleep(200);
    const double output_ms = double(t.nsecsElapsed()) / 1e6;
    run_for(700);
    game.click("Command6");
    run_for(300);
    const double note = first_audible_ms(wav);
    return note < 0 ? -1 : output_ms + note;
}

void first_note(const QDir& dir) {
    const QString wav = dir.filePath(QStringLiteral("latency.wav"));
    qputenv("ZEPO_AUDIO_DRIVER", "file");
    qputenv("ZEPO_AUDIO_FILE", QFile::encodeName(wav));
    Game game;
    const double first = press_to_note_ms(game, wav);
    const double next = press_to_note_ms(game, wav);
    std::printf("\nFrom \"Jouer\" to its first note, recording, ms: %.1f at the first press (the synthesiser "
                "comes up), %.1f at the next\n",
                first, next);
}

struct Piece {
    const char* name;
    QByteArray bytes;
};

void window_thread(const QDir& media, const std::vector<Piece>& pieces) {
    std::printf("\nWindow thread held by each action, ms (goal: under a frame, 16 ms)\n");
    std::printf("  %-26s %8s %8s %8s %8s %8s %12s\n", "piece", "Jouer", "again", "stop", "arrière", "close",
                "RSS MiB after");
    Game game;
    game.rt->show_scene("tab2droit");  // so that the close box does not end the program
    for (const Piece& p : pieces) {
        put_music(media, p.bytes);
        const double jouer = game.click("jouer");
        run_for(1000);
        const double again = game.click("jouer");
        run_for(500);
        const double stop = game.click("Command6");
        game.click("jouer");
        run_for(300);
        const double back = game.click("Command1");
        run_for(300);
        game.click("jouer");
        run_for(300);
        const double close = game.close_box();
        run_for(300);
        std::printf("  %-26s %8.3f %8.3f %8.3f %8.3f %8.3f %12.1f\n", p.name, jouer, again, stop, back, close, rss_mib());
    }
}

// The probe plays, closes its last window; ms from then to its end.
double end_of_program(const QString& probe, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(probe, {QStringLiteral("800")});
    if (!p.waitForStarted(10000)) return -1;
    while (p.state() != QProcess::NotRunning && !p.waitForFinished(1)) {
    }
    const long long ended = qt::monotonic_ns();
    const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
    for (const QByteArray& line : lines)
        if (line.startsWith("closing ")) return double(ended - line.mid(8).toLongLong()) / 1e6;
    return -1;
}

void ends(const QDir& dir, const std::vector<Piece>& pieces) {
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/zepo-jukebox-probe");
    if (!QFile::exists(probe)) {
        std::printf("\n(no %s: build it for the end of the program)\n", qPrintable(probe));
        return;
    }
    // A sound server that takes the connection and never answers.
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("pulse")));
    std::memcpy(address.sun_path, path.constData(), std::min(std::size_t(path.size()), sizeof address.sun_path - 1));
    const bool listening =
        ::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(server, 16) == 0;

    std::printf("\nEnd of the program after its last window closed, ms (goal: under 1000)\n");
    std::printf("  %-26s %12s %12s\n", "piece", "recording", "hung server");
    for (const Piece& p : pieces) {
        put_music(QDir(dir.filePath(QStringLiteral("media"))), p.bytes);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZEPO_MEDIA_DIR"), dir.filePath(QStringLiteral("media")));
        env.insert(QStringLiteral("ZEPO_AUDIO_DRIVER"), QStringLiteral("file"));
        env.insert(QStringLiteral("ZEPO_AUDIO_FILE"), dir.filePath(QStringLiteral("probe.wav")));
        const double recording = end_of_program(probe, env);
        env.insert(QStringLiteral("ZEPO_AUDIO_DRIVER"), QStringLiteral("pulseaudio"));
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + QString::fromUtf8(path));
        const double hung = listening ? end_of_program(probe, env) : -1;
        std::printf("  %-26s %12.1f %12.1f\n", p.name, recording, hung);
    }
    ::close(server);
}

void cpu_and_memory(const QDir& media, const QByteArray& piece, const char* driver, const QString& wav) {
    if (driver) qputenv("ZEPO_AUDIO_DRIVER", driver);
    else qunsetenv("ZEPO_AUDIO_DRIVER");
    qputenv("ZEPO_AUDIO_FILE", QFile::encodeName(wav));
    put_music(media, piece);
    Game game;
    run_for(500);
    const int threads_before = threads();
    const double idle = cpu_share_over(5000);
    game.click("jouer");
    run_for(1000);
    const bool up = game.host->media().sound_available();
    const int threads_playing = threads();
    const double playing = cpu_share_over(2000);
    game.click("Command6");
    run_for(500);
    const int threads_after = threads();
    const double stopped = cpu_share_over(5000);
    std::printf("\n%s: %s\n", driver ? driver : "the system's drivers", up ? "music up" : "no audio output here");
    std::printf("  CPU, %% of a core: %.3f before the first Jouer, %.3f playing, %.3f after stop (goal: under 0.1)\n",
                idle, playing, stopped);
    std::printf("  threads: %d before the first Jouer, %d playing, %d after stop\n", threads_before, threads_playing,
                threads_after);
    std::printf("  resident memory, MiB, over 300 presses of Jouer:");
    for (int press = 0; press <= 300; ++press) {
        if (press % 100 == 0) std::printf(" %.1f", rss_mib());
        if (press == 300) break;
        game.click("jouer");
        run_for(20);
    }
    game.click("Command6");
    run_for(500);
    std::printf("; %.1f after stop\n", rss_mib());
}

// Creating the jukebox (its window and its clips' objects) from the view
// before it: with the media module loaded on the window thread by the
// creation itself, then loaded ahead on the media thread, as the game does
// once the bar room has been painted. The first run of the process only.
void creation() {
    std::printf("\nCreating the jukebox, window thread held, ms (goal: under a frame, 16 ms)\n");
    {
        Game game("tab2droit");
        run_for(300);
        const double cold = game.click_on("tab2droit", "Command2");
        run_for(300);
        std::printf("  %-40s %8.2f\n", "the media module loaded by it", cold);
    }
    Game game("tab2droit");
    game.host->media().prepare();
    run_for(300);
    const double ahead = game.click_on("tab2droit", "Command2");
    run_for(300);
    std::printf("  %-40s %8.2f\n", "the media module loaded ahead", ahead);
}

QByteArray track_file(const QByteArray& track) {
    return QByteArray("MThd").append(be32(6)).append(QByteArray("\x00\x00\x00\x01\x00\x60", 6))
        .append("MTrk").append(be32(quint32(track.size()))).append(track);
}

// Files that pile inaudible events onto one moment (program changes, notes
// of the drum kit's key 1, where it has no sound), up to the cap.
QByteArray program_changes(qsizetype bytes) {
    QByteArray track("\x00\xC0\x01", 3);
    while (track.size() + 2 + 4 <= bytes - 22) track.append("\x00\x02", 2);  // running status
    return track_file(track.append(QByteArray("\x00\xFF\x2F\x00", 4)));
}
QByteArray silent_notes(qint64 pairs) {
    QByteArray track("\x00\x99\x01\x64\x00\x01\x00", 7);
    track.reserve(qsizetype(pairs) * 6);
    for (qint64 i = 1; i < pairs; ++i) track.append("\x00\x01\x64\x00\x01\x00", 6);
    return track_file(track.append(QByteArray("\x00\xFF\x2F\x00", 4)));
}

// Row 1's file piles events onto one moment; row 3's, an ordinary piece,
// is pressed 10 ms after it, while row 1's is being read, then 500 ms after
// it, while it plays: how soon row 3's first note sounds in the recording,
// and the process's peak memory over both.
void piles(const QDir& dir, const QByteArray& ordinary) {
    std::printf("\nFiles under the cap piling events onto one moment (goals: peak under 150 MB, next Jouer "
                "sounding within 200 ms)\n");
    std::printf("  %-44s %6s %9s %21s\n", "row 1's file", "MiB", "peak MiB", "row 3 sounds after, ms");
    std::printf("  %-44s %6s %9s %10s %10s\n", "", "", "", "(reading)", "(playing)");
    const QString wav = dir.filePath(QStringLiteral("piles.wav"));
    qputenv("ZEPO_AUDIO_DRIVER", "file");
    qputenv("ZEPO_AUDIO_FILE", QFile::encodeName(wav));
    const QDir media(dir.filePath(QStringLiteral("media")));
    // Made one at a time and let go once written: the bench holds none of them.
    struct Hostile {
        const char* name;
        std::function<QByteArray()> make;
    };
    const Hostile hostile[] = {
        {"32 MiB of program changes (16.7 M events)", [] { return program_changes(32 << 20); }},
        {"32 MiB of notes (11.2 M events)", [] { return silent_notes(((32 << 20) - 64) / 6); }},
        {"1 M events of notes, the most that plays", [] { return silent_notes(499999); }},
        {"1 M program changes, the most that plays", [] { return program_changes(2 * 999990); }},
    };
    {
        QFile g(media.filePath(QString::fromUtf8(kFiles[1])));
        if (g.open(QIODevice::WriteOnly)) g.write(ordinary);
    }
    Game game;
    game.rt->show_scene("tab2droit");  // so that the close box does not end the program
    for (const Hostile& p : hostile) {
        qint64 size = 0;
        {
            const QByteArray bytes = p.make();
            size = bytes.size();
            QFile f(media.filePath(QString::fromUtf8(kFiles[0])));
            if (f.open(QIODevice::WriteOnly)) f.write(bytes);
        }
        reset_peak();
        double sounds[2] = {-1, -1};
        for (int i = 0; i < 2; ++i) {
            game.click("Command6");
            run_for(500);
            QFile::remove(wav);
            QElapsedTimer t;
            t.start();
            game.click("jouer");
            run_for(i == 0 ? 10 : 500);  // while row 1's file is read; while it plays
            const qint64 row3_ns = t.nsecsElapsed();
            game.click("Command3");
            qint64 output_ns = -1;
            while (t.elapsed() < 5000) {
                if (QFile::exists(wav)) {
                    output_ns = t.nsecsElapsed();
                    break;
                }
                QThread::usleep(200);
            }
            run_for(1000);
            game.click("Command6");
            run_for(300);
            const double note = first_audible_ms(wav);
            if (output_ns >= 0 && note >= 0) sounds[i] = double(output_ns - row3_ns) / 1e6 + note;
        }
        const double peak = peak_mib();
        std::printf("  %-44s %6.1f %9.1f %10.1f %10.1f\n", p.name, double(size) / (1 << 20), peak, sounds[0], sounds[1]);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: %s\nHow long the jukebox holds the window thread, how soon the program ends, its CPU\n"
                    "and memory, with an ordinary piece and two enormous ones written for the run.\n",
                    argv[0]);
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    const QDir media(dir.filePath(QStringLiteral("media")));
    qputenv("ZEPO_MEDIA_DIR", QFile::encodeName(media.path()));
    qputenv("ZEPO_AUDIO_DRIVER", "file");
    qputenv("ZEPO_AUDIO_FILE", QFile::encodeName(dir.filePath(QStringLiteral("out.wav"))));
    const auto app = qt::start_process(argc, argv);

    const QByteArray ordinary = ordinary_piece();
    std::printf("zepo-bench-jukebox: pieces written in %s\n", qPrintable(media.path()));
    const std::vector<Piece> pieces = {
        {"ordinary (32 KB)", ordinary},
        {"300,000 notes at once", notes_at_one_moment(300000)},
        {"2,000,000 notes at once", notes_at_one_moment(2000000)},
    };
    put_music(media, ordinary);
    creation();
    first_note(dir);
    cpu_and_memory(media, ordinary, "file", dir.filePath(QStringLiteral("out.wav")));
    cpu_and_memory(media, ordinary, nullptr, dir.filePath(QStringLiteral("out.wav")));
    qputenv("ZEPO_AUDIO_DRIVER", "file");
    window_thread(media, pieces);
    piles(dir, ordinary);
    ends(dir, pieces);
    return 0;
}
