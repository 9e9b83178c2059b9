#pragma once

#include "midi/midinumbers.h"
#include "midi/owedreleases.h"
#include "midi/spscring.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

// What one MIDI input hands over to the window's thread when its receive
// thread cannot take the road itself. Each input has one receive thread,
// which writes; one thread at a time reads, the one on the road (the
// window's, or a receive thread that takes what waits). Messages of every
// input carry one count of arrival, so that they are taken in the order
// they came, whichever input brought them.
//
// A ring that has not been emptied for seconds may fill up. What does not
// fit then is lost, but a release never is: it is owed instead, counted,
// and taken once everything that came before it has been taken. Till then
// nothing that comes after it goes into the ring, and it is lost in its
// turn unless it is a release: nothing may go ahead of a release and be cut
// short by it.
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

    // Receive thread. Counts the message among those waiting for the road;
    // false when it had to be dropped.
    bool handOver(const midi::RoadMessage& message);

    // Reader: the oldest message waiting, null when there is none. A release
    // owed comes as a note-off, in the place where it found the ring full.
    const Entry* front();
    // Reader: takes what front() gave.
    void pop();
    uint64_t droppedMessages() const { return dropped.load(std::memory_order_relaxed); }

private:
    SpscRing<Entry> ring;
    OwedReleases owed;
    // The arrival of the first release owed since none was.
    std::atomic<uint32_t> owedFrom{0};
    std::atomic<uint64_t> dropped{0};
    // The reader's own.
    Entry owedEntry{};
    bool frontOwed = false;
};
