// The media worker on its own, with a module of the test's that plays
// nothing: which presses it starts, in which order, and that nothing is
// started once the end has been asked for.
#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "shell/qt/media_notices.h"
#include "shell/qt/media_worker.h"
#include "tests/media/media_support.h"

namespace zepo::qt {
namespace {

using namespace media_tests;

// What the test's synthesiser was asked; shared with the worker's thread,
// which may outlive a failed test.
struct Log {
    std::mutex lock;
    std::vector<QByteArray> played;  // the files' bytes
    std::atomic<bool> loading_slowly = false;
    std::atomic<int> slow_loads = 0;

    std::vector<QByteArray> plays() {
        std::lock_guard hold(lock);
        return played;
    }
};

class Piece final : public media::Piece {
public:
    explicit Piece(QByteArray b) : bytes(std::move(b)) {}
    QByteArray bytes;
};

// Files "ok..." load at once; "slow..." the first time only once told to
// give up (and then give up), at once after that; anything else is no music.
class FakeSound final : public media::Sound {
public:
    explicit FakeSound(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    media::Loaded load(QByteArray file, const std::function<bool()>& give_up) override {
        if (file.startsWith("slow") && log_->slow_loads++ == 0) {
            log_->loading_slowly = true;
            while (!give_up()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            log_->loading_slowly = false;
            return {nullptr, media::LoadError::GivenUp};
        }
        if (!file.startsWith("ok") && !file.startsWith("slow")) return {nullptr, media::LoadError::NotMidi};
        return {std::make_shared<Piece>(file), media::LoadError::None};
    }
    bool play(const std::shared_ptr<const media::Piece>& p) override {
        std::lock_guard hold(log_->lock);
        log_->played.push_back(static_cast<const Piece&>(*p).bytes);
        playing_ = true;
        return true;
    }
    void stop() override { playing_ = false; }
    bool playing() override { return playing_; }
    bool sounding() const override { return false; }
    bool up() const override { return true; }
    QStringList notices() override { return {}; }

private:
    std::shared_ptr<Log> log_;
    bool playing_ = false;
};

class FakeModule final : public media::MediaModule {
public:
    explicit FakeModule(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    void install_log_handlers() override {}
    std::optional<media::ClipContent> read_clip_object(QByteArrayView) override { return std::nullopt; }
    std::unique_ptr<media::Sound> new_sound(const media::SoundSettings&) override {
        return std::make_unique<FakeSound>(log_);
    }

private:
    std::shared_ptr<Log> log_;
};

using Command = MediaWorker::Command;

class Worker : public ::testing::Test {
protected:
    void SetUp() override {
        env.set("ZEPO_MEDIA_DIR", tmp.filePath("media"));
        QDir().mkpath(tmp.filePath("media"));
    }
    void put(const char* name, const QByteArray& bytes) { put_file(tmp.filePath("media/") + name, bytes); }
    // The worker, with its thread started or not.
    void make(bool start) {
        auto module = std::make_shared<FakeModule>(log);
        worker = std::make_shared<MediaWorker>(media::SoundSettings{}, std::make_shared<MediaNotices>(),
                                               [module] { return module.get(); });
        if (start) run();
    }
    void run() {
        thread = std::thread([w = worker] { w->run(); });
    }
    void TearDown() override {
        if (!thread.joinable()) return;
        worker->post({Command::Quit, 0, 0, {}});
        if (worker->wait_finished(std::chrono::seconds(10))) thread.join();
        else thread.detach();  // held: what it shares stays with it
    }
    static Command play(int clip, int press, const char* file) {
        return {Command::Play, clip, press, QStringLiteral("C:\\MEDIA\\") + QString::fromUtf8(file)};
    }

    QTemporaryDir tmp;
    Environment env;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<MediaWorker> worker;
    std::thread thread;
};

// "Play" and the end posted before the worker looks: the end wins, nothing starts.
TEST_F(Worker, NothingStartsOnceTheEndIsAsked) {
    put("a.mid", "ok a");
    make(false);
    worker->post(play(1, 1, "a.mid"));
    worker->post({Command::Quit, 0, 0, {}});
    run();
    const bool finished = worker->wait_finished(std::chrono::seconds(10));
    EXPECT_TRUE(finished) << "the worker did not end";
    EXPECT_TRUE(log->plays().empty()) << "a press posted with the end was played";
    if (finished) thread.join();
    else thread.detach();
}

// A press that comes while a file is being read does not wait for it: the
// reading gives way, and the newer press plays.
TEST_F(Worker, NewerPressDoesNotWaitBehindAFileBeingRead) {
    put("a.mid", "slow a");
    put("b.mid", "ok b");
    make(true);
    worker->post(play(1, 1, "a.mid"));
    ASSERT_TRUE(eventually([&] { return log->loading_slowly.load(); }));
    worker->post(play(3, 2, "b.mid"));
    ASSERT_TRUE(eventually([&] { return worker->report().clip == 3 && worker->report().settled; }));
    EXPECT_EQ(log->plays(), std::vector<QByteArray>{"ok b"}) << "the older press played after the newer one";
}

// The older press is tried again when every newer one fails: a missing
// file takes nothing over, not even from a press still being read.
TEST_F(Worker, OlderPressPlaysWhenTheNewerFails) {
    put("a.mid", "slow a");
    make(true);
    worker->post(play(1, 1, "a.mid"));
    ASSERT_TRUE(eventually([&] { return log->loading_slowly.load(); }));
    worker->post(play(3, 2, "b.mid"));  // missing
    ASSERT_TRUE(eventually([&] { return worker->report().settled; }));
    EXPECT_EQ(worker->report().clip, 1);
    EXPECT_EQ(log->plays(), std::vector<QByteArray>{"slow a"});
}

// Closing a clip whose file is still being read forgets its press.
TEST_F(Worker, StopForgetsAPressBeingRead) {
    put("a.mid", "slow a");
    make(true);
    worker->post(play(1, 1, "a.mid"));
    ASSERT_TRUE(eventually([&] { return log->loading_slowly.load(); }));
    worker->post({Command::Stop, 1, 0, {}});
    ASSERT_TRUE(eventually([&] { return worker->report().settled; }));
    EXPECT_EQ(worker->report().clip, 0);
    EXPECT_TRUE(log->plays().empty());
}

}  // namespace
}  // namespace zepo::qt
