#pragma once

#include "midi/jackclient.h"
#include "midi/realtime.h"

#include <RtMidi.h>

#include <chrono>
#include <string>
#include <vector>

// A MIDI input over JACK, in place of RtMidi's own. RtMidi 5's JACK input
// appends every event that follows a SysEx start without an end to that
// SysEx and delivers nothing until some event ends in F7: one lone F0 from a
// faulty device makes the input deaf. This one delivers every JACK event as
// it came, each on its own; cutting it into whole messages is the
// receiver's job. Everything else behaves as RtMidi's JACK input does:
// one JACK client per object, the same port names, the same errors.
//
// Its cycle runs on JACK's realtime thread and keeps its rules: the callback
// and the filters are set before the port opens, the message storage is made
// with the port, and a cycle gives the road a budget of a small share of
// its period (ReceiveBudget).
class JackMidiInput : public MidiInApi
{
public:
    JackMidiInput(const std::string& clientName, unsigned int queueSizeLimit);
    ~JackMidiInput() override;

    RtMidi::Api getCurrentApi() override { return RtMidi::UNIX_JACK; }
    void openPort(unsigned int portNumber, const std::string& portName) override;
    void openVirtualPort(const std::string& portName) override;
    void closePort() override;
    void setClientName(const std::string& clientName) override;
    void setPortName(const std::string& portName) override;
    unsigned int getPortCount() override;
    std::string getPortName(unsigned int portNumber) override;

    // An RtMidiIn that uses one of these; the same client name and queue
    // size as RtMidiIn's constructor takes.
    static RtMidiIn* create(const std::string& clientName, unsigned int queueSizeLimit);

protected:
    void initialize(const std::string& clientName) override;

private:
    static int process(jack_nframes_t frames, void* self) MELVARION_NONBLOCKING;
    // Opens the client if need be; warns when no server runs.
    bool connect();
    void registerPort(const std::string& portName);
    std::vector<std::string> sources();

    std::string clientName;
    jack_time_t lastTime = 0; // written on the JACK thread only
    std::chrono::nanoseconds roadBudgetPerFrame{0};
    // Last, so that it stops first: no cycle may run on a going object.
    JackClient jack;
};
