#include "window/roadinlet.h"

#include "engine/roaddrawing.h"

namespace {

std::atomic<uint32_t> arrivals{0};

} // namespace

bool RoadInlet::handOver(const midi::RoadMessage& message)
{
    RoadDrawing::messageQueued();
    if (ring.push(Entry{arrivals.fetch_add(1, std::memory_order_relaxed), message}))
        return true;
    const int status = message[0];
    if (midi::isNoteMessage(status) && midi::isNoteRelease(status, message[2])) {
        const int index = (status & midi::channelMask) * midi::noteCount + (message[1] & midi::dataMask);
        const uint64_t bit = uint64_t(1) << (index % 64);
        // Still counted as waiting, so that nothing overtakes it; a release
        // already owed counts once.
        if ((owed[size_t(index / 64)].fetch_or(bit, std::memory_order_acq_rel) & bit) == 0)
            return true;
        RoadDrawing::messageTaken();
        return true;
    }
    RoadDrawing::messageTaken();
    dropped.fetch_add(1, std::memory_order_relaxed);
    return false;
}

bool RoadInlet::takeOwedRelease(midi::RoadMessage& release)
{
    for (int word = 0; word < owedWords; ++word) {
        uint64_t bits = owed[size_t(word)].load(std::memory_order_acquire);
        while (bits != 0) {
            const int bit = __builtin_ctzll(bits);
            const uint64_t mask = uint64_t(1) << bit;
            bits = owed[size_t(word)].fetch_and(~mask, std::memory_order_acq_rel);
            if ((bits & mask) == 0)
                continue;
            const int index = word * 64 + bit;
            release = {static_cast<unsigned char>(midi::noteOff | index / midi::noteCount),
                       static_cast<unsigned char>(index % midi::noteCount), 0};
            return true;
        }
    }
    return false;
}
