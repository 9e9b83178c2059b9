#pragma once

#include <RtMidi.h>

#include <functional>
#include <string>
#include <vector>

// Makes every RtMidi port object of the program. RtMidi's default API search
// stops at the first compiled API that throws, so on Linux without the ALSA
// sequencer (no snd-seq module, containers, CI) it gives up before it reaches
// JACK. Here the default is tried first, as always; only when it cannot start
// does each compiled API get its own try, in RtMidi's order.
class MidiPortFactory
{
public:
    MidiPortFactory() = delete;

    using InMaker = std::function<RtMidiIn*(RtMidi::Api api, const std::string& clientName, unsigned int queueSizeLimit)>;
    using OutMaker = std::function<RtMidiOut*(RtMidi::Api api, const std::string& clientName)>;

    // Throw the default API's RtMidiError when no API can start.
    static RtMidiIn* createIn(const std::string& clientName, unsigned int queueSizeLimit);
    static RtMidiOut* createOut(const std::string& clientName);

    // Whether a realtime thread may send to the output: its sendMessage
    // neither blocks nor throws. True for our own JACK outputs alone; any
    // other API's makes system calls and may throw.
    static bool takesRealtimeSends(RtMidiOut* port);

    // Replaces RtMidi's constructors (a test double of the MIDI service);
    // an empty maker restores the real one.
    static void setMakers(InMaker in, OutMaker out);

private:
    template<class Port, class Make>
    static Port* create(const Make& make);
};
