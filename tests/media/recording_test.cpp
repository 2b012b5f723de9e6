// The recording driver on the real host: what it writes when a file piles
// notes onto moments, when the pipe it writes into is full, and when the
// worker is shut down while it records.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "tests/media/media_support.h"
#include "tests/support/made_midi.h"

namespace zepo::qt {
namespace {

using namespace media_tests;

// At 96 ticks a quarter note and 120 beats a minute: 192 ticks a second.
QByteArray delta(int ticks) {
    QByteArray d;
    if (ticks >= 128) d.append(char(0x80 | ticks >> 7));
    return d.append(char(ticks & 0x7F));
}

// Twenty sustained notes, an organ on the melodic channels; at one second
// 300 notes on the drum kit's key 1, where the kit has no sound (so that
// they take no voice from the organ), the last 44 beyond a block's share,
// and in the same block the organ's note-offs; at one and a half seconds
// the drums' note-offs; then silence until four seconds.
QByteArray dense_moments() {
    const int channels[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15};
    QByteArray t;
    const auto event = [&](int ticks, int status, int key, int velocity) {
        t.append(delta(ticks)).append(char(status)).append(char(key)).append(char(velocity));
    };
    for (int ch : channels) t.append(delta(0)).append(char(0xC0 | ch)).append(char(19));
    for (int i = 0; i < 20; ++i) event(0, 0x90 | channels[i % 15], 48 + i / 15, 100);
    for (int i = 0; i < 300; ++i) event(i == 0 ? 192 : 0, 0x99, 1, 100);
    for (int i = 0; i < 20; ++i) event(0, 0x80 | channels[i % 15], 48 + i / 15, 0);
    for (int i = 0; i < 300; ++i) event(i == 0 ? 96 : 0, 0x89, 1, 0);
    t.append(delta(480)).append(QByteArray("\xFF\x2F\x00", 3));
    return test_support::riff("RMID", {{"data", test_support::smf(0, {t})}});
}

// Every note ended is silent once it has rung out: none is left sounding.
TEST_F(Jukebox, DenseMomentsLeaveNoNoteSounding) {
    put_file(tmp.filePath("media/") + kMorlaskFile, dense_moments());
    const QString out = tmp.filePath("out.wav");
    start(out);
    click(C::Play1);
    ASSERT_TRUE(eventually([&] { return playing(C::OLE1); }));
    ASSERT_TRUE(eventually([&] { return !playing(C::OLE1); }));
    TearDown();
    const auto wav = read_wav(out);
    ASSERT_TRUE(wav && wav->rate > 0);
    const auto first = first_audible_ms(*wav);
    ASSERT_TRUE(first && *first < 1500) << "nothing sounded";
    // A second after the last note-off; the piece ends at four seconds.
    const auto after = first_audible_ms(*wav, 2500);
    EXPECT_TRUE(!after || *after >= 4000) << "a note still sounds at " << *after << " ms";
}

// The pipe the recording goes into is full and nobody reads it: "stop"
// still lets the worker go on, and it ends when asked.
TEST_F(Jukebox, StopWhileTheRecordingPipeIsFull) {
    put_music();
    const QString pipe = tmp.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const int capacity = ::fcntl(reader, F_GETPIPE_SZ);
    start(pipe);
    click(C::Play1);
    // Full, and for long enough that the recording has tried to write
    // more: what is left is less than a block of it (11.6 ms of music).
    const auto held = [&] {
        int bytes = 0;
        return ::ioctl(reader, FIONREAD, &bytes) == 0 ? bytes : -1;
    };
    EXPECT_TRUE(eventually([&] {
        const int before = held();
        std::this_thread::sleep_for(100ms);
        return before > capacity - 4096 && held() == before;
    }));
    click(C::Stop);
    EXPECT_TRUE(host->media().shut_down(std::chrono::seconds(5))) << "the worker is held by the pipe";
    TearDown();
    ::close(reader);
}

// The shut-down of the worker, which the end of the program asks for,
// closes the recording whole: its header gives the sizes written.
TEST_F(Jukebox, ShutDownClosesTheRecordingWhole) {
    put_music();
    const QString out = tmp.filePath("out.wav");
    start(out);
    click(C::Play1);
    ASSERT_TRUE(eventually([&] { return playing(C::OLE1) && QFileInfo(out).size() > 44; }));
    EXPECT_TRUE(host->media().shut_down(std::chrono::seconds(5)));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    ASSERT_GT(b.size(), 44);
    EXPECT_EQ(qFromLittleEndian<quint32>(b.constData() + 4), quint32(b.size() - 8));
    EXPECT_EQ(b.mid(36, 4), QByteArray("data"));
    EXPECT_EQ(qFromLittleEndian<quint32>(b.constData() + 40), quint32(b.size() - 44));
}

}  // namespace
}  // namespace zepo::qt
