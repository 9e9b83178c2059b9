#pragma once

#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// A JACK client with one MIDI output port "out" and, optionally, one MIDI
// input port "in", for driving a MIDI program from tests and benchmarks.
// Messages given to send() leave on the next process cycles, in order, at
// frame offset 0 of their cycle; everything that arrives on "in" is kept with
// the frame time of its arrival. The client talks to the server named by
// JACK_DEFAULT_SERVER and never starts one.
class JackTestClient
{
public:
    using Bytes = std::vector<unsigned char>;

    struct Event
    {
        Bytes bytes;
        jack_nframes_t frame = 0; // absolute frame time of arrival
    };

    explicit JackTestClient(const std::string& name, bool withInput = true);
    ~JackTestClient();
    JackTestClient(const JackTestClient&) = delete;
    JackTestClient& operator=(const JackTestClient&) = delete;

    bool isOpen() const { return client != nullptr; }
    std::string error() const { return errorText; }
    std::string outPortName() const;
    std::string inPortName() const;
    jack_nframes_t sampleRate() const;
    jack_nframes_t bufferSize() const;

    // Full name of the first MIDI port whose short name is shortName, among the
    // ports with the given JackPortIsInput/JackPortIsOutput flag; "" if none.
    std::string findPort(const std::string& shortName, unsigned long flags) const;
    // Waits for such a port to appear; "" after the timeout.
    std::string waitForPort(const std::string& shortName, unsigned long flags, int timeoutMs) const;
    // Every MIDI port of the server (full names) with the given flag.
    std::vector<std::string> ports(unsigned long flags) const;
    // Full names of the ports connected to the given port, in the graph
    // that the server's cycles run now.
    std::vector<std::string> connections(const std::string& port) const;

    // The server makes a connection at once, but its cycles take it up only
    // when one begins with no other change to the graph under way, one or
    // several cycles later: what is sent meanwhile goes the old way, and a
    // new listener misses it. These connect and wait until the cycles carry
    // the connection; false when either fails. A connection the window
    // makes is carried once connections() shows it.
    bool connectOutTo(const std::string& destination);
    bool connectInFrom(const std::string& source);

    // Queues one message (any length, any bytes). Blocks while the queue is full.
    void send(const Bytes& message);
    // Queues the messages so that they leave together, in one cycle (as long
    // as they fit in one port buffer), the way a player's chord or a quick
    // tap arrives.
    void sendBurst(const std::vector<Bytes>& messages);
    // Messages per second that leave at most; 0 sends as many per cycle as fit.
    void setRate(double messagesPerSecond);
    // True once everything given to send() has left.
    bool allSent() const;
    // Messages given to send() that have not left yet.
    uint64_t waitingToLeave() const { return queuedCount.load() - sentCount.load(); }
    bool waitAllSent(int timeoutMs) const;

    // Takes what has arrived since the last call into received() and returns it.
    const std::vector<Event>& poll();
    const std::vector<Event>& received() const { return events; }
    void clearReceived();
    // Polls until at least count events have arrived in all; false on timeout.
    bool waitForCount(size_t count, int timeoutMs);
    // Polls for quietMs after the last arrival (at most timeoutMs in all).
    void settle(int quietMs, int timeoutMs = 10000);

    // Frame times at which the sent messages left, in order (as far as polled).
    const std::vector<jack_nframes_t>& sentFrames();
    // Arrivals lost because the receive queue was full (should stay 0).
    uint64_t lostOnArrival() const { return arrivalOverflows.load(); }
    // Messages dropped because no port buffer could hold them (empty or too long).
    uint64_t unsendableCount() const { return unsendable.load(); }
    // The longest message one cycle can carry.
    size_t maxMessageSize() const { return maxEventSize.load(); }
    jack_nframes_t frameTime() const;

    // The client's own cycles, to see whether the server keeps running them:
    // how many there were and the longest wait between two, since the reset.
    void resetCycleWatch();
    uint64_t cyclesWatched() const { return cycles.load(); }
    uint64_t longestCycleGapUs() const { return longestGap.load(); }
    // Frame time at which the client's latest cycle began, set once that
    // cycle has taken what was queued: two clients that show the same one
    // send what is queued now in the same next cycle.
    jack_nframes_t lastCycleStart() const { return latestCycle.load(); }

private:
    bool waitUntilConnected(const std::string& source, const std::string& destination) const;
    static int processCallback(jack_nframes_t frames, void* self);
    int process(jack_nframes_t frames);
    void drainSentLog();

    jack_client_t* client = nullptr;
    jack_port_t* outPort = nullptr;
    jack_port_t* inPort = nullptr;
    jack_ringbuffer_t* toSend = nullptr;
    jack_ringbuffer_t* arrived = nullptr;
    jack_ringbuffer_t* sentLog = nullptr;
    std::atomic<double> rate{0.0};
    double credit = 0.0;
    std::atomic<uint64_t> queuedCount{0};
    std::atomic<uint64_t> sentCount{0};
    std::atomic<uint64_t> arrivalOverflows{0};
    std::atomic<uint64_t> unsendable{0};
    std::atomic<size_t> maxEventSize{0};
    std::atomic<uint64_t> cycles{0};
    std::atomic<uint64_t> longestGap{0};
    std::atomic<jack_time_t> lastCycle{0};
    std::atomic<jack_nframes_t> latestCycle{0};
    std::vector<Event> events;
    std::vector<jack_nframes_t> sent;
    std::string errorText;
};
