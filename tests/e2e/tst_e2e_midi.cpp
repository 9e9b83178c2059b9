// The MIDI road of the real program, end to end: messages go in through
// "Melvarion MIDI In" and what comes out of "Melvarion MIDI Out" is compared
// with a model of the documented behaviour. One run of the program serves
// every test (a JACK server takes seconds to get over a client that quits
// without closing), and the model follows every message sent to it.
// Runs under scripts/with-midi-server (a private JACK server).
#include "e2ehelpers.h"
#include "melvarionmodel.h"
#include "melvarionrun.h"

#include <QtTest>

#include <random>

using namespace e2e;

// Messages grouped by the JACK cycle they arrive in.
using Bursts = std::vector<Messages>;

Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(Messages)
Q_DECLARE_METATYPE(Bursts)

// Plays the messages one by one against the model; stops the test at the first difference.
#define PLAY(...)                          \
    do {                                   \
        if (!play(Messages{__VA_ARGS__}))  \
            return;                        \
    } while (false)

class TestE2eMidi : public QObject
{
    Q_OBJECT

private:
    MelvarionRun run;
    MelvarionModel model;

    // One message per exchange: each waits for the answer to the one before.
    bool play(const Messages& messages)
    {
        for (const Bytes& message : messages) {
            const Messages expected = model.feed(message);
            const Messages actual = run.exchange({message});
            if (actual != expected) {
                QTest::qFail(qPrintable(QStringLiteral("after %1: got %2, expected %3")
                                            .arg(show({message}), show(actual), show(expected))),
                             __FILE__, __LINE__);
                return false;
            }
        }
        return true;
    }

    // Each burst arrives in one cycle; what comes out for it must be what the
    // model gives for its messages taken one after the other.
    bool playBursts(const Bursts& bursts)
    {
        for (const Messages& burst : bursts) {
            Messages expected;
            for (const Bytes& message : burst)
                for (Bytes& out : model.feed(message))
                    expected.push_back(std::move(out));
            const Messages actual = run.exchangeBurst(burst);
            if (actual != expected) {
                QTest::qFail(qPrintable(QStringLiteral("after %1: got %2, expected %3")
                                            .arg(show(burst), show(actual), show(expected))),
                             __FILE__, __LINE__);
                return false;
            }
        }
        return true;
    }

    // Sends without looking at the answer, keeping the model in step.
    void send(const Messages& messages)
    {
        for (const Bytes& message : messages)
            model.feed(message);
        run.exchange(messages);
    }

private slots:
    void initTestCase()
    {
        QString why;
        QVERIFY2(run.start(&why), qPrintable(why));
    }

    void init()
    {
        QVERIFY2(run.isRunning(), run.output().right(4000).constData());
        // Every test starts with the power off and no key held.
        const std::set<int> held = model.heldNotes();
        for (int note : held)
            send({noteOff(note)});
        if (model.power())
            send({noteOn(MelvarionModel::powerKey, 100), noteOff(MelvarionModel::powerKey)});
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

    void passThrough_data()
    {
        QTest::addColumn<Bytes>("message");
        QTest::newRow("control change, channel 1") << Bytes{0xB0, 0x07, 0x64};
        QTest::newRow("pitch bend, channel 1") << Bytes{0xE0, 0x00, 0x40};
        QTest::newRow("polyphonic aftertouch, channel 1") << Bytes{0xA0, 0x3C, 0x22};
        QTest::newRow("control change, channel 16") << Bytes{0xBF, 0x40, 0x7F};
        QTest::newRow("pitch bend, channel 9") << Bytes{0xE8, 0x7F, 0x7F};
        QTest::newRow("song position") << Bytes{0xF2, 0x10, 0x20};
        QTest::newRow("note-off of channel 5, nothing held") << Bytes{0x84, 60, 0x40};
        QTest::newRow("zero-velocity note-on of channel 3, nothing held") << Bytes{0x92, 60, 0};
        for (int channel = 2; channel <= 16; ++channel) {
            QTest::addRow("note-on, channel %d", channel) << noteOn(60 + channel, 90 + channel, channel);
            QTest::addRow("note-off, channel %d", channel) << noteOff(60 + channel, 10 + channel, channel);
        }
    }

    void passThrough()
    {
        QFETCH(Bytes, message);
        E2E_COMPARE(run.exchange({message}), Messages{message});
        // The same with the power on.
        send({noteOn(MelvarionModel::powerKey, 100), noteOff(MelvarionModel::powerKey)});
        E2E_COMPARE(run.exchange({message}), Messages{message});
    }

    void nothingForOtherLengths_data()
    {
        QTest::addColumn<Messages>("messages");
        QTest::newRow("program change") << Messages{{0xC0, 0x05}};
        QTest::newRow("channel pressure") << Messages{{0xD3, 0x40}};
        QTest::newRow("clock") << Messages{{0xF8}};
        QTest::newRow("active sensing") << Messages{{0xFE}};
        QTest::newRow("tune request") << Messages{{0xF6}};
        QTest::newRow("system exclusive") << Messages{{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}};
        QTest::newRow("four bytes") << Messages{{0xB0, 0x07, 0x64, 0x00}};
        QTest::newRow("channel-1 note below the keyboard") << Messages{noteOn(10, 100), noteOff(10)};
        QTest::newRow("channel-1 note above the keyboard") << Messages{noteOn(115, 100), noteOff(115)};
    }

    void nothingForOtherLengths()
    {
        QFETCH(Messages, messages);
        E2E_COMPARE(run.exchange(messages), Messages{});
    }

    void powerOffKeysPlayTheirOwnNote_data()
    {
        QTest::addColumn<int>("note");
        QTest::addColumn<int>("velocity");
        QTest::newRow("C4") << 60 << 100;
        QTest::newRow("black key C#4") << 61 << 1;
        QTest::newRow("lowest key") << 21 << 127;
        QTest::newRow("highest key") << 108 << 64;
    }

    void powerOffKeysPlayTheirOwnNote()
    {
        QFETCH(int, note);
        QFETCH(int, velocity);
        const auto n = static_cast<unsigned char>(note);
        const auto v = static_cast<unsigned char>(velocity);
        // The incoming velocity goes out with the note; note-offs leave with 0.
        E2E_COMPARE(run.exchange({noteOn(note, velocity)}), (Messages{{0x90, n, v}}));
        E2E_COMPARE(run.exchange({noteOff(note, 0x33)}), (Messages{{0x80, n, 0}}));
        E2E_COMPARE(run.exchange({noteOn(note, velocity)}), (Messages{{0x90, n, v}}));
        E2E_COMPARE(run.exchange({noteOn(note, 0)}), (Messages{{0x80, n, 0}}));
    }

    void heldNoteIsPressedAndReleasedOnce()
    {
        E2E_COMPARE(run.exchange({noteOn(62, 80), noteOn(62, 81)}), (Messages{{0x90, 62, 80}}));
        E2E_COMPARE(run.exchange({noteOff(62), noteOff(62), noteOn(62, 0)}), (Messages{{0x80, 62, 0}}));
    }

    void otherChannelReleasesAndPassesOn_data()
    {
        QTest::addColumn<Bytes>("release");
        QTest::newRow("note-off, channel 5") << noteOff(64, 0x45, 5);
        QTest::newRow("zero-velocity note-on, channel 12") << noteOn(64, 0, 12);
    }

    void otherChannelReleasesAndPassesOn()
    {
        QFETCH(Bytes, release);
        E2E_COMPARE(run.exchange({noteOn(64, 99)}), (Messages{{0x90, 64, 99}}));
        // The held key's own note-off leaves first, then the message itself.
        E2E_COMPARE(run.exchange({release}), (Messages{{0x80, 64, 0}, release}));
        E2E_COMPARE(run.exchange({noteOff(64)}), Messages{});
    }

    void otherChannelNoteOnPressesNothing()
    {
        E2E_COMPARE(run.exchange({noteOn(67, 70, 5)}), Messages{noteOn(67, 70, 5)});
        // Channel 1 still finds the key free.
        E2E_COMPARE(run.exchange({noteOn(67, 71)}), (Messages{{0x90, 67, 71}}));
        E2E_COMPARE(run.exchange({noteOff(67)}), (Messages{{0x80, 67, 0}}));
    }

    void powerKeySwitchesAndSoundsNothing()
    {
        // The power key sounds nothing either way; the black key beside it
        // sounds its own note with the power off and nothing with it on.
        PLAY(noteOn(61, 50), noteOff(61));
        PLAY(noteOn(49, 100), noteOff(49));
        QVERIFY(model.power());
        PLAY(noteOn(61, 50), noteOff(61));
        PLAY(noteOn(49, 100), noteOff(49));
        QVERIFY(!model.power());
        PLAY(noteOn(61, 50), noteOff(61));
    }

    void powerKeyHeldStaysHeld()
    {
        // A second note-on of the held power key switches nothing.
        PLAY(noteOn(49, 100), noteOn(49, 100), noteOn(61, 50), noteOff(61), noteOff(49));
        QVERIFY(model.power());
    }

    void blackKeysSelectHeaders()
    {
        PLAY(noteOn(49, 100), noteOff(49));
        PLAY(noteOn(62, 55), noteOff(62));
        PLAY(noteOn(61, 100), noteOff(61)); // G, "xoxooxoxoooo"
        PLAY(noteOn(60, 90), noteOff(60), noteOn(62, 91), noteOff(62), noteOn(65, 92), noteOff(65), noteOn(59, 93),
             noteOff(59));
        PLAY(noteOn(66, 100), noteOff(66)); // scale only: the tonic stays
        PLAY(noteOn(60, 90), noteOff(60), noteOn(64, 91), noteOff(64), noteOn(69, 92), noteOff(69));
        PLAY(noteOn(51, 100), noteOff(51)); // tonic only: the scale stays
        PLAY(noteOn(60, 90), noteOff(60), noteOn(64, 91), noteOff(64), noteOn(48, 92), noteOff(48));
        PLAY(noteOn(61, 100), noteOff(61)); // back to a header left before
        PLAY(noteOn(60, 90), noteOff(60), noteOn(72, 91), noteOff(72));
        // Power off: every key its own note again.
        PLAY(noteOn(49, 100), noteOff(49), noteOn(64, 20), noteOff(64), noteOn(61, 21), noteOff(61));
    }

    void releaseEndsTheNoteThatWasSounded()
    {
        // Held through a header change.
        PLAY(noteOn(49, 100), noteOff(49), noteOn(68, 100), noteOff(68), noteOn(64, 77));
        PLAY(noteOn(66, 100), noteOff(66));
        PLAY(noteOff(64), noteOn(64, 78), noteOff(64));
        // Held through the power going off, and through it coming on.
        PLAY(noteOn(65, 60), noteOn(49, 100), noteOff(49), noteOff(65));
        PLAY(noteOn(63, 61), noteOn(49, 100), noteOff(49), noteOff(63));
    }

    void burstsKeepArrivalOrder_data()
    {
        QTest::addColumn<Bursts>("bursts");
        const Messages powerTap{noteOn(49, 100), noteOff(49, 0x40)};
        QTest::newRow("note right after a header key")
            << Bursts{powerTap, {noteOn(61, 100), noteOn(64, 90)}, {noteOff(61), noteOff(64)},
                      {noteOn(51, 100), noteOn(60, 91), noteOn(62, 92)}, {noteOff(60), noteOff(62), noteOff(51)}};
        QTest::newRow("quick header tap")
            << Bursts{powerTap, {noteOn(61, 100), noteOff(61)}, {noteOn(64, 90)}, {noteOff(64)},
                      {noteOn(66, 100), noteOff(66)}, {noteOn(61, 100), noteOff(61)}, {noteOn(64, 91), noteOff(64)}};
        QTest::newRow("two header keys, the last wins")
            << Bursts{powerTap, {noteOn(61, 100), noteOn(51, 100)}, {noteOff(61), noteOff(51)},
                      {noteOn(60, 90), noteOff(60)}, {noteOn(66, 100), noteOn(61, 100), noteOff(66), noteOff(61)},
                      {noteOn(62, 91), noteOff(62)}};
        // The power key inside a header key's cycle must not leave that header
        // active with its preset unloaded, to be overwritten later.
        QTest::newRow("power key in the cycle of a header key")
            << Bursts{{noteOn(49, 0x64)}, {noteOff(49)}, {noteOn(75, 0x64), noteOn(49, 0x64)}, {noteOff(75)},
                      {noteOff(49)}, powerTap, {noteOn(61, 100), noteOff(61)}, {noteOn(75, 100), noteOff(75)},
                      {noteOn(60, 90), noteOff(60), noteOn(64, 91), noteOff(64), noteOn(67, 92), noteOff(67)}};
        QTest::newRow("held notes across a header change")
            << Bursts{powerTap, {noteOn(60, 90), noteOn(64, 91)}, {noteOn(61, 100), noteOff(64), noteOn(65, 92)},
                      {noteOff(61), noteOff(60), noteOff(65)}};
        QTest::newRow("chord with pass-through between the notes")
            << Bursts{{noteOn(60, 90), Bytes{0xB0, 0x40, 0x7F}, noteOn(64, 91), noteOn(67, 92, 2)},
                      {noteOff(60), noteOff(64), Bytes{0xB0, 0x40, 0x00}, noteOff(67, 0x40, 2)}};
        QTest::newRow("power key between notes")
            << Bursts{{noteOn(60, 90), noteOn(49, 100), noteOn(62, 91)}, {noteOff(49), noteOff(60), noteOff(62)},
                      {noteOn(64, 92), noteOn(49, 100), noteOff(64), noteOff(49)}};
    }

    void burstsKeepArrivalOrder()
    {
        QFETCH(Bursts, bursts);
        if (!playBursts(bursts))
            return;
    }

    void randomSessionMatchesModel_data()
    {
        QTest::addColumn<int>("longestBurst");
        QTest::newRow("one message at a time") << 1;
        QTest::newRow("bursts of up to 5 messages") << 5;
    }

    void randomSessionMatchesModel()
    {
        QFETCH(int, longestBurst);
        // A fixed session by default; MELVARION_E2E_SEED=random (or a number) for others.
        const QByteArray wanted = qgetenv("MELVARION_E2E_SEED");
        const quint32 seed = wanted.isEmpty() ? 20240611u
                             : wanted == "random" ? QRandomGenerator::global()->generate() : wanted.toUInt();
        qInfo("seed %u", seed);
        std::mt19937 random(seed);
        const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
        std::vector<int> held;
        Messages messages;
        for (int step = 0; step < 400; ++step) {
            const int kind = pick(0, 9);
            if (kind == 0) {
                messages.push_back(noteOn(49, 100));
                messages.push_back(noteOff(49));
            } else if (kind <= 2) {
                int note;
                do
                    note = pick(22, 106);
                while (!MelvarionModel::isBlack(note) || note == 49);
                messages.push_back(noteOn(note, pick(1, 127)));
                messages.push_back(noteOff(note));
            } else if (kind <= 6 || held.empty()) {
                const int note = pick(21, 108);
                if (std::find(held.begin(), held.end(), note) != held.end())
                    continue;
                messages.push_back(noteOn(note, pick(1, 127)));
                held.push_back(note);
            } else if (kind == 7) {
                messages.push_back({0xB0, static_cast<unsigned char>(pick(0, 119)), static_cast<unsigned char>(pick(0, 127))});
            } else {
                const size_t at = size_t(pick(0, int(held.size()) - 1));
                messages.push_back(pick(0, 1) ? noteOff(held[at]) : noteOn(held[at], 0));
                held.erase(held.begin() + long(at));
            }
        }
        for (int note : held)
            messages.push_back(noteOff(note));
        if (longestBurst == 1) {
            play(messages);
            return;
        }
        Bursts bursts;
        for (size_t at = 0; at < messages.size();) {
            const size_t size = std::min(messages.size() - at, size_t(pick(1, longestBurst)));
            bursts.emplace_back(messages.begin() + long(at), messages.begin() + long(at + size));
            at += size;
        }
        playBursts(bursts);
    }
};

QTEST_GUILESS_MAIN(TestE2eMidi)
#include "tst_e2e_midi.moc"
