#pragma once

#include <RtMidi.h>

#include <string>
#include <utility>

// Makes RtMidiIn or RtMidiOut objects that run an API of ours. RtMidi builds
// its objects around its own APIs only, but it moves them: an object moved
// from carries no API, and one made from it can be given ours. The first
// object still has to come from RtMidi, around its JACK API, which opens and
// activates a JACK client as it is made.
//
// That client stays, idle, for as long as the program runs. Closed right
// after its activation, JACK (1.9.21) may not yet have put it into its graph
// when it takes it out: it then stays in the graph for good, the server
// waits for it in every cycle, and every program on the server falls silent
// (bench/startstall). With no port its callback returns at once.
template<class Port>
class RtMidiShell
{
public:
    // RtMidi's constructor's arguments after the API; the client gets a name
    // of its own, so that the clients of our ports keep the one they are given.
    template<class... Arguments>
    explicit RtMidiShell(const std::string& clientName, const Arguments&... arguments)
        : empty(RtMidi::UNIX_JACK, clientName + " (idle)", arguments...)
        , rtMidis(std::move(empty))
    {
    }

    // A new object that runs the given API and owns it.
    Port* make(MidiApi* api) { return new WithApi(std::move(empty), api); }

private:
    class WithApi : public Port
    {
    public:
        WithApi(Port&& emptyShell, MidiApi* api) : Port(std::move(emptyShell)) { this->rtapi_ = api; }
    };

    // Moved from, once the next member has taken RtMidi's API.
    Port empty;
    // Holds RtMidi's API, and its client, until the program ends.
    Port rtMidis;
};
