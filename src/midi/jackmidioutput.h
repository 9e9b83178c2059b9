#pragma once

#include "midi/jackclient.h"
#include "midi/outputqueue.h"
#include "midi/realtime.h"

#include <RtMidi.h>

#include <string>
#include <vector>

// A MIDI output over JACK, in place of RtMidi's own. RtMidi 5's JACK output
// unregisters its port while its client is still running cycles; now and
// then the server then waits seconds for a cycle that never ends, and every
// other client stands still. This one lets what was sent leave, stops the
// client's cycles, and only then takes the port and the client away.
// Everything else behaves as RtMidi's JACK output does.
class JackMidiOutput : public MidiOutApi
{
public:
    explicit JackMidiOutput(const std::string& clientName);
    ~JackMidiOutput() override;

    RtMidi::Api getCurrentApi() override { return RtMidi::UNIX_JACK; }
    void openPort(unsigned int portNumber, const std::string& portName) override;
    void openVirtualPort(const std::string& portName) override;
    void closePort() override;
    void setClientName(const std::string& clientName) override;
    void setPortName(const std::string& portName) override;
    unsigned int getPortCount() override;
    std::string getPortName(unsigned int portNumber) override;
    // May be called on a realtime thread, by the road: it neither allocates
    // nor waits (OutputQueue). Closing the port reports how many messages
    // found the queue full and were dropped.
    void sendMessage(const unsigned char* message, size_t size) override;

    // An RtMidiOut that uses one of these.
    static RtMidiOut* create(const std::string& clientName);

protected:
    void initialize(const std::string& clientName) override;

private:
    static int process(jack_nframes_t frames, void* self) MELVARION_NONBLOCKING;
    // Opens the client if need be; warns when no server runs.
    bool connect();
    void registerPort(const std::string& portName);
    std::vector<std::string> destinations();
    // Waits a little for what was sent to leave; at close.
    void drain();

    std::string clientName;
    // Goes after the client: no cycle may run on it once it is freed.
    OutputQueue queue;
    JackClient jack;
};
