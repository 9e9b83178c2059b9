// Where the GUI thread's time goes between a message taken off the queue
// (`pushKeySlot`) and its note leaving (`sendMidiOut`), in process and stage
// by stage, for a plain note and for a header key followed by a note. Runs
// offscreen without MIDI ports; the window's sends are caught by its spy.
//
//   road_stages [rounds] [busy] [road] [chatty]
//
// "busy" scrolls the credits and opens the library browser first; "road"
// stops after the road's own figures (for a profiler). Nothing
// here passes or fails: it prints medians and 99th percentiles in
// microseconds.
#include "centre/centerscreen.h"
#include "engine/poweritem.h"
#include "engine/roaddrawing.h"
#include "headers/anchorsgroup.h"
#include "headers/headercontroller.h"
#include "headers/headeritem.h"
#include "window/mainwnd.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

struct Row
{
    const char* what;
    std::vector<qint64> ns;
};

void print(const Row& row)
{
    std::vector<qint64> v = row.ns;
    if (v.empty())
        return;
    std::sort(v.begin(), v.end());
    const double median = double(v[v.size() / 2]) / 1000.0;
    const double p99 = double(v[std::min(v.size() - 1, size_t(double(v.size()) * 0.99))]) / 1000.0;
    std::printf("  %-52s median %8.1f us   99th %8.1f us\n", row.what, median, p99);
}

bool onRoad = false;

// On the road, as the MIDI slot runs it: the drawing waits until afterwards.
qint64 timed(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    if (onRoad) {
        RoadDrawing::Scope drawingWaits;
        work();
    } else {
        work();
    }
    return timer.nsecsElapsed();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int rounds = std::max(1, args.value(0, QStringLiteral("300")).toInt());
    const bool busy = args.contains(QStringLiteral("busy"));
    // "chatty" keeps the debug lines, as the program writes them, to stderr.
    if (!args.contains(QStringLiteral("chatty")))
        qInstallMessageHandler(quiet);

    auto* window = new MainWnd();
    mainWnd = window;
    window->show();
    QApplication::processEvents();

    QElapsedTimer clock;
    qint64 sentAt = -1;
    window->midiOutSpy = [&](const QList<int>&) {
        if (sentAt < 0)
            sentAt = clock.nsecsElapsed();
    };
    window->anyMidiOutOpen = true;

    window->pushKeySlot({0x90, 49, 100});
    window->pushKeySlot({0x80, 49, 0});
    if (busy) {
        window->centerScreen->setSceneCredits();
        window->showLibraryScreen(true);
    }
    QApplication::processEvents();

    // What the road put off, and the repaint that follows, without waiting for the timer.
    const auto drawNow = [] {
        RoadDrawing::flush();
        QApplication::processEvents();
    };
    const int headerKeys[] = {58, 61, 66, 68, 70, 73, 75, 82, 87};
    const int keyCount = int(sizeof headerKeys / sizeof *headerKeys);
    Row noteToSend{"plain note: pushKeySlot to sendMidiOut", {}};
    Row noteTotal{"plain note: whole pushKeySlot", {}};
    Row noteAfter{"plain note: event loop afterwards (drawing)", {}};
    Row headerSlot{"header key: whole pushKeySlot", {}};
    Row headerNoteToSend{"header key then note: header start to note sent", {}};
    Row headerAfter{"header key + note: event loop afterwards (drawing)", {}};

    for (int i = 0; i < rounds; ++i) {
        clock.start();
        sentAt = -1;
        window->pushKeySlot({0x90, 64, 100});
        noteTotal.ns.push_back(clock.nsecsElapsed());
        noteToSend.ns.push_back(sentAt);
        window->pushKeySlot({0x80, 64, 0});
        noteAfter.ns.push_back(timed(drawNow));

        const int black = headerKeys[i % keyCount];
        clock.start();
        sentAt = -1;
        window->pushKeySlot({0x90, black, 100});
        headerSlot.ns.push_back(clock.nsecsElapsed());
        window->pushKeySlot({0x90, 64, 100});
        headerNoteToSend.ns.push_back(sentAt);
        window->pushKeySlot({0x80, black, 0});
        window->pushKeySlot({0x80, 64, 0});
        headerAfter.ns.push_back(timed(drawNow));
    }

    std::printf("GUI thread, %d rounds%s\n", rounds, busy ? ", credits scrolling and library browser open" : "");
    for (const Row* row : {&noteToSend, &noteTotal, &noteAfter, &headerSlot, &headerNoteToSend, &headerAfter})
        print(*row);
    if (args.contains(QStringLiteral("road"))) {
        std::fflush(stdout);
        std::_Exit(0);
    }

    // The parts of a header change, each called alone in the state a header
    // change leaves behind.
    PowerItem* power = window->powerItem;
    HeaderController* headers = window->headerController;
    for (onRoad = false;; onRoad = true) {
    Row activate{"setActiveHeader (write-back, load, remap)", {}};
    Row remap{"changeScaleByTonic (all of it)", {}};
    Row colours{"  changeColorOut (output key pictures)", {}};
    Row outForIn{"  setOutForIn (the mapping itself)", {}};
    Row axis{"  redrawAnchorAxis (marks, deactive keys, digits)", {}};
    Row deactive{"    setKeysDeactive", {}};
    Row squares{"    getCurScaleCount with drawing", {}};
    Row digitsIn{"    drawIndexesIN", {}};
    Row digitsOut{"    drawIndexesOUT", {}};
    Row blacks{"  setAllBlackBlue", {}};
    Row refresh{"  anchorsGroup refresh", {}};
    Row matches{"checkScaleMatches", {}};
    Row scenic{"active header updateScenic", {}};
    for (int i = 0; i < rounds; ++i) {
        HeaderItem* next = headers->findHeader(headerKeys[i % keyCount]);
        activate.ns.push_back(timed([&] { headers->setActiveHeader(next, true); }));
        remap.ns.push_back(timed([&] { power->changeScaleByTonic(); }));
        colours.ns.push_back(timed([&] { power->changeColorOut(true); }));
        outForIn.ns.push_back(timed([&] { power->setOutForIn(-1, true); }));
        axis.ns.push_back(timed([&] { power->redrawAnchorAxis(-1); }));
        deactive.ns.push_back(timed([&] { power->setKeysDeactive(); }));
        int count = 0;
        squares.ns.push_back(timed([&] { count = power->getCurScaleCount(true); }));
        digitsIn.ns.push_back(timed([&] { power->drawIndexesIN(count); }));
        digitsOut.ns.push_back(timed([&] { power->drawIndexesOUT(); }));
        blacks.ns.push_back(timed([&] { power->setAllBlackBlue(true); }));
        refresh.ns.push_back(timed([&] { power->anchorsGroup->refresh(); }));
        matches.ns.push_back(timed([&] { window->checkScaleMatches(true); }));
        scenic.ns.push_back(timed([&] { headers->activeHeader->updateScenic(); }));
        QApplication::processEvents();
    }

    std::printf(onRoad ? "The same on the road, drawing put off\n" : "Parts of a header change, called one by one, drawing included\n");
    for (const Row* row : {&activate, &remap, &colours, &outForIn, &axis, &deactive, &squares, &digitsIn, &digitsOut,
                           &blacks, &refresh, &matches, &scenic})
        print(*row);
    if (onRoad)
        break;
    }
    std::fflush(stdout);
    // The window lives until the process ends, as in the program.
    std::_Exit(0);
}
