#pragma once

#include <atomic>
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

// A ring of fixed size with one writer and one reader, each on a thread of
// its own, neither ever waiting for the other: a full ring refuses, an empty
// one has nothing in front. All of its storage is made, and written, with
// it, so the writer may be a realtime thread.
template<class T>
class SpscRing
{
    static_assert(std::is_trivially_copyable<T>::value, "entries are copied in and out as they are");

public:
    // The capacity is a power of two.
    explicit SpscRing(size_t capacity) : entries(new T[capacity]()), capacity(capacity)
    {
        assert(capacity != 0 && (capacity & (capacity - 1)) == 0);
    }

    // Writer: false when the ring is full.
    bool push(const T& value)
    {
        const size_t back = tail.load(std::memory_order_relaxed);
        if (back - head.load(std::memory_order_acquire) == capacity)
            return false;
        entries[back & (capacity - 1)] = value;
        tail.store(back + 1, std::memory_order_release);
        return true;
    }

    // Reader: the oldest entry, or null when there is none.
    const T* front() const
    {
        const size_t first = head.load(std::memory_order_relaxed);
        if (first == tail.load(std::memory_order_acquire))
            return nullptr;
        return &entries[first & (capacity - 1)];
    }

    // Reader: drops the entry front() gave.
    void pop() { head.store(head.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

private:
    const std::unique_ptr<T[]> entries;
    const size_t capacity;
    // Apart, so that the writer's and the reader's stores do not share a cache line.
    alignas(64) std::atomic<size_t> tail{0};
    alignas(64) std::atomic<size_t> head{0};
};
