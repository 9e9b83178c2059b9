#pragma once

#include <jack/jack.h>

#include <atomic>
#include <string>
#include <vector>

// The JACK side of one of our MIDI inputs or outputs: one client with at
// most one MIDI port. The client opens on first use and never starts a
// server; it runs before its port appears, since the server connects no
// port of a client that is not running and whoever sees the port may
// connect it at once; and it stops before its port goes, so that the port
// never goes under a cycle. Whatever the process callback reads must be in
// place before the port is made; once the port is taken away, no cycle of
// ours runs any more, whatever the server still does.
class JackClient
{
public:
    JackClient(JackProcessCallback process, void* processArgument);
    // Stops the client, takes its port away and closes it.
    ~JackClient();
    JackClient(const JackClient&) = delete;
    JackClient& operator=(const JackClient&) = delete;

    // Opens the client under the given name unless it is open; false when no
    // server runs.
    bool open(const std::string& name);
    bool isOpen() const { return client != nullptr; }
    void close();

    // Makes the port, with JackPortIsInput or JackPortIsOutput, unless it is
    // there; the client runs first. Null when it cannot be made.
    jack_port_t* registerPort(const std::string& name, unsigned long flags);
    // Stops the client and takes the port away.
    void unregisterPort();
    // For the process callback as well.
    jack_port_t* port() const { return midiPort.load(); }
    // Frames per second, read when the client opened.
    jack_nframes_t sampleRate() const { return rate; }
    // The largest MIDI event a cycle can bring, in bytes; 0 before the client opens.
    size_t largestEvent() const;
    void renamePort(const std::string& name);
    // True when the two ports, given by full name, are now connected, also
    // when they were already.
    bool connect(const std::string& source, const std::string& destination);

    // Full names of every MIDI port with the given flag.
    std::vector<std::string> ports(unsigned long flags) const;

private:
    // What JACK calls: the process callback, unless the port is going.
    static int cycle(jack_nframes_t frames, void* self);
    // Returns once no cycle of ours runs and none will start.
    void stopCycles();

    JackProcessCallback process;
    void* processArgument;
    jack_client_t* client = nullptr;
    jack_nframes_t rate = 0;
    std::atomic<jack_port_t*> midiPort{nullptr};
    // Whether cycles run the callback, and whether one is doing so now.
    std::atomic<bool> running{false};
    std::atomic<bool> inCycle{false};
    std::atomic<bool> output{false};
};
