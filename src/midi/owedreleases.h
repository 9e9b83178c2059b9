#pragma once

#include "midi/midinumbers.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

// Note releases that found no room on their way: a lost note-off would leave
// its note sounding, so it is kept here, one bit for each channel and note,
// until there is room. One thread owes them, another takes them; neither
// allocates or waits, so either may be a realtime thread.
class OwedReleases
{
public:
    // True when the release was not owed already.
    bool owe(const midi::RoadMessage& release)
    {
        const int index = (release[0] & midi::channelMask) * midi::noteCount + (release[1] & midi::dataMask);
        const uint64_t bit = uint64_t(1) << (index % 64);
        return (words[size_t(index / 64)].fetch_or(bit, std::memory_order_acq_rel) & bit) == 0;
    }

    // The next release owed, as a note-off with velocity 0; false when none is.
    bool take(midi::RoadMessage& noteOff)
    {
        for (size_t word = 0; word < words.size(); ++word) {
            uint64_t bits = words[word].load(std::memory_order_acquire);
            while (bits != 0) {
                const uint64_t bit = bits & (~bits + 1);
                bits = words[word].fetch_and(~bit, std::memory_order_acq_rel);
                if ((bits & bit) == 0)
                    continue; // taken meanwhile
                const int index = int(word) * 64 + __builtin_ctzll(bit);
                noteOff = {static_cast<unsigned char>(midi::noteOff | index / midi::noteCount),
                           static_cast<unsigned char>(index % midi::noteCount), 0};
                return true;
            }
        }
        return false;
    }

    void clear()
    {
        for (std::atomic<uint64_t>& word : words)
            word.store(0, std::memory_order_relaxed);
    }

private:
    std::array<std::atomic<uint64_t>, midi::channelCount * midi::noteCount / 64> words{};
};
