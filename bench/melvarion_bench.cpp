// Latency and throughput of the program's MIDI road, measured on a private
// JACK server (run it with bench/run). Times are JACK frame times: a message
// leaves at the start of a cycle and is seen at the start of the cycle in
// which it arrives, so every figure is a whole number of periods.
#include "jackecho.h"
#include "melvarionmodel.h"
#include "melvarionrun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString what = args.value(0, QStringLiteral("all"));
    const int rounds = args.value(1, QStringLiteral("2000")).toInt();
    if (!QStringList{QStringLiteral("all"), QStringLiteral("latency"), QStringLiteral("throughput"), QStringLiteral("header"),
                     QStringLiteral("busy")}
             .contains(what)) {
        std::fprintf(stderr, "usage: melvarion_bench [all|latency|throughput|header|busy] [rounds]\n");
        return 2;
    }
    int status = 0;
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
