#include "tests/media/media_support.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QtEndian>
#include <algorithm>

#include "shell/media/media_module.h"
#include "shell/qt/media_loader.h"

namespace zepo::qt::media_tests {

namespace {

// The media code linked in, loaded as the game loads its module: the
// library log handlers installed once.
[[maybe_unused]] const bool media_code_linked = (use_linked_media_module(&zepo_media_module), media_module(), true);

const EmbeddedObject no_such_object{"no_such_object"};

// Every clip in view at the design size.
const SceneDesign juke_design{
    .name = "juke",
    .caption = "Juke",
    .placement = {1500, 1500, 6000, 4500},
    .controls = {
        button(C::Play1, {150, 150, 1200, 450}, "1", {.tab = 0}),
        button(C::Play3, {1500, 150, 1200, 450}, "3", {.tab = 1}),
        button(C::Play9, {2850, 150, 1200, 450}, "9", {.tab = 2}),
        button(C::Stop, {4200, 150, 1200, 450}, "stop", {.tab = 3}),
        button(C::Quit, {4200, 750, 1200, 450}, "quit", {.tab = 4}),
        clip(C::OLE1, {150, 1500, 1575, 735}, pictures::clip_morlask, {.tab = 5}),
        clip(C::OLE3, {2250, 1500, 735, 495}, pictures::clip_zandrel, {.tab = 6}),
        clip(C::OLE9, {150, 2700, 1575, 735}, no_such_object, {.tab = 7}),
    },
    .control_names = C_names,
};

void juke_handlers(HandlerTable& t) {
    Handlers<C> on(t);
    on.click(C::Play1, [](Scene& s) { s.ActivateClip(C::OLE1); });
    on.click(C::Play3, [](Scene& s) { s.ActivateClip(C::OLE3); });
    on.click(C::Play9, [](Scene& s) { s.ActivateClip(C::OLE9); });
    on.click(C::Stop, [](Scene& s) {
        s.CloseClip(C::OLE1);
        s.CloseClip(C::OLE3);
        s.CloseClip(C::OLE9);
    });
    on.click(C::Quit, [](Scene& s) { s.ExitProgram(); });
}

// A second window, so that closing the jukebox does not end the program.
const SceneDesign rest_design{
    .name = "rest",
    .caption = "Rest",
    .placement = {9000, 1500, 3000, 3000},
    .controls = {label(R::Label1, {150, 150, 1500, 450}, "rest")},
    .control_names = R_names,
};
void rest_handlers(HandlerTable&) {}

const SceneType juke{&juke_design, &juke_handlers};
const SceneType rest{&rest_design, &rest_handlers};

// Louder than FluidSynth's dither: -54 dB.
constexpr int kAudible = 64;

}  // namespace

const SceneType* const catalog[2] = {&juke, &rest};

QByteArray resource(const char* id) {
    static Assets registers_the_resources;
    QFile f(QStringLiteral(":/assets/%1.ole").arg(QString::fromUtf8(id)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put_file(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void put_pieces(const QString& media, const QByteArray& bytes) {
    put_file(media + '/' + kMorlaskFile, bytes);
    put_file(media + '/' + kZandrelFile, bytes);
}

void put_sparse(const QString& path, qint64 size) {
    put_file(path, "MThd");
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(size)), 0);
}

// Nothing when it is no WAV file or has no data chunk.
std::optional<Wav> read_wav(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray b = f.readAll();
    if (!b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") return std::nullopt;
    Wav wav;
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const auto size = qsizetype(qFromLittleEndian<quint32>(b.constData() + at + 4));
        const QByteArray id = b.mid(at, 4);
        if (id == "fmt " && at + 16 <= b.size()) {
            wav.channels = qFromLittleEndian<quint16>(b.constData() + at + 10);
            wav.rate = int(qFromLittleEndian<quint32>(b.constData() + at + 12));
        }
        if (id == "data") {
            for (qsizetype i = at + 8; i + 1 < std::min(b.size(), at + 8 + size); i += 2)
                wav.samples.push_back(qFromLittleEndian<qint16>(b.constData() + i));
            return wav;
        }
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

// When the first audible sample at or after `from_ms` plays, from the file's start.
std::optional<double> first_audible_ms(const Wav& wav, double from_ms) {
    const auto frame = [&](std::size_t i) { return double(i / std::size_t(wav.channels)); };
    for (auto i = std::size_t(from_ms * wav.rate / 1000) * std::size_t(wav.channels); i < wav.samples.size(); ++i)
        if (std::abs(int(wav.samples[i])) > kAudible) return 1000 * frame(i) / wav.rate;
    return std::nullopt;
}

// A WAV file's peak sample; -1 when it is no WAV file.
int peak(const QString& path) {
    const auto wav = read_wav(path);
    if (!wav) return -1;
    int most = 0;
    for (qint16 v : wav->samples) most = std::max(most, std::abs(int(v)));
    return most;
}

// The processor's time of the whole process, in ms.
double cpu_ms() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return 1e3 * double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           1e-3 * double(use.ru_utime.tv_usec + use.ru_stime.tv_usec);
}

bool recording_stopped(const QString& path) {
    const qint64 before = QFileInfo(path).size();
    std::this_thread::sleep_for(100ms);
    return QFileInfo(path).size() == before;
}

QStringList no_music_lines(const std::string& said) {
    QStringList lines;
    for (const QString& line : QString::fromStdString(said).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("zepo:"))) lines.append(line);
    return lines;
}

QByteArray long_piece(int seconds) {
    QByteArray track;
    track.append('\0').append(char(0xC0)).append('\0');
    // Half a second a note at 96 ticks a quarter note: a quarter note on, a quarter off.
    for (int i = 0; i < 2 * seconds; ++i) {
        const char note = char(48 + i % 24);
        track.append(char(i ? 0x30 : 0)).append(char(0x90)).append(note).append(char(90));
        track.append(char(0x30)).append(char(0x80)).append(note).append(char(64));
    }
    track.append(QByteArray("\x00\xFF\x2F\x00", 4));
    return test_support::riff("RMID", {{"data", test_support::smf(0, {track})}});
}

}  // namespace zepo::qt::media_tests
