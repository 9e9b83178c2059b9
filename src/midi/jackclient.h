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
// never goes under a cycle.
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
    void renamePort(const std::string& name);
    // True when the two ports, given by full name, are now connected.
    bool connect(const std::string& source, const std::string& destination);

    // Full names of every MIDI port with the given flag.
    std::vector<std::string> ports(unsigned long flags) const;

private:
    JackProcessCallback process;
    void* processArgument;
    jack_client_t* client = nullptr;
    std::atomic<jack_port_t*> midiPort{nullptr};
};
