#include "midi/midiportfactory.h"

#ifdef MELVARION_HAVE_JACK
#include "midi/jackmidiinput.h"
#include "midi/jackmidioutput.h"
#endif

#include <QDebug>
#include <QString>

namespace {

MidiPortFactory::InMaker& inMaker()
{
    static MidiPortFactory::InMaker maker;
    return maker;
}

MidiPortFactory::OutMaker& outMaker()
{
    static MidiPortFactory::OutMaker maker;
    return maker;
}

} // namespace

template<class Port, class Make>
Port* MidiPortFactory::create(const Make& make)
{
    try {
        return make(RtMidi::UNSPECIFIED);
    } catch (const RtMidiError& defaultError) {
        std::vector<RtMidi::Api> compiled;
        RtMidi::getCompiledApi(compiled);
        for (RtMidi::Api api : compiled) {
            try {
                Port* port = make(api);
                static bool told = false;
                if (!told) {
                    told = true;
                    qDebug() << "MIDI: the default API cannot start, using"
                             << QString::fromStdString(RtMidi::getApiDisplayName(api));
                }
                return port;
            } catch (const RtMidiError&) {
                // This one cannot start either; try the next.
            }
        }
        throw defaultError;
    }
}

RtMidiIn* MidiPortFactory::createIn(const std::string& clientName, unsigned int queueSizeLimit)
{
    return create<RtMidiIn>([&](RtMidi::Api api) {
        if (inMaker())
            return inMaker()(api, clientName, queueSizeLimit);
#ifdef MELVARION_HAVE_JACK
        // On JACK, inputs are our own (see JackMidiInput).
        if (api == RtMidi::UNIX_JACK)
            return JackMidiInput::create(clientName, queueSizeLimit);
        auto* port = new RtMidiIn(api, clientName, queueSizeLimit);
        if (port->getCurrentApi() == RtMidi::UNIX_JACK) {
            delete port;
            return JackMidiInput::create(clientName, queueSizeLimit);
        }
        return port;
#else
        return new RtMidiIn(api, clientName, queueSizeLimit);
#endif
    });
}

RtMidiOut* MidiPortFactory::createOut(const std::string& clientName)
{
    return create<RtMidiOut>([&](RtMidi::Api api) {
        if (outMaker())
            return outMaker()(api, clientName);
#ifdef MELVARION_HAVE_JACK
        // On JACK, outputs are our own (see JackMidiOutput).
        if (api == RtMidi::UNIX_JACK)
            return JackMidiOutput::create(clientName);
        auto* port = new RtMidiOut(api, clientName);
        if (port->getCurrentApi() == RtMidi::UNIX_JACK) {
            delete port;
            return JackMidiOutput::create(clientName);
        }
        return port;
#else
        return new RtMidiOut(api, clientName);
#endif
    });
}

bool MidiPortFactory::takesRealtimeSends(RtMidiOut* port)
{
#ifdef MELVARION_HAVE_JACK
    // Every JACK output made here is ours.
    return port->getCurrentApi() == RtMidi::UNIX_JACK;
#else
    Q_UNUSED(port)
    return false;
#endif
}

void MidiPortFactory::setMakers(InMaker in, OutMaker out)
{
    inMaker() = std::move(in);
    outMaker() = std::move(out);
}
