#pragma once

#include "midi/midinumbers.h"
#include "midi/owedreleases.h"
#include "midi/realtime.h"

#include <jack/ringbuffer.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

// What the road sends through one of our JACK outputs, on its way to the
// output's cycle. The road writes it on whichever thread holds it, maybe a
// realtime receive thread; the cycle reads it. Neither side allocates or
// waits. A message that finds the queue full is dropped and counted; but a
// note release is owed instead, and goes out as a note-off once everything
// sent before it has gone. Till then whatever is sent after it is dropped in
// its turn, unless it is a release too: nothing may go ahead of a release
// and be cut short by it.
class OutputQueue
{
public:
    // Some 150,000 messages: the window's thread may send a whole backlog at
    // once while the machine is too busy to run JACK's cycles.
    static constexpr size_t defaultBytes = 1024 * 1024;

    explicit OutputQueue(size_t bytes = defaultBytes);
    ~OutputQueue();
    OutputQueue(const OutputQueue&) = delete;
    OutputQueue& operator=(const OutputQueue&) = delete;

    // The road.
    void push(const unsigned char* message, size_t size);
    // The output's cycle: hands what waits, oldest first, to room(size),
    // which gives room for one message of that size, or null once the
    // cycle has no more; the rest waits for the next cycle.
    template<class Room>
    void drain(Room&& room) MELVARION_NONBLOCKING;
    // Whether anything still waits to leave.
    bool isEmpty() const;
    // While no cycle runs: forgets what waits.
    void clear();
    // How many messages were dropped since the last call.
    uint64_t takeDropped() { return dropped.exchange(0); }

private:
    jack_ringbuffer_t* queue = nullptr;
    std::atomic<uint64_t> dropped{0};
    // Releases that found the queue full.
    OwedReleases owed;
};

template<class Room>
void OutputQueue::drain(Room&& room) MELVARION_NONBLOCKING
{
    for (;;) {
        // Asked before the queue is looked at: while a release is owed the
        // road puts nothing into the queue, so what the queue holds then was
        // sent before it. Asked again for every message: once the last
        // release owed has gone, the road may fill the queue and owe the
        // next, which must wait for what it filled it with.
        const bool owing = owed.any();
        uint32_t length = 0;
        if (jack_ringbuffer_peek(queue, reinterpret_cast<char*>(&length), sizeof length) == sizeof length
            && jack_ringbuffer_read_space(queue) >= sizeof length + length) {
            unsigned char* data = room(size_t(length));
            if (!data)
                return; // full for this cycle: the rest leaves with the next
            jack_ringbuffer_read_advance(queue, sizeof length);
            jack_ringbuffer_read(queue, reinterpret_cast<char*>(data), length);
            continue;
        }
        midi::RoadMessage release;
        if (!owing || !owed.front(release))
            return;
        unsigned char* data = room(release.size());
        if (!data)
            return;
        std::copy(release.begin(), release.end(), data);
        owed.pop();
    }
}
