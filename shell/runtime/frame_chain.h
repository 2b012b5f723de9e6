#pragma once
// A frame chain: a row of timers that each put their frame picture into a
// display image on every tick, count their ticks on a hidden label's Top, and
// hand over to the next timer once the count passes their threshold. The
// speech, murder and explosion animations are three such chains, differing
// only in their data and in the order of their closing steps.
#include <array>
#include <functional>
#include <vector>

#include "shell/runtime/handlers.h"
#include "shell/runtime/scene.h"

namespace zepo {

enum class Closing { ResetCounter, Extra, EnableNext, DisableOwn };

template <class E>
struct FrameChain {
    struct Link {
        E timer;
        E frame;        // the picture holder it shows
        int threshold;  // the counter must be strictly greater to end the frame
    };
    E display;
    E counter;
    int step;
    int reset;
    std::array<Closing, 4> closing;  // in order
    std::vector<Link> links;          // row order: each hands over to the next
};

// A scene's own additions to its chain, given the timer that ticks.
template <class E>
struct ChainExtras {
    std::function<void(Scene&, E timer)> per_tick;  // between the picture and the count
    std::function<void(Scene&, E timer)> closing;   // at Closing::Extra
};

template <class E>
void bind_frame_chain(Handlers<E>& on, const FrameChain<E>& chain, ChainExtras<E> extras = {}) {
    for (std::size_t i = 0; i < chain.links.size(); ++i) {
        const auto link = chain.links[i];
        const bool last = i + 1 == chain.links.size();
        const E next = last ? link.timer : chain.links[i + 1].timer;
        on.timer(link.timer, [&chain, extras, link, last, next](Scene& s) {
            s.CopyPicture(link.frame, chain.display);
            if (extras.per_tick) extras.per_tick(s, link.timer);
            auto counter = s[chain.counter];
            counter.setTop(counter.Top() + chain.step);
            if (counter.Top() <= link.threshold) return;
            for (Closing c : chain.closing) {
                switch (c) {
                    case Closing::ResetCounter: counter.setTop(chain.reset); break;
                    case Closing::Extra:
                        if (extras.closing) extras.closing(s, link.timer);
                        break;
                    case Closing::EnableNext:
                        if (!last) s.EnableTimer(next);
                        break;
                    case Closing::DisableOwn: s.DisableTimer(link.timer); break;
                }
            }
        });
    }
}

}  // namespace zepo
