#pragma once

#include "midi/midinumbers.h"
#include "midi/owedreleases.h"
#include "midi/spscring.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

// What one MIDI input hands over to the window's thread when its receive
// thread cannot take the road itself. Each input has one receive thread,
// which writes; the window's thread reads. Messages of every input carry
// one count of arrival, so that the window's thread takes them in the order
// they came, whichever input brought them.
//
// A ring that the window's thread has not emptied for seconds may fill up.
// What does not fit then is lost, but a release never is: it is noted
// instead and handed over once there is room, so that no note is left
// sounding.
class RoadInlet
{
public:
    // Over half a second of a flood at 200,000 messages a second, in a
    // megabyte: the window's thread may be slow to come while the machine is busy.
    static constexpr size_t defaultCapacity = size_t(1) << 17;

    // The capacity, in messages, is a power of two.
    explicit RoadInlet(size_t capacity = defaultCapacity) : ring(capacity) {}

    struct Entry
    {
        // Counts around in a few days of a flood; compared by difference.
        uint32_t order;
        midi::RoadMessage message;

        bool before(const Entry& other) const { return int32_t(order - other.order) < 0; }
    };

    // Receive thread. Counts the message among those waiting for the window's
    // thread; false when it had to be dropped.
    bool handOver(const midi::RoadMessage& message);

    // Window's thread: the oldest message waiting, null when there is none.
    const Entry* front() const { return ring.front(); }
    void pop() { ring.pop(); }
    // Window's thread: takes the releases that did not fit, as note-offs,
    // one by one; false when there are none.
    bool takeOwedRelease(midi::RoadMessage& release) { return owed.take(release); }
    uint64_t droppedMessages() const { return dropped.load(std::memory_order_relaxed); }

private:
    SpscRing<Entry> ring;
    OwedReleases owed;
    std::atomic<uint64_t> dropped{0};
};
