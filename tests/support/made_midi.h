#pragma once
// MIDI data made here, a few notes in code, and the RIFF files that wrap it:
// for the media tests and the fuzzers' seeds.
#include <QByteArray>
#include <QtEndian>
#include <initializer_list>
#include <vector>

namespace zepo::test_support {

inline QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray be32(quint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// One track's events, the end of the track added: on `program`, each note
// a quarter note (96 ticks) after the last.
inline QByteArray scale_track(int channel, int program, std::initializer_list<int> notes) {
    QByteArray track;
    track.append('\0').append(char(0xC0 | channel)).append(char(program));
    for (int note : notes) {
        track.append('\0').append(char(0x90 | channel)).append(char(note)).append(char(100));
        track.append(char(0x60)).append(char(0x80 | channel)).append(char(note)).append(char(64));
    }
    return track.append(QByteArray("\x00\xFF\x2F\x00", 4));
}

// A standard MIDI file at 96 ticks a quarter note.
inline QByteArray smf(quint16 format, const std::vector<QByteArray>& tracks) {
    QByteArray header(6, '\0');
    qToBigEndian(format, header.data());
    qToBigEndian(quint16(tracks.size()), header.data() + 2);
    qToBigEndian(quint16(96), header.data() + 4);
    QByteArray file = QByteArray("MThd").append(be32(6)).append(header);
    for (const QByteArray& t : tracks) file.append("MTrk").append(be32(quint32(t.size()))).append(t);
    return file;
}

// A format-0 file: a piano plays a rising scale, a quarter note each, for
// four seconds at the default tempo.
inline QByteArray tiny_midi() { return smf(0, {scale_track(0, 0, {60, 62, 64, 65, 67, 69, 71, 72})}); }

// One track of `pairs` note-on/note-off pairs, all at one moment (delta 0):
// a file that buries the synthesiser under work.
inline QByteArray notes_at_one_moment(int pairs) {
    QByteArray track;
    track.reserve(qsizetype(pairs) * 8 + 4);
    for (int i = 0; i < pairs; ++i) track.append("\x00\x90\x3C\x64\x00\x80\x3C\x40", 8);
    return smf(0, {track.append(QByteArray("\x00\xFF\x2F\x00", 4))});
}

struct Chunk {
    QByteArray id, body;
};

// Each chunk padded to an even length, as RIFF has it.
inline QByteArray riff(const QByteArray& form, const std::vector<Chunk>& chunks) {
    QByteArray inside = form;
    for (const Chunk& c : chunks) {
        inside.append(c.id).append(le32(quint32(c.body.size()))).append(c.body);
        if (c.body.size() % 2) inside.append('\0');
    }
    return QByteArray("RIFF").append(le32(quint32(inside.size()))).append(inside);
}

inline QByteArray tiny_rmi() { return riff("RMID", {{"data", tiny_midi()}}); }

}  // namespace zepo::test_support
