// One start of the program beside other JACK clients, and whether the
// server's graph kept running through it (bench/startstall runs it once per
// server). Already running when the program starts: a probe whose cycles are
// watched, an echo client fed by the probe, and two bystanders. Then the
// program is started as the end-to-end tests start it, and the probe is
// watched until a note has gone through the program and a few seconds more.
//
// Prints one line of key=value and exits with 0 when the probe's cycles never
// stopped for longer than the allowed gap, 1 when they did, 2 when the
// clients could not be set up.

#include "jackecho.h"
#include "melvarionrun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Watches the probe's cycle count from outside; a gap that never ends is
// never seen by the probe's own callback.
class Watch
{
public:
    explicit Watch(JackTestClient& probe) : probe(probe) { clock.start(); }

    void sample()
    {
        const uint64_t now = probe.cyclesWatched();
        if (now != lastCount) {
            lastCount = now;
            lastChange = clock.elapsed();
        }
    }
    void waitFor(int ms)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms) {
            sample();
            QThread::msleep(5);
        }
    }
    qint64 currentGapMs() const { return clock.elapsed() - lastChange; }
    // The longest gap, ended or not, in milliseconds.
    double longestGapMs() const
    {
        const double ended = probe.longestCycleGapUs() / 1000.0;
        return std::max(ended, double(currentGapMs()));
    }

private:
    JackTestClient& probe;
    QElapsedTimer clock;
    uint64_t lastCount = 0;
    qint64 lastChange = 0;
};

int envNumber(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A gap longer than this counts as a stall.
    const int allowedGapMs = envNumber("MELVARION_STALL_GAP_MS", 1000);
    // How long the graph is watched after the program's road is open.
    const int watchMs = envNumber("MELVARION_STALL_WATCH_MS", 3000);

    JackTestClient probe("stall-probe", true);
    JackEcho echo("stall-echo");
    JackEcho bystander1("stall-bystander-1");
    JackEcho bystander2("stall-bystander-2");
    if (!probe.isOpen() || !probe.error().empty() || !echo.isOpen() || !bystander1.isOpen() || !bystander2.isOpen()
        || !probe.connectOutTo(echo.inPortName()) || !probe.connectInFrom(echo.outPortName())) {
        std::printf("setup=failed %s\n", probe.error().c_str());
        return 2;
    }
    Watch watch(probe);
    watch.waitFor(300);
    probe.resetCycleWatch();
    watch.waitFor(200);
    if (probe.cyclesWatched() == 0) {
        std::printf("setup=failed the server runs no cycles\n");
        return 2;
    }

    QElapsedTimer started;
    started.start();
    auto run = std::make_unique<MelvarionRun>();
    // Another build of the program, to compare with.
    if (const char* program = std::getenv("MELVARION_STALL_PROGRAM"); program && *program)
        run->setProgram(QString::fromLocal8Bit(program));
    QString why;
    bool ready = false;
    if (run->launch(&why, true)) {
        // As MelvarionRun::start, but watching the probe meanwhile.
        JackTestClient& client = run->client();
        std::string in;
        std::string out;
        while (started.elapsed() < 30000 && run->isRunning() && (in.empty() || out.empty())) {
            in = client.findPort("Melvarion MIDI In", JackPortIsInput);
            out = client.findPort("Melvarion MIDI Out", JackPortIsOutput);
            watch.waitFor(20);
        }
        if (!in.empty() && !out.empty() && client.connectOutTo(in) && client.connectInFrom(out)) {
            while (started.elapsed() < 30000 && run->isRunning() && !ready) {
                client.clearReceived();
                client.send({0x90, 60, 100});
                client.send({0x80, 60, 0});
                for (int i = 0; i < 40 && !ready; ++i) {
                    watch.waitFor(5);
                    ready = client.poll().size() >= 2;
                }
            }
        }
    }
    const qint64 readyMs = started.elapsed();
    watch.waitFor(watchMs);
    // A client that is only opened and closed marks, in the server's log,
    // where the start ends and the quit begins.
    if (jack_client_t* marker = jack_client_open("stall-marker-quit", JackNoStartServer, nullptr))
        jack_client_close(marker);
    const double gapWhileRunning = watch.longestGapMs();
    const bool stoppedForGood = watch.currentGapMs() > allowedGapMs;

    QElapsedTimer stopping;
    stopping.start();
    run.reset();
    const qint64 stopMs = stopping.elapsed();
    // Whether the graph comes back once the program is gone.
    watch.waitFor(500);
    const bool backAfterQuit = watch.currentGapMs() < 100;

    const bool stalled = gapWhileRunning > allowedGapMs;
    std::printf("stalled=%d stopped_for_good=%d back_after_quit=%d longest_gap_ms=%.1f program_ready=%d ready_ms=%lld "
                "quit_ms=%lld probe_cycles=%llu\n",
                int(stalled), int(stoppedForGood), int(backAfterQuit), gapWhileRunning, int(ready),
                (long long)readyMs, (long long)stopMs, (unsigned long long)probe.cyclesWatched());
    std::fflush(stdout);
    if (stalled && !backAfterQuit) {
        // Closing our clients would wait for a graph that no longer runs.
        std::_Exit(1);
    }
    return stalled ? 1 : 0;
}
