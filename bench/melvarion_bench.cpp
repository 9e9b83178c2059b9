// Latency and throughput of the program's MIDI road, measured on a private
// JACK server (run it with bench/run). Times are JACK frame times: a message
// leaves at the start of a cycle and is seen at the start of the cycle in
// which it arrives, so every figure is a whole number of periods.
#include "jackecho.h"
#include "melvarionmodel.h"
#include "melvarionrun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using Bytes = JackTestClient::Bytes;

namespace {

struct Figures
{
    double median = 0;
    double p99 = 0;
    size_t count = 0;
};

Figures figures(std::vector<long> frames)
{
    Figures f;
    f.count = frames.size();
    if (frames.empty())
        return f;
    std::sort(frames.begin(), frames.end());
    f.median = double(frames[frames.size() / 2]);
    f.p99 = double(frames[std::min(frames.size() - 1, size_t(double(frames.size()) * 0.99))]);
    return f;
}

// Sends one message and returns the frames until the first answer, -1 if none comes.
long ping(JackTestClient& client, const Bytes& message, const Bytes& expected)
{
    client.clearReceived();
    const size_t before = client.sentFrames().size();
    client.send(message);
    if (!client.waitForCount(1, 2000) || !client.waitAllSent(2000))
        return -1;
    const auto& sent = client.sentFrames();
    if (sent.size() <= before)
        return -1;
    const JackTestClient::Event& answer = client.received().front();
    if (!expected.empty() && answer.bytes != expected)
        return -1;
    return long(answer.frame - sent[before]);
}

void pause(std::mt19937& random)
{
    // Keeps the pings from locking onto one phase of the cycle.
    QThread::usleep(200 + random() % 2000);
}

bool startProgram(MelvarionRun& run)
{
    QString why;
    if (!run.start(&why)) {
        std::fprintf(stderr, "cannot start the program: %s\n", qPrintable(why));
        return false;
    }
    return true;
}

void printRow(const char* what, const Figures& f, double msPerFrame)
{
    std::printf("  %-34s median %6.0f frames (%5.2f ms)   99th %6.0f frames (%5.2f ms)   n=%zu\n", what, f.median,
                f.median * msPerFrame, f.p99, f.p99 * msPerFrame, f.count);
}

// Connects the driver to the echo client both ways and lets the
// connections settle; false, said on stderr, when it cannot.
bool wireEcho(JackEcho& echo, JackTestClient& driver)
{
    if (!echo.isOpen() || !driver.isOpen() || !driver.connectOutTo(echo.inPortName())
        || !driver.connectInFrom(echo.outPortName())) {
        std::fprintf(stderr, "cannot set up the echo client\n");
        return false;
    }
    QThread::msleep(100);
    return true;
}

int latency(MelvarionRun& run, int rounds)
{
    JackTestClient& toProgram = run.client();
    JackEcho echo("melvarion-bench-echo");
    JackTestClient toEcho("melvarion-bench-echo-driver");
    if (!wireEcho(echo, toEcho))
        return 1;

    std::mt19937 random(7);
    std::vector<long> viaNote, viaThru, viaEcho;
    int failures = 0;
    for (int i = 0; i < rounds; ++i) {
        int order[] = {0, 1, 2};
        std::shuffle(std::begin(order), std::end(order), random);
        for (int which : order) {
            long frames = -1;
            if (which == 0) {
                // White keys only: a black one could be the power key.
                static const unsigned char whites[] = {48, 50, 52, 53, 55, 57, 59, 60, 62, 64, 65, 67, 69, 71, 72};
                const unsigned char note = whites[i % 15];
                frames = ping(toProgram, {0x90, note, 100}, {0x90, note, 100});
                pause(random);
                ping(toProgram, {0x80, note, 0}, {0x80, note, 0});
                viaNote.push_back(frames);
            } else if (which == 1) {
                frames = ping(toProgram, {0xB0, 1, static_cast<unsigned char>(i & 0x7F)}, {});
                viaThru.push_back(frames);
            } else {
                frames = ping(toEcho, {0x90, 60, 100}, {});
                viaEcho.push_back(frames);
            }
            if (frames < 0)
                ++failures;
            pause(random);
        }
    }
    const auto dropMissing = [](std::vector<long>& v) { v.erase(std::remove(v.begin(), v.end(), -1L), v.end()); };
    dropMissing(viaNote);
    dropMissing(viaThru);
    dropMissing(viaEcho);

    const double msPerFrame = 1000.0 / toProgram.sampleRate();
    const Figures note = figures(viaNote), thru = figures(viaThru), base = figures(viaEcho);
    std::printf("Round-trip latency, %d rounds, period %u frames at %u Hz (%.2f ms)\n", rounds,
                toProgram.bufferSize(), toProgram.sampleRate(), toProgram.bufferSize() * msPerFrame);
    printRow("echo client (baseline)", base, msPerFrame);
    printRow("Melvarion, note (power off)", note, msPerFrame);
    printRow("Melvarion, pass-through", thru, msPerFrame);
    std::printf("  ratio note/baseline:          median %.2f   99th %.2f\n", note.median / base.median, note.p99 / base.p99);
    std::printf("  ratio pass-through/baseline:  median %.2f   99th %.2f\n", thru.median / base.median, thru.p99 / base.p99);
    // Finer than the 99th percentile: the share of rounds that took longer
    // than the fastest round of their kind.
    const auto over = [](const std::vector<long>& v) {
        if (v.empty())
            return 0.0;
        const long fastest = *std::min_element(v.begin(), v.end());
        return 100.0 * double(std::count_if(v.begin(), v.end(), [&](long f) { return f > fastest; })) / double(v.size());
    };
    std::printf("  slower than the fastest round: echo %.1f%%   note %.1f%%   pass-through %.1f%%\n", over(viaEcho),
                over(viaNote), over(viaThru));
    if (failures)
        std::printf("  %d pings got no (right) answer\n", failures);
    return 0;
}

// Sends count messages at the given rate. Returns true when exactly the
// expected messages came out, in order; *lagMs is how long after the last
// message left the test client the program had caught up.
bool sustain(MelvarionRun& run, double rate, int count, bool notes, double* lagMs)
{
    JackTestClient& client = run.client();
    std::vector<Bytes> sent, expected;
    for (int i = 0; i < count; ++i) {
        if (notes) {
            const unsigned char note = static_cast<unsigned char>(21 + (i / 2) % 88);
            if (note == MelvarionModel::powerKey) {
                sent.push_back({0xB0, 2, 3});
                expected.push_back(sent.back());
            } else if (i % 2 == 0) {
                sent.push_back({0x90, note, 100});
                expected.push_back(sent.back());
            } else {
                sent.push_back({0x80, note, 64});
                expected.push_back({0x80, note, 0});
            }
        } else {
            sent.push_back({static_cast<unsigned char>(0xB0 | (i % 16)), static_cast<unsigned char>((i >> 7) & 0x7F),
                            static_cast<unsigned char>(i & 0x7F)});
            expected.push_back(sent.back());
        }
    }
    client.clearReceived();
    client.setRate(rate);
    for (const Bytes& m : sent)
        client.send(m);
    client.waitAllSent(600000);
    client.setRate(0);
    QElapsedTimer timer;
    timer.start();
    const std::vector<Bytes> got = run.collect(600000);
    *lagMs = double(timer.elapsed());
    if (got.size() != expected.size()) {
        std::printf("    %zu of %zu came out\n", got.size(), expected.size());
        return false;
    }
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != expected[i]) {
            std::printf("    message %zu differs\n", i);
            return false;
        }
    return true;
}

int throughput(MelvarionRun& run)
{
    // A rate is sustained when nothing is lost and the program is no more
    // than a few periods behind when the sending stops.
    const double keptUpMs = 20;
    std::printf("Sustained rate with nothing lost (2 s at each rate, power off; kept up: done within %.0f ms of the last message)\n",
                keptUpMs);
    for (bool notes : {true, false}) {
        double best = 0;
        for (double rate : {2500.0, 5000.0, 10000.0, 20000.0, 40000.0, 80000.0, 160000.0, 320000.0, 640000.0}) {
            double lag = 0;
            const bool ok = sustain(run, rate, int(rate * 2), notes, &lag);
            const bool keptUp = lag <= keptUpMs;
            std::printf("  %-13s %8.0f messages/s: %s, caught up %.0f ms after the last\n", notes ? "notes" : "pass-through",
                        rate, ok ? "all through, in order" : "LOST", lag);
            if (!ok || !keptUp)
                break;
            best = rate;
        }
        std::printf("  highest sustained %s rate: %.0f messages/s\n", notes ? "note" : "pass-through", best);
    }
    return 0;
}

int headerChange(MelvarionRun& run, int rounds)
{
    JackTestClient& client = run.client();
    MelvarionModel model;
    const auto feed = [&](const Bytes& m) { model.feed(m); };
    // Power on.
    run.exchange({{0x90, 49, 100}, {0x80, 49, 0}});
    feed({0x90, 49, 100});
    feed({0x80, 49, 0});

    const int headerKeys[] = {58, 61, 66, 68, 70, 73, 75, 82, 87};
    std::mt19937 random(11);
    std::vector<long> afterChange, plain;
    int overtaken = 0, missing = 0;
    for (int i = 0; i < rounds; ++i) {
        const bool change = i % 2 == 0;
        const unsigned char white = 64;
        if (change) {
            const auto black = static_cast<unsigned char>(headerKeys[size_t(i / 2) % (sizeof headerKeys / sizeof *headerKeys)]);
            feed({0x90, black, 100});
            client.clearReceived();
            const size_t before = client.sentFrames().size();
            client.send({0x90, black, 100});
            while (client.sentFrames().size() <= before)
                QThread::usleep(50);
            // The note leaves in the cycle after the header key.
            const std::vector<Bytes> expected = model.feed({0x90, white, 100});
            const long frames = ping(client, {0x90, white, 100}, {});
            if (frames < 0 || expected.empty()) {
                ++missing;
            } else if (client.received().front().bytes != expected.front()) {
                ++overtaken;
            } else {
                afterChange.push_back(frames);
            }
            run.exchange({{0x80, black, 0}, {0x80, white, 0}});
            feed({0x80, black, 0});
            feed({0x80, white, 0});
        } else {
            const std::vector<Bytes> expected = model.feed({0x90, white, 100});
            const long frames = ping(client, {0x90, white, 100}, {});
            if (frames >= 0 && !expected.empty())
                plain.push_back(frames);
            run.exchange({{0x80, white, 0}});
            feed({0x80, white, 0});
        }
        pause(random);
    }
    const double msPerFrame = 1000.0 / client.sampleRate();
    const Figures changed = figures(afterChange), base = figures(plain);
    std::printf("First note after a header change (power on), %d rounds\n", rounds);
    printRow("note, no header change (baseline)", base, msPerFrame);
    printRow("note one cycle after a header key", changed, msPerFrame);
    std::printf("  difference in periods:  median %.2f   99th %.2f\n", (changed.median - base.median) / client.bufferSize(),
                (changed.p99 - base.p99) / client.bufferSize());
    if (overtaken || missing)
        std::printf("  %d notes were mapped before the header change took effect, %d got no answer\n", overtaken, missing);
    return 0;
}


// ---- What the process callbacks do ----
// Run under the callback counter (bench/callbackcount.cpp, preloaded by
// bench/run callback): it counts, per JACK client, what the client's thread
// does inside its process callback and times each cycle, and writes a
// summary of the cycles since the previous one when the process gets
// SIGUSR2. Each path is played once to warm up, then a summary marks the
// start, the path is played to the program and the same messages to the echo
// client at the same time, and a second summary gives the figures.

struct ClientSummary
{
    std::string name;
    std::map<std::string, std::string> values;

    double number(const std::string& key) const
    {
        const auto found = values.find(key);
        return found == values.end() ? 0.0 : std::atof(found->second.c_str());
    }
    bool has(const std::string& key) const
    {
        const auto found = values.find(key);
        return found != values.end() && found->second != "-";
    }
};

struct Summary
{
    std::string program;
    long pid = 0;
    bool complete = false;
    std::vector<ClientSummary> clients;
};

// "key=value key=\"a value\" ..." into a map.
std::map<std::string, std::string> keyValues(const std::string& line)
{
    std::map<std::string, std::string> values;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && line[at] == ' ')
            ++at;
        const size_t equals = line.find('=', at);
        if (equals == std::string::npos)
            break;
        const std::string key = line.substr(at, equals - at);
        size_t end;
        std::string value;
        if (equals + 1 < line.size() && line[equals + 1] == '"') {
            end = line.find('"', equals + 2);
            if (end == std::string::npos)
                end = line.size();
            value = line.substr(equals + 2, end - equals - 2);
            ++end;
        } else {
            end = line.find(' ', equals);
            if (end == std::string::npos)
                end = line.size();
            value = line.substr(equals + 1, end - equals - 1);
        }
        values[key] = value;
        at = end;
    }
    return values;
}

std::vector<Summary> readSummaries(const QString& path)
{
    std::vector<Summary> summaries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return summaries;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const std::string line = raw.toStdString();
        if (line.rfind("# callback report: ", 0) == 0) {
            const auto values = keyValues(line.substr(19));
            Summary summary;
            summary.program = values.count("program") ? values.at("program") : "";
            summary.pid = values.count("pid") ? std::atol(values.at("pid").c_str()) : 0;
            summaries.push_back(summary);
        } else if (line.rfind("# end ", 0) == 0 && !summaries.empty()) {
            summaries.back().complete = true;
        } else if (line.rfind("client=", 0) == 0 && !summaries.empty()) {
            ClientSummary client;
            client.values = keyValues(line);
            client.name = client.values["client"];
            summaries.back().clients.push_back(client);
        }
    }
    return summaries;
}

class CallbackCounter
{
public:
    explicit CallbackCounter(const QString& path) : path(path) {}

    // The counter answers SIGUSR2; without it the signal would end the process.
    static bool loaded()
    {
        struct sigaction current = {};
        sigaction(SIGUSR2, nullptr, &current);
        return current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN;
    }

    // Asks the program and this process for their summaries since the last
    // ones and waits for both; false when one does not come.
    bool take(MelvarionRun& run, Summary* program, Summary* own)
    {
        const long self = long(getpid());
        const auto count = [&](bool mine) {
            size_t n = 0;
            for (const Summary& s : readSummaries(path))
                n += s.complete && ((s.pid == self) == mine) ? 1 : 0;
            return n;
        };
        const size_t programBefore = count(false), ownBefore = count(true);
        run.signal(SIGUSR2);
        raise(SIGUSR2);
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000) {
            QThread::msleep(20);
            if (count(false) > programBefore && count(true) > ownBefore) {
                for (const Summary& s : readSummaries(path)) {
                    if (!s.complete)
                        continue;
                    if (s.pid == self)
                        *own = s;
                    else
                        *program = s;
                }
                return true;
            }
        }
        return false;
    }

private:
    QString path;
};

// WhiteNotes, HeaderThenNote and ControlChanges are the single keyboard's
// paths; the two keyboards' paths also play the white keys above the
// single keyboard's (UpperWhiteNotes) and header keys alone (HeaderKeys).
enum class Stream { WhiteNotes, HeaderThenNote, ControlChanges, UpperWhiteNotes, HeaderKeys };

struct CallbackPath
{
    const char* name;
    Stream stream;
    bool powerOn;
    int burst; // messages per JACK cycle; 1 for a steady stream
};

// White keys only where a note is meant: a black one could be the power key.
const unsigned char whites[] = {48, 50, 52, 53, 55, 57, 59, 60, 62, 64, 65, 67, 69, 71, 72};
// The second keyboard's, none of them the first's.
const unsigned char upperWhites[] = {74, 76, 77, 79, 81, 83, 84, 86, 88, 89, 91, 93, 95, 96, 98};
const unsigned char headerKeys[] = {58, 61, 66, 68, 70, 73, 75, 82, 87};

std::vector<Bytes> messagesOf(Stream stream, int count, int offset)
{
    std::vector<Bytes> messages;
    for (int n = 0; n < count; ++n) {
        const int i = n + offset;
        switch (stream) {
        case Stream::WhiteNotes: {
            const unsigned char note = whites[size_t(i / 2) % sizeof whites];
            messages.push_back(i % 2 == 0 ? Bytes{0x90, note, 100} : Bytes{0x80, note, 0});
            break;
        }
        case Stream::HeaderThenNote: {
            // A header key, the note played under it, both released.
            const unsigned char black = headerKeys[size_t(i / 4) % sizeof headerKeys];
            const unsigned char white = whites[size_t(i / 4) % sizeof whites];
            const Bytes group[] = {{0x90, black, 100}, {0x90, white, 100}, {0x80, black, 0}, {0x80, white, 0}};
            messages.push_back(group[i % 4]);
            break;
        }
        case Stream::ControlChanges:
            // Controllers 1 to 31: no channel mode messages.
            messages.push_back({static_cast<unsigned char>(0xB0 | (i % 16)), static_cast<unsigned char>(1 + (i / 16) % 31),
                                static_cast<unsigned char>(i & 0x7F)});
            break;
        case Stream::UpperWhiteNotes: {
            const unsigned char note = upperWhites[size_t(i / 2) % sizeof upperWhites];
            messages.push_back(i % 2 == 0 ? Bytes{0x90, note, 100} : Bytes{0x80, note, 0});
            break;
        }
        case Stream::HeaderKeys: {
            const unsigned char black = headerKeys[size_t(i / 2) % sizeof headerKeys];
            messages.push_back(i % 2 == 0 ? Bytes{0x90, black, 100} : Bytes{0x80, black, 0});
            break;
        }
        }
    }
    return messages;
}

constexpr size_t noOutput = size_t(-1);

// Messages that came out later than the cycle after the one they left in:
// the road missed the period it has for them, as the round-trip latency
// shows it, but over every message of a path.
struct Lateness
{
    size_t measured = 0, late = 0;
    jack_nframes_t latest = 0; // frames from leaving to coming out, the most

    void add(jack_nframes_t left, size_t output, const std::vector<jack_nframes_t>& outputFrames,
             jack_nframes_t period)
    {
        if (output == noOutput || output >= outputFrames.size())
            return;
        const jack_nframes_t frames = outputFrames[output] - left;
        ++measured;
        late += frames > period ? 1 : 0;
        latest = std::max(latest, frames);
    }

    void print(jack_nframes_t period) const
    {
        if (measured)
            std::printf("    %zu of %zu messages came out more than one period after they left (the latest after %u)\n", late,
                        measured, unsigned(latest / period));
    }
};

// When each of the program's answers came: everything received since the
// listener's received() was cleared, but the end markers of
// MelvarionRun::collect (song position pointers, which no path plays).
std::vector<jack_nframes_t> answerFrames(JackTestClient& listener)
{
    std::vector<jack_nframes_t> frames;
    for (const JackTestClient::Event& e : listener.received())
        if (e.bytes.empty() || e.bytes[0] != 0xF2)
            frames.push_back(e.frame);
    return frames;
}

// Plays the messages to the program and to the echo client side by side, at
// the given rate (in bursts when burst > 1), and checks what comes out of the
// program against the model. False when something is missing or wrong.
bool playSideBySide(MelvarionRun& run, JackTestClient& echoDriver, MelvarionModel& model, const std::vector<Bytes>& messages,
                    int burst, double rate, const char* part, Lateness* lateness = nullptr)
{
    JackTestClient& client = run.client();
    std::vector<Bytes> expected;
    std::vector<size_t> firstOutput;
    for (const Bytes& m : messages) {
        const std::vector<Bytes> out = model.feed(m);
        firstOutput.push_back(out.empty() ? noOutput : expected.size());
        expected.insert(expected.end(), out.begin(), out.end());
    }
    client.clearReceived();
    const size_t before = client.sentFrames().size();
    echoDriver.clearReceived();
    if (burst <= 1) {
        client.setRate(rate);
        echoDriver.setRate(rate);
        for (const Bytes& m : messages) {
            client.send(m);
            echoDriver.send(m);
        }
    } else {
        // Each burst leaves in one cycle; the bursts come at the given rate
        // in the server's time, counted in its cycles, so that a server that
        // falls behind the clock does not get two bursts in one cycle.
        const double cyclesPerBurst = burst / rate * client.sampleRate() / client.bufferSize();
        client.resetCycleWatch();
        uint64_t sent = 0;
        for (size_t at = 0; at < messages.size(); at += size_t(burst), ++sent) {
            while (double(client.cyclesWatched()) < double(sent) * cyclesPerBurst)
                QThread::usleep(100);
            const std::vector<Bytes> chunk(messages.begin() + long(at),
                                           messages.begin() + long(std::min(messages.size(), at + size_t(burst))));
            client.sendBurst(chunk);
            echoDriver.sendBurst(chunk);
        }
    }
    const int allowMs = int(1000.0 * double(messages.size()) / rate) + 60000;
    client.waitAllSent(allowMs);
    echoDriver.waitAllSent(allowMs);
    client.setRate(0);
    echoDriver.setRate(0);
    const std::vector<Bytes> got = run.collect(60000);
    echoDriver.waitForCount(messages.size(), 10000);
    if (got != expected) {
        size_t same = 0;
        while (same < got.size() && same < expected.size() && got[same] == expected[same])
            ++same;
        std::printf("    %s: the program's output differs from the model's from message %zu on (%zu out, %zu expected)\n",
                    part, same, got.size(), expected.size());
    }
    if (echoDriver.received().size() != messages.size())
        std::printf("    %s: the echo client returned %zu of %zu\n", part, echoDriver.received().size(), messages.size());
    const std::vector<jack_nframes_t>& left = client.sentFrames();
    if (lateness && got == expected && left.size() >= before + messages.size()) {
        const std::vector<jack_nframes_t> frames = answerFrames(client);
        for (size_t k = 0; k < messages.size(); ++k)
            lateness->add(left[before + k], firstOutput[k], frames, client.bufferSize());
    }
    return got == expected && echoDriver.received().size() == messages.size();
}

// The clients of one kind added up: counts summed, times of the one that
// carried the most messages.
struct Row
{
    const char* label = "";
    bool found = false;
    double messages = 0, allocations = 0, frees = 0, locks = 0, waited = 0, longestWaitUs = 0, debugLines = 0,
           systemCalls = 0;
    bool debugSeen = false;
    double cycles = 0, lost = 0, median = 0, p99 = 0, worst = 0, share = 0, over90 = 0, busiest = -1;
    std::string clients;

    void add(const ClientSummary& c)
    {
        const double own = c.number("midi_ports_in") > 0 ? c.number("messages_in") : c.number("messages_out");
        found = true;
        messages += own;
        allocations += c.number("allocations");
        frees += c.number("frees");
        locks += c.number("locks");
        waited += c.number("locks_waited");
        longestWaitUs = std::max(longestWaitUs, c.number("longest_wait_us"));
        debugSeen = debugSeen || c.has("debug_lines");
        debugLines += c.number("debug_lines");
        systemCalls += c.number("system_calls");
        lost += c.number("lost_cycles");
        if (!clients.empty())
            clients += ", ";
        clients += c.name;
        if (own > busiest) {
            busiest = own;
            cycles = c.number("cycles");
            median = c.number("median_us");
            p99 = c.number("p99_us");
            worst = c.number("worst_us");
            share = c.number("p99_share");
            over90 = c.number("over_90pct");
        }
    }

    void print() const
    {
        if (!found) {
            std::printf("  %-18s (no such client)\n", label);
            return;
        }
        const auto per = [&](double v) { return messages > 0 ? v / messages : 0.0; };
        char debug[16];
        if (debugSeen)
            std::snprintf(debug, sizeof debug, "%6.2f", per(debugLines));
        else
            std::snprintf(debug, sizeof debug, "%6s", "-");
        std::printf("  %-18s %7.0f %7.2f %7.2f %7.2f (%4.0f, %6.0f us) %s %7.2f   %6.1f %7.1f %8.1f %6.1f%% %6.0f\n", label,
                    messages, per(allocations), per(frees), per(locks), waited, longestWaitUs, debug, per(systemCalls),
                    median, p99, worst, share, over90);
        if (lost > 0)
            std::printf("    %.0f cycles were not kept: MELVARION_CALLBACK_CYCLES is too small for this run\n", lost);
    }
};

void printCallbackColumns()
{
    std::printf("  per message: allocations, frees, mutex locks (how many waited, longest wait), debug lines, system calls\n");
    std::printf("  and wake-ups; callback time over all cycles: median, 99th percentile, worst, 99th as a share of the\n");
    std::printf("  period, cycles that took more than 90%% of the period\n");
    std::printf("  %-18s %7s %7s %7s %7s %19s %6s %7s   %6s %7s %8s %7s %6s\n", "", "msgs", "allocs", "frees", "locks",
                "(waited, longest)", "debug", "syscall", "median", "p99", "worst", "p99/T", ">0.9T");
}

int callbackWork(MelvarionRun& run, double seconds)
{
    const QString path = qEnvironmentVariable("MELVARION_CALLBACK_REPORT");
    if (!CallbackCounter::loaded() || path.isEmpty()) {
        std::fprintf(stderr, "the callback counter is not loaded: run this with bench/run callback\n");
        return 1;
    }
    CallbackCounter counter(path);
    JackEcho echo("melvarion-bench-echo");
    JackTestClient echoDriver("melvarion-bench-echo-driver");
    if (!wireEcho(echo, echoDriver))
        return 1;

    const double rate = 2000;
    const CallbackPath paths[] = {
        {"white-key notes, power off", Stream::WhiteNotes, false, 1},
        {"white-key notes, power off, bursts of 5", Stream::WhiteNotes, false, 5},
        {"white-key notes, power on", Stream::WhiteNotes, true, 1},
        {"white-key notes, power on, bursts of 5", Stream::WhiteNotes, true, 5},
        {"header keys followed by notes", Stream::HeaderThenNote, true, 1},
        {"header keys followed by notes, bursts of 5", Stream::HeaderThenNote, true, 5},
        {"control changes (pass-through)", Stream::ControlChanges, true, 1},
    };
    JackTestClient& client = run.client();
    const double periodUs = 1e6 * client.bufferSize() / client.sampleRate();
    std::printf("Inside the process callbacks: period %u frames at %u Hz (%.0f us), %s, %.0f messages/s, %.1f s per path\n",
                client.bufferSize(), client.sampleRate(), periodUs,
                echo.isRealtime() ? "real-time scheduling" : "no real-time scheduling", rate, seconds);
    printCallbackColumns();

    MelvarionModel model;
    int status = 0;
    int offset = 0;
    for (const CallbackPath& p : paths) {
        if (p.powerOn != model.power()) {
            const std::vector<Bytes> power = {{0x90, MelvarionModel::powerKey, 100}, {0x80, MelvarionModel::powerKey, 0}};
            run.exchange(power);
            for (const Bytes& m : power)
                model.feed(m);
        }
        const int count = int(rate * seconds) / 20 * 20;
        std::printf("%s\n", p.name);
        std::fflush(stdout);
        // Warm-up: whatever the path uses first is in place before counting.
        bool ok = playSideBySide(run, echoDriver, model, messagesOf(p.stream, 1000, offset), p.burst, rate, "warm-up");
        offset += 1000;
        Summary programBefore, ownBefore, program, own;
        if (!counter.take(run, &programBefore, &ownBefore)) {
            std::fprintf(stderr, "no summary came from the callback counter\n");
            return 1;
        }
        Lateness lateness;
        ok = playSideBySide(run, echoDriver, model, messagesOf(p.stream, count, offset), p.burst, rate, "counted",
                            &lateness)
             && ok;
        offset += count;
        if (!counter.take(run, &program, &own)) {
            std::fprintf(stderr, "no summary came from the callback counter\n");
            return 1;
        }
        if (!ok)
            status = 1;
        Row input, output, echoRow;
        input.label = "input callback";
        output.label = "output callback";
        echoRow.label = "echo client";
        for (const ClientSummary& c : program.clients) {
            if (c.number("cycles") == 0)
                continue;
            if (c.number("midi_ports_in") > 0)
                input.add(c);
            else if (c.number("midi_ports_out") > 0)
                output.add(c);
        }
        for (const ClientSummary& c : own.clients)
            if (c.name == "melvarion-bench-echo")
                echoRow.add(c);
        // The stream's rate in the server's time: a server that skips or
        // stretches cycles shows here.
        if (input.found && input.cycles > 0)
            std::printf("    %.0f messages in %.0f cycles: %.0f a second of the server's time\n", input.messages, input.cycles,
                        input.messages * client.sampleRate() / (input.cycles * client.bufferSize()));
        lateness.print(client.bufferSize());
        input.print();
        output.print();
        echoRow.print();
        std::fflush(stdout);
    }
    return status;
}

// ---- Two keyboards at once ----
// Each input of the program is a JACK client of its own, and the server runs
// clients that do not depend on each other side by side: two keyboards
// played in the same cycle (a keyboard and a pad controller, say) reach the
// program on two receive threads at once, and both want the road. Keyboard
// 1 is the driver of MelvarionRun, on "Melvarion MIDI In". Keyboard 2 is a
// client of the benchmark's own, made before the program starts; the
// program is melvarion_twoinputs, which selects that client's port in MIDI
// I/O before the window scans the ports, so that it opens as an input of its
// own. What the program plays is read on keyboard 1's input.

struct TwoKeyboards
{
    // Declared first, so that it goes after the program.
    std::unique_ptr<JackTestClient> second;
    MelvarionRun run;
    // The program's JACK clients that the two keyboards feed.
    std::string firstInput, secondInput;

    JackTestClient& first() { return run.client(); }
};

std::string clientOfPort(const std::string& port)
{
    return port.substr(0, port.find(':'));
}

bool startTwoKeyboards(TwoKeyboards& two)
{
    two.second = std::make_unique<JackTestClient>("melvarion-bench-second");
    if (!two.second->isOpen() || !two.second->error().empty()) {
        std::fprintf(stderr, "cannot open the second keyboard's client: %s\n", two.second->error().c_str());
        return false;
    }
    qputenv("MELVARION_BENCH_SECOND_INPUT", QByteArray::fromStdString(two.second->outPortName()));
    two.run.setProgram(QStringLiteral(MELVARION_TWOINPUTS_BINARY));
    if (!startProgram(two.run))
        return false;
    QElapsedTimer timer;
    timer.start();
    std::vector<std::string> secondTo;
    while ((secondTo = two.second->connections(two.second->outPortName())).empty() && timer.elapsed() < 20000)
        QThread::msleep(20);
    const std::vector<std::string> firstTo = two.first().connections(two.first().outPortName());
    if (firstTo.size() != 1 || secondTo.size() != 1) {
        std::fprintf(stderr, "the program did not open the second keyboard's port as an input\n");
        return false;
    }
    two.firstInput = clientOfPort(firstTo.front());
    two.secondInput = clientOfPort(secondTo.front());
    // Keyboard 2 listens to the program as well, though nobody reads what it
    // hears: so it runs after the program's output client in a cycle, as
    // keyboard 1 does, and the two keyboards stand in the same place of the
    // server's graph. (Without it, the server may run the second input
    // before the output client, and a message of keyboard 2 goes out in the
    // cycle it came in.)
    const std::vector<std::string> firstFrom = two.first().connections(two.first().inPortName());
    if (firstFrom.size() != 1 || !two.second->connectInFrom(firstFrom.front())) {
        std::fprintf(stderr, "cannot connect the second keyboard to the program's output\n");
        return false;
    }
    if (two.firstInput == two.secondInput) {
        std::fprintf(stderr, "both keyboards feed one JACK client of the program (%s)\n", two.firstInput.c_str());
        return false;
    }
    // The second road is open once a message from it comes back.
    JackTestClient& listener = two.first();
    timer.restart();
    while (timer.elapsed() < 20000) {
        listener.clearReceived();
        two.second->send({0xBF, 1, 0});
        if (listener.waitForCount(1, 200)) {
            listener.settle(100);
            listener.clearReceived();
            return true;
        }
    }
    std::fprintf(stderr, "nothing came back through the second input\n");
    return false;
}

// Queues each keyboard's messages so that both leave in the same cycle: once
// both clients have run in the cycle under way, the next one takes both
// (unless it starts between the two, which the callers count).
void sendTogether(JackTestClient& a, const std::vector<Bytes>& forA, JackTestClient& b, const std::vector<Bytes>& forB)
{
    QElapsedTimer timer;
    timer.start();
    while (a.lastCycleStart() != b.lastCycleStart()) {
        // A thread that sleeps may wake cycles later: this waits for a
        // cycle or two without sleeping.
        if (timer.elapsed() >= 2)
            QThread::usleep(20);
    }
    if (!forA.empty())
        a.sendBurst(forA);
    if (!forB.empty())
        b.sendBurst(forB);
}

// One message of a keyboard and the frame time of the cycle it left in.
struct Played
{
    Bytes bytes;
    jack_nframes_t frame;
    // Where its first answer is in the program's output, once checked.
    size_t output = noOutput;
};

// Whether the output from `at` on is what the model gives for some order of
// these messages that keeps each keyboard's own order. On success the model
// is left as that order leaves it and `at` is past its output.
bool matchSomeOrder(MelvarionModel& model, Played* a, size_t na, Played* b, size_t nb, const std::vector<Bytes>& got,
                    size_t& at, long& budget)
{
    if (na == 0 && nb == 0)
        return true;
    if (--budget < 0)
        return false;
    for (const bool fromA : {true, false}) {
        if ((fromA ? na : nb) == 0)
            continue;
        Played& first = *(fromA ? a : b);
        MelvarionModel tried = model;
        const std::vector<Bytes> out = tried.feed(first.bytes);
        if (got.size() - at < out.size() || !std::equal(out.begin(), out.end(), got.begin() + long(at)))
            continue;
        // Set on every way tried; what the order found sets is what stays.
        first.output = out.empty() ? noOutput : at;
        size_t next = at + out.size();
        if (fromA ? matchSomeOrder(tried, a + 1, na - 1, b, nb, got, next, budget)
                  : matchSomeOrder(tried, a, na, b + 1, nb - 1, got, next, budget)) {
            model = tried;
            at = next;
            return true;
        }
    }
    return false;
}

constexpr size_t allExplained = size_t(-1);

// Checks the program's output against the model. Messages that left in one
// cycle reach the program's two receive threads at once, and either may go
// first: the program's order of them is right when it keeps each keyboard's
// own. Everything of a cycle comes before everything of the next. Returns
// the first output that no such order explains, or allExplained; the model
// ends where the messages leave it either way.
size_t checkTwoKeyboards(MelvarionModel& model, std::vector<Played>& a, std::vector<Played>& b,
                         const std::vector<Bytes>& got)
{
    size_t i = 0, j = 0, at = 0, differs = allExplained;
    while (i < a.size() || j < b.size()) {
        jack_nframes_t frame;
        if (i == a.size())
            frame = b[j].frame;
        else if (j == b.size())
            frame = a[i].frame;
        else
            frame = int32_t(a[i].frame - b[j].frame) <= 0 ? a[i].frame : b[j].frame;
        size_t ni = i, nj = j;
        while (ni < a.size() && a[ni].frame == frame)
            ++ni;
        while (nj < b.size() && b[nj].frame == frame)
            ++nj;
        long budget = 1000000;
        if (differs != allExplained
            || !matchSomeOrder(model, a.data() + i, ni - i, b.data() + j, nj - j, got, at, budget)) {
            if (differs == allExplained)
                differs = at;
            // Past the first difference the model only follows.
            for (size_t k = i; k < ni; ++k)
                model.feed(a[k].bytes);
            for (size_t k = j; k < nj; ++k)
                model.feed(b[k].bytes);
        }
        i = ni;
        j = nj;
    }
    if (differs == allExplained && at != got.size())
        differs = at;
    return differs;
}

// The frames at which the messages queued since `before` left.
std::vector<Played> playedSince(JackTestClient& client, size_t before, const std::vector<Bytes>& messages)
{
    const std::vector<jack_nframes_t>& frames = client.sentFrames();
    std::vector<Played> played;
    for (size_t k = 0; k < messages.size() && before + k < frames.size(); ++k)
        played.push_back({messages[k], frames[before + k]});
    return played;
}

// Plays each keyboard its messages in steps of `burst` messages per keyboard
// that leave in one cycle, a step every burst / rate seconds of the server's
// time (counted in its cycles); the echo client gets both keyboards' part of
// a step in one cycle. Checks what comes out of the program against the
// model; false when something is missing or wrong. *split counts the steps
// whose two parts left in different cycles.
bool playTwoKeyboards(TwoKeyboards& two, JackTestClient& echoDriver, MelvarionModel& model,
                      const std::vector<Bytes>& forFirst, const std::vector<Bytes>& forSecond, int burst, double rate,
                      const char* part, size_t* split, Lateness* lateness = nullptr)
{
    JackTestClient& a = two.first();
    JackTestClient& b = *two.second;
    a.clearReceived();
    b.clearReceived();
    echoDriver.clearReceived();
    const size_t beforeA = a.sentFrames().size(), beforeB = b.sentFrames().size();
    const size_t step = size_t(std::max(1, burst));
    const size_t steps = (std::max(forFirst.size(), forSecond.size()) + step - 1) / step;
    const double cyclesPerStep = double(step) / rate * a.sampleRate() / a.bufferSize();
    const auto slice = [&](const std::vector<Bytes>& all, size_t n) {
        const size_t from = std::min(all.size(), n * step), to = std::min(all.size(), (n + 1) * step);
        return std::vector<Bytes>(all.begin() + long(from), all.begin() + long(to));
    };
    a.resetCycleWatch();
    for (size_t n = 0; n < steps; ++n) {
        while (double(a.cyclesWatched()) < double(n) * cyclesPerStep)
            QThread::usleep(100);
        const std::vector<Bytes> forA = slice(forFirst, n), forB = slice(forSecond, n);
        sendTogether(a, forA, b, forB);
        std::vector<Bytes> both = forA;
        both.insert(both.end(), forB.begin(), forB.end());
        echoDriver.sendBurst(both);
    }
    const int allowMs = int(1000.0 * double(steps) * double(step) / rate) + 60000;
    a.waitAllSent(allowMs);
    b.waitAllSent(allowMs);
    echoDriver.waitAllSent(allowMs);
    const std::vector<Bytes> got = two.run.collect(60000);
    const size_t total = forFirst.size() + forSecond.size();
    echoDriver.waitForCount(total, 10000);

    std::vector<Played> playedA = playedSince(a, beforeA, forFirst), playedB = playedSince(b, beforeB, forSecond);
    if (playedA.size() != forFirst.size() || playedB.size() != forSecond.size()) {
        std::printf("    %s: the keyboards' clients did not log when every message left\n", part);
        return false;
    }
    for (size_t n = 0; n < steps; ++n)
        if (n * step < playedA.size() && n * step < playedB.size()
            && playedA[n * step].frame != playedB[n * step].frame)
            ++*split;
    const size_t differs = checkTwoKeyboards(model, playedA, playedB, got);
    if (differs != allExplained)
        std::printf("    %s: the program's output differs from every order the model allows from message %zu on (%zu out)\n",
                    part, differs, got.size());
    if (echoDriver.received().size() != total)
        std::printf("    %s: the echo client returned %zu of %zu\n", part, echoDriver.received().size(), total);
    if (lateness && differs == allExplained) {
        const std::vector<jack_nframes_t> frames = answerFrames(a);
        for (const std::vector<Played>* played : {&playedA, &playedB})
            for (const Played& p : *played)
                lateness->add(p.frame, p.output, frames, a.bufferSize());
    }
    return differs == allExplained && echoDriver.received().size() == total;
}

struct TwoKeyboardPath
{
    const char* name;
    Stream first, second;
    bool powerOn;
    int burst; // messages per keyboard and JACK cycle
};

int callbackTwoKeyboards(TwoKeyboards& two, double seconds)
{
    const QString path = qEnvironmentVariable("MELVARION_CALLBACK_REPORT");
    if (!CallbackCounter::loaded() || path.isEmpty()) {
        std::fprintf(stderr, "the callback counter is not loaded: run this with bench/run callback two\n");
        return 1;
    }
    CallbackCounter counter(path);
    JackEcho echo("melvarion-bench-echo");
    JackTestClient echoDriver("melvarion-bench-echo-driver");
    if (!wireEcho(echo, echoDriver))
        return 1;

    // Each keyboard plays as fast as the single keyboard of callbackWork.
    const double rate = 2000;
    const TwoKeyboardPath paths[] = {
        {"white-key notes, power off: chords on two keyboards", Stream::WhiteNotes, Stream::UpperWhiteNotes, false, 1},
        {"white-key notes, power off: chords on two keyboards, bursts of 5 on each", Stream::WhiteNotes,
         Stream::UpperWhiteNotes, false, 5},
        {"white-key notes, power on: chords on two keyboards", Stream::WhiteNotes, Stream::UpperWhiteNotes, true, 1},
        {"white-key notes, power on: chords on two keyboards, bursts of 5 on each", Stream::WhiteNotes,
         Stream::UpperWhiteNotes, true, 5},
        {"header keys on keyboard 1, notes on keyboard 2 in the same cycles", Stream::HeaderKeys, Stream::WhiteNotes, true, 1},
        {"header keys on keyboard 1, notes on keyboard 2, bursts of 5 on each", Stream::HeaderKeys, Stream::WhiteNotes, true,
         5},
        {"control changes on both keyboards (pass-through)", Stream::ControlChanges, Stream::ControlChanges, true, 1},
    };
    JackTestClient& client = two.first();
    const double periodUs = 1e6 * client.bufferSize() / client.sampleRate();
    std::printf("Inside the process callbacks, two keyboards at once: period %u frames at %u Hz (%.0f us), %s,\n"
                "%.0f messages/s from each keyboard in the same cycles, %.1f s per path\n",
                client.bufferSize(), client.sampleRate(), periodUs,
                echo.isRealtime() ? "real-time scheduling" : "no real-time scheduling", rate, seconds);
    std::printf("  keyboard 1 feeds the program's client \"%s\", keyboard 2 \"%s\"\n", two.firstInput.c_str(),
                two.secondInput.c_str());
    printCallbackColumns();

    MelvarionModel model;
    int status = 0;
    int offset = 0;
    for (const TwoKeyboardPath& p : paths) {
        if (p.powerOn != model.power()) {
            const std::vector<Bytes> power = {{0x90, MelvarionModel::powerKey, 100}, {0x80, MelvarionModel::powerKey, 0}};
            two.run.exchange(power);
            for (const Bytes& m : power)
                model.feed(m);
        }
        const int count = int(rate * seconds) / 20 * 20;
        // Control changes of the other eight channels on keyboard 2.
        const int shift = p.second == Stream::ControlChanges ? 8 : 0;
        std::printf("%s\n", p.name);
        std::fflush(stdout);
        size_t split = 0;
        bool ok = playTwoKeyboards(two, echoDriver, model, messagesOf(p.first, 1000, offset),
                                   messagesOf(p.second, 1000, offset + shift), p.burst, rate, "warm-up", &split);
        offset += 1000;
        split = 0;
        Summary programBefore, ownBefore, program, own;
        if (!counter.take(two.run, &programBefore, &ownBefore)) {
            std::fprintf(stderr, "no summary came from the callback counter\n");
            return 1;
        }
        Lateness lateness;
        ok = playTwoKeyboards(two, echoDriver, model, messagesOf(p.first, count, offset),
                              messagesOf(p.second, count, offset + shift), p.burst, rate, "counted", &split, &lateness)
             && ok;
        offset += count;
        if (!counter.take(two.run, &program, &own)) {
            std::fprintf(stderr, "no summary came from the callback counter\n");
            return 1;
        }
        if (!ok)
            status = 1;
        Row first, second, output, echoRow;
        first.label = "input, keyboard 1";
        second.label = "input, keyboard 2";
        output.label = "output callback";
        echoRow.label = "echo client";
        for (const ClientSummary& c : program.clients) {
            if (c.number("cycles") == 0)
                continue;
            if (c.name == two.firstInput)
                first.add(c);
            else if (c.name == two.secondInput)
                second.add(c);
            else if (c.number("midi_ports_out") > 0 && c.number("midi_ports_in") == 0)
                output.add(c);
        }
        for (const ClientSummary& c : own.clients)
            if (c.name == "melvarion-bench-echo")
                echoRow.add(c);
        if (first.found && first.cycles > 0)
            std::printf("    %.0f + %.0f messages in %.0f cycles: %.0f a second from each keyboard in the server's time\n",
                        first.messages, second.messages, first.cycles,
                        first.messages * client.sampleRate() / (first.cycles * client.bufferSize()));
        if (split)
            std::printf("    %zu steps of %zu left in different cycles on the two keyboards\n", split,
                        size_t(count / std::max(1, p.burst)));
        lateness.print(client.bufferSize());
        first.print();
        second.print();
        const double messages = first.messages + second.messages;
        if (messages > 0)
            std::printf("  %-18s %7.0f messages, %.3f system calls and wake-ups per message\n", "both inputs", messages,
                        (first.systemCalls + second.systemCalls) / messages);
        output.print();
        echoRow.print();
        std::fflush(stdout);
    }
    return status;
}

// Sends one message from each keyboard in one cycle and waits for the
// answers: frames from the cycle each left in to the arrival of what it
// should give (nothing is waited for where that is empty).
struct ChordAnswer
{
    long first = -1, second = -1;
    jack_nframes_t left = 0; // the cycle keyboard 1's message left in
    bool together = false;   // both left in the same cycle
    bool unexpected = false; // something else came
};

ChordAnswer chord(TwoKeyboards& two, const Bytes& onFirst, const Bytes& fromFirst, const Bytes& onSecond,
                  const Bytes& fromSecond)
{
    ChordAnswer answer;
    JackTestClient& a = two.first();
    JackTestClient& b = *two.second;
    a.clearReceived();
    b.clearReceived();
    const size_t beforeA = a.sentFrames().size(), beforeB = b.sentFrames().size();
    sendTogether(a, {onFirst}, b, {onSecond});
    if (!a.waitAllSent(2000) || !b.waitAllSent(2000))
        return answer;
    const size_t expected = (fromFirst.empty() ? 0 : 1) + (fromSecond.empty() ? 0 : 1);
    a.waitForCount(expected, 2000);
    const auto& framesA = a.sentFrames();
    const auto& framesB = b.sentFrames();
    if (framesA.size() <= beforeA || framesB.size() <= beforeB)
        return answer;
    answer.left = framesA[beforeA];
    answer.together = framesA[beforeA] == framesB[beforeB];
    for (const JackTestClient::Event& e : a.received()) {
        if (!fromFirst.empty() && answer.first < 0 && e.bytes == fromFirst)
            answer.first = long(e.frame - framesA[beforeA]);
        else if (!fromSecond.empty() && answer.second < 0 && e.bytes == fromSecond)
            answer.second = long(e.frame - framesB[beforeB]);
        else
            answer.unexpected = true;
    }
    return answer;
}

double slowerThanFastest(const std::vector<long>& v)
{
    if (v.empty())
        return 0.0;
    const long fastest = *std::min_element(v.begin(), v.end());
    return 100.0 * double(std::count_if(v.begin(), v.end(), [&](long f) { return f > fastest; })) / double(v.size());
}

void printRatio(const char* what, const Figures& f, const Figures& base)
{
    std::printf("  ratio %-30s median %.2f   99th %.2f\n", what, f.median / base.median, f.p99 / base.p99);
}

int latencyTwoKeyboards(TwoKeyboards& two, int rounds)
{
    JackTestClient& toProgram = two.first();
    JackEcho echo("melvarion-bench-echo");
    JackTestClient toEcho("melvarion-bench-echo-driver");
    if (!wireEcho(echo, toEcho))
        return 1;

    std::mt19937 random(7);
    std::vector<long> noteFirst, noteSecond, noteBoth, thruFirst, thruSecond, viaEcho;
    int failures = 0, split = 0;
    for (int i = 0; i < rounds; ++i) {
        int order[] = {0, 1, 2};
        std::shuffle(std::begin(order), std::end(order), random);
        for (int which : order) {
            if (which == 0) {
                // A chord: a white key on each keyboard in the same cycle.
                const unsigned char low = whites[size_t(i) % sizeof whites], high = upperWhites[size_t(i) % sizeof upperWhites];
                const Bytes lowOn{0x90, low, 100}, highOn{0x90, high, 100};
                const ChordAnswer on = chord(two, lowOn, lowOn, highOn, highOn);
                pause(random);
                const Bytes lowOff{0x80, low, 0}, highOff{0x80, high, 0};
                chord(two, lowOff, lowOff, highOff, highOff);
                if (!on.together) {
                    ++split;
                } else if (on.first < 0 || on.second < 0 || on.unexpected) {
                    ++failures;
                } else {
                    noteFirst.push_back(on.first);
                    noteSecond.push_back(on.second);
                    noteBoth.push_back(std::max(on.first, on.second));
                }
            } else if (which == 1) {
                // Control changes on two channels, one from each keyboard.
                const auto value = static_cast<unsigned char>(i & 0x7F);
                const Bytes first{0xB0, 1, value}, second{0xB1, 1, value};
                const ChordAnswer thru = chord(two, first, first, second, second);
                if (!thru.together) {
                    ++split;
                } else if (thru.first < 0 || thru.second < 0 || thru.unexpected) {
                    ++failures;
                } else {
                    thruFirst.push_back(thru.first);
                    thruSecond.push_back(thru.second);
                }
            } else {
                const long frames = ping(toEcho, {0x90, 60, 100}, {});
                if (frames < 0)
                    ++failures;
                else
                    viaEcho.push_back(frames);
            }
            pause(random);
        }
    }

    const double msPerFrame = 1000.0 / toProgram.sampleRate();
    const Figures base = figures(viaEcho), n1 = figures(noteFirst), n2 = figures(noteSecond), both = figures(noteBoth),
                  t1 = figures(thruFirst), t2 = figures(thruSecond);
    std::printf("Round-trip latency, two keyboards at once, %d rounds, period %u frames at %u Hz (%.2f ms)\n", rounds,
                toProgram.bufferSize(), toProgram.sampleRate(), toProgram.bufferSize() * msPerFrame);
    std::printf("  keyboard 1 feeds the program's client \"%s\", keyboard 2 \"%s\"; each round sends one message from\n"
                "  each keyboard in the same cycle\n",
                two.firstInput.c_str(), two.secondInput.c_str());
    printRow("echo client (baseline)", base, msPerFrame);
    printRow("note, keyboard 1 (power off)", n1, msPerFrame);
    printRow("note, keyboard 2 (power off)", n2, msPerFrame);
    printRow("chord: the later of the two", both, msPerFrame);
    printRow("pass-through, keyboard 1", t1, msPerFrame);
    printRow("pass-through, keyboard 2", t2, msPerFrame);
    printRatio("note keyboard 1/baseline:", n1, base);
    printRatio("note keyboard 2/baseline:", n2, base);
    printRatio("chord/baseline:", both, base);
    printRatio("pass-through keyboard 1/baseline:", t1, base);
    printRatio("pass-through keyboard 2/baseline:", t2, base);
    std::printf("  slower than the fastest round: echo %.1f%%   note 1 %.1f%%   note 2 %.1f%%   chord %.1f%%   pass-through 1 "
                "%.1f%%   2 %.1f%%\n",
                slowerThanFastest(viaEcho), slowerThanFastest(noteFirst), slowerThanFastest(noteSecond),
                slowerThanFastest(noteBoth), slowerThanFastest(thruFirst), slowerThanFastest(thruSecond));
    if (split)
        std::printf("  %d rounds left out: their two messages left in different cycles\n", split);
    if (failures)
        std::printf("  %d pings got no (right) answer\n", failures);
    return 0;
}

int headerChangeTwoKeyboards(TwoKeyboards& two, int rounds)
{
    JackTestClient& client = two.first();
    JackTestClient& second = *two.second;
    MelvarionModel model;
    two.run.exchange({{0x90, MelvarionModel::powerKey, 100}, {0x80, MelvarionModel::powerKey, 0}});
    model.feed({0x90, MelvarionModel::powerKey, 100});
    model.feed({0x80, MelvarionModel::powerKey, 0});

    // The header key on keyboard 1; a cycle later C4 on keyboard 1 (it always
    // sounds: it plays the tonic) and E4 on keyboard 2, as one chord.
    const unsigned char onFirst = 60, onSecond = 64;
    std::mt19937 random(11);
    std::vector<long> plainFirst, plainSecond, plainBoth, changedFirst, changedSecond, changedBoth;
    int overtaken = 0, missing = 0, split = 0, late = 0;
    for (int i = 0; i < rounds; ++i) {
        const bool change = i % 2 == 0;
        unsigned char black = 0;
        jack_nframes_t headerLeft = 0;
        if (change) {
            black = headerKeys[size_t(i / 2) % sizeof headerKeys];
            model.feed({0x90, black, 100});
            const size_t before = client.sentFrames().size();
            client.send({0x90, black, 100});
            while (client.sentFrames().size() <= before)
                QThread::usleep(50);
            headerLeft = client.sentFrames()[before];
        }
        const std::vector<Bytes> expectFirst = model.feed({0x90, onFirst, 100});
        const std::vector<Bytes> expectSecond = model.feed({0x90, onSecond, 100});
        const ChordAnswer answer = chord(two, {0x90, onFirst, 100}, expectFirst.empty() ? Bytes{} : expectFirst.front(),
                                         {0x90, onSecond, 100}, expectSecond.empty() ? Bytes{} : expectSecond.front());
        const bool measurable = !expectFirst.empty() && !expectSecond.empty();
        if (!answer.together) {
            ++split;
        } else if (answer.unexpected) {
            ++overtaken;
        } else if (measurable && (answer.first < 0 || answer.second < 0)) {
            ++missing;
        } else if (measurable) {
            if (change && answer.left - headerLeft != client.bufferSize())
                ++late;
            (change ? changedFirst : plainFirst).push_back(answer.first);
            (change ? changedSecond : plainSecond).push_back(answer.second);
            (change ? changedBoth : plainBoth).push_back(std::max(answer.first, answer.second));
        }
        // Each keyboard releases its own keys.
        second.send({0x80, onSecond, 0});
        second.waitAllSent(2000);
        model.feed({0x80, onSecond, 0});
        std::vector<Bytes> releases;
        if (change)
            releases.push_back({0x80, black, 0});
        releases.push_back({0x80, onFirst, 0});
        two.run.exchange(releases);
        for (const Bytes& m : releases)
            model.feed(m);
        pause(random);
    }
    const double msPerFrame = 1000.0 / client.sampleRate();
    const double period = client.bufferSize();
    std::printf("First note after a header change, two keyboards at once (power on), %d rounds: a header key on\n"
                "keyboard 1, then C4 on keyboard 1 and E4 on keyboard 2 in one cycle; every other round the chord alone\n",
                rounds);
    const auto compare = [&](const char* what, const std::vector<long>& plain, const std::vector<long>& changed) {
        const Figures base = figures(plain), after = figures(changed);
        std::printf("  %s\n", what);
        printRow("  no header change (baseline)", base, msPerFrame);
        printRow("  one cycle after a header key", after, msPerFrame);
        std::printf("    difference in periods:  median %.2f   99th %.2f\n", (after.median - base.median) / period,
                    (after.p99 - base.p99) / period);
    };
    compare("E4 on keyboard 2 (the other keyboard than the header key's)", plainSecond, changedSecond);
    compare("C4 on keyboard 1 (the header key's keyboard)", plainFirst, changedFirst);
    compare("the chord: the later of the two", plainBoth, changedBoth);
    if (overtaken || missing)
        std::printf("  %d chords had a note mapped before the header change took effect (or something else came), %d got "
                    "no answer\n",
                    overtaken, missing);
    if (split)
        std::printf("  %d rounds left out: the chord's two notes left in different cycles\n", split);
    if (late)
        std::printf("  %d chords left more than one cycle after their header key\n", late);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString what = args.value(0, QStringLiteral("all"));
    const int rounds = args.value(1, QStringLiteral("2000")).toInt();
    if (!QStringList{QStringLiteral("all"), QStringLiteral("latency"), QStringLiteral("throughput"), QStringLiteral("header"),
                     QStringLiteral("busy"), QStringLiteral("callback"), QStringLiteral("two")}
             .contains(what)) {
        std::fprintf(stderr, "usage: melvarion_bench [all|latency|throughput|header|busy|two] [rounds]\n"
                             "       melvarion_bench callback [two] [seconds per path]\n");
        return 2;
    }
    int status = 0;
    if (what == QLatin1String("callback") && args.value(1) == QLatin1String("two")) {
        TwoKeyboards two;
        if (!startTwoKeyboards(two))
            return 1;
        status = callbackTwoKeyboards(two, args.value(2, QStringLiteral("5")).toDouble());
        std::fflush(stdout);
        return status;
    }
    if (what == QLatin1String("two")) {
        // Round trip and the first note after a header change, each with a
        // fresh program.
        {
            TwoKeyboards two;
            if (!startTwoKeyboards(two))
                return 1;
            status |= latencyTwoKeyboards(two, rounds);
            std::printf("\n");
        }
        TwoKeyboards two;
        if (!startTwoKeyboards(two))
            return 1;
        status |= headerChangeTwoKeyboards(two, rounds);
        std::fflush(stdout);
        return status;
    }
    if (what == QLatin1String("callback")) {
        MelvarionRun run;
        if (!startProgram(run))
            return 1;
        status = callbackWork(run, args.value(1, QStringLiteral("5")).toDouble());
        std::fflush(stdout);
        return status;
    }
    if (what == QLatin1String("busy")) {
        // Latency and header change again, with the window busy drawing.
        std::printf("Credits scrolling, library browser open\n");
        {
            MelvarionRun run;
            run.setProgram(QStringLiteral(MELVARION_BUSY_BINARY));
            if (!startProgram(run))
                return 1;
            status |= latency(run, rounds);
            std::printf("\n");
        }
        MelvarionRun run;
        run.setProgram(QStringLiteral(MELVARION_BUSY_BINARY));
        if (!startProgram(run))
            return 1;
        status |= headerChange(run, rounds);
        std::fflush(stdout);
        return status;
    }
    // Each part gets a fresh program, so one cannot slow the next.
    if (what == QLatin1String("all") || what == QLatin1String("latency")) {
        MelvarionRun run;
        if (!startProgram(run))
            return 1;
        status |= latency(run, rounds);
        std::printf("\n");
    }
    if (what == QLatin1String("all") || what == QLatin1String("throughput")) {
        MelvarionRun run;
        if (!startProgram(run))
            return 1;
        status |= throughput(run);
        std::printf("\n");
    }
    if (what == QLatin1String("all") || what == QLatin1String("header")) {
        MelvarionRun run;
        if (!startProgram(run))
            return 1;
        status |= headerChange(run, rounds);
    }
    std::fflush(stdout);
    return status;
}
