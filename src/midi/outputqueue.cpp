#include "midi/outputqueue.h"

OutputQueue::OutputQueue(size_t bytes)
{
    queue = jack_ringbuffer_create(bytes);
    // The road writes it on a realtime thread: its pages are there beforehand.
    if (queue)
        realtime::touchPages(queue->buf, queue->size);
}

OutputQueue::~OutputQueue()
{
    if (queue)
        jack_ringbuffer_free(queue);
}

void OutputQueue::push(const unsigned char* message, size_t size)
{
    if (!queue || size == 0)
        return;
    const uint32_t length = uint32_t(size);
    // While a release is owed, nothing goes into the queue ahead of it.
    if (owed.any() || jack_ringbuffer_write_space(queue) < sizeof length + size) {
        if (size == midi::roadMessageLength && midi::isNoteMessage(message[0])
            && midi::isNoteRelease(message[0], message[2])) {
            owed.owe({message[0], message[1], message[2]});
        } else {
            dropped.fetch_add(1, std::memory_order_relaxed);
        }
        return;
    }
    jack_ringbuffer_write(queue, reinterpret_cast<const char*>(&length), sizeof length);
    jack_ringbuffer_write(queue, reinterpret_cast<const char*>(message), size);
}

bool OutputQueue::isEmpty() const
{
    return !queue || (jack_ringbuffer_read_space(queue) == 0 && !owed.any());
}

void OutputQueue::clear()
{
    if (queue)
        jack_ringbuffer_reset(queue);
    owed.clear();
}
