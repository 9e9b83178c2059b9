/*
 * Drives a JACK client through three byte rings shared between callers and the process callback:
 * toSend carries length-prefixed messages out, arrived carries a frame-and-size header plus bytes
 * for each message that came in, and sentLog carries the cycle start of each message that left.
 * Callers write toSend and read the other two through poll() and sentFrames(); process() reads
 * toSend and writes the other two, so each ring has one side on the realtime thread. The queued
 * and sent counters let other threads tell when the queue has emptied. The rings and ports must
 * exist before activation, since the callback uses them from its first cycle.
 */
#include "jacktestclient.h"

#include <jack/midiport.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Sizes in bytes. A 3-byte note costs 7 bytes in toSend (4 of length), so about 1.2 million fit;
// it costs 11 bytes in arrived (8 of header), about 3 million; each sentLog entry is 4 bytes.
constexpr size_t sendQueueBytes = 8u << 20;
constexpr size_t arrivalQueueBytes = 32u << 20;
constexpr size_t sentLogBytes = 8u << 20;

using Clock = std::chrono::steady_clock;

Clock::time_point deadlineAfter(int ms)
{
    return Clock::now() + std::chrono::milliseconds(ms);
}

// Every polling loop sleeps this long: well under one cycle, which at 128 frames and 48 kHz lasts
// about 2.7 ms.
void nap()
{
    std::this_thread::sleep_for(std::chrono::microseconds(500));
}

} // namespace

JackTestClient::JackTestClient(const std::string& name, bool withInput)
{
    // A busy server may turn a client away for a moment; try for a while.
    jack_status_t status{};
    // Retries every 100 ms for up to 10 seconds; the status reported is that of the last attempt.
    const auto deadline = deadlineAfter(10000);
    while (!(client = jack_client_open(name.c_str(), JackNoStartServer, &status)) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!client) {
        errorText = "cannot open a JACK client (status " + std::to_string(int(status)) + "; is the server running?)";
        // Leaves every port and ring null: isOpen() is false and the destructor frees nothing.
        return;
    }
    outPort = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (withInput)
        inPort = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    toSend = jack_ringbuffer_create(sendQueueBytes);
    arrived = jack_ringbuffer_create(arrivalQueueBytes);
    sentLog = jack_ringbuffer_create(sentLogBytes);
    // On any failure the callback is never set and the client never activated, so process() cannot
    // run against a null ring.
    if (!outPort || (withInput && !inPort) || !toSend || !arrived || !sentLog) {
        errorText = "cannot register the ports";
        return;
    }
    // The object itself is the callback's argument, so it must stay alive until deactivation.
    jack_set_process_callback(client, &JackTestClient::processCallback, this);
    if (jack_activate(client) != 0)
        errorText = "cannot activate the client";
}

JackTestClient::~JackTestClient()
{
    if (client) {
        // Deactivated first, so no cycle can still be using the rings freed below.
        jack_deactivate(client);
        jack_client_close(client);
    }
    if (toSend)
        jack_ringbuffer_free(toSend);
    if (arrived)
        jack_ringbuffer_free(arrived);
    if (sentLog)
        jack_ringbuffer_free(sentLog);
}

std::string JackTestClient::outPortName() const
{
    return outPort ? jack_port_name(outPort) : "";
}

std::string JackTestClient::inPortName() const
{
    return inPort ? jack_port_name(inPort) : "";
}

jack_nframes_t JackTestClient::sampleRate() const
{
    return client ? jack_get_sample_rate(client) : 0;
}

jack_nframes_t JackTestClient::bufferSize() const
{
    return client ? jack_get_buffer_size(client) : 0;
}

jack_nframes_t JackTestClient::frameTime() const
{
    return client ? jack_frame_time(client) : 0;
}

std::vector<std::string> JackTestClient::ports(unsigned long flags) const
{
    std::vector<std::string> names;
    if (!client)
        return names;
    // The type pattern restricts the list to MIDI ports; the list may be null when none match,
    // which the loop allows for.
    const char** list = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
    for (const char** p = list; p && *p; ++p)
        names.emplace_back(*p);
    jack_free(list);
    return names;
}

std::string JackTestClient::findPort(const std::string& shortName, unsigned long flags) const
{
    // Compared by short name, in the server's order: the first match wins.
    for (const std::string& name : ports(flags)) {
        jack_port_t* port = jack_port_by_name(client, name.c_str());
        if (port && shortName == jack_port_short_name(port))
            return name;
    }
    return "";
}

std::string JackTestClient::waitForPort(const std::string& shortName, unsigned long flags, int timeoutMs) const
{
    const auto deadline = deadlineAfter(timeoutMs);
    // Looks at least once, even with a timeout of 0.
    do {
        const std::string name = findPort(shortName, flags);
        if (!name.empty())
            return name;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < deadline);
    return "";
}

std::vector<std::string> JackTestClient::connections(const std::string& portName) const
{
    std::vector<std::string> names;
    jack_port_t* port = client ? jack_port_by_name(client, portName.c_str()) : nullptr;
    if (!port)
        return names;
    const char** list = jack_port_get_all_connections(client, port);
    for (const char** p = list; p && *p; ++p)
        names.emplace_back(*p);
    jack_free(list);
    return names;
}

bool JackTestClient::connectOutTo(const std::string& destination)
{
    // Waits only when the connect call succeeded; jack_connect also returns nonzero for a
    // connection that already exists, so this then gives false.
    return client && jack_connect(client, outPortName().c_str(), destination.c_str()) == 0
           && waitUntilConnected(outPortName(), destination);
}

bool JackTestClient::connectInFrom(const std::string& source)
{
    return client && inPort && jack_connect(client, source.c_str(), inPortName().c_str()) == 0
           && waitUntilConnected(source, inPortName());
}

bool JackTestClient::waitUntilConnected(const std::string& source, const std::string& destination) const
{
    // A port's connections are read from the graph the cycles run, which
    // the server switches to the one with the new connection at the start
    // of a cycle.
    const jack_port_t* port = client ? jack_port_by_name(client, source.c_str()) : nullptr;
    if (!port)
        return false;
    const auto deadline = deadlineAfter(10000);
    // Checked every half millisecond until the cycles carry the connection or 10 seconds pass.
    while (!jack_port_connected_to(port, destination.c_str())) {
        if (Clock::now() >= deadline)
            return false;
        nap();
    }
    return true;
}

void JackTestClient::send(const Bytes& message)
{
    // Record: the length in native byte order, then the bytes; {0x90, 60, 100} becomes 7 bytes.
    const uint32_t size = uint32_t(message.size());
    std::vector<char> record(sizeof size + size);
    std::memcpy(record.data(), &size, sizeof size);
    if (size)
        std::memcpy(record.data() + sizeof size, message.data(), size);
    // Waits for room for the whole record, since a ring write takes only what fits.
    while (jack_ringbuffer_write_space(toSend) < record.size())
        nap();
    jack_ringbuffer_write(toSend, record.data(), record.size());
    ++queuedCount;
}

void JackTestClient::sendBurst(const std::vector<Bytes>& messages)
{
    // Same layout as send(), all records gathered into one buffer.
    std::vector<char> records;
    for (const Bytes& message : messages) {
        const uint32_t size = uint32_t(message.size());
        const size_t at = records.size();
        records.resize(at + sizeof size + size);
        std::memcpy(records.data() + at, &size, sizeof size);
        if (size)
            std::memcpy(records.data() + at + sizeof size, message.data(), size);
    }
    while (jack_ringbuffer_write_space(toSend) < records.size())
        nap();
    // One advance of the write pointer: the process callback sees either none
    // of the burst or all of it, never a part that would leave a cycle early.
    jack_ringbuffer_data_t space[2];
    jack_ringbuffer_get_write_vector(toSend, space);
    // Free space may wrap around the ring's end: 20 bytes with 12 free before the end go as 12
    // then 8.
    const size_t first = std::min(records.size(), space[0].len);
    std::memcpy(space[0].buf, records.data(), first);
    if (first < records.size())
        std::memcpy(space[1].buf, records.data() + first, records.size() - first);
    // Counted before the advance, so the callback cannot count these as sent before they are
    // queued.
    queuedCount += messages.size();
    jack_ringbuffer_write_advance(toSend, records.size());
}

void JackTestClient::setRate(double messagesPerSecond)
{
    rate = messagesPerSecond;
}

bool JackTestClient::allSent() const
{
    return sentCount.load() == queuedCount.load();
}

bool JackTestClient::waitAllSent(int timeoutMs) const
{
    const auto deadline = deadlineAfter(timeoutMs);
    while (!allSent()) {
        if (Clock::now() >= deadline)
            return false;
        nap();
    }
    return true;
}

const std::vector<JackTestClient::Event>& JackTestClient::poll()
{
    uint32_t header[2];
    // Peeked, not read: process() writes a header and its bytes separately, so a header whose
    // bytes are not yet all there stays for the next poll.
    while (jack_ringbuffer_read_space(arrived) >= sizeof header) {
        jack_ringbuffer_peek(arrived, reinterpret_cast<char*>(header), sizeof header);
        if (jack_ringbuffer_read_space(arrived) < sizeof header + header[1])
            break;
        jack_ringbuffer_read_advance(arrived, sizeof header);
        Event event;
        event.frame = header[0];
        event.bytes.resize(header[1]);
        if (header[1])
            jack_ringbuffer_read(arrived, reinterpret_cast<char*>(event.bytes.data()), header[1]);
        events.push_back(std::move(event));
    }
    return events;
}

void JackTestClient::clearReceived()
{
    // Polled first, so arrivals already in the ring are discarded too rather than turning up in
    // the next poll.
    poll();
    events.clear();
}

bool JackTestClient::waitForCount(size_t count, int timeoutMs)
{
    const auto deadline = deadlineAfter(timeoutMs);
    while (poll().size() < count) {
        if (Clock::now() >= deadline)
            return false;
        nap();
    }
    return true;
}

void JackTestClient::settle(int quietMs, int timeoutMs)
{
    const auto deadline = deadlineAfter(timeoutMs);
    // Each new arrival restarts the quiet window: with quietMs 200, an arrival at 150 ms pushes
    // the end to 350 ms, never past timeoutMs.
    size_t seen = poll().size();
    auto quietUntil = deadlineAfter(quietMs);
    while (Clock::now() < quietUntil && Clock::now() < deadline) {
        nap();
        if (poll().size() != seen) {
            seen = events.size();
            quietUntil = deadlineAfter(quietMs);
        }
    }
}

void JackTestClient::drainSentLog()
{
    jack_nframes_t frame;
    // Each entry is one whole frame time, as process() writes it.
    while (jack_ringbuffer_read_space(sentLog) >= sizeof frame) {
        jack_ringbuffer_read(sentLog, reinterpret_cast<char*>(&frame), sizeof frame);
        sent.push_back(frame);
    }
}

const std::vector<jack_nframes_t>& JackTestClient::sentFrames()
{
    drainSentLog();
    return sent;
}

int JackTestClient::processCallback(jack_nframes_t frames, void* self)
{
    return static_cast<JackTestClient*>(self)->process(frames);
}

void JackTestClient::resetCycleWatch()
{
    // Counted from now: a server that runs no cycle at all stalls as well.
    lastCycle = client ? jack_get_time() : 0;
    longestGap = 0;
    cycles = 0;
}

int JackTestClient::process(jack_nframes_t frames)
{
    // Arrivals are stamped with this cycle start plus their offset in the cycle.
    const jack_nframes_t cycleStart = jack_last_frame_time(client);
    const jack_time_t now = jack_get_time();
    const jack_time_t previous = lastCycle.exchange(now);
    // Gaps are in microseconds, the unit of jack_get_time; 0 stands for no earlier cycle.
    if (previous != 0 && now - previous > longestGap.load())
        longestGap = now - previous;
    ++cycles;

    if (inPort) {
        void* in = jack_port_get_buffer(inPort, frames);
        const uint32_t count = jack_midi_get_event_count(in);
        for (uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, in, i) != 0)
                continue;
            const uint32_t header[2] = {cycleStart + event.time, uint32_t(event.size)};
            // Header and bytes go in only when both fit, so a reader never finds a header whose
            // bytes will not come.
            if (jack_ringbuffer_write_space(arrived) < sizeof header + event.size) {
                ++arrivalOverflows;
                continue;
            }
            jack_ringbuffer_write(arrived, reinterpret_cast<const char*>(header), sizeof header);
            jack_ringbuffer_write(arrived, reinterpret_cast<const char*>(event.buffer), event.size);
        }
    }

    void* out = jack_port_get_buffer(outPort, frames);
    // Cleared every cycle before any event is reserved, so nothing from the cycle before leaves
    // again.
    jack_midi_clear_buffer(out);
    maxEventSize = jack_midi_max_event_size(out);
    const double perSecond = rate.load();
    if (perSecond > 0) {
        // A budget of messages per cycle: 1000 a second, 256 frames at 48000 Hz give 5.33;
        // fractions carry over, and the cap at 6.33 keeps an idle spell from letting a burst out.
        const double perCycle = perSecond * frames / jack_get_sample_rate(client);
        credit += perCycle;
        if (credit > perCycle + 1)
            credit = perCycle + 1;
    }
    uint32_t size;
    bool wroteAny = false;
    while (jack_ringbuffer_read_space(toSend) >= sizeof size) {
        if (perSecond > 0 && credit < 1)
            break;
        jack_ringbuffer_peek(toSend, reinterpret_cast<char*>(&size), sizeof size);
        // The length is there but not all the bytes: it waits for the next cycle.
        if (jack_ringbuffer_read_space(toSend) < sizeof size + size)
            break;
        // Asking for more than fits makes JACK complain on stderr; look first.
        const bool fits = size && size <= jack_midi_max_event_size(out);
        jack_midi_data_t* data = fits ? jack_midi_event_reserve(out, 0, size) : nullptr;
        // Stops only when something already went this cycle; a message that cannot fit even an
        // empty buffer is dropped below instead of holding up the queue.
        if (!data && size && wroteAny)
            break; // the port buffer is full: the rest leaves next cycle
        jack_ringbuffer_read_advance(toSend, sizeof size);
        if (data) {
            // Read straight into the port buffer, with no copy in between.
            jack_ringbuffer_read(toSend, reinterpret_cast<char*>(data), size);
            wroteAny = true;
        } else {
            // Empty, or larger than a whole port buffer: it can never leave.
            jack_ringbuffer_read_advance(toSend, size);
            ++unsendable;
        }
        // Logged only when there is room, so sentFrames() may hold fewer entries than messages
        // sent.
        if (jack_ringbuffer_write_space(sentLog) >= sizeof cycleStart)
            jack_ringbuffer_write(sentLog, reinterpret_cast<const char*>(&cycleStart), sizeof cycleStart);
        // Dropped messages count as sent too, so allSent() still becomes true.
        ++sentCount;
        if (perSecond > 0)
            credit -= 1;
    }
    // Set only after this cycle has taken from the queue, as lastCycleStart() requires.
    latestCycle = cycleStart;
    return 0;
}
