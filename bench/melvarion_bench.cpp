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

int latency(MelvarionRun& run, int rounds)
{
    JackTestClient& toProgram = run.client();
    JackEcho echo("melvarion-bench-echo");
    JackTestClient toEcho("melvarion-bench-echo-driver");
    if (!echo.isOpen() || !toEcho.isOpen() || !toEcho.connectOutTo(echo.inPortName())
        || !toEcho.connectInFrom(echo.outPortName())) {
        std::fprintf(stderr, "cannot set up the echo client\n");
        return 1;
    }
    QThread::msleep(100);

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

enum class Stream { WhiteNotes, HeaderThenNote, ControlChanges };

struct CallbackPath
{
    const char* name;
    Stream stream;
    bool powerOn;
    int burst; // messages per JACK cycle; 1 for a steady stream
};

std::vector<Bytes> messagesOf(Stream stream, int count, int offset)
{
    static const unsigned char whites[] = {48, 50, 52, 53, 55, 57, 59, 60, 62, 64, 65, 67, 69, 71, 72};
    static const unsigned char headerKeys[] = {58, 61, 66, 68, 70, 73, 75, 82, 87};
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
        }
    }
    return messages;
}

// Plays the messages to the program and to the echo client side by side, at
// the given rate (in bursts when burst > 1), and checks what comes out of the
// program against the model. False when something is missing or wrong.
bool playSideBySide(MelvarionRun& run, JackTestClient& echoDriver, MelvarionModel& model, const std::vector<Bytes>& messages,
                    int burst, double rate, const char* part)
{
    JackTestClient& client = run.client();
    std::vector<Bytes> expected;
    for (const Bytes& m : messages)
        for (const Bytes& out : model.feed(m))
            expected.push_back(out);
    client.clearReceived();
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
    if (!echo.isOpen() || !echoDriver.isOpen() || !echoDriver.connectOutTo(echo.inPortName())
        || !echoDriver.connectInFrom(echo.outPortName())) {
        std::fprintf(stderr, "cannot set up the echo client\n");
        return 1;
    }
    QThread::msleep(100);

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
    std::printf("  per message: allocations, frees, mutex locks (how many waited, longest wait), debug lines, system calls\n");
    std::printf("  and wake-ups; callback time over all cycles: median, 99th percentile, worst, 99th as a share of the\n");
    std::printf("  period, cycles that took more than 90%% of the period\n");
    std::printf("  %-18s %7s %7s %7s %7s %19s %6s %7s   %6s %7s %8s %7s %6s\n", "", "msgs", "allocs", "frees", "locks",
                "(waited, longest)", "debug", "syscall", "median", "p99", "worst", "p99/T", ">0.9T");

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
        ok = playSideBySide(run, echoDriver, model, messagesOf(p.stream, count, offset), p.burst, rate, "counted") && ok;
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
        input.print();
        output.print();
        echoRow.print();
        std::fflush(stdout);
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString what = args.value(0, QStringLiteral("all"));
    const int rounds = args.value(1, QStringLiteral("2000")).toInt();
    if (!QStringList{QStringLiteral("all"), QStringLiteral("latency"), QStringLiteral("throughput"), QStringLiteral("header"),
                     QStringLiteral("busy"), QStringLiteral("callback")}
             .contains(what)) {
        std::fprintf(stderr, "usage: melvarion_bench [all|latency|throughput|header|busy] [rounds]\n"
                             "       melvarion_bench callback [seconds per path]\n");
        return 2;
    }
    int status = 0;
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
