#pragma once

#include <jack/jack.h>

#include <string>

// The smallest MIDI program JACK can host: whatever arrives on "in" leaves
// on "out" in the same cycle at the same frame. The yardstick for latency.
class JackEcho
{
public:
    explicit JackEcho(const std::string& name);
    ~JackEcho();
    JackEcho(const JackEcho&) = delete;
    JackEcho& operator=(const JackEcho&) = delete;

    bool isOpen() const { return client != nullptr; }
    // Whether the server runs its clients' process threads in real time.
    bool isRealtime() const { return client && jack_is_realtime(client); }
    std::string inPortName() const;
    std::string outPortName() const;

private:
    static int process(jack_nframes_t frames, void* self);

    jack_client_t* client = nullptr;
    jack_port_t* in = nullptr;
    jack_port_t* out = nullptr;
};
