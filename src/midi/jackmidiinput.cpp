#include "midi/jackmidiinput.h"

#include <jack/midiport.h>

#include <utility>

namespace {

// RtMidi builds its objects around its own APIs only, but it moves them:
// an RtMidiIn moved from carries no API, and one made from it can be given
// ours. The first shell is a real one; its API goes, and the empty shell
// serves every later object.
class InputWithApi : public RtMidiIn
{
public:
    InputWithApi(RtMidiIn&& shell, MidiApi* api) : RtMidiIn(std::move(shell))
    {
        delete rtapi_;
        rtapi_ = api;
    }
};

} // namespace

RtMidiIn* JackMidiInput::create(const std::string& clientName, unsigned int queueSizeLimit)
{
    static RtMidiIn shell(RtMidi::UNIX_JACK, clientName, queueSizeLimit);
    auto* api = new JackMidiInput(clientName, queueSizeLimit);
    try {
        return new InputWithApi(std::move(shell), api);
    } catch (...) {
        delete api;
        throw;
    }
}

JackMidiInput::JackMidiInput(const std::string& clientName, unsigned int queueSizeLimit)
    : MidiInApi(queueSizeLimit)
{
    initialize(clientName);
}

JackMidiInput::~JackMidiInput()
{
    if (client) {
        // No cycle may run on a port or an object that is going.
        jack_deactivate(client);
        if (port)
            jack_port_unregister(client, port.load());
        jack_client_close(client);
    }
}

void JackMidiInput::initialize(const std::string& name)
{
    clientName = name;
    inputData_.apiData = this;
    connect();
}

void JackMidiInput::connect()
{
    if (client)
        return;
    client = jack_client_open(clientName.c_str(), JackNoStartServer, nullptr);
    if (!client) {
        errorString_ = "JackMidiInput::initialize: JACK server not running?";
        error(RtMidiError::WARNING, errorString_);
        return;
    }
    jack_set_process_callback(client, &JackMidiInput::process, this);
    jack_activate(client);
}

void JackMidiInput::registerPort(const std::string& portName)
{
    connect();
    if (!client) {
        errorString_ = "JackMidiInput: no JACK client";
        error(RtMidiError::DRIVER_ERROR, errorString_);
        return;
    }
    // The client runs before its port appears: whoever sees the port may
    // connect it at once, and the server connects no port of a client that
    // is not active. Closing the port stopped the client; an active one
    // stays as it is.
    jack_activate(client);
    if (!port)
        port = jack_port_register(client, portName.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (!port) {
        errorString_ = "JackMidiInput::openPort: JACK error creating port";
        error(RtMidiError::DRIVER_ERROR, errorString_);
        return;
    }
}

void JackMidiInput::openPort(unsigned int portNumber, const std::string& portName)
{
    const std::string source = getPortName(portNumber);
    if (source.empty()) {
        errorString_ = "JackMidiInput::openPort: the 'portNumber' argument (" + std::to_string(portNumber)
                       + ") is invalid.";
        error(RtMidiError::INVALID_PARAMETER, errorString_);
        return;
    }
    registerPort(portName);
    if (jack_connect(client, source.c_str(), jack_port_name(port.load())) != 0) {
        errorString_ = "JackMidiInput::openPort: JACK error connecting " + source;
        error(RtMidiError::DRIVER_ERROR, errorString_);
        return;
    }
    connected_ = true;
}

void JackMidiInput::openVirtualPort(const std::string& portName)
{
    registerPort(portName);
}

void JackMidiInput::closePort()
{
    if (client && port) {
        // The port goes between two cycles, never under one; the client
        // goes with it, as every closed input is deleted right after.
        jack_deactivate(client);
        jack_port_unregister(client, port.load());
        port = nullptr;
    }
    connected_ = false;
}

void JackMidiInput::setClientName(const std::string&)
{
    errorString_ = "JackMidiInput::setClientName: this function is not implemented for the UNIX_JACK API!";
    error(RtMidiError::WARNING, errorString_);
}

void JackMidiInput::setPortName(const std::string& portName)
{
    if (port)
        jack_port_rename(client, port.load(), portName.c_str());
}

std::vector<std::string> JackMidiInput::sources()
{
    std::vector<std::string> names;
    connect();
    if (!client)
        return names;
    const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput);
    for (const char** p = ports; p && *p; ++p)
        names.emplace_back(*p);
    jack_free(ports);
    return names;
}

unsigned int JackMidiInput::getPortCount()
{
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

int JackMidiInput::process(jack_nframes_t frames, void* self)
{
    auto* input = static_cast<JackMidiInput*>(self);
    jack_port_t* port = input->port.load();
    if (!port)
        return 0;
    RtMidiInData& data = input->inputData_;
    void* buffer = jack_port_get_buffer(port, frames);
    const uint32_t count = jack_midi_get_event_count(buffer);
    for (uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t received;
        if (jack_midi_event_get(&received, buffer, i) != 0 || received.size == 0)
            continue;
        const unsigned char first = received.buffer[0];
        if ((first == 0xF0 && (data.ignoreFlags & 0x01)) || ((first == 0xF1 || first == 0xF8) && (data.ignoreFlags & 0x02))
            || (first == 0xFE && (data.ignoreFlags & 0x04)))
            continue;
        const jack_time_t now = jack_get_time();
        MidiMessage& message = data.message;
        message.timeStamp = data.firstMessage ? 0.0 : double(now - input->lastTime) * 0.000001;
        data.firstMessage = false;
        input->lastTime = now;
        message.bytes.assign(received.buffer, received.buffer + received.size);
        if (data.usingCallback)
            data.userCallback(message.timeStamp, &message.bytes, data.userData);
        else
            data.queue.push(message);
    }
    return 0;
}
