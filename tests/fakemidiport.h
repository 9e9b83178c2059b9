#pragma once
// A stand-in MIDI service for tests that need the window's output without a
// MIDI server: it lists one system output port (and input ports as a test
// asks), opens whatever the window asks for, records every message sent
// through an open output port, and delivers to an open input as its receive
// thread would. Install it before the window is made.

#include "midi/midiportfactory.h"

#include <QList>
#include <QtGlobal>
#include <QStringList>

#include <RtMidi.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace fakemidi {

inline QList<QList<int>>& sentMessages()
{
    static QList<QList<int>> sent;
    return sent;
}

// How many input ports the stand-in service lists besides the window's own:
// none unless a test says otherwise, each named "Stand-in keyboard".
inline unsigned int& keyboards()
{
    static unsigned int count = 0;
    return count;
}

template<class Api>
class FakeApi : public Api
{
public:
    using Api::Api;
    RtMidi::Api getCurrentApi() override { return RtMidi::RTMIDI_DUMMY; }
    void openPort(unsigned int, const std::string&) override { this->connected_ = true; }
    void openVirtualPort(const std::string&) override { this->connected_ = true; }
    void closePort() override { this->connected_ = false; }
    void setClientName(const std::string&) override {}
    void setPortName(const std::string&) override {}
    unsigned int getPortCount() override { return std::is_same<Api, MidiOutApi>::value ? 1 : keyboards(); }
    std::string getPortName(unsigned int) override
    {
        return std::is_same<Api, MidiOutApi>::value ? "Stand-in synthesizer" : "Stand-in keyboard";
    }

protected:
    void initialize(const std::string&) override {}
};

class FakeInApi : public FakeApi<MidiInApi>
{
public:
    FakeInApi() : FakeApi<MidiInApi>(100) {}

    // What the MIDI service's receive thread does with what comes in: the
    // input's callback, with the user data the program gave it. Any thread.
    void deliver(std::vector<unsigned char>* message)
    {
        if (inputData_.usingCallback)
            inputData_.userCallback(0.0, message, inputData_.userData);
    }
};

// The API the stand-in outputs say they are on: by default our own JACK
// outputs, which a receive thread may send to.
inline RtMidi::Api& outputApi()
{
    static RtMidi::Api api = RtMidi::UNIX_JACK;
    return api;
}

class FakeOutApi : public FakeApi<MidiOutApi>
{
public:
    RtMidi::Api getCurrentApi() override { return outputApi(); }
    void sendMessage(const unsigned char* message, size_t size) override
    {
        QList<int> bytes;
        for (size_t i = 0; i < size; ++i)
            bytes.append(message[i]);
        sentMessages().append(bytes);
    }
};

// RtMidi builds its objects only around its own APIs, but it moves them: a
// donor object (a JACK one, which needs no server to exist) hands each
// stand-in an API of ours through the move constructor.
template<class Port>
class Donor : public Port
{
public:
    Donor() : Port(RtMidi::UNIX_JACK, "stand-in donor")
    {
        delete this->rtapi_;
        this->rtapi_ = nullptr;
    }
    Port&& give(MidiApi* api)
    {
        this->rtapi_ = api;
        return std::move(*this);
    }
};

template<class Port>
Donor<Port>& donor()
{
    static Donor<Port> instance;
    return instance;
}

// An input of a stand-in service, which keeps hold of its API.
template<class InApi>
class FakeMidiInOf : public RtMidiIn
{
public:
    FakeMidiInOf() : FakeMidiInOf(new InApi) {}
    InApi* const api;

private:
    explicit FakeMidiInOf(InApi* api) : RtMidiIn(donor<RtMidiIn>().give(api)), api(api) {}
};
using FakeMidiIn = FakeMidiInOf<FakeInApi>;

// The stand-in API of an input the window opened; null for any other.
inline FakeInApi* inputApi(RtMidiIn* port)
{
    auto* fake = dynamic_cast<FakeMidiIn*>(port);
    return fake ? fake->api : nullptr;
}

inline void install()
{
    // The donors are RtMidi JACK objects: keep them from reaching a JACK
    // server that may be running here.
    qputenv("JACK_NO_START_SERVER", "1");
    qputenv("JACK_DEFAULT_SERVER", "melvarion-test-no-such-server");
    MidiPortFactory::setMakers(
        [](RtMidi::Api, const std::string&, unsigned int) -> RtMidiIn* {
            return new FakeMidiIn;
        },
        [](RtMidi::Api, const std::string&) -> RtMidiOut* {
            return new RtMidiOut(donor<RtMidiOut>().give(new FakeOutApi));
        });
}

} // namespace fakemidi
