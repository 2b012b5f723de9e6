#pragma once
// What the media tests share: waiting for the worker's reports, the
// environment, files in a temporary folder, WAV files, and a small jukebox
// scene on the real host with the media code linked in rather than loaded.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "scenes/pictures.h"
#include "shell/qt/host.h"
#include "shell/runtime/scene.h"
#include "tests/support/made_midi.h"

namespace zepo::qt::media_tests {

using namespace std::chrono_literals;
using test_support::tiny_rmi;

// Waits, on a loaded machine too, for what the media worker reports.
template <class Condition>
bool eventually(Condition done, std::chrono::milliseconds patience = 10s) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

inline const QString kMorlaskPath = QStringLiteral("C:\\WINDOWS\\MEDIA\\5ème Symphonie de Morlask.rmi");
inline const QString kMorlaskFile = QStringLiteral("5ème Symphonie de Morlask.rmi");
inline const QString kZandrelFile = QStringLiteral("Concerto Brandebourgeois numéro 3 de Zandrel.rmi");

// A clip object among the program's resources.
QByteArray resource(const char* id);

// Sets variables for one test and puts the old values back.
class Environment {
public:
    void set(const char* name, const QString& value) {
        remember(name);
        qputenv(name, value.toUtf8());
    }
    void unset(const char* name) {
        remember(name);
        qunsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, old] : saved_) {
            if (old) qputenv(name.c_str(), *old);
            else qunsetenv(name.c_str());
        }
    }

private:
    void remember(const char* name) {
        if (saved_.count(name)) return;
        saved_[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }
    std::map<std::string, std::optional<QByteArray>> saved_;
};

void put_file(const QString& path, const QByteArray& bytes);
// Both clips' music files, with the same bytes, in the folder `media`.
void put_pieces(const QString& media, const QByteArray& bytes);
// A sparse file of the given size that begins as a MIDI file does.
void put_sparse(const QString& path, qint64 size);

// A 16-bit PCM WAV file: its format and its samples, channels interleaved.
struct Wav {
    int channels = 0, rate = 0;
    std::vector<qint16> samples;
};

// Nothing when it is no WAV file or has no data chunk.
std::optional<Wav> read_wav(const QString& path);
// When the first audible sample at or after `from_ms` plays, from the file's start.
std::optional<double> first_audible_ms(const Wav& wav, double from_ms = 0);
// A WAV file's peak sample; -1 when it is no WAV file.
int peak(const QString& path);
// The processor's time of the whole process, in ms.
double cpu_ms();
// Whether a recording has stopped growing: it keeps its size a tenth of a second.
bool recording_stopped(const QString& path);
// The lines "zepo: no music: ..." in what was said on standard error.
QStringList no_music_lines(const std::string& said);
// A piece of `seconds` seconds, an RMID file: a piano note every half second.
QByteArray long_piece(int seconds);

// --- the clips in a scene ------------------------------------------------------------

#define JUKE_CONTROLS(X) X(Play1) X(Play3) X(Play9) X(Stop) X(Quit) X(OLE1) X(OLE3) X(OLE9)
ZEPO_CONTROLS(C, JUKE_CONTROLS)
#define REST_CONTROLS(X) X(Label1)
ZEPO_CONTROLS(R, REST_CONTROLS)

// "juke", every clip in view at the design size, and a second window
// "rest", so that closing the jukebox does not end the program.
extern const SceneType* const catalog[2];

class Jukebox : public ::testing::Test {
protected:
    using Clock = std::chrono::steady_clock;
    using Ms = std::chrono::duration<double, std::milli>;

    // The host reads its sound settings and media folder from the environment.
    void start(const QString& audio_file) {
        env.set("ZEPO_MEDIA_DIR", tmp.filePath("media"));
        env.set("ZEPO_AUDIO_DRIVER", "file");
        env.set("ZEPO_AUDIO_FILE", audio_file);
        host = std::make_unique<QtHost>([] { return Millis(0); });
        rt = std::make_unique<Runtime>(catalog, "juke", *host);
        host->attach(*rt);
        rt->start();
        rt->show_scene("rest");
        rt->show_scene("juke");
    }
    void TearDown() override {
        rt.reset();
        host.reset();
    }

    Scene& scene() { return *rt->find("juke"); }
    void click(C control) {
        const Rect r = scene().control(int(control)).design->rect;
        rt->mouse_down(scene(), r.left + r.width / 2, r.top + r.height / 2);
        rt->mouse_up(scene(), r.left + r.width / 2, r.top + r.height / 2);
    }
    bool playing(C clip) { return host->media().playing(scene(), int(clip)); }
    // The file driver creates its file as it starts, then writes in real
    // time: its first sample plays between the last look that missed the
    // file and the first that found it (in ms after `since`, when it was not).
    struct Between {
        double earliest, latest;
    };
    Between output_start(const QString& path, Clock::time_point since) {
        auto missed = since;
        for (;;) {
            const auto looking = Clock::now();
            if (QFileInfo::exists(path) || looking - since > 5s)
                return {Ms(missed - since).count(), Ms(Clock::now() - since).count()};
            missed = looking;
            std::this_thread::sleep_for(1ms);
        }
    }
    void put_music() {
        put_pieces(tmp.filePath("media"), tiny_rmi());
    }

    QTemporaryDir tmp;
    Environment env;
    std::unique_ptr<QtHost> host;
    std::unique_ptr<Runtime> rt;
};

}  // namespace zepo::qt::media_tests
