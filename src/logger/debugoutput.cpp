#include "logger/debugoutput.h"

#include <QString>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace {

std::atomic<DebugOutput*> handlerTarget{nullptr};
DebugOutput* installed = nullptr;

// Room for some thousands of lines: enough to ride out a slow reader, small
// enough to cost nothing.
constexpr size_t installedCapacity = 1u << 20;

// While lines keep coming, the writer collects them this often.
constexpr auto writerRound = std::chrono::milliseconds(10);

// What a slow reader still gets at exit: the last few dozen lines, which
// tell how the program ended, not the road's chatter from before.
constexpr size_t newestAtExit = 4 * 1024;

} // namespace

DebugOutput::DebugOutput(int fd, size_t capacityBytes)
    : fd(fd)
    , capacity(capacityBytes)
    , writer([this] { run(); })
{
}

DebugOutput::~DebugOutput()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    writer.join();
}

void DebugOutput::write(const std::string& line)
{
    bool wakeWriter = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (queuedBytes + line.size() + 1 > capacity) {
            ++dropped;
            ++droppedTotal;
            wakeWriter = asleep;
        } else {
            lines.push_back(line + '\n');
            queuedBytes += line.size() + 1;
            wakeWriter = asleep || queuedBytes > capacity / 2;
        }
        if (wakeWriter)
            asleep = false;
    }
    if (wakeWriter)
        wake.notify_one();
}

bool DebugOutput::flush(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mutex);
    flushRequested = true;
    asleep = false;
    wake.notify_one();
    return written.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [this] { return lines.empty() && dropped == 0 && !writing; });
}

void DebugOutput::dropAllButNewest(size_t keepBytes)
{
    std::lock_guard<std::mutex> lock(mutex);
    while (queuedBytes > keepBytes && !lines.empty()) {
        queuedBytes -= lines.front().size();
        lines.pop_front();
        ++dropped;
        ++droppedTotal;
    }
    if (writing)
        skipBatch = true;
}

uint64_t DebugOutput::droppedLines() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return droppedTotal;
}

bool DebugOutput::writeAll(const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false; // closed or broken: nothing more can be said
        }
        data += done;
        size -= size_t(done);
    }
    return true;
}

void DebugOutput::run()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        if (asleep)
            wake.wait(lock, [this] { return !asleep || stopping; });
        else
            wake.wait_for(lock, writerRound, [this] { return stopping || flushRequested || queuedBytes > capacity / 2; });
        flushRequested = false;
        if (lines.empty() && dropped == 0) {
            if (stopping)
                return;
            // A quiet round: the next line wakes the writer.
            asleep = true;
            written.notify_all();
            continue;
        }
        std::deque<std::string> batch;
        batch.swap(lines);
        queuedBytes = 0;
        const uint64_t lost = dropped;
        dropped = 0;
        skipBatch = false;
        writing = true;
        lock.unlock();
        uint64_t skipped = 0;
        for (const std::string& line : batch) {
            if (skipBatch)
                ++skipped;
            else
                writeAll(line.data(), line.size());
        }
        if (lost != 0) {
            const std::string note = "(" + std::to_string(lost) + " debug lines dropped: nobody was reading)\n";
            writeAll(note.data(), note.size());
        }
        lock.lock();
        // Said with the next batch, like lines the full queue refused.
        dropped += skipped;
        droppedTotal += skipped;
        writing = false;
        written.notify_all();
    }
}

void DebugOutput::install()
{
    if (installed)
        return;
    // Never destroyed: a writer stuck on a full pipe must not hold up the exit.
    installed = new DebugOutput(STDERR_FILENO, installedCapacity);
    setHandlerTarget(installed);
    qInstallMessageHandler(&DebugOutput::messageHandler);
}

void DebugOutput::flushInstalled(int timeoutMs)
{
    if (!installed)
        return;
    // After a busy session a slow reader has up to the whole queue still to
    // take: rather than wait for that, let the last lines go first.
    const int first = timeoutMs / 4;
    if (!installed->flush(first)) {
        installed->dropAllButNewest(newestAtExit);
        installed->flush(timeoutMs - first);
    }
}

void DebugOutput::setHandlerTarget(DebugOutput* output)
{
    handlerTarget = output;
}

void DebugOutput::messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const std::string line = qFormatLogMessage(type, context, message).toLocal8Bit().toStdString();
    DebugOutput* output = handlerTarget.load();
    if (type == QtFatalMsg || !output) {
        // The process ends right after: say it directly, whatever it costs.
        const std::string text = line + '\n';
        if (::write(STDERR_FILENO, text.data(), text.size()) < 0) {
        }
        if (type == QtFatalMsg)
            std::abort();
        return;
    }
    output->write(line);
}
