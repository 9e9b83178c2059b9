#include "midi/jackclient.h"

#include <jack/midiport.h>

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
    jack_set_process_callback(client, process, processArgument);
    return true;
}

void JackClient::close()
{
    if (!client)
        return;
    unregisterPort();
    jack_client_close(client);
    client = nullptr;
}

jack_port_t* JackClient::registerPort(const std::string& name, unsigned long flags)
{
    if (!client)
        return nullptr;
    // An active client stays as it is; one whose port was taken away runs again.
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
    return client && jack_connect(client, source.c_str(), destination.c_str()) == 0;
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
