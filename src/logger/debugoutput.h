#pragma once

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

// Writes the toolkit's debug stream to a file descriptor from a thread of
// its own, through a bounded queue. Whoever logs never waits: when the
// descriptor is not being read (a full pipe, a stopped terminal) and the
// queue is full, lines are dropped and counted, and the count is written
// once the descriptor takes lines again.
//
// Nor does whoever logs wake the writer for every line: a thread just woken
// tends to take the processor of the one that woke it, and the MIDI road
// writes lines between taking a message and sending its answer. The first
// line after a quiet spell wakes the writer; while lines keep coming it
// collects them every few milliseconds on its own, and it is woken early
// only when the queue fills up or someone waits for it.
class DebugOutput
{
public:
    DebugOutput(int fd, size_t capacityBytes);
    // Writes what is queued, then stops the writer; blocks while the
    // descriptor does.
    ~DebugOutput();
    DebugOutput(const DebugOutput&) = delete;
    DebugOutput& operator=(const DebugOutput&) = delete;

    // Queues one line (a newline is added); never blocks on the descriptor.
    void write(const std::string& line);
    // Waits until everything queued is written, for at most timeoutMs;
    // true when it was.
    bool flush(int timeoutMs);
    // Drops every line still waiting, also those of a batch the writer has
    // begun, except the newest that fit in keepBytes; the dropped ones are
    // counted like those the full queue refuses.
    void dropAllButNewest(size_t keepBytes);
    uint64_t droppedLines() const;

    // Makes the process's debug stream go to stderr through one such
    // output that lives as long as the process.
    static void install();
    // Waits at most timeoutMs for the process's output to be written; at
    // exit. A reader that keeps up gets every line, a slow one the newest.
    static void flushInstalled(int timeoutMs);
    // The message handler of that output, and of one given output.
    static void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static void setHandlerTarget(DebugOutput* output);

private:
    void run();
    bool writeAll(const char* data, size_t size);

    const int fd;
    const size_t capacity;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable written;
    std::deque<std::string> lines;
    size_t queuedBytes = 0;
    uint64_t dropped = 0; // since the last note of it
    uint64_t droppedTotal = 0;
    bool writing = false;
    bool stopping = false;
    bool asleep = true; // the writer waits for a wake-up, not for its next round
    bool flushRequested = false;
    // Tells the writer to leave the rest of its batch; read between lines.
    std::atomic<bool> skipBatch{false};
    std::thread writer;
};
