/*
 * Opens a JACK client with one MIDI input and one MIDI output, and its process callback copies
 * each event it can read from the input to the output at the same frame offset. On any setup
 * failure the constructor closes the client and leaves it null, which isOpen reports; the
 * destructor deactivates before closing.
 */
#include "jackecho.h"

#include <jack/midiport.h>

JackEcho::JackEcho(const std::string& name)
{
    // JackNoStartServer: fails here if no server runs.
    client = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
    if (!client)
        return;
    in = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    out = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    // Must be set before jack_activate.
    jack_set_process_callback(client, &JackEcho::process, this);
    if (!in || !out || jack_activate(client) != 0) {
        jack_client_close(client);
        client = nullptr;
    }
}

JackEcho::~JackEcho()
{
    if (client) {
        jack_deactivate(client);
        jack_client_close(client);
    }
}

std::string JackEcho::inPortName() const
{
    return in ? jack_port_name(in) : "";
}

std::string JackEcho::outPortName() const
{
    return out ? jack_port_name(out) : "";
}

int JackEcho::process(jack_nframes_t frames, void* self)
{
    auto* echo = static_cast<JackEcho*>(self);
    void* inBuffer = jack_port_get_buffer(echo->in, frames);
    void* outBuffer = jack_port_get_buffer(echo->out, frames);
    // Clears the output buffer each cycle before any event is written to it.
    jack_midi_clear_buffer(outBuffer);
    const uint32_t count = jack_midi_get_event_count(inBuffer);
    for (uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, inBuffer, i) == 0)
            jack_midi_event_write(outBuffer, event.time, event.buffer, event.size);
    }
    return 0;
}
