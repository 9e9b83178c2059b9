#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <type_traits>

// A ring of fixed size with one writer and one reader, each on a thread of
// its own, neither ever waiting for the other: a full ring refuses, an empty
// one has nothing in front. All of its storage is made with it, so the
// writer may be a realtime thread.
template<class T, size_t Capacity>
class SpscRing
{
    static_assert((Capacity & (Capacity - 1)) == 0, "the capacity must be a power of two");
    static_assert(std::is_trivially_copyable<T>::value, "entries are copied in and out as they are");

public:
    // Writer: false when the ring is full.
    bool push(const T& value)
    {
        const size_t back = tail.load(std::memory_order_relaxed);
        if (back - head.load(std::memory_order_acquire) == Capacity)
            return false;
        entries[back & (Capacity - 1)] = value;
        tail.store(back + 1, std::memory_order_release);
        return true;
    }

    // Reader: the oldest entry, or null when there is none.
    const T* front() const
    {
        const size_t first = head.load(std::memory_order_relaxed);
        if (first == tail.load(std::memory_order_acquire))
            return nullptr;
        return &entries[first & (Capacity - 1)];
    }

    // Reader: drops the entry front() gave.
    void pop() { head.store(head.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

private:
    std::array<T, Capacity> entries{};
    // Apart, so that the writer's and the reader's stores do not share a cache line.
    alignas(64) std::atomic<size_t> tail{0};
    alignas(64) std::atomic<size_t> head{0};
};
