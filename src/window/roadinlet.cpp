#include "window/roadinlet.h"

#include "engine/roaddrawing.h"

namespace {

std::atomic<uint32_t> arrivals{0};

} // namespace

bool RoadInlet::handOver(const midi::RoadMessage& message)
{
    RoadDrawing::messageQueued();
    const uint32_t order = arrivals.fetch_add(1, std::memory_order_relaxed);
    if (!owed.any() && ring.push(Entry{order, message}))
        return true;
    const int status = message[0];
    if (midi::isNoteMessage(status) && midi::isNoteRelease(status, message[2])) {
        // Everything in the ring came before it. Stored before the count,
        // which a reader looks at first. Should the reader take the last
        // release owed between that look and this one, this one keeps the
        // place of those: earlier than it came, never later.
        if (!owed.any())
            owedFrom.store(order, std::memory_order_relaxed);
        owed.owe(message);
        // Still counted as waiting, so that nothing overtakes it on a receive thread.
        return true;
    }
    RoadDrawing::messageTaken();
    dropped.fetch_add(1, std::memory_order_relaxed);
    return false;
}

const RoadInlet::Entry* RoadInlet::front()
{
    // Asked first: what is owed was owed after everything the ring held
    // then, and the ring takes nothing more while it is.
    const bool owing = owed.any();
    frontOwed = false;
    if (const Entry* entry = ring.front())
        return entry;
    if (!owing || !owed.front(owedEntry.message))
        return nullptr;
    owedEntry.order = owedFrom.load(std::memory_order_relaxed);
    frontOwed = true;
    return &owedEntry;
}

void RoadInlet::pop()
{
    if (frontOwed)
        owed.pop();
    else
        ring.pop();
    frontOwed = false;
}
