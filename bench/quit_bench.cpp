// How long the real program takes to quit on SIGTERM after a long, busy
// session: once with the session quiet at the end, once with a flood of
// header keys still queued for the window. Run it with bench/run quit; a
// second argument runs another build of the program (the one before a
// change, say) for comparison. Nothing here passes or fails.
#include "melvarionrun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <random>
#include <vector>

using Bytes = JackTestClient::Bytes;

namespace {

Bytes note(int status, int key, int velocity)
{
    return {static_cast<unsigned char>(status), static_cast<unsigned char>(key), static_cast<unsigned char>(velocity)};
}

bool isBlack(int key)
{
    const int place = key % 12;
    return place == 1 || place == 3 || place == 6 || place == 8 || place == 10;
}

struct Quit
{
    double ms = -1; // -1: did not end
    size_t noteOffs = 0;
};

// One run: the session, three notes held, the flood (if any), then SIGTERM.
Quit quitOnce(const QString& program, int floodMessages, std::mt19937& random)
{
    MelvarionRun run;
    if (!program.isEmpty())
        run.setProgram(program);
    QString why;
    if (!run.start(&why)) {
        std::fprintf(stderr, "cannot start the program: %s\n", qPrintable(why));
        return {};
    }
    const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    const auto headerKey = [&] {
        int key;
        do
            key = pick(22, 106);
        while (!isBlack(key) || key == 49);
        return key;
    };
    JackTestClient& midi = run.client();
    run.exchange({note(0x90, 49, 100), note(0x80, 49, 0)}); // power on
    for (int round = 0; round < 400; ++round) {
        const int header = headerKey();
        const int white = 60 + 2 * pick(0, 2);
        run.exchangeBurst({note(0x90, header, 100), note(0x80, header, 0), note(0x90, white, 100), note(0xB0, 7, round % 128),
                           note(0x92, 50, 80), note(0x80, white, 0), note(0x82, 50, 0)});
    }
    run.exchange({note(0x90, 60, 100), note(0x90, 64, 90), note(0x92, 62, 80)});
    for (int i = 0; i < floodMessages / 2; ++i) {
        const int header = headerKey();
        midi.send(note(0x90, header, 100));
        midi.send(note(0x80, header, 0));
    }
    midi.waitAllSent(120000);
    midi.clearReceived();
    QElapsedTimer clock;
    clock.start();
    run.signal(SIGTERM);
    Quit quit;
    if (run.waitForExit(120000))
        quit.ms = double(clock.nsecsElapsed()) / 1e6;
    midi.settle(100);
    for (const JackTestClient::Event& event : midi.received())
        if ((event.bytes[0] & 0xF0) == 0x80)
            ++quit.noteOffs;
    return quit;
}

void report(const char* what, std::vector<Quit> quits)
{
    std::sort(quits.begin(), quits.end(), [](const Quit& a, const Quit& b) { return a.ms < b.ms; });
    std::printf("  %-40s", what);
    for (const Quit& quit : quits)
        std::printf(" %7.0f", quit.ms);
    std::printf(" ms   note-offs:");
    for (const Quit& quit : quits)
        std::printf(" %zu", quit.noteOffs);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int rounds = std::max(1, args.value(0, QStringLiteral("5")).toInt());
    const QString program = args.value(1);
    std::printf("Quit on SIGTERM after 400 header changes with notes, %d runs each, sorted%s%s\n", rounds,
                program.isEmpty() ? "" : ", program ", qPrintable(program));
    std::mt19937 random(20240612u);
    for (int flood : {0, 100000}) {
        std::vector<Quit> quits;
        for (int i = 0; i < rounds; ++i)
            quits.push_back(quitOnce(program, flood, random));
        report(flood ? "100,000 header-key messages waiting" : "quiet at the end", quits);
        std::fflush(stdout);
    }
    return 0;
}
