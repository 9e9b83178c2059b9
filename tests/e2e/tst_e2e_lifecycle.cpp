// The real program's life beside others: quitting closes its MIDI clients
// without stalling the server and ends every note it still sounds, and a
// debug stream that nobody reads never stops the road.
// Runs under scripts/with-midi-server (a private JACK server).
#include "e2ehelpers.h"
#include "melvarionmodel.h"
#include "melvarionrun.h"

#include <QtTest>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <random>
#include <set>
#include <thread>
#include <utility>

using namespace e2e;

Q_DECLARE_METATYPE(Messages)

class TestE2eLifecycle : public QObject
{
    Q_OBJECT

private slots:
    void quittingEndsNotesAndStallsNoOne_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }

    void quittingEndsNotesAndStallsNoOne()
    {
        QFETCH(int, signalNumber);
        MelvarionRun run;
        QString why;
        QVERIFY2(run.start(&why), qPrintable(why));
        JackTestClient& midi = run.client();
        // A key held on channel 1 and a note passed through on channel 3,
        // both sounding when the program goes; one more ended already.
        E2E_COMPARE(run.exchange({noteOn(60, 100), noteOn(62, 90, 3), noteOn(64, 80), noteOff(64)}),
                    (Messages{{0x90, 60, 100}, {0x92, 62, 90}, {0x90, 64, 80}, {0x80, 64, 0}}));

        midi.clearReceived();
        midi.resetCycleWatch();
        QElapsedTimer clock;
        clock.start();
        run.signal(signalNumber);
        QVERIFY2(run.waitForExit(20000), "the program did not end");
        const qint64 quitMs = clock.elapsed();
        // Our client keeps its cycles all along: a server left waiting for
        // a client that vanished without closing stops every client for
        // seconds. A cycle is 1.3 ms; 400 of them show that the quit is
        // over, and a wait of a second between two allows a lot for a busy
        // machine.
        QVERIFY2(QTest::qWaitFor([&] { return midi.cyclesWatched() >= 400; }, 20000), "the server stopped running cycles");
        midi.poll();
        const double gapMs = midi.longestCycleGapUs() / 1000.0;
        qInfo("quit took %lld ms; longest wait between two cycles of another client: %.1f ms, %llu cycles",
              quitMs, gapMs, static_cast<unsigned long long>(midi.cyclesWatched()));
        QVERIFY2(gapMs < 1000, qPrintable(QStringLiteral("the server stalled for %1 ms").arg(gapMs)));
        QVERIFY(run.exitedNormally());
        QCOMPARE(run.exitCode(), 0);

        Messages ends;
        for (const JackTestClient::Event& event : midi.received())
            ends.push_back(event.bytes);
        E2E_COMPARE(ends, (Messages{{0x80, 60, 0}, {0x82, 62, 0}}));
    }

    void signalWhileStartingQuitsNormally_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }

    void signalWhileStartingQuitsNormally()
    {
        // A quit asked for while the program still opens its MIDI clients
        // waits until they are open, and then goes the usual way: a process
        // cut off inside the MIDI library may leave a lock of the server's
        // shared data held, and every client after it waiting for good.
        QFETCH(int, signalNumber);
        MelvarionRun run;
        QString why;
        QVERIFY2(run.launch(&why, true), qPrintable(why));
        JackTestClient& midi = run.client();
        // Its own input is the first of its ports; its output opens after it.
        QElapsedTimer clock;
        clock.start();
        bool opening = false;
        while (!opening && run.isRunning() && clock.elapsed() < 30000) {
            opening = !midi.findPort("Melvarion MIDI In", JackPortIsInput).empty();
            if (!opening)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        QVERIFY2(opening, run.output().right(4000).constData());
        run.signal(signalNumber);
        QVERIFY2(run.waitForExit(20000), "the program did not end");
        QVERIFY2(run.exitedNormally(), run.output().right(4000).constData());
        QCOMPARE(run.exitCode(), 0);
    }

    void quittingEndsANoteStruckTwice()
    {
        // Key 65 sounds F4; the header on D# maps key 62 onto F4 as well, and
        // releasing 65 ends one of the two. The other ends as the program goes.
        MelvarionRun run;
        QString why;
        QVERIFY2(run.start(&why), qPrintable(why));
        E2E_COMPARE(run.exchange({noteOn(49, 100), noteOff(49), noteOn(65, 100), noteOn(51, 100), noteOff(51),
                                  noteOn(62, 100), noteOff(65)}),
                    (Messages{{0x90, 0x41, 100}, {0x90, 0x41, 100}, {0x80, 0x41, 0}}));
        run.client().clearReceived();
        run.signal(SIGTERM);
        QVERIFY2(run.waitForExit(20000), "the program did not end");
        QVERIFY(run.exitedNormally());
        run.client().settle(100);
        Messages ends;
        for (const JackTestClient::Event& event : run.client().received())
            ends.push_back(event.bytes);
        E2E_COMPARE(ends, (Messages{{0x80, 0x41, 0}}));
    }

    void quittingWhileAFloodPlays()
    {
        // The input's cycle may be running as the program goes: it must not
        // call back into a window that has gone, and every note that left
        // still gets its note-off.
        MelvarionRun run;
        QString why;
        QVERIFY2(run.start(&why), qPrintable(why));
        JackTestClient& midi = run.client();
        midi.clearReceived();
        {
            const Flood flood(midi, 20000);
            // Once notes come through, the program goes while more are on their way.
            QTRY_VERIFY(notesStruck(midi.poll()) > 0);
            run.signal(SIGTERM);
            QVERIFY2(run.waitForExit(20000), "the program did not end");
        }
        QVERIFY(run.exitedNormally());
        QCOMPARE(run.exitCode(), 0);
        midi.settle(100);
        int notes = 0;
        const QStringList open = notesLeftOpen(midi.received(), &notes);
        QVERIFY(notes > 0);
        QVERIFY2(open.isEmpty(), qPrintable(open.join(QStringLiteral("; "))));
    }

    void quittingAfterLongBusySessionEndsNotes_data()
    {
        QTest::addColumn<int>("waitingHeaderKeys");
        QTest::newRow("quiet at the end") << 0;
        QTest::newRow("a flood of header keys still waiting") << 100000;
    }

    void quittingAfterLongBusySessionEndsNotes()
    {
        QFETCH(int, waitingHeaderKeys);
        MelvarionRun run;
        QString why;
        QVERIFY2(run.start(&why), qPrintable(why));
        JackTestClient& midi = run.client();
        MelvarionModel model;
        std::mt19937 random(20240612u);
        const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
        const auto headerKey = [&] {
            int note;
            do
                note = pick(22, 106);
            while (!MelvarionModel::isBlack(note) || note == MelvarionModel::powerKey);
            return note;
        };
        const auto whiteKey = [&] {
            int note;
            do
                note = pick(36, 96);
            while (MelvarionModel::isBlack(note));
            return note;
        };
        // Every burst arrives in one cycle and must come out as the model says.
        const auto play = [&](const Messages& burst) {
            Messages expected;
            for (const Bytes& message : burst)
                for (Bytes& out : model.feed(message))
                    expected.push_back(std::move(out));
            const Messages actual = run.exchangeBurst(burst, 20000);
            if (actual != expected)
                QTest::qFail(qPrintable(QStringLiteral("after %1: got %2, expected %3")
                                            .arg(show(burst), show(actual), show(expected))),
                             __FILE__, __LINE__);
            return actual == expected;
        };

        // The session: the power on, then header after header, each with
        // chords, a controller and notes of another channel.
        if (!play({noteOn(MelvarionModel::powerKey, 100), noteOff(MelvarionModel::powerKey)}))
            return;
        QVERIFY(model.power());
        for (int round = 0; round < 400; ++round) {
            const int header = headerKey();
            const int low = whiteKey();
            int high = whiteKey();
            while (high == low)
                high = whiteKey();
            const int other = pick(30, 90);
            const auto velocity = static_cast<unsigned char>(pick(1, 127));
            if (!play({noteOn(header, 100), noteOff(header), noteOn(low, pick(1, 127)), noteOn(high, pick(1, 127)),
                       {0xB0, 7, velocity}, noteOn(other, 80, 3)}))
                return;
            if (!play({noteOff(low), noteOn(high, 0), noteOff(other, 0, 3), {0xE0, 0, velocity}}))
                return;
        }

        // Three notes sound when the program is told to go.
        const Messages held{noteOn(60, 100), noteOn(64, 90), noteOn(62, 80, 3)};
        Messages sounding;
        for (const Bytes& message : held)
            for (Bytes& out : model.feed(message))
                sounding.push_back(std::move(out));
        E2E_COMPARE(run.exchange(held), sounding);
        QCOMPARE(sounding.size(), size_t(3));
        // What a player leaves behind in a hurry: header keys by the
        // thousand, more than the window takes in as fast as they come.
        for (int i = 0; i < waitingHeaderKeys / 2; ++i) {
            const int header = headerKey();
            midi.send(noteOn(header, 100));
            midi.send(noteOff(header));
        }
        QVERIFY(midi.waitAllSent(120000));

        midi.clearReceived();
        QElapsedTimer clock;
        clock.start();
        run.signal(SIGTERM);
        QVERIFY2(run.waitForExit(120000), "the program did not end");
        const qint64 quitMs = clock.elapsed();
        midi.settle(100);
        qInfo("quit took %lld ms", quitMs);
        QVERIFY(run.exitedNormally());
        QCOMPARE(run.exitCode(), 0);

        // One note-off for each note that sounded, by channel and note, and
        // nothing else: the header keys sound nothing.
        std::set<std::pair<int, int>> notes;
        for (const Bytes& on : sounding)
            notes.insert({on[0] & 0x0F, on[1]});
        Messages ends;
        for (const auto& [channel, note] : notes)
            ends.push_back(noteOff(note, 0, channel + 1));
        Messages after;
        for (const JackTestClient::Event& event : midi.received())
            after.push_back(event.bytes);
        E2E_COMPARE(after, ends);
    }

    void unreadDebugStreamStopsNoRoad()
    {
        MelvarionRun run;
        run.setOutputUnread(true);
        QString why;
        QVERIFY2(run.start(&why), qPrintable(why));
        // Every key writes a line or more; a pipe holds 64 KiB, some 800
        // note pairs' worth. Bursts of twenty pairs, power off and on.
        for (bool power : {false, true}) {
            if (power)
                E2E_COMPARE(run.exchange({noteOn(49, 100), noteOff(49)}), Messages{});
            for (int burst = 0; burst < 100; ++burst) {
                Messages sent;
                Messages passed;
                for (int i = 0; i < 20; ++i) {
                    const int note = 60 + 2 * (i % 3); // C, D, E: white keys
                    sent.push_back(noteOn(note, 100));
                    sent.push_back(noteOff(note));
                    sent.push_back({0xB4, 7, static_cast<unsigned char>(i)});
                    passed.push_back(sent.back());
                }
                Messages answer = run.exchange(sent, 20000);
                const bool complete = answer.empty() || !answer.back().empty();
                QVERIFY2(complete, qPrintable(QStringLiteral("the road stopped in burst %1 (power %2)")
                                                  .arg(burst)
                                                  .arg(power ? "on" : "off")));
                answer.erase(std::remove_if(answer.begin(), answer.end(), [](const Bytes& m) { return m[0] != 0xB4; }),
                             answer.end());
                E2E_COMPARE(answer, passed);
            }
        }
        QVERIFY(run.isRunning());
    }
};

QTEST_GUILESS_MAIN(TestE2eLifecycle)
#include "tst_e2e_lifecycle.moc"
