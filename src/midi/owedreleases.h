#pragma once

#include "midi/midinumbers.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

// Note releases that found no room on their way: a lost note-off would leave
// its note sounding, so each is counted here, by channel and note, until
// there is room. A note struck twice (two keys on one note) needs both of
// its note-offs. One thread owes them and another takes them; neither
// allocates or waits, so either may be a realtime thread. Whoever holds them
// keeps back what comes after them while any is owed, so that none of them
// cuts a note struck later.
class OwedReleases
{
public:
    // Owing thread.
    void owe(const midi::RoadMessage& release)
    {
        counts[size_t(release[0] & midi::channelMask) * midi::noteCount + (release[1] & midi::dataMask)].fetch_add(
            1, std::memory_order_relaxed);
        // Release: whoever sees the total sees the count.
        total.fetch_add(1, std::memory_order_release);
    }

    // Either thread: whether any release is owed. One load: this is what
    // the road asks while nothing is.
    bool any() const { return total.load(std::memory_order_acquire) != 0; }

    // Taking thread: the next release owed, as a note-off with velocity 0,
    // still owed until pop(); false when none is.
    bool front(midi::RoadMessage& noteOff)
    {
        if (!any())
            return false;
        // The search starts where the last one was found: the next
        // release of a note struck many times is found at once.
        for (size_t step = 0; step < counts.size(); ++step) {
            const size_t index = (next + step) % counts.size();
            if (counts[index].load(std::memory_order_relaxed) != 0) {
                next = index;
                noteOff = {static_cast<unsigned char>(midi::noteOff | int(index / midi::noteCount)),
                           static_cast<unsigned char>(index % midi::noteCount), 0};
                return true;
            }
        }
        return false;
    }

    // Taking thread: the release front() gave has left.
    void pop()
    {
        counts[next].fetch_sub(1, std::memory_order_relaxed);
        total.fetch_sub(1, std::memory_order_release);
    }

    // While neither thread uses it.
    void clear()
    {
        for (std::atomic<uint32_t>& count : counts)
            count.store(0, std::memory_order_relaxed);
        total.store(0);
        next = 0;
    }

private:
    std::array<std::atomic<uint32_t>, midi::channelCount * midi::noteCount> counts{};
    std::atomic<uint32_t> total{0};
    // The taking thread's own.
    size_t next = 0;
};
