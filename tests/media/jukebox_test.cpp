// The jukebox's clips on the real host, off screen and without a sound
// card: music rendered through the recording driver, started, started over,
// taken over, silenced and ended; what stays silent, and the picture a
// clip shows in view.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <thread>
#include <utility>

#include "shell/qt/music_file.h"
#include "shell/qt/painting.h"
#include "tests/media/media_support.h"
#include "tests/support/made_midi.h"

namespace zepo::qt {
namespace {

using namespace media_tests;
using test_support::riff;
using test_support::tiny_rmi;

TEST_F(Jukebox, PlaysStartsOverTakesOverAndStops) {
    put_music();
    const QString wav = tmp.filePath("out.wav");
    start(wav);
    click(C::Play1);
    ASSERT_TRUE(eventually([&] { return host->media().sound_available(); }))
        << "no synthesiser: is a General MIDI sound font installed?";
    EXPECT_TRUE(eventually([&] { return playing(C::OLE1); }));
    std::this_thread::sleep_for(500ms);
    click(C::Play1);
    EXPECT_TRUE(eventually([&] { return playing(C::OLE1); })) << "a second press starts it over";
    click(C::Play3);
    EXPECT_TRUE(eventually([&] { return playing(C::OLE3); }));
    EXPECT_FALSE(playing(C::OLE1)) << "one clip at a time";
    click(C::Stop);
    EXPECT_FALSE(host->media().anything_playing());
    click(C::Stop);  // closing silent clips changes nothing
    click(C::Play1);
    EXPECT_TRUE(eventually([&] { return playing(C::OLE1); })) << "a closed clip plays again";
    // The recording is whole once the output has gone.
    TearDown();
    EXPECT_GT(peak(wav), 200) << "the file driver heard nothing";
}

// A press on a row whose file is missing leaves the music that plays alone.
TEST_F(Jukebox, RowWithoutItsFileTakesNothingOver) {
    put_file(tmp.filePath("media/") + kMorlaskFile, tiny_rmi());
    start(tmp.filePath("out.wav"));
    click(C::Play1);
    ASSERT_TRUE(eventually([&] { return playing(C::OLE1); }));
    click(C::Play3);
    ASSERT_TRUE(eventually([&] { return host->media().settled(); }));
    EXPECT_TRUE(playing(C::OLE1));
    EXPECT_FALSE(playing(C::OLE3));
}

TEST_F(Jukebox, ClosingTheWindowStopsItsClips) {
    put_music();
    start(tmp.filePath("out.wav"));
    click(C::Play1);
    ASSERT_TRUE(eventually([&] { return host->media().anything_playing(); }));
    ASSERT_TRUE(rt->close_request(scene()));
    ASSERT_FALSE(rt->ended());
    EXPECT_FALSE(host->media().anything_playing());
}

TEST_F(Jukebox, TheEndOfTheProgramStopsEverything) {
    put_music();
    start(tmp.filePath("out.wav"));
    click(C::Play3);
    ASSERT_TRUE(eventually([&] { return host->media().anything_playing(); }));
    click(C::Quit);
    ASSERT_TRUE(rt->ended());
    EXPECT_FALSE(host->media().anything_playing());
}

// Even the first press, which brings the synthesiser up, hands the work to
// the worker and returns; the music follows. The bounds only say that
// nothing blocks: zepo-bench-jukebox prints how long each really takes.
TEST_F(Jukebox, FirstPressReturnsAtOnceAndSounds) {
    put_music();
    const QString out = tmp.filePath("out.wav");
    start(out);
    const auto pressed = Clock::now();
    click(C::Play1);
    EXPECT_LT(Ms(Clock::now() - pressed).count(), 2000);
    EXPECT_TRUE(eventually([&] { return playing(C::OLE1); }));
    std::this_thread::sleep_for(500ms);
    TearDown();

    const auto wav = read_wav(out);
    ASSERT_TRUE(wav && wav->channels > 0 && wav->rate > 0) << "no WAV file";
    EXPECT_TRUE(first_audible_ms(*wav)) << "the file driver heard nothing";
}

// What silences the music silences it: nothing audible after, once the
// worker has had its turn (within a second even on a loaded machine; the
// piece would sound for seconds more).
enum class Ending { StopButton, ClosingTheWindow, EndOfTheProgram };

struct Silencing {
    const char* name;
    Ending ending;
};

void PrintTo(const Silencing& s, std::ostream* os) { *os << s.name; }

const Silencing silencings[] = {
    {"StopButton", Ending::StopButton},
    {"ClosingTheWindow", Ending::ClosingTheWindow},
    {"EndOfTheProgram", Ending::EndOfTheProgram},
};

class Silenced : public Jukebox, public ::testing::WithParamInterface<Silencing> {
protected:
    void end() {
        switch (GetParam().ending) {
        case Ending::StopButton: click(C::Stop); break;
        case Ending::ClosingTheWindow: ASSERT_TRUE(rt->close_request(scene())); break;
        case Ending::EndOfTheProgram: click(C::Quit); break;
        }
    }
};

TEST_P(Silenced, NothingSoundsAfter) {
    constexpr double kMarginMs = 1000;
    put_music();
    const QString out = tmp.filePath("out.wav");
    start(out);
    const auto pressed = Clock::now();
    click(C::Play1);
    // From the earliest the output can have started: the end falls no
    // earlier in the file than it truly does.
    const auto output_started =
        pressed + std::chrono::duration_cast<Clock::duration>(Ms(output_start(out, pressed).earliest));
    std::this_thread::sleep_for(300ms);
    const double ended_ms = Ms(Clock::now() - output_started).count();
    end();
    std::this_thread::sleep_for(1500ms);
    TearDown();

    const auto wav = read_wav(out);
    ASSERT_TRUE(wav && wav->channels > 0 && wav->rate > 0) << "no WAV file";
    const auto first = first_audible_ms(*wav);
    ASSERT_TRUE(first && *first < ended_ms) << "nothing sounded before the end";
    const auto after = first_audible_ms(*wav, ended_ms + kMarginMs);
    EXPECT_FALSE(after) << "heard " << *after - ended_ms << " ms after the end";
}

// Once silent, the synthesiser and its output stop: the recording no
// longer grows, and the process rests. The bound is loose (the worker's
// last steps and the test's own polling count too); the benchmark prints
// the real figure.
TEST_P(Silenced, TheOutputGoesAndTheProcessorRests) {
    put_music();
    const QString out = tmp.filePath("out.wav");
    start(out);
    click(C::Play1);
    ASSERT_TRUE(eventually([&] { return playing(C::OLE1); }));
    std::this_thread::sleep_for(200ms);
    end();
    const auto size = [&] { return QFileInfo(out).size(); };
    qint64 last = -1;
    EXPECT_TRUE(eventually([&] {
        std::this_thread::sleep_for(100ms);
        return std::exchange(last, size()) == size();
    }));
    const double cpu_before = cpu_ms();
    const auto since = Clock::now();
    std::this_thread::sleep_for(2s);
    const double share = (cpu_ms() - cpu_before) / Ms(Clock::now() - since).count();
    EXPECT_LT(share, 0.02) << "the process used " << 100 * share << " % of a core while silent";
    EXPECT_EQ(size(), last) << "the recording grew while silent";
}

INSTANTIATE_TEST_SUITE_P(Media, Silenced, ::testing::ValuesIn(silencings),
                         [](const auto& info) { return std::string(info.param.name); });

// A piece that piles 300,000 notes onto one moment keeps neither the
// window thread nor the worker for long: "stop" and the other row answer.
TEST_F(Jukebox, PileOfNotesHoldsNothingUp) {
    put_file(tmp.filePath("media/") + kMorlaskFile, test_support::notes_at_one_moment(300000));
    put_file(tmp.filePath("media/") + kZandrelFile, tiny_rmi());
    start(tmp.filePath("out.wav"));
    for (int i = 0; i < 3; ++i) {
        const auto pressed = Clock::now();
        click(C::Play1);
        std::this_thread::sleep_for(200ms);
        click(C::Stop);
        click(C::Play1);
        click(C::Play3);
        EXPECT_LT(Ms(Clock::now() - pressed).count(), 2000);
        EXPECT_TRUE(eventually([&] { return playing(C::OLE3); })) << "the worker is still held";
    }
}

// A piece that ends by itself lets the output go too, after its last notes.
TEST_F(Jukebox, PieceEndsAndTheOutputGoes) {
    const QByteArray short_piece = riff("RMID", {{"data", test_support::smf(0, {test_support::scale_track(0, 0, {72})})}});
    put_file(tmp.filePath("media/") + kMorlaskFile, short_piece);
    const QString out = tmp.filePath("out.wav");
    start(out);
    click(C::Play1);
    ASSERT_TRUE(eventually([&] { return playing(C::OLE1); }));
    EXPECT_TRUE(eventually([&] { return !playing(C::OLE1); }));
    EXPECT_TRUE(eventually([&] { return recording_stopped(out); })) << "the recording goes on after the piece";
}


enum class Music { None, Tiny, Huge, TooManyEvents, NotMidi };

struct Silence {
    const char* name;
    Music music;        // in the media folder under both names
    bool audio_device;  // the file driver can write its file
    C clip;
    const char* said;   // in the one line on standard error; "<media>" stands for the media folder
};

void PrintTo(const Silence& s, std::ostream* os) { *os << s.name; }

const Silence silences[] = {
    {"NoMediaFile", Music::None, true, C::Play1, "no \"5ème Symphonie de Morlask.rmi\" in <media>"},
    {"NoAudioDevice", Music::Tiny, false, C::Play1, "cannot record into"},
    {"NoObject", Music::Tiny, true, C::Play9, "no_such_object"},
    {"FileOf40Gigabytes", Music::Huge, true, C::Play1, "larger than 32 MiB"},
    {"MoreEventsThanAnyPiece", Music::TooManyEvents, true, C::Play1, "more than 1000000 events"},
    {"NotMidi", Music::NotMidi, true, C::Play1, "not a MIDI file"},
};

class SilentJukebox : public Jukebox, public ::testing::WithParamInterface<Silence> {};

// Silent, and saying why in one line, once: a second press says nothing more.
TEST_P(SilentJukebox, StaysSilentSaysWhyOnceAndGoesOn) {
    const QString media = tmp.filePath("media/");
    const auto put_both = [&](const QByteArray& bytes) { put_pieces(media, bytes); };
    switch (GetParam().music) {
    case Music::None: QDir().mkpath(media); break;
    case Music::Tiny: put_music(); break;
    case Music::Huge:
        put_sparse(media + kMorlaskFile, 40LL << 30);
        put_sparse(media + kZandrelFile, 40LL << 30);
        break;
    case Music::TooManyEvents: put_both(test_support::notes_at_one_moment(600000)); break;
    case Music::NotMidi: put_both(QByteArray(5000, 'z')); break;
    }
    start(GetParam().audio_device ? tmp.filePath("out.wav") : tmp.filePath("no/such/folder/out.wav"));
    ::testing::internal::CaptureStderr();
    for (int press = 0; press < 2; ++press) {
        click(GetParam().clip);
        ASSERT_TRUE(eventually([&] { return host->media().settled(); }));
    }
    const QStringList said = no_music_lines(::testing::internal::GetCapturedStderr());
    EXPECT_FALSE(host->media().anything_playing());
    click(C::Stop);
    EXPECT_FALSE(rt->ended());
    EXPECT_EQ(rt->box(), std::nullopt) << "no message";
    ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('\n')).toStdString();
    const QString expected = QString::fromUtf8(GetParam().said).replace(QStringLiteral("<media>"), tmp.filePath("media"));
    EXPECT_TRUE(said[0].contains(expected)) << said[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Media, SilentJukebox, ::testing::ValuesIn(silences),
                         [](const auto& info) { return std::string(info.param.name); });

// Row 1 plays; its file is then changed for one that cannot play, and row
// 1 pressed again: the old piece plays on, as a missing file takes nothing
// over, and "stop" silences it.
struct Repress {
    const char* name;
    std::function<void(const QString& path)> spoil;
};

void PrintTo(const Repress& r, std::ostream* os) { *os << r.name; }

const Repress represses[] = {
    {"FileDeleted", [](const QString& p) { QFile::remove(p); }},
    {"FileOfGarbage", [](const QString& p) { put_file(p, QByteArray(3000, 'g')); }},
    {"FolderInItsPlace", [](const QString& p) { QFile::remove(p), QDir().mkpath(p); }},
    {"FileOverTheCap", [](const QString& p) { put_sparse(p, kMaxMusicFile + 1); }},
    {"MoreEventsThanAnyPiece", [](const QString& p) { put_file(p, test_support::notes_at_one_moment(600000)); }},
};

class StopAfterRepress : public Jukebox, public ::testing::WithParamInterface<Repress> {};

TEST_P(StopAfterRepress, SilencesTheOldPiece) {
    const QString file = tmp.filePath("media/") + kMorlaskFile;
    put_file(file, long_piece(60));
    const QString out = tmp.filePath("out.wav");
    start(out);
    click(C::Play1);
    ASSERT_TRUE(eventually([&] { return playing(C::OLE1); }));
    GetParam().spoil(file);
    ::testing::internal::CaptureStderr();
    click(C::Play1);
    ASSERT_TRUE(eventually([&] { return host->media().settled(); }));
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(playing(C::OLE1)) << "the old piece plays on";
    click(C::Stop);
    EXPECT_FALSE(playing(C::OLE1));
    EXPECT_TRUE(eventually([&] { return recording_stopped(out); })) << "the old piece still plays";
}

INSTANTIATE_TEST_SUITE_P(Media, StopAfterRepress, ::testing::ValuesIn(represses),
                         [](const auto& info) { return std::string(info.param.name); });

// In view, a clip shows its cached picture within its rectangle, inside
// its frame; a clip without an object is blank.
TEST_F(Jukebox, ClipShowsItsCachedPictureInItsRectangle) {
    start(tmp.filePath("out.wav"));
    const QImage shown = host->window_of(scene())->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage* picture = host->media().picture(scene(), int(C::OLE1));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(host->media().picture(scene(), int(C::OLE9)), nullptr);

    const qreal dpr = shown.devicePixelRatio();
    ASSERT_EQ(dpr, 1.0);
    constexpr int frame = 2;
    const QPoint picture_at = QPoint(150, 1500) / kTwipsPerPixel + QPoint(frame, frame);
    const QPoint blank_at = QPoint(150, 2700) / kTwipsPerPixel + QPoint(frame, frame);
    const QSize inside = QSize(1575, 735) / kTwipsPerPixel - QSize(2 * frame, 2 * frame);
    int differing = 0;
    for (int y = 0; y < inside.height(); ++y)
        for (int x = 0; x < inside.width(); ++x)
            differing += shown.pixel(picture_at + QPoint(x, y)) != picture->pixel(x, y);
    EXPECT_EQ(differing, 0);
    // The light-grey strip of the picture, cut off at the frame, and none in the blank clip.
    EXPECT_EQ(shown.pixel(picture_at + QPoint(10, inside.height() - 1)), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(shown.pixel(blank_at + QPoint(10, inside.height() - 1)), shown.pixel(blank_at + QPoint(10, 0)));
}

}  // namespace
}  // namespace zepo::qt
