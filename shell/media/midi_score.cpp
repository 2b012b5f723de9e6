#include "shell/media/midi_score.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <queue>

namespace zepo::media {

namespace {

struct Layout {
    int division = 0;                       // as stored: ticks a quarter note, or SMPTE frames and ticks
    std::vector<QByteArrayView> tracks;     // each one's data, cut where the file ends
};

// The header, then as many track chunks as it announces that the file has;
// other chunks are skipped.
std::optional<Layout> layout_of(QByteArrayView midi) {
    if (midi.size() < 14 || !midi.startsWith("MThd")) return std::nullopt;
    const quint32 header = qFromBigEndian<quint32>(midi.data() + 4);
    if (header < 6 || header > quint64(midi.size() - 8)) return std::nullopt;
    const quint16 format = qFromBigEndian<quint16>(midi.data() + 8);
    const quint16 count = qFromBigEndian<quint16>(midi.data() + 10);
    Layout l;
    l.division = qFromBigEndian<quint16>(midi.data() + 12);
    if (format > 2 || l.division == 0) return std::nullopt;
    if ((l.division & 0x8000) && (l.division & 0xFF) == 0) return std::nullopt;
    qint64 at = 8 + qint64(header);
    while (l.tracks.size() < count && midi.size() - at >= 8) {
        const QByteArrayView id = midi.sliced(at, 4);
        const qint64 size = qFromBigEndian<quint32>(midi.data() + at + 4);
        at += 8;
        const qint64 have = std::min<qint64>(size, midi.size() - at);
        if (id == "MTrk") l.tracks.push_back(midi.sliced(at, have));
        at += have;
    }
    if (l.tracks.empty()) return std::nullopt;
    return l;
}

struct Event {
    quint32 delta = 0;
    quint8 status = 0;     // 0xFF for a meta event
    quint8 a = 0, b = 0;   // a channel message's data; a meta event's type in `a`
    QByteArrayView data;   // a system exclusive's or a meta event's
};

enum class Step { Event, End, Malformed };

// One track's events in order. A track cut short (by its chunk's length or
// the file's end) ends where its last whole event does, as one without its
// end-of-track event does; bytes that no event can start with are malformed.
class TrackReader {
public:
    explicit TrackReader(QByteArrayView data) : d_(data) {}

    Step next(Event& e) {
        if (ended_) return Step::End;
        const Step delta = number(e.delta);
        if (delta != Step::Event) return delta;
        if (pos_ >= d_.size()) return end();
        quint8 status = byte(pos_);
        if (status & 0x80) {
            ++pos_;
        } else {
            if (!running_) return Step::Malformed;
            status = running_;
        }
        e.status = status;
        e.data = {};
        if (status < 0xF0) {
            const int size = (status & 0xE0) == 0xC0 ? 1 : 2;  // program change and channel pressure take one
            if (d_.size() - pos_ < size) return end();
            e.a = byte(pos_);
            e.b = size == 2 ? byte(pos_ + 1) : 0;
            if ((e.a | e.b) & 0x80) return Step::Malformed;
            pos_ += size;
            running_ = status;
            return Step::Event;
        }
        running_ = 0;  // system exclusive and meta events cancel the running status
        if (status == 0xFF) {
            if (pos_ >= d_.size()) return end();
            e.a = byte(pos_++);
        } else if (status != 0xF0 && status != 0xF7) {
            return Step::Malformed;
        }
        quint32 length = 0;
        const Step counted = number(length);
        if (counted != Step::Event) return counted;
        if (quint64(d_.size() - pos_) < length) return end();
        e.data = d_.sliced(pos_, length);
        pos_ += length;
        if (status == 0xFF && e.a == 0x2F) ended_ = true;
        return Step::Event;
    }

private:
    quint8 byte(qsizetype at) const { return quint8(d_[at]); }
    Step end() {
        ended_ = true;
        return Step::End;
    }
    // A variable-length quantity: at most four bytes.
    Step number(quint32& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            if (pos_ >= d_.size()) return end();
            const quint8 b = byte(pos_++);
            value = value << 7 | (b & 0x7F);
            if (!(b & 0x80)) return Step::Event;
        }
        return Step::Malformed;
    }

    QByteArrayView d_;
    qsizetype pos_ = 0;
    quint8 running_ = 0;
    bool ended_ = false;
};

std::optional<qint64> count_events(const Layout& l, qint64 bound) {
    qint64 count = 0;
    for (QByteArrayView track : l.tracks) {
        TrackReader r(track);
        Event e;
        for (;;) {
            const Step s = r.next(e);
            if (s == Step::Malformed) return std::nullopt;
            if (s == Step::End) break;
            if (++count > bound) return count;
        }
    }
    return count;
}

// Microseconds a tick: from the tempo for a division in quarter notes, fixed for SMPTE time.
class Clock {
public:
    explicit Clock(int division) {
        if (division & 0x8000) {
            const int fps = -qint8(division >> 8);
            const double frames = fps == 29 ? 29.97 : double(fps);
            smpte_ = true;
            us_per_tick_ = 1e6 / (frames * double(division & 0xFF));
        } else {
            quarter_ticks_ = division;
            us_per_tick_ = 500000.0 / quarter_ticks_;  // 120 beats a minute until told otherwise
        }
    }
    // The time of `tick`, ticks coming in order.
    double us_at(quint64 tick) {
        us_ += double(tick - tick_) * us_per_tick_;
        tick_ = tick;
        return us_;
    }
    void tempo(QByteArrayView data) {
        if (smpte_ || data.size() < 3) return;
        const quint32 us_per_quarter = quint32(quint8(data[0])) << 16 | quint32(quint8(data[1])) << 8 | quint8(data[2]);
        us_per_tick_ = double(us_per_quarter) / quarter_ticks_;
    }

private:
    bool smpte_ = false;
    int quarter_ticks_ = 1;
    double us_per_tick_ = 0;
    quint64 tick_ = 0;
    double us_ = 0;
};

}  // namespace

std::optional<qint64> count_midi_events(QByteArrayView midi, qint64 bound) {
    const auto l = layout_of(midi);
    if (!l) return std::nullopt;
    return count_events(*l, bound);
}

std::variant<Score, ScoreError> read_score(QByteArrayView midi, int sample_rate,
                                           const std::function<bool()>& give_up) {
    const auto l = layout_of(midi);
    if (!l) return ScoreError::NotMidi;
    const auto count = count_events(*l, kMaxScoreEvents);
    if (!count) return ScoreError::NotMidi;
    if (*count > kMaxScoreEvents) return ScoreError::TooManyEvents;

    // The tracks merged in time; at the same tick, the earlier track first.
    struct Next {
        quint64 tick;
        std::size_t track;
        Event event;
    };
    const auto later = [](const Next& x, const Next& y) { return x.tick != y.tick ? x.tick > y.tick : x.track > y.track; };
    std::priority_queue<Next, std::vector<Next>, decltype(later)> due(later);
    std::vector<TrackReader> readers(l->tracks.begin(), l->tracks.end());
    const auto read_next = [&](std::size_t track, quint64 tick) {
        Event e;
        if (readers[track].next(e) == Step::Event) due.push({tick + e.delta, track, e});
    };
    for (std::size_t t = 0; t < readers.size(); ++t) read_next(t, 0);

    Score score;
    score.events.reserve(std::size_t(*count));
    Clock clock(l->division);
    const double frames_per_us = double(sample_rate) / 1e6;
    constexpr double kLastFrame = std::numeric_limits<quint32>::max();
    qint64 looked_at = 0;
    while (!due.empty()) {
        if (++looked_at % 4096 == 0 && give_up && give_up()) return ScoreError::GivenUp;
        const Next n = due.top();
        due.pop();
        const double frame = std::round(clock.us_at(n.tick) * frames_per_us);
        if (frame > kLastFrame) break;  // beyond what the counter can tell: the piece ends there
        const auto at = quint32(frame);
        score.end = std::max(score.end, at);
        const Event& e = n.event;
        if (e.status < 0xF0) {
            score.events.push_back({at, quint32(e.status) | quint32(e.a) << 8 | quint32(e.b) << 16});
        } else if (e.status == 0xFF && e.a == 0x51) {
            clock.tempo(e.data);
        } else if (e.status == 0xF0 && int(score.exclusives.size()) < kMaxExclusives &&
                   e.data.size() <= kMaxExclusiveSize) {
            const QByteArrayView body = e.data.endsWith('\xF7') ? e.data.chopped(1) : e.data;
            score.events.push_back({at, 0xF0u | quint32(score.exclusives.size()) << 8});
            score.exclusives.push_back(body.toByteArray());
        }
        read_next(n.track, n.tick);
    }
    return score;
}

}  // namespace zepo::media
