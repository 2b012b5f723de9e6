/*
 * Hands a score's events, in order, to a sink one block at a time under the per-block caps, with
 * next_ and now_ carrying over between calls.
 */
#include "shell/media/performance.h"

namespace zepo::media {

void Performance::block(quint32 frames, Sink& sink) {
    const quint64 until = now_ + frames;
    const auto& events = score_->events;
    int sent = 0, looked_at = 0, note_ons = 0;
    while (next_ < events.size() && events[next_].frame < until && sent < kSentPerBlock &&
           looked_at < kLookedAtPerBlock) {
        const quint32 m = events[next_++].message;
        ++looked_at;
        if ((m & 0xFF) == 0xF0) {
            sink.exclusive(score_->exclusives[m >> 8]);
            sent += kExclusiveCost;
            continue;
        }
        // A note-on of velocity 0 is a note-off.
        const bool note_on = (m & 0xF0) == 0x90 && (m >> 16 & 0x7F) != 0;
        // From the 257th note-on in one block, each is skipped yet still counts as looked at.
        if (note_on && ++note_ons > kNoteOnsPerBlock) continue;
        sink.channel(m);
        ++sent;
    }
    // The clock advances even when due events remain, so the next block sends them late.
    now_ = until;
}

}  // namespace zepo::media
