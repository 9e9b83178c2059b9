// The real program under load and under malformed input: floods, random
// bytes and a long system-exclusive message. Nothing may crash, the
// pass-through path may lose or reorder nothing, and no note may be left
// sounding once every note-on has had its note-off. One run of the program
// serves all tests; the tests that leave its state unknown come last.
// Runs under scripts/with-midi-server (a private JACK server).
#include "e2ehelpers.h"
#include "melvarionmodel.h"
#include "melvarionrun.h"

#include <QtTest>

#include <map>
#include <random>

using namespace e2e;

Q_DECLARE_METATYPE(Messages)

class TestE2eRobustness : public QObject
{
    Q_OBJECT

private:
    MelvarionRun run;

    // Sends the messages at 200,000 a second (over 250 in every 64-frame
    // cycle, two hundred times what a MIDI cable carries) and returns what
    // came out once all of it has gone through. Unpaced, a JACK client can
    // send some 2,700 messages a cycle, more than one output buffer of the
    // MIDI library takes in a cycle, so a program that passes messages on can
    // only lose some at that rate.
    Messages flood(const Messages& messages)
    {
        JackTestClient& midi = run.client();
        midi.clearReceived();
        midi.setRate(200000);
        for (const Bytes& m : messages)
            midi.send(m);
        const bool sent = midi.waitAllSent(120000);
        midi.setRate(0);
        if (!sent)
            return {{}};
        return run.collect(120000);
    }

private slots:
    void initTestCase()
    {
        QString why;
        QVERIFY2(run.start(&why), qPrintable(why));
    }

    void cleanupTestCase()
    {
        const bool alive = run.isRunning();
        const QByteArray output = run.output();
        run.stop();
        QVERIFY2(alive, output.right(4000).constData());
        const QStringList misplaced = offThreadWarnings(output);
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(QLatin1Char('\n'))));
    }

    void init()
    {
        QVERIFY2(run.isRunning(), run.output().right(4000).constData());
    }

    void floodPassesThroughInOrder()
    {
        // Counter-coded messages of every pass-through kind.
        const int count = 100000;
        Messages sent;
        sent.reserve(size_t(count));
        const unsigned char kinds[] = {0xB0, 0xE0, 0xA0, 0x90, 0x80};
        for (int i = 0; i < count; ++i) {
            const unsigned char kind = kinds[i % 5];
            // Notes on channels 2 to 16 only: channel 1 plays the keyboard.
            const int channel = kind <= 0x90 ? 1 + (i / 5) % 15 : (i / 5) % 16;
            sent.push_back({static_cast<unsigned char>(kind | channel), static_cast<unsigned char>((i >> 7) & 0x7F),
                            static_cast<unsigned char>(i & 0x7F)});
        }
        const Messages answer = flood(sent);
        QCOMPARE(run.client().lostOnArrival(), uint64_t(0));
        QCOMPARE(answer.size(), sent.size());
        for (size_t i = 0; i < sent.size(); ++i)
            if (answer[i] != sent[i])
                QFAIL(qPrintable(QStringLiteral("message %1: got %2, sent %3").arg(i).arg(show({answer[i]}), show({sent[i]}))));
    }

    void noteFloodLeavesNothingHanging_data()
    {
        QTest::addColumn<bool>("powerOn");
        QTest::newRow("power off") << false;
        QTest::newRow("power on") << true;
    }

    void noteFloodLeavesNothingHanging()
    {
        QFETCH(bool, powerOn);
        MelvarionModel model;
        if (powerOn) {
            const Messages toggle{noteOn(MelvarionModel::powerKey, 100), noteOff(MelvarionModel::powerKey)};
            for (const Bytes& m : toggle)
                model.feed(m);
            E2E_COMPARE(run.exchange(toggle), Messages{});
        }
        // Overlapping chords on channel 1 and pass-through between them: every
        // note-on gets its note-off, some many messages later, some as
        // zero-velocity note-ons, some from another channel.
        std::mt19937 random(powerOn ? 99 : 1234);
        std::vector<int> notes;
        for (int n = 21; n <= 108; ++n)
            if (n != MelvarionModel::powerKey && (!powerOn || !MelvarionModel::isBlack(n)))
                notes.push_back(n);
        Messages sent;
        std::vector<int> held;
        while (sent.size() < 100000) {
            const unsigned what = random() % 8;
            if (what == 0) {
                sent.push_back({0xB0, static_cast<unsigned char>(random() % 120), static_cast<unsigned char>(random() % 128)});
            } else if (held.size() < 10 && (held.empty() || what < 5)) {
                const int note = notes[random() % notes.size()];
                if (std::find(held.begin(), held.end(), note) != held.end())
                    continue;
                held.push_back(note);
                sent.push_back(noteOn(note, int(1 + random() % 127)));
            } else {
                const size_t at = random() % held.size();
                const int note = held[at];
                sent.push_back(what == 5 ? noteOn(note, 0) : what == 6 ? noteOff(note, 0, 7) : noteOff(note));
                held.erase(held.begin() + long(at));
            }
        }
        for (int note : held)
            sent.push_back(noteOff(note));

        Messages expected;
        for (const Bytes& m : sent)
            for (Bytes& out : model.feed(m))
                expected.push_back(std::move(out));
        const Messages answer = flood(sent);

        // Whatever the mapping, nothing may be left sounding.
        std::map<int, int> sounding;
        for (const Bytes& m : answer) {
            QVERIFY2(m.size() == 3, qPrintable(show({m})));
            if (m[0] == 0x90)
                ++sounding[m[1]];
            else if (m[0] == 0x80 && --sounding[m[1]] < 0)
                QFAIL(qPrintable(QStringLiteral("a note-off for note %1, which was not sounding").arg(m[1])));
        }
        for (const auto& entry : sounding)
            QVERIFY2(entry.second == 0, qPrintable(QStringLiteral("note %1 left sounding").arg(entry.first)));
        // And it is exactly what the mapping gives.
        QCOMPARE(answer.size(), expected.size());
        for (size_t i = 0; i < answer.size(); ++i)
            if (answer[i] != expected[i])
                QFAIL(qPrintable(QStringLiteral("message %1: got %2, expected %3").arg(i).arg(show({answer[i]}), show({expected[i]}))));

        if (powerOn)
            E2E_COMPARE(run.exchange({noteOn(MelvarionModel::powerKey, 100), noteOff(MelvarionModel::powerKey)}), Messages{});
    }

    void longSystemExclusiveIsDropped()
    {
        JackTestClient& midi = run.client();
        const size_t total = 64 * 1024;
        Bytes sysex(total);
        for (size_t i = 0; i < total; ++i)
            sysex[i] = static_cast<unsigned char>(i % 128);
        sysex.front() = 0xF0;
        sysex.back() = 0xF7;
        // In one piece when a cycle can carry it, else in pieces as a device sends it.
        const size_t piece = std::max<size_t>(16, std::min(total, midi.maxMessageSize() / 2));
        Messages pieces;
        for (size_t at = 0; at < total; at += piece)
            pieces.emplace_back(sysex.begin() + long(at), sysex.begin() + long(std::min(total, at + piece)));
        E2E_COMPARE(run.exchange(pieces, 30000), Messages{});
        QCOMPARE(midi.unsendableCount(), uint64_t(0));
        E2E_COMPARE(run.exchange({noteOn(70, 50), noteOff(70), {0xB0, 7, 7}}),
                    (Messages{{0x90, 70, 50}, {0x80, 70, 0}, {0xB0, 7, 7}}));
    }

    void malformedInputStopsNothing_data()
    {
        QTest::addColumn<Messages>("sent");
        QTest::addColumn<Messages>("expected");
        QTest::addColumn<bool>("burst");
        const Messages unfinishedSysEx{{0x91, 0x3C, 0x64}, {0xF0, 0x7E, 0x01}, {0x81, 0x3C, 0x40}, {0xB1, 0x07, 0x07},
                                       noteOn(64, 100), noteOff(64), {0xF7}};
        const Messages loneSysExStart{{0x91, 0x3C, 0x64}, {0xF0}, {0x81, 0x3C, 0x40}, {0xB1, 0x07, 0x07}, {0xF7}};
        // No end ever comes: nothing may wait for one.
        const Messages neverEnded{{0x91, 0x3C, 0x64}, {0xF0}, {0x81, 0x3C, 0x40}, {0xB1, 0x07, 0x07}};
        const Messages afterTheRoad{{0x91, 0x3C, 0x64}, {0x81, 0x3C, 0x40}, {0xB1, 0x07, 0x07}};
        Messages playedAfter = afterTheRoad;
        playedAfter.insert(playedAfter.end(), {{0x90, 64, 100}, {0x80, 64, 0}});
        for (bool burst : {false, true}) {
            const char* how = burst ? ", one cycle" : ", a cycle each";
            QTest::addRow("unfinished SysEx%s", how) << unfinishedSysEx << playedAfter << burst;
            QTest::addRow("lone SysEx start%s", how) << loneSysExStart << afterTheRoad << burst;
            QTest::addRow("SysEx never ended%s", how) << neverEnded << afterTheRoad << burst;
            QTest::addRow("no status byte%s", how) << Messages{{0x3C, 0x40, 0x12}, {0xB2, 1, 2}} << Messages{{0xB2, 1, 2}}
                                                   << burst;
            QTest::addRow("status byte as velocity%s", how)
                << Messages{{0x90, 0x3C, 0xC8}, {0xB2, 1, 2}} << Messages{{0xB2, 1, 2}} << burst;
            QTest::addRow("status bytes as data%s", how)
                << Messages{{0xB1, 0x87, 0xF0}, {0xF7}, {0xB2, 1, 2}} << Messages{{0xB2, 1, 2}} << burst;
            QTest::addRow("clock inside a note%s", how)
                << Messages{{0x90, 0xF8, 0x3C, 0x64}, {0x80, 0x3C, 0x40}} << Messages{{0x90, 0x3C, 0x64}, {0x80, 0x3C, 0}}
                << burst;
        }
    }

    void malformedInputStopsNothing()
    {
        QFETCH(Messages, sent);
        QFETCH(Messages, expected);
        QFETCH(bool, burst);
        JackTestClient& midi = run.client();
        midi.clearReceived();
        // Some 750 cycles a second: at half that rate no cycle carries two.
        midi.setRate(burst ? 0 : 350);
        for (const Bytes& m : sent)
            midi.send(m);
        const bool allSent = midi.waitAllSent(10000);
        midi.setRate(0);
        QVERIFY(allSent);
        E2E_COMPARE(run.collect(), expected);
    }

    // Last: random bytes may switch the power and pick headers.
    void randomBytesDoNoHarm()
    {
        std::mt19937 random(4321);
        JackTestClient& midi = run.client();
        for (int i = 0; i < 50000; ++i) {
            Bytes m(1 + random() % 6);
            for (unsigned char& b : m)
                b = static_cast<unsigned char>(random());
            midi.send(m);
        }
        // Close any system-exclusive message left open and release every key;
        // then the road must work as before.
        midi.send({0xF7});
        for (int note = 0; note < 128; ++note)
            midi.send(noteOff(note));
        QVERIFY(midi.waitAllSent(60000));
        run.collect(60000);
        QVERIFY(run.isRunning());
        E2E_COMPARE(run.exchange({{0xB3, 0x0A, 0x0B}}), (Messages{{0xB3, 0x0A, 0x0B}}));
    }
};

QTEST_GUILESS_MAIN(TestE2eRobustness)
#include "tst_e2e_robustness.moc"
