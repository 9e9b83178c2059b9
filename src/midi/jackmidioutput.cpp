#include "midi/jackmidioutput.h"

#include "midi/midinumbers.h"
#include "midi/rtmidishell.h"

#include <jack/midiport.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <utility>

namespace {

// Some 150,000 messages: the window's thread may send a whole backlog at once
// while the machine is too busy to run JACK's cycles.
constexpr size_t queueBytes = 1024 * 1024;

} // namespace

RtMidiOut* JackMidiOutput::create(const std::string& clientName)
{
    static RtMidiShell<RtMidiOut> shell(clientName);
    auto* api = new JackMidiOutput(clientName);
    try {
        return shell.make(api);
    } catch (...) {
        delete api;
        throw;
    }
}

JackMidiOutput::JackMidiOutput(const std::string& name)
    : jack(&JackMidiOutput::process, this)
{
    initialize(name);
}

JackMidiOutput::~JackMidiOutput()
{
    closePort();
    // No cycle may run on the queue once it is freed.
    jack.close();
    if (queue)
        jack_ringbuffer_free(queue);
}

void JackMidiOutput::initialize(const std::string& name)
{
    clientName = name;
    queue = jack_ringbuffer_create(queueBytes);
    // The road writes it on a realtime thread: its pages are there beforehand.
    if (queue)
        realtime::touchPages(queue->buf, queue->size);
    connect();
}

bool JackMidiOutput::connect()
{
    if (jack.open(clientName))
        return true;
    errorString_ = "JackMidiOutput::initialize: JACK server not running?";
    error(RtMidiError::WARNING, errorString_);
    return false;
}

void JackMidiOutput::registerPort(const std::string& portName)
{
    if (!connect()) {
        errorString_ = "JackMidiOutput: no JACK client";
        error(RtMidiError::DRIVER_ERROR, errorString_);
        return;
    }
    if (!jack.registerPort(portName, JackPortIsOutput)) {
        errorString_ = "JackMidiOutput::openPort: JACK error creating port";
        error(RtMidiError::DRIVER_ERROR, errorString_);
    }
}

void JackMidiOutput::openPort(unsigned int portNumber, const std::string& portName)
{
    const std::string destination = getPortName(portNumber);
    if (destination.empty()) {
        errorString_ = "JackMidiOutput::openPort: the 'portNumber' argument (" + std::to_string(portNumber)
                       + ") is invalid.";
        error(RtMidiError::INVALID_PARAMETER, errorString_);
        return;
    }
    registerPort(portName);
    if (!jack.connect(jack_port_name(jack.port()), destination)) {
        errorString_ = "JackMidiOutput::openPort: JACK error connecting to " + destination;
        error(RtMidiError::DRIVER_ERROR, errorString_);
        return;
    }
    connected_ = true;
}

void JackMidiOutput::openVirtualPort(const std::string& portName)
{
    registerPort(portName);
}

void JackMidiOutput::drain()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while ((jack_ringbuffer_read_space(queue) > 0 || owing.load()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void JackMidiOutput::closePort()
{
    if (jack.port()) {
        // What was sent leaves first; then no cycle runs while the port goes.
        drain();
        jack.unregisterPort();
        jack_ringbuffer_reset(queue);
        owed.clear();
        owing.store(false);
    }
    connected_ = false;
    if (const uint64_t lost = dropped.exchange(0)) {
        errorString_ = "JackMidiOutput: " + std::to_string(lost) + " messages found the output queue full and were dropped";
        error(RtMidiError::WARNING, errorString_);
    }
}

void JackMidiOutput::setClientName(const std::string&)
{
    errorString_ = "JackMidiOutput::setClientName: this function is not implemented for the UNIX_JACK API!";
    error(RtMidiError::WARNING, errorString_);
}

void JackMidiOutput::setPortName(const std::string& portName)
{
    jack.renamePort(portName);
}

std::vector<std::string> JackMidiOutput::destinations()
{
    connect();
    return jack.ports(JackPortIsInput);
}

unsigned int JackMidiOutput::getPortCount()
{
    return unsigned(destinations().size());
}

std::string JackMidiOutput::getPortName(unsigned int portNumber)
{
    const std::vector<std::string> names = destinations();
    if (portNumber >= names.size()) {
        errorString_ = "JackMidiOutput::getPortName: the 'portNumber' argument (" + std::to_string(portNumber)
                       + ") is invalid.";
        error(RtMidiError::WARNING, errorString_);
        return std::string();
    }
    return names[portNumber];
}

void JackMidiOutput::sendMessage(const unsigned char* message, size_t size)
{
    if (!jack.port() || size == 0)
        return;
    const uint32_t length = uint32_t(size);
    // Once a release is owed, everything after it waits behind it: nothing
    // may overtake it and be cut short by it.
    if (owing.load(std::memory_order_acquire) || jack_ringbuffer_write_space(queue) < sizeof length + size) {
        if (size == midi::roadMessageLength && midi::isNoteMessage(message[0])
            && midi::isNoteRelease(message[0], message[2])) {
            owed.owe({message[0], message[1], message[2]});
            owing.store(true, std::memory_order_release);
        } else {
            dropped.fetch_add(1, std::memory_order_relaxed);
        }
        return;
    }
    jack_ringbuffer_write(queue, reinterpret_cast<const char*>(&length), sizeof length);
    jack_ringbuffer_write(queue, reinterpret_cast<const char*>(message), size);
}

bool JackMidiOutput::sendOwedReleases(void* buffer) MELVARION_NONBLOCKING
{
    midi::RoadMessage release;
    while (owed.take(release)) {
        jack_midi_data_t* data = jack_midi_event_reserve(buffer, 0, release.size());
        if (!data) {
            owed.owe(release);
            return false;
        }
        std::copy(release.begin(), release.end(), data);
    }
    return true;
}

int JackMidiOutput::process(jack_nframes_t frames, void* self) MELVARION_NONBLOCKING
{
    auto* output = static_cast<JackMidiOutput*>(self);
    jack_port_t* port = output->jack.port();
    if (!port)
        return 0;
    void* buffer = jack_port_get_buffer(port, frames);
    jack_midi_clear_buffer(buffer);
    jack_ringbuffer_t* queue = output->queue;
    uint32_t length = 0;
    while (jack_ringbuffer_peek(queue, reinterpret_cast<char*>(&length), sizeof length) == sizeof length
           && jack_ringbuffer_read_space(queue) >= sizeof length + length) {
        jack_midi_data_t* data = jack_midi_event_reserve(buffer, 0, length);
        if (!data)
            break; // full for this cycle: the rest leaves with the next
        jack_ringbuffer_read_advance(queue, sizeof length);
        jack_ringbuffer_read(queue, reinterpret_cast<char*>(data), length);
    }
    // The releases owed go once everything sent before them has gone.
    if (output->owing.load(std::memory_order_acquire) && jack_ringbuffer_read_space(queue) == 0) {
        // Cleared first: a release owed from now on is seen next cycle.
        output->owing.store(false, std::memory_order_release);
        if (!output->sendOwedReleases(buffer))
            output->owing.store(true, std::memory_order_release);
    }
    return 0;
}
