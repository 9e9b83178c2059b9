#include "midi/midiportfactory.h"

#ifdef MELVARION_HAVE_JACK
#include "midi/jackmidiinput.h"
#include "midi/jackmidioutput.h"
#endif

#include <QDebug>
#include <QString>

#include <memory>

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

#ifdef MELVARION_HAVE_JACK
namespace {

// RtMidi's own default search: the first compiled API that lists a port, or
// else the last one; what cannot start throws. Where it comes to JACK, ours
// is tried instead of RtMidi's, whose client RtMidi activates as it is made:
// closed again at once, it could stall the JACK server (see RtMidiShell).
template<class Port, class Make>
Port* searchDefault(const Make& make)
{
    std::vector<RtMidi::Api> compiled;
    RtMidi::getCompiledApi(compiled);
    std::unique_ptr<Port> port;
    for (RtMidi::Api api : compiled) {
        port.reset();
        port.reset(make(api));
        if (port->getPortCount())
            break;
    }
    if (!port)
        throw RtMidiError("MidiPortFactory: no compiled MIDI API", RtMidiError::UNSPECIFIED);
    return port.release();
}

} // namespace
#endif

RtMidiIn* MidiPortFactory::createIn(const std::string& clientName, unsigned int queueSizeLimit)
{
    return create<RtMidiIn>([&](RtMidi::Api api) {
        if (inMaker())
            return inMaker()(api, clientName, queueSizeLimit);
#ifdef MELVARION_HAVE_JACK
        // On JACK, inputs are our own (see JackMidiInput).
        const auto make = [&](RtMidi::Api one) {
            return one == RtMidi::UNIX_JACK ? JackMidiInput::create(clientName, queueSizeLimit)
                                            : new RtMidiIn(one, clientName, queueSizeLimit);
        };
        return api == RtMidi::UNSPECIFIED ? searchDefault<RtMidiIn>(make) : make(api);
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
        const auto make = [&](RtMidi::Api one) {
            return one == RtMidi::UNIX_JACK ? JackMidiOutput::create(clientName) : new RtMidiOut(one, clientName);
        };
        return api == RtMidi::UNSPECIFIED ? searchDefault<RtMidiOut>(make) : make(api);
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
