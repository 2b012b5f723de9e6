#pragma once
// A score played block by block on the rendering thread: before each block
// of frames is rendered, the events due by its end go to the synthesiser.
// A block hands over a bounded share, so that a file piling hundreds of
// thousands of events onto one moment can neither stall the output for
// seconds nor keep "stop" waiting for the block to end:
// - note-ons beyond kNoteOnsPerBlock in one block are dropped; a note-off
//   is never dropped, so no kept note is left sounding, and the note-off
//   of a dropped note only ends what was already to end;
// - beyond kSentPerBlock messages, the rest wait, in order, for the next
//   blocks (late rather than lost); a system exclusive counts for
//   kExclusiveCost, the synthesiser doing much more for one.
#include <QtGlobal>
#include <cstddef>
#include <memory>

#include "shell/media/midi_score.h"

namespace zepo::media {

class Performance {
public:
    static constexpr int kNoteOnsPerBlock = 256;
    static constexpr int kSentPerBlock = 1024;
    static constexpr int kExclusiveCost = 16;
    // Dropped note-ons are looked at too: at most this many events a block.
    static constexpr int kLookedAtPerBlock = 8192;

    class Sink {
    public:
        virtual void channel(quint32 message) = 0;  // as in ScoreEvent
        virtual void exclusive(const QByteArray& body) = 0;

    protected:
        ~Sink() = default;
    };

    explicit Performance(std::shared_ptr<const Score> score) : score_(std::move(score)) {}

    // The events due before the end of the next `frames` frames, within a
    // block's share; then the piece's clock moves on by `frames`.
    void block(quint32 frames, Sink& sink);
    // Every event handed over, and the piece's end reached.
    bool finished() const { return next_ >= score_->events.size() && now_ >= score_->end; }

private:
    std::shared_ptr<const Score> score_;
    std::size_t next_ = 0;
    quint64 now_ = 0;
};

}  // namespace zepo::media
