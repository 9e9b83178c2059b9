#include "midi/jackclient.h"

#include <jack/midiport.h>

#include <cerrno>

#include <thread>

JackClient::JackClient(JackProcessCallback process, void* processArgument)
    : process(process)
    , processArgument(processArgument)
{
}

JackClient::~JackClient()
{
    close();
}

bool JackClient::open(const std::string& name)
{
    if (client)
        return true;
    client = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
    if (!client)
        return false;
    rate = jack_get_sample_rate(client);
    jack_set_process_callback(client, &JackClient::cycle, this);
    return true;
}

size_t JackClient::largestEvent() const
{
    return client ? jack_port_type_get_buffer_size(client, JACK_DEFAULT_MIDI_TYPE) : 0;
}

int JackClient::cycle(jack_nframes_t frames, void* self)
{
    auto* jack = static_cast<JackClient*>(self);
    // Sequentially consistent, as stopCycles(): either it sees this cycle
    // and waits for it, or this cycle sees that it is to stop.
    jack->inCycle.store(true);
    if (jack->running.load()) {
        jack->process(frames, jack->processArgument);
    } else if (jack->output) {
        // JACK keeps what an output buffer held: left alone, the last
        // cycle's messages would go out again in every cycle till the port goes.
        if (jack_port_t* port = jack->midiPort.load())
            jack_midi_clear_buffer(jack_port_get_buffer(port, frames));
    }
    jack->inCycle.store(false, std::memory_order_release);
    return 0;
}

void JackClient::stopCycles()
{
    running.store(false);
    // A cycle lasts a small share of a period.
    while (inCycle.load())
        std::this_thread::yield();
}

void JackClient::close()
{
    if (!client)
        return;
    unregisterPort();
    stopCycles();
    jack_client_close(client);
    client = nullptr;
}

jack_port_t* JackClient::registerPort(const std::string& name, unsigned long flags)
{
    if (!client)
        return nullptr;
    // An active client stays as it is; one whose port was taken away runs again.
    output = (flags & JackPortIsOutput) != 0;
    running.store(true);
    jack_activate(client);
    if (!midiPort)
        midiPort = jack_port_register(client, name.c_str(), JACK_DEFAULT_MIDI_TYPE, flags, 0);
    return midiPort;
}

void JackClient::unregisterPort()
{
    jack_port_t* going = midiPort.load();
    if (!client || !going)
        return;
    stopCycles();
    jack_deactivate(client);
    midiPort = nullptr;
    jack_port_unregister(client, going);
}

void JackClient::renamePort(const std::string& name)
{
    if (client && midiPort)
        jack_port_rename(client, midiPort, name.c_str());
}

bool JackClient::connect(const std::string& source, const std::string& destination)
{
    if (!client)
        return false;
    // A patchbay that remembers the connection may well have made it first,
    // the moment the port appeared.
    const int result = jack_connect(client, source.c_str(), destination.c_str());
    return result == 0 || result == EEXIST;
}

std::vector<std::string> JackClient::ports(unsigned long flags) const
{
    std::vector<std::string> names;
    if (!client)
        return names;
    const char** list = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
    for (const char** p = list; p && *p; ++p)
        names.emplace_back(*p);
    jack_free(list);
    return names;
}
