/*
 * Gives RtMidi a MIDI input built on one JACK client. create wraps it in an RtMidiIn, openPort or
 * openVirtualPort makes the port, and JACK's thread calls process on every cycle. Port numbers
 * index a list of other clients' output ports that is fetched anew on each call. process hands
 * each event straight to the user callback in one reused buffer, skipping what RtMidi's ignore
 * flags exclude, and calls back with an empty message when a cycle delivers nothing.
 */
#include "midi/jackmidiinput.h"

#include "midi/receivebudget.h"
#include "midi/rtmidishell.h"

#include <jack/midiport.h>

#include <algorithm>

RtMidiIn* JackMidiInput::create(const std::string& clientName, unsigned int queueSizeLimit)
{
    // Built on the first call only, with that call's name and queue size; later calls reuse it.
    static RtMidiShell<RtMidiIn> shell(clientName, queueSizeLimit);
    auto* api = new JackMidiInput(clientName, queueSizeLimit);
    try {
        return shell.make(api);
    } catch (...) {
        // If make throws, the object is freed here and the error is passed on.
        delete api;
        throw;
    }
}

JackMidiInput::JackMidiInput(const std::string& clientName, unsigned int queueSizeLimit)
    : MidiInApi(queueSizeLimit)
    , jack(&JackMidiInput::process, this)
{
    // A missing server only warns here; registerPort tries to open the client again.
    initialize(clientName);
}

// The client's destructor stops it before anything of this object goes.
JackMidiInput::~JackMidiInput() = default;

void JackMidiInput::initialize(const std::string& name)
{
    clientName = name;
    inputData_.apiData = this;
    connect();
}

bool JackMidiInput::connect()
{
    if (jack.open(clientName))
        return true;
    errorString_ = "JackMidiInput::initialize: JACK server not running?";
    error(RtMidiError::WARNING, errorString_);
    return false;
}

void JackMidiInput::registerPort(const std::string& portName)
{
    if (!connect()) {
        errorString_ = "JackMidiInput: no JACK client";
        error(RtMidiError::DRIVER_ERROR, errorString_);
        return;
    }
    // Room for the largest event a cycle can bring, so that the cycle never
    // allocates, written once so that the first long message finds its
    // pages in place; and the budget's share of the period, worked out once.
    std::vector<unsigned char>& bytes = inputData_.message.bytes;
    // Resizing and then clearing keeps the capacity. process checks each event's size against that
    // capacity, so assign never reallocates on the JACK thread.
    bytes.resize(std::max(bytes.size(), jack.largestEvent()));
    bytes.clear();
    const jack_nframes_t rate = jack.sampleRate();
    // The budget is kept per frame, so a cycle's budget is this value times its frames: at 48000
    // Hz and 256 frames, a period of about 5.33 ms times shareOfPeriod.
    roadBudgetPerFrame = rate ? std::chrono::nanoseconds(int64_t(1e9 * ReceiveBudget::shareOfPeriod / rate))
                              : std::chrono::nanoseconds(0);
    if (!jack.registerPort(portName, JackPortIsInput)) {
        errorString_ = "JackMidiInput::openPort: JACK error creating port";
        error(RtMidiError::DRIVER_ERROR, errorString_);
    }
}

void JackMidiInput::openPort(unsigned int portNumber, const std::string& portName)
{
    // Empty when the number is out of range, after getPortName has issued its own warning.
    const std::string source = getPortName(portNumber);
    if (source.empty()) {
        errorString_ = "JackMidiInput::openPort: the 'portNumber' argument (" + std::to_string(portNumber)
                       + ") is invalid.";
        error(RtMidiError::INVALID_PARAMETER, errorString_);
        return;
    }
    registerPort(portName);
    if (!jack.connect(source, jack_port_name(jack.port()))) {
        errorString_ = "JackMidiInput::openPort: JACK error connecting " + source;
        error(RtMidiError::DRIVER_ERROR, errorString_);
        return;
    }
    // Set only once the connection holds.
    connected_ = true;
}

void JackMidiInput::openVirtualPort(const std::string& portName)
{
    registerPort(portName);
}

void JackMidiInput::closePort()
{
    // Stops the cycles before the port goes; the client stays open for a later port.
    jack.unregisterPort();
    connected_ = false;
}

void JackMidiInput::setClientName(const std::string&)
{
    errorString_ = "JackMidiInput::setClientName: this function is not implemented for the UNIX_JACK API!";
    error(RtMidiError::WARNING, errorString_);
}

void JackMidiInput::setPortName(const std::string& portName)
{
    jack.renamePort(portName);
}

std::vector<std::string> JackMidiInput::sources()
{
    connect();
    return jack.ports(JackPortIsOutput);
}

unsigned int JackMidiInput::getPortCount()
{
    // The list is fetched anew on every call, so a number can point at a different port if ports
    // came or went in between.
    return unsigned(sources().size());
}

std::string JackMidiInput::getPortName(unsigned int portNumber)
{
    const std::vector<std::string> names = sources();
    if (portNumber >= names.size()) {
        errorString_ = "JackMidiInput::getPortName: the 'portNumber' argument (" + std::to_string(portNumber)
                       + ") is invalid.";
        error(RtMidiError::WARNING, errorString_);
        return std::string();
    }
    return names[portNumber];
}

int JackMidiInput::process(jack_nframes_t frames, void* self) MELVARION_NONBLOCKING
{
    auto* input = static_cast<JackMidiInput*>(self);
    jack_port_t* port = input->jack.port();
    if (!port)
        return 0;
    RtMidiInData& data = input->inputData_;
    // Without a callback nothing reads the messages: RtMidi's own queue
    // would copy each one into storage of its own.
    if (!data.usingCallback)
        return 0;
    // The budget covers this call: the per-frame share times this cycle's frames.
    const ReceiveBudget::Cycle cycle(input->roadBudgetPerFrame * frames);
    void* buffer = jack_port_get_buffer(port, frames);
    const uint32_t count = jack_midi_get_event_count(buffer);
    MidiMessage& message = data.message;
    bool delivered = false;
    for (uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t received;
        // Events that fail to read, are empty, or exceed the capacity made at registerPort are
        // skipped.
        if (jack_midi_event_get(&received, buffer, i) != 0 || received.size == 0
            || received.size > message.bytes.capacity())
            continue;
        const unsigned char first = received.buffer[0];
        // RtMidi's ignore bits: 0x01 drops SysEx starts (F0), 0x02 drops timing bytes (F1, F8),
        // and 0x04 drops active sensing (FE).
        if ((first == 0xF0 && (data.ignoreFlags & 0x01)) || ((first == 0xF1 || first == 0xF8) && (data.ignoreFlags & 0x02))
            || (first == 0xFE && (data.ignoreFlags & 0x04)))
            continue;
        const jack_time_t now = jack_get_time();
        // Microseconds since the previous delivered event, given in seconds: events 2500 µs apart
        // give 0.0025, and the first event gives 0.
        message.timeStamp = data.firstMessage ? 0.0 : double(now - input->lastTime) * 0.000001;
        data.firstMessage = false;
        input->lastTime = now;
        message.bytes.assign(received.buffer, received.buffer + received.size);
        // The receiver gets the shared bytes, which the next event overwrites, so it must copy
        // whatever it keeps.
        data.userCallback(message.timeStamp, &message.bytes, data.userData);
        delivered = true;
    }
    // A cycle that brings nothing still calls back, with nothing: what the
    // receiver put off in an earlier cycle, past its budget, goes now.
    if (!delivered) {
        message.bytes.clear();
        // An empty message with timestamp 0 marks a cycle that delivered nothing.
        data.userCallback(0.0, &message.bytes, data.userData);
    }
    return 0;
}
