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
        // Still counted as waiting, so that nothing overtakes it; a release
        // already owed counts once.
        if (!owed.owe(message))
            RoadDrawing::messageTaken();
        return true;
    }
    RoadDrawing::messageTaken();
    dropped.fetch_add(1, std::memory_order_relaxed);
    return false;
}
