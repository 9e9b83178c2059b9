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
// note release is owed instead, and goes out as a note-off as soon as the
// queue has drained.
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
    std::atomic<bool> owing{false};
};

template<class Room>
void OutputQueue::drain(Room&& room) MELVARION_NONBLOCKING
{
    uint32_t length = 0;
    while (jack_ringbuffer_peek(queue, reinterpret_cast<char*>(&length), sizeof length) == sizeof length
           && jack_ringbuffer_read_space(queue) >= sizeof length + length) {
        unsigned char* data = room(size_t(length));
        if (!data)
            return; // full for this cycle: the rest leaves with the next
        jack_ringbuffer_read_advance(queue, sizeof length);
        jack_ringbuffer_read(queue, reinterpret_cast<char*>(data), length);
    }
    // The releases owed go once everything sent before them has gone.
    if (owing.load(std::memory_order_acquire) && jack_ringbuffer_read_space(queue) == 0) {
        // Cleared first: a release owed from now on is seen next cycle.
        owing.store(false, std::memory_order_release);
        midi::RoadMessage release;
        while (owed.take(release)) {
            unsigned char* data = room(release.size());
            if (!data) {
                owed.owe(release);
                owing.store(true, std::memory_order_release);
                return;
            }
            std::copy(release.begin(), release.end(), data);
        }
    }
}
