/*
 * Gives RtMidi a MIDI output built on one JACK client. sendMessage pushes into an OutputQueue, and
 * process empties that queue into the port's buffer on each JACK cycle. closePort waits up to half
 * a second for the queue to empty, stops the cycles, unregisters the port, then discards any
 * leftovers and reports drops. Port numbers index other clients' input ports, fetched anew on each
 * call.
 */
#include "midi/jackmidioutput.h"

#include "midi/rtmidishell.h"

#include <jack/midiport.h>

#include <chrono>
#include <cstdint>
#include <thread>

RtMidiOut* JackMidiOutput::create(const std::string& clientName)
{
    // Built on the first call only, with that call's name; later calls reuse it.
    static RtMidiShell<RtMidiOut> shell(clientName);
    auto* api = new JackMidiOutput(clientName);
    try {
        return shell.make(api);
    } catch (...) {
        // If make throws, the object is freed here and the error is passed on.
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
    // Drains the queue and unregisters the port while the client is still open.
    closePort();
    // No cycle may run on the queue once it is freed.
    jack.close();
}

void JackMidiOutput::initialize(const std::string& name)
{
    clientName = name;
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
    // A failure here is only reported; sendMessage then queues nothing, since it needs a port.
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
    // Our port is the source, and the chosen input port is the destination.
    if (!jack.connect(jack_port_name(jack.port()), destination)) {
        errorString_ = "JackMidiOutput::openPort: JACK error connecting to " + destination;
        error(RtMidiError::DRIVER_ERROR, errorString_);
        return;
    }
    connected_ = true;
}

void JackMidiOutput::openVirtualPort(const std::string& portName)
{
    // Makes no connection; other clients connect to the port themselves.
    registerPort(portName);
}

void JackMidiOutput::drain()
{
    // Polls every millisecond for at most 500 ms and returns as soon as a cycle has emptied the
    // queue; if no cycles run, it waits the full 500 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!queue.isEmpty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void JackMidiOutput::closePort()
{
    // Without a port nothing can have been queued, so there is nothing to drain.
    if (jack.port()) {
        // What was sent leaves first; then no cycle runs while the port goes.
        drain();
        jack.unregisterPort();
        // Whatever missed the deadline is discarded, so a later port never sends it.
        queue.clear();
    }
    connected_ = false;
    // Any nonzero drop count is reported as a warning.
    if (const uint64_t lost = queue.takeDropped()) {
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
    // Without a port the message is dropped, and the queue's drop count does not include it.
    if (jack.port())
        queue.push(message, size);
}

int JackMidiOutput::process(jack_nframes_t frames, void* self) MELVARION_NONBLOCKING
{
    auto* output = static_cast<JackMidiOutput*>(self);
    jack_port_t* port = output->jack.port();
    if (!port)
        return 0;
    void* buffer = jack_port_get_buffer(port, frames);
    // Cleared first, so only this cycle's messages go out.
    jack_midi_clear_buffer(buffer);
    // For each message the queue asks for room of that size; null tells it there is no room left
    // in this cycle.
    output->queue.drain([buffer](size_t size) -> jack_midi_data_t* {
        // JACK prints an error when asked for more than the buffer has left,
        // on this thread: the room is looked at first.
        if (size > jack_midi_max_event_size(buffer))
            return nullptr;
        // Offset 0 means every message goes out at the cycle's first frame.
        return jack_midi_event_reserve(buffer, 0, size);
    });
    return 0;
}
