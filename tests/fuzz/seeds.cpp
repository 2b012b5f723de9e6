// Writes the RMID fuzzer's seeds into the folder given: RMID and bare MIDI
// files, made here.
#include <QDir>
#include <QFile>
#include <cstdio>
#include <utility>
#include <vector>

#include "tests/support/made_midi.h"

using namespace zepo::test_support;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // A tempo track, then a second instrument: format 1, with meta events.
    const QByteArray tempo("\x00\xFF\x51\x03\x07\xA1\x20\x00\xFF\x2F\x00", 11);
    const QByteArray two_tracks = smf(1, {tempo, scale_track(1, 40, {67, 64, 60})});
    // Running status, a system exclusive and text, in SMPTE time.
    QByteArray smpte = smf(0, {QByteArray("\x00\xF0\x05\x7E\x7F\x09\x01\xF7\x00\xFF\x01\x02hi"
                                          "\x00\x90\x3C\x64\x10\x3E\x64\x10\x3C\x00\x00\x3E\x00\x00\xFF\x2F\x00",
                                          31)});
    smpte[12] = char(-25);
    smpte[13] = 40;
    const std::vector<std::pair<const char*, QByteArray>> seeds = {
        {"scale.mid", tiny_midi()},
        {"smpte.mid", smpte},
        {"pile.mid", notes_at_one_moment(200)},
        {"scale.rmi", tiny_rmi()},
        {"two_tracks.mid", two_tracks},
        // An odd-sized chunk, padded, before the data.
        {"info_then_data.rmi", riff("RMID", {{"LIST", "INFOx"}, {"data", two_tracks}})},
    };
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) return 1;
    for (const auto& [name, bytes] : seeds) {
        QFile f(folder.filePath(QString::fromUtf8(name)));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], name);
            return 1;
        }
    }
    return 0;
}
