// The gate between the window's thread and the MIDI receive threads: a
// receive thread may run the road only while the window's thread waits for
// events, and never waits for the gate itself. Then the whole road under
// both threads at once: a session played into the real window from a
// receive thread while the window's thread draws, takes clicks and runs its
// timers. The ThreadSanitizer build runs these too.
#include "window/roadgate.h"

#include "fakemidiport.h"
#include "windowinput.h"

#include "engine/poweritem.h"
#include "engine/roaddrawing.h"
#include "library/settingsstore.h"
#include "midi/midinumbers.h"
#include "window/mainwnd.h"
#include "window/roadinlet.h"
#include "window/roadwake.h"
#ifdef MELVARION_HAVE_JACK
#include "midi/outputqueue.h"
#endif

#include <QEventLoop>
#include <QHash>
#include <QLoggingCategory>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

constexpr int attempts = 2000;

// Tries the gate from a thread of its own, as a MIDI input's callback does,
// until it gets in or the attempts run out. The window's thread meanwhile
// runs an event loop, or handles an event, as the test arranges.
struct Receiver
{
    std::atomic<bool> entered{false};
    std::atomic<bool> done{false};
    std::thread thread;

    Receiver()
    {
        thread = std::thread([this] {
            for (int i = 0; i < attempts && !entered; ++i) {
                if (RoadGate::tryEnter()) {
                    entered = true;
                    RoadGate::leave();
                } else {
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                }
            }
            done = true;
        });
    }
    ~Receiver()
    {
        if (thread.joinable())
            thread.join();
    }
};

bool entersWhileTheLoopWaits()
{
    QEventLoop loop;
    Receiver receiver;
    // The loop looks for the receiver's end itself rather than being sent a
    // quit from the receiver's thread: Qt hands a posted event over under a
    // lock of its own, which ThreadSanitizer does not see, and would report
    // the event's memory as shared without order.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (receiver.done)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    receiver.thread.join();
    return receiver.entered;
}

using Message = QList<int>;
using Delivery = std::vector<unsigned char>;

constexpr int powerKey = 49;
// Header keys whose presets set the tonic, the scale and the axis whole, so
// that the notes they give do not depend on what was played before.
const QList<int> headerKeys{58, 61, 73, 75, 78};
const QList<int> whiteKeys{21, 36, 48, 55, 60, 62, 64, 65, 67, 71, 72, 84, 96, 107, 108};
// Played with the power off only, where they sound their own notes; none of
// them is a header key above, which must be free when it is pressed.
const QList<int> blackKeys{22, 37, 51, 54, 66, 70, 82, 106};
// Notes no key of the window has.
const QList<int> offTheKeyboard{0, 12, 20, 109, 120, 127};

// The note each white key sounds under each header key above, learned one
// message at a time on the window's thread before the session.
using Mapping = QHash<int, QHash<int, int>>;

// A player's session, cut into deliveries as a MIDI service hands them to
// the input's callback, and what a simple model of the window says leaves
// the output for it, in order:
// - with the power off every key sounds its own note; with it on a white key
//   sounds what the last header key maps it to, or nothing;
// - the power key and header keys sound nothing;
// - a release ends exactly the note its press sounded, with a note-off of
//   velocity 0, whichever form it came in;
// - channel-1 notes off the keyboard go nowhere; everything on another
//   channel passes unchanged.
// Every key and note pressed is released and the power ends off.
struct Session
{
    std::vector<Delivery> deliveries;
    QList<Message> expected;
};

Session makeSession(const Mapping& mapping, int length)
{
    std::mt19937 random(18);
    const auto below = [&](int n) { return int(random() % unsigned(n)); };
    const auto chance = [&](int percent) { return below(100) < percent; };
    const auto any = [&](const QList<int>& list) { return list[below(list.size())]; };

    Session session;
    Delivery delivery;
    int count = 0;
    // A message goes into the delivery being built; now and then a few
    // share one delivery, as a busy cycle brings them.
    const auto send = [&](const Message& message) {
        for (int byte : message)
            delivery.push_back(static_cast<unsigned char>(byte));
        ++count;
        if (delivery.size() >= 9 || chance(85)) {
            session.deliveries.push_back(delivery);
            delivery.clear();
        }
    };
    const auto release = [&](int status, int note) {
        return chance(50) ? Message{0x80 | status, note, below(128)} : Message{0x90 | status, note, 0};
    };

    bool power = false;
    int header = 0;
    QMap<int, int> held; // key: the note its press sounded, -1 for none
    QList<QPair<int, int>> heldElsewhere; // channel, note
    const auto pressKey = [&](int key) {
        const int velocity = 1 + below(127);
        send({0x90, key, velocity});
        const int note = power ? mapping[header].value(key, -1) : key;
        held.insert(key, note);
        if (note >= 0)
            session.expected.append({0x90, note, velocity});
    };
    const auto releaseKey = [&](int key) {
        send(release(0, key));
        const int note = held.take(key);
        if (note >= 0)
            session.expected.append({0x80, note, 0});
    };
    const auto tap = [&](int key) {
        send({0x90, key, 100});
        send(release(0, key));
    };
    const auto pressHeader = [&] {
        header = any(headerKeys);
        tap(header);
    };
    const auto switchPower = [&] {
        tap(powerKey);
        power = !power;
        // What the power brings back is whichever header was last active;
        // the model knows only the header keys above.
        if (power)
            pressHeader();
    };
    const auto elsewhere = [&](const Message& message) {
        send(message);
        session.expected.append(message);
    };

    while (count < length) {
        const int what = below(100);
        if (what < 8) {
            elsewhere({0xB0 | below(16), below(120), below(128)});
        } else if (what < 16) {
            if (heldElsewhere.size() < 4 && (heldElsewhere.isEmpty() || chance(50))) {
                const QPair<int, int> note(1 + below(15), any(offTheKeyboard));
                if (heldElsewhere.contains(note))
                    continue;
                heldElsewhere.append(note);
                elsewhere({0x90 | note.first, note.second, 1 + below(127)});
            } else {
                const QPair<int, int> note = heldElsewhere.takeAt(below(heldElsewhere.size()));
                elsewhere(release(note.first, note.second));
            }
        } else if (what < 19) {
            send(chance(50) ? Message{0x90, any(offTheKeyboard), 1 + below(127)} : release(0, any(offTheKeyboard)));
        } else if (what < 21) {
            switchPower();
        } else if (what < 24 && power) {
            pressHeader();
        } else if (held.size() < 6 && (held.isEmpty() || chance(55))) {
            const int key = power || chance(70) ? any(whiteKeys) : any(blackKeys);
            if (!held.contains(key))
                pressKey(key);
        } else {
            releaseKey(held.keys()[below(held.size())]);
        }
    }
    while (!held.isEmpty())
        releaseKey(held.firstKey());
    while (!heldElsewhere.isEmpty()) {
        const QPair<int, int> note = heldElsewhere.takeLast();
        elsewhere(release(note.first, note.second));
    }
    if (power)
        switchPower();
    if (!delivery.empty())
        session.deliveries.push_back(delivery);
    return session;
}

using Notes = std::vector<midi::RoadMessage>;

// Note-ons and their releases on a few notes, a note struck again and again
// before its release: every note-on of its own channel, note and velocity,
// so that it is known again where it comes out. A release leaves as it came
// (velocity 64, or a note-on of velocity 0) unless it was owed.
Notes noteStream(unsigned seed)
{
    std::mt19937 random(seed);
    Notes notes;
    std::vector<std::pair<int, int>> struck; // channel, note
    for (int on = 0; on < 6000 || !struck.empty();) {
        if (on < 6000 && (struck.empty() || (struck.size() < 8 && random() % 100 < 55))) {
            const int channel = (on / 127) % 16;
            const int note = 60 + (on / 2032) % 4;
            notes.push_back({static_cast<unsigned char>(0x90 | channel), static_cast<unsigned char>(note),
                             static_cast<unsigned char>(1 + on % 127)});
            struck.emplace_back(channel, note);
            ++on;
        } else {
            const size_t which = random() % struck.size();
            const std::pair<int, int> note = struck[which];
            struck.erase(struck.begin() + long(which));
            const bool noteOff = random() % 2 != 0;
            notes.push_back({static_cast<unsigned char>((noteOff ? 0x80 : 0x90) | note.first),
                             static_cast<unsigned char>(note.second), static_cast<unsigned char>(noteOff ? 64 : 0)});
        }
    }
    return notes;
}

bool isRelease(const midi::RoadMessage& m)
{
    return midi::isNoteRelease(m[0], m[2]);
}

int noteOf(const midi::RoadMessage& m)
{
    return (m[0] & midi::channelMask) << 7 | m[1];
}

// Empty when what left may have come of what was sent through a queue that
// was full now and then: the note-ons that left, in the order sent, the
// others lost; every release, each between the note-ons that were sent
// around it, so that none cuts a note struck after it or comes before the
// note it ends. Counts the note-ons lost.
QString checkOrder(const Notes& sent, const Notes& left, int& lost)
{
    std::unordered_map<int, size_t> placeOf; // the note-ons, by their bytes
    for (size_t i = 0; i < sent.size(); ++i)
        if (!isRelease(sent[i]))
            placeOf[sent[i][0] << 16 | sent[i][1] << 8 | sent[i][2]] = i;
    lost = 0;
    size_t from = 0; // in `sent`, after the last note-on that left
    std::map<int, int> releases; // that left since, by channel and note
    const auto between = [&](size_t to, size_t at) -> QString {
        std::map<int, int> expected;
        for (size_t i = from; i < to; ++i) {
            if (isRelease(sent[i]))
                ++expected[noteOf(sent[i])];
            else
                ++lost;
        }
        if (expected != releases)
            return QStringLiteral("the releases before message %1 out are not those sent between its neighbours").arg(at);
        releases.clear();
        return QString();
    };
    for (size_t at = 0; at < left.size(); ++at) {
        const midi::RoadMessage& m = left[at];
        if (isRelease(m)) {
            ++releases[noteOf(m)];
            continue;
        }
        const auto place = placeOf.find(m[0] << 16 | m[1] << 8 | m[2]);
        if (place == placeOf.end() || place->second < from)
            return QStringLiteral("message %1 out was not sent, or not then").arg(at);
        const QString fault = between(place->second, at);
        if (!fault.isEmpty())
            return fault;
        from = place->second + 1;
    }
    return between(sent.size(), left.size());
}

// Lets a writer on another thread send a few messages at a time, as a
// receive thread's cycles bring them, while the reader takes a few at a
// time: both run at once, and the queue between them runs full now and then.
struct Turns
{
    std::atomic<int> sent{0};
    std::atomic<int> allowed{0};
    std::atomic<bool> done{false};

    // Writer: waits until it may send one more.
    void waitToSend() const
    {
        while (allowed.load() <= sent.load())
            std::this_thread::yield();
    }
    // Reader: the writer may send up to this many more than it has.
    void allow(int more) { allowed = sent + more; }
    // Reader: waits until the writer has sent what it may.
    void waitForWriter() const
    {
        while (!done && sent < allowed)
            std::this_thread::yield();
    }
};

} // namespace

class TestRoadGate : public QObject
{
    Q_OBJECT

private slots:
    void init() { RoadGate::setOpen(true); }

    void receiverEntersWhileTheWindowWaits() { QVERIFY(entersWhileTheLoopWaits()); }

    void neverWhileTheWindowHandlesAnEvent()
    {
        QEventLoop loop;
        bool entered = true;
        QTimer::singleShot(0, &loop, [&] {
            // Inside an event: the receiver must be turned away every time.
            Receiver receiver;
            receiver.thread.join();
            entered = receiver.entered;
            loop.quit();
        });
        loop.exec();
        QVERIFY(!entered);
    }

    void heldOutsideTheEventLoop()
    {
        // Start-up and shutdown run outside the event loop: the gate stays held.
        QVERIFY(entersWhileTheLoopWaits());
        Receiver receiver;
        receiver.thread.join();
        QVERIFY(!receiver.entered);
    }

    void closedGateTurnsEveryoneAway()
    {
        RoadGate::setOpen(false);
        QVERIFY(!entersWhileTheLoopWaits());
        RoadGate::setOpen(true);
        QVERIFY(entersWhileTheLoopWaits());
    }

    // A receive thread wakes the window's thread for what it hands over. A
    // wake-up asked for while no window can be woken, or still pending when
    // a window went, must not leave the next window asleep.
    void wakeUpReachesTheNextWindow_data()
    {
        QTest::addColumn<bool>("pendingWhenTheLastWent");
        QTest::newRow("asked while no window was there") << false;
        QTest::newRow("pending when the window before went") << true;
    }

    void wakeUpReachesTheNextWindow()
    {
        QFETCH(bool, pendingWhenTheLastWent);
        if (pendingWhenTheLastWent) {
            RoadWake last;
            RoadWake::ask();
        } else {
            std::thread([] { RoadWake::ask(); }).join();
        }
        RoadWake wake;
        QSignalSpy woken(&wake, &RoadWake::woken);
        std::thread([] { RoadWake::ask(); }).join();
        QVERIFY(woken.wait(5000));
    }

    // A queue that fills up now and then, between a writer and a reader on
    // threads of their own: a release that finds it full is owed, and no
    // message goes to the other side of it.
    void fullQueuesKeepReleasesInPlace_data()
    {
        QTest::addColumn<bool>("output");
        QTest::addColumn<unsigned>("seed");
        QTest::newRow("inlet") << false << 3u;
        QTest::newRow("inlet, another session") << false << 4u;
#ifdef MELVARION_HAVE_JACK
        QTest::newRow("output queue") << true << 3u;
        QTest::newRow("output queue, another session") << true << 4u;
#endif
    }

    void fullQueuesKeepReleasesInPlace()
    {
        QFETCH(bool, output);
        QFETCH(unsigned, seed);
        const Notes sent = noteStream(seed);
        Notes left;
        Turns turns;
        // Room for eight messages; the queue's 64 bytes hold nine, seven bytes each.
        RoadInlet inlet(8);
#ifdef MELVARION_HAVE_JACK
        OutputQueue queue(64);
#endif
        std::thread writer([&] {
            for (size_t i = 0; i < sent.size(); ++i) {
                turns.waitToSend();
#ifdef MELVARION_HAVE_JACK
                if (output)
                    queue.push(sent[i].data(), sent[i].size());
                else
#endif
                    inlet.handOver(sent[i]);
                ++turns.sent;
            }
            turns.done = true;
        });
        std::mt19937 random(seed);
        for (int round = 1;; ++round) {
            const bool finished = turns.done;
            // Now and then the reader comes late, as a busy window's thread
            // does: the writer has sent more than the queue holds.
            turns.allow(int(round % 16 == 0 ? 16 : 1 + random() % 12));
            if (round % 16 == 0)
                turns.waitForWriter();
            int room = int(random() % 20);
            bool empty = false;
#ifdef MELVARION_HAVE_JACK
            if (output) {
                // A cycle with room for a few messages, or none.
                queue.drain([&](size_t) -> unsigned char* {
                    if (room == 0)
                        return nullptr;
                    --room;
                    left.push_back({});
                    return left.back().data();
                });
                empty = queue.isEmpty();
            } else
#endif
            {
                for (; room > 0; --room) {
                    const RoadInlet::Entry* entry = inlet.front();
                    if (!entry)
                        break;
                    left.push_back(entry->message);
                    inlet.pop();
                    RoadDrawing::messageTaken();
                }
                empty = !inlet.front();
            }
            if (finished && empty)
                break;
        }
        writer.join();
        int lost = 0;
        const QString fault = checkOrder(sent, left, lost);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
#ifdef MELVARION_HAVE_JACK
        if (output)
            QCOMPARE(uint64_t(lost), queue.takeDropped());
        else
#endif
            QCOMPARE(uint64_t(lost), inlet.droppedMessages());
        // The queue was full now and then, and releases were owed.
        const auto owed = std::count_if(left.begin(), left.end(), [](const midi::RoadMessage& m) {
            return (m[0] & midi::statusMask) == midi::noteOff && m[2] == 0;
        });
        qInfo("%d messages sent: %d note-ons lost, %d releases owed", int(sent.size()), lost, int(owed));
        QVERIFY(lost > 0);
        QVERIFY(owed > 0);
        QVERIFY(!RoadDrawing::messagesWaiting());
    }

    void sessionFromAReceiveThreadWhileTheWindowWorks_data()
    {
        QTest::addColumn<int>("outputApi");
        QTest::addColumn<bool>("receiverSends");
        QTest::newRow("to our own JACK output") << int(RtMidi::UNIX_JACK) << true;
        // Its sendMessage makes system calls and may throw: not on JACK's
        // realtime thread, which the receive thread may be.
        QTest::newRow("to an output of another MIDI API") << int(RtMidi::LINUX_ALSA) << false;
    }

    void sessionFromAReceiveThreadWhileTheWindowWorks()
    {
        QFETCH(int, outputApi);
        QFETCH(bool, receiverSends);
        // Every key the session plays writes debug lines.
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        fakemidi::install();
        fakemidi::outputApi() = RtMidi::Api(outputApi);
        std::unique_ptr<MainWnd> window(new MainWnd);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The window's own input, open by default, and its own output.
        QCOMPARE(window->midiIns.size(), 1);
        fakemidi::FakeInApi* input = fakemidi::inputApi(window->midiIns[0]);
        QVERIFY(input);
        QVERIFY(window->anyMidiOutOpen);
        QVERIFY(!window->powerItem->isSwitchOn());
        QList<QList<int>>& sent = fakemidi::sentMessages();

        // What each header key of the session makes of the white keys.
        Mapping mapping;
        const auto play = [&](const Message& message) {
            window->pushKeySlot(message);
            window->midiThru(message);
        };
        play({0x90, powerKey, 100});
        play({0x80, powerKey, 0});
        for (int header : headerKeys) {
            play({0x90, header, 100});
            play({0x80, header, 0});
            for (int key : whiteKeys) {
                sent.clear();
                play({0x90, key, 64});
                QVERIFY(sent.size() <= 1);
                mapping[header][key] = sent.isEmpty() ? -1 : sent[0][1];
                play({0x80, key, 0});
            }
        }
        play({0x90, powerKey, 100});
        play({0x80, powerKey, 0});
        RoadDrawing::flush();
        QVERIFY(!window->powerItem->isSwitchOn());
        const Session session = makeSession(mapping, 4000);
        sent.clear();

        // Where each message left from: the spy runs on whichever thread has the road.
        const std::thread::id windowThread = std::this_thread::get_id();
        int takenOnTheWindowsThread = 0;
        int takenOnTheReceiveThread = 0;
        window->midiOutSpy = [&](const QList<int>&) {
            if (std::this_thread::get_id() == windowThread)
                ++takenOnTheWindowsThread;
            else
                ++takenOnTheReceiveThread;
        };

        // The receive thread stops twice until the window's thread has
        // taken a click on the MIDI ports button.
        const int stops[] = {int(session.deliveries.size()) / 3, 2 * int(session.deliveries.size()) / 3};
        std::atomic<int> delivered{0};
        std::atomic<int> clicks{0};
        std::atomic<bool> finished{false};
        QEventLoop loop;
        QTimer work;
        int ticks = 0;
        QList<bool> shownAfterClicks;
        // Every few milliseconds the window's thread is busy for a while, as
        // when it paints: what comes in then is handed over to it.
        connect(&work, &QTimer::timeout, [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (++ticks % 16 == 0)
                window->grab();
            if (clicks < 2 && delivered >= stops[clicks]) {
                windowinput::click(window->ui.buttonMIDIinOut);
                shownAfterClicks.append(window->ui.buttonMIDIinOut->isChecked());
                ++clicks;
            }
            if (finished)
                loop.quit();
        });
        RoadGate::setOpen(true);
        work.start(7);
        std::thread receiver([&] {
            std::mt19937 random(49);
            for (size_t i = 0; i < session.deliveries.size(); ++i) {
                if (int(i) == stops[0] || int(i) == stops[1]) {
                    const int clicked = int(i) == stops[0] ? 1 : 2;
                    while (clicks < clicked)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                Delivery delivery = session.deliveries[i];
                input->deliver(&delivery);
                delivered = int(i) + 1;
                // Mostly apart, sometimes close together, and now and then
                // a pause until the window's thread has caught up and waits
                // for events, so that the next message finds the road free
                // unless the window's thread wakes first.
                const unsigned gap = random() % 8;
                if (gap == 0) {
                    while (RoadDrawing::messagesWaiting() || RoadGate::windowHolds())
                        std::this_thread::sleep_for(std::chrono::microseconds(100));
                } else if (gap > 2) {
                    std::this_thread::sleep_for(std::chrono::microseconds(100 + random() % 300));
                }
            }
            finished = true;
        });
        loop.exec();
        receiver.join();
        work.stop();
        // What was handed over last still comes in through the wake-up.
        QTRY_VERIFY(!RoadDrawing::messagesWaiting());
        RoadDrawing::flush();
        window->midiOutSpy = nullptr;

        // The ports were shown and hidden again.
        QCOMPARE(shownAfterClicks, (QList<bool>{true, false}));
        QVERIFY(window->inlets.value(window->midiIns[0])->droppedMessages() == 0);
        int same = 0;
        while (same < sent.size() && same < session.expected.size() && sent[same] == session.expected[same])
            ++same;
        const auto shown = [](const QList<Message>& messages, int i) {
            QStringList bytes;
            for (int byte : messages.value(i))
                bytes << QString::number(byte, 16);
            return i < messages.size() ? bytes.join(QLatin1Char(' ')) : QStringLiteral("nothing");
        };
        QVERIFY2(same == sent.size() && same == session.expected.size(),
                 qPrintable(QStringLiteral("message %1 of %2 out is %3 where the model expects %4")
                                .arg(same)
                                .arg(session.expected.size())
                                .arg(shown(sent, same), shown(session.expected, same))));
        // Nothing is left sounding or held.
        QHash<int, int> sounding; // channel and note: note-ons less note-offs
        for (const Message& message : qAsConst(sent)) {
            const int kind = message[0] & 0xF0;
            const int place = (message[0] & 0x0F) << 7 | message[1];
            if (kind == 0x90 && message[2] != 0)
                ++sounding[place];
            else if (kind == 0x80 || kind == 0x90)
                --sounding[place];
        }
        for (auto it = sounding.cbegin(); it != sounding.cend(); ++it)
            QVERIFY2(it.value() == 0, qPrintable(QStringLiteral("channel %1, note %2: %3")
                                                     .arg((it.key() >> 7) + 1)
                                                     .arg(it.key() & 0x7F)
                                                     .arg(it.value())));
        QVERIFY(!window->powerItem->isSwitchOn());
        for (int i = 0; i < window->noteState.size(); ++i)
            QVERIFY2(window->noteState[i] == 0, qPrintable(QString::number(i)));
        for (SoundingNotes* notes : qAsConst(window->soundingNotes))
            QVERIFY(notes->isEmpty());
        // Both ways down the road were taken, where the output allows.
        qInfo("%d messages out: %d taken on the receive thread, %d handed over", int(sent.size()),
              takenOnTheReceiveThread, takenOnTheWindowsThread);
        QCOMPARE(takenOnTheReceiveThread > 0, receiverSends);
        QVERIFY(takenOnTheWindowsThread > 0);

        window.reset();
        mainWnd = nullptr;
        fakemidi::outputApi() = RtMidi::UNIX_JACK;
        QLoggingCategory::setFilterRules(QString());
    }

    void twoInputsPlayingAtOnce()
    {
        // A keyboard and a pad controller into one window, each input with a
        // receive thread of its own, both playing at the same moments while
        // the window's thread is busy now and then. Each plays keys and a
        // controller of its own: what leaves for one input keeps its order,
        // whatever the other does meanwhile, and nothing is lost or doubled.
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        fakemidi::install();
        fakemidi::keyboards() = 1;
        SettingsStore::setMidiInPortSelected(QStringLiteral("Stand-in keyboard"), true);
        std::unique_ptr<MainWnd> window(new MainWnd);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->midiIns.size(), 2);
        fakemidi::FakeInApi* const inputs[2] = {fakemidi::inputApi(window->midiIns[0]),
                                                 fakemidi::inputApi(window->midiIns[1])};
        QVERIFY(inputs[0] && inputs[1]);
        QVERIFY(!window->powerItem->isSwitchOn());

        // With the power off every key sounds its own note.
        const QList<int> keys[2] = {{36, 38, 40, 41, 43, 45, 47, 48}, {60, 62, 64, 65, 67, 69, 71, 72}};
        std::vector<Delivery> deliveries[2];
        QList<Message> expected[2];
        for (int input = 0; input < 2; ++input) {
            const int controllerChannel = 1 + input;
            for (int round = 0; round < 600; ++round) {
                const int key = keys[input][round % keys[input].size()];
                const Message press{0x90, key, 1 + round % 127};
                const Message controller{0xB0 | controllerChannel, 7, round % 128};
                const Message release{0x80, key, 0};
                // Now and then a cycle brings a press and a controller at once.
                if (round % 5 == 0) {
                    deliveries[input].push_back({Delivery::value_type(press[0]), Delivery::value_type(press[1]),
                                                 Delivery::value_type(press[2]), Delivery::value_type(controller[0]),
                                                 Delivery::value_type(controller[1]), Delivery::value_type(controller[2])});
                } else {
                    for (const Message& m : {press, controller})
                        deliveries[input].push_back({Delivery::value_type(m[0]), Delivery::value_type(m[1]),
                                                     Delivery::value_type(m[2])});
                }
                deliveries[input].push_back({Delivery::value_type(release[0]), Delivery::value_type(release[1]), 0});
                expected[input] << press << controller << release;
            }
        }
        const auto streamOf = [&](const Message& m) {
            if ((m[0] & 0xF0) == 0xB0)
                return (m[0] & 0x0F) - 1;
            return keys[0].contains(m[1]) ? 0 : keys[1].contains(m[1]) ? 1 : -1;
        };

        QList<QList<int>>& sent = fakemidi::sentMessages();
        sent.clear();
        const std::thread::id windowThread = std::this_thread::get_id();
        std::thread::id receiverThreads[2];
        std::atomic<int> ready{0};
        int takenByTheOtherInput = 0;
        int takenByTheWindow = 0;
        window->midiOutSpy = [&](const QList<int>& message) {
            const std::thread::id here = std::this_thread::get_id();
            const int stream = streamOf(message);
            if (here == windowThread)
                ++takenByTheWindow;
            else if (stream >= 0 && here == receiverThreads[1 - stream])
                ++takenByTheOtherInput;
        };
        std::atomic<int> finished{0};
        QEventLoop loop;
        QTimer work;
        connect(&work, &QTimer::timeout, [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (finished == 2)
                loop.quit();
        });
        work.start(7);
        std::thread receivers[2];
        for (int input = 0; input < 2; ++input) {
            receivers[input] = std::thread([&, input] {
                receiverThreads[input] = std::this_thread::get_id();
                std::mt19937 random(7 + input);
                ++ready;
                while (ready < 2)
                    std::this_thread::yield();
                for (Delivery delivery : deliveries[input]) {
                    inputs[input]->deliver(&delivery);
                    if (random() % 4 == 0)
                        std::this_thread::sleep_for(std::chrono::microseconds(random() % 200));
                }
                ++finished;
            });
        }
        loop.exec();
        for (std::thread& receiver : receivers)
            receiver.join();
        work.stop();
        QTRY_VERIFY(!RoadDrawing::messagesWaiting());
        RoadDrawing::flush();
        window->midiOutSpy = nullptr;

        QList<Message> arrived[2];
        for (const Message& message : qAsConst(sent)) {
            const int stream = streamOf(message);
            QVERIFY2(stream >= 0, qPrintable(QStringLiteral("%1 %2 %3").arg(message[0]).arg(message[1]).arg(message[2])));
            arrived[stream] << message;
        }
        for (int input = 0; input < 2; ++input) {
            int same = 0;
            while (same < arrived[input].size() && same < expected[input].size()
                   && arrived[input][same] == expected[input][same])
                ++same;
            QVERIFY2(same == arrived[input].size() && same == expected[input].size(),
                     qPrintable(QStringLiteral("input %1: message %2 of %3 differs").arg(input).arg(same).arg(expected[input].size())));
        }
        for (int i = 0; i < window->noteState.size(); ++i)
            QVERIFY2(window->noteState[i] == 0, qPrintable(QString::number(i)));
        qInfo("%d messages out: %d taken by the window's thread, %d by the other input's receive thread", int(sent.size()),
              takenByTheWindow, takenByTheOtherInput);

        window.reset();
        mainWnd = nullptr;
        fakemidi::keyboards() = 0;
        SettingsStore::setMidiInPortSelected(QStringLiteral("Stand-in keyboard"), false);
        QLoggingCategory::setFilterRules(QString());
    }
};

int main(int argc, char* argv[])
{
    Application application(argc, argv);
    TestRoadGate test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_roadgate.moc"
