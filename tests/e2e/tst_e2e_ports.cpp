// Which ports the real program opens on its own, seen from the MIDI server:
// by default only its own two ports, and those only beside a system output.
// And which port a row opens once ports have come and gone, with the window
// in this process over the real MIDI library, as rows can only be clicked here.
// Runs under scripts/with-midi-server (a private JACK server).
#include "e2ehelpers.h"
#include "melvarionrun.h"

#include "../windowinput.h"

#include "centre/centerscreen.h"
#include "dialogs/alertwidget.h"
#include "engine/roaddrawing.h"
#include "library/settingsstore.h"
#include "midi/jackmidiinput.h"
#include "midi/jackmidioutput.h"
#include "window/mainwnd.h"
#include "window/roadinlet.h"

#include <QLabel>
#include <QPushButton>
#include <QListWidget>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {

QStringList names(const std::vector<std::string>& ports)
{
    QStringList list;
    for (const std::string& port : ports)
        list << QString::fromStdString(port);
    list.sort();
    return list;
}

// Every MIDI port that neither the server nor the given test client owns.
QStringList programPorts(JackTestClient& client)
{
    QStringList ports = names(client.ports(0));
    const QString own = QString::fromStdString(client.outPortName()).section(QLatin1Char(':'), 0, 0) + QLatin1Char(':');
    ports.erase(std::remove_if(ports.begin(), ports.end(), [&](const QString& p) { return p.startsWith(own); }),
                ports.end());
    return ports;
}

QStringList shortNames(const QStringList& ports)
{
    QStringList list;
    for (const QString& port : ports)
        list << port.section(QLatin1Char(':'), 1);
    list.sort();
    return list;
}

// A connection manager, as many JACK users run one: it remembers connections
// and makes them again the moment a port appears, from a thread of its own.
// This one connects `source` to every new port named "RtMidi Input" and every
// new port named "RtMidi Output" to `destination`.
class Patchbay
{
public:
    Patchbay(std::string source, std::string destination)
        : source(std::move(source)), destination(std::move(destination))
    {
        client = jack_client_open("melvarion-patchbay", JackNoStartServer, nullptr);
        if (!client)
            return;
        jack_set_port_registration_callback(client, &Patchbay::registered, this);
        jack_activate(client);
        worker = std::thread([this] { connectNewPorts(); });
    }
    ~Patchbay()
    {
        if (!client)
            return;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_all();
        worker.join();
        jack_deactivate(client);
        jack_client_close(client);
    }
    Patchbay(const Patchbay&) = delete;
    Patchbay& operator=(const Patchbay&) = delete;

    bool isOpen() const { return client != nullptr; }
    // The ports it has connected, or found connected already.
    int connected() const { return connections.load(); }

private:
    static void registered(jack_port_id_t id, int registering, void* self)
    {
        auto* patchbay = static_cast<Patchbay*>(self);
        if (!registering)
            return;
        {
            const std::lock_guard<std::mutex> lock(patchbay->mutex);
            patchbay->appeared.push_back(id);
        }
        patchbay->wake.notify_all();
    }

    void connectNewPorts()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || !appeared.empty(); });
            if (stop)
                return;
            const jack_port_id_t id = appeared.front();
            appeared.pop_front();
            lock.unlock();
            if (jack_port_t* port = jack_port_by_id(client, id)) {
                const std::string shortName = jack_port_short_name(port);
                const std::string name = jack_port_name(port);
                int result = -1;
                if (shortName == "RtMidi Input")
                    result = jack_connect(client, source.c_str(), name.c_str());
                else if (shortName == "RtMidi Output")
                    result = jack_connect(client, name.c_str(), destination.c_str());
                connections += result == 0 || result == EEXIST ? 1 : 0;
            }
            lock.lock();
        }
    }

    std::string source;
    std::string destination;
    jack_client_t* client = nullptr;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<jack_port_id_t> appeared;
    bool stop = false;
    std::thread worker;
    std::atomic<int> connections{0};
};

// A client whose port is listed but which never runs: the server connects
// nothing to it.
class AsleepSource
{
public:
    AsleepSource()
    {
        client = jack_client_open("melvarion-asleep", JackNoStartServer, nullptr);
        if (client)
            port = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    }
    ~AsleepSource()
    {
        if (client)
            jack_client_close(client);
    }
    AsleepSource(const AsleepSource&) = delete;
    AsleepSource& operator=(const AsleepSource&) = delete;

    std::string name() const { return port ? jack_port_name(port) : ""; }

private:
    jack_client_t* client = nullptr;
    jack_port_t* port = nullptr;
};

void clickRow(QListWidget* list, QListWidgetItem* row)
{
    windowinput::click(list->viewport(), list->visualItemRect(row).center());
}

// Answers every port error the window shows with its OK button, as the user
// must before the next click reaches the list; how many there were.
int answerAlerts(QWidget* window)
{
    int answered = 0;
    // They lie on top of each other: a click answers the topmost.
    for (;;) {
        QTest::qWait(20);
        QPushButton* ok = nullptr;
        for (AlertWidget* alert : window->findChildren<AlertWidget*>())
            for (QPushButton* button : alert->findChildren<QPushButton*>())
                if (!ok && button->isVisible() && button->text().trimmed() == QLatin1String("OK"))
                    ok = button;
        if (!ok)
            return answered;
        windowinput::click(ok);
        ++answered;
    }
}

// Where the oldest message that waits for the window's thread came in the
// order of arrival; -1 when no inlet holds one.
qint64 oldestWaiting(MainWnd* window)
{
    const RoadInlet::Entry* oldest = nullptr;
    QList<RoadInlet*> inlets = window->inlets.values();
    inlets.append(window->ownInlet.get());
    for (RoadInlet* inlet : qAsConst(inlets)) {
        const RoadInlet::Entry* entry = inlet ? inlet->front() : nullptr;
        if (entry && (!oldest || entry->before(*oldest)))
            oldest = entry;
    }
    return oldest ? qint64(oldest->order) : -1;
}

// Waits, with the event loop running, until nothing handed over waits for
// the road any more. A backlog takes its time on a busy machine; what must
// never happen is that it stops moving: false once the oldest message
// waiting has stayed the same for five seconds.
bool handedOverDrains(MainWnd* window)
{
    qint64 oldest = oldestWaiting(window);
    QElapsedTimer still;
    still.start();
    while (RoadDrawing::messagesWaiting()) {
        if (still.elapsed() >= 5000)
            return false;
        QTest::qWait(20);
        const qint64 now = oldestWaiting(window);
        if (now != oldest) {
            oldest = now;
            still.restart();
        }
    }
    return true;
}

} // namespace

class TestE2ePorts : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // A row selected in one test would open its port in the next one's window.
        for (const QString& port : {QStringLiteral("melvarion-player:out"), QStringLiteral("melvarion-player:in"),
                                    QStringLiteral("melvarion-asleep:out"), QStringLiteral("melvarion-second:out"),
                                    QStringLiteral("melvarion-keyboard:out")}) {
            SettingsStore::setMidiInPortSelected(port, false);
            SettingsStore::setMidiOutPortSelected(port, false);
        }
    }

    void ownPortsNeedASystemOutput()
    {
        // The server offers a MIDI source (our "out") but nowhere to send to.
        MelvarionRun run;
        QString why;
        QVERIFY2(run.launch(&why, false), qPrintable(why));
        // Nothing may appear; give the program ample time to have scanned.
        QTest::qWait(3000);
        QVERIFY2(run.isRunning(), run.output().right(4000).constData());
        QCOMPARE(programPorts(run.client()), QStringList());
        QCOMPARE(names(run.client().connections(run.client().outPortName())), QStringList());
        run.stop();
    }

    void systemPortsAreListedButNotOpened()
    {
        // Our "in" and "out" exist before the program starts: it lists them
        // and opens neither; it opens its own two ports.
        MelvarionRun run;
        QString why;
        QVERIFY2(run.start(&why), qPrintable(why));
        JackTestClient& client = run.client();
        QCOMPARE(shortNames(programPorts(client)), (QStringList{"Melvarion MIDI In", "Melvarion MIDI Out"}));
        // The delayed confirmations a moment later open nothing more.
        QTest::qWait(1000);
        const QStringList ports = programPorts(client);
        QCOMPARE(shortNames(ports), (QStringList{"Melvarion MIDI In", "Melvarion MIDI Out"}));
        // The only connections are the ones this test made.
        QCOMPARE(names(client.connections(client.outPortName())).size(), 1);
        QCOMPARE(names(client.connections(client.inPortName())).size(), 1);
        QVERIFY(ports.contains(names(client.connections(client.outPortName())).first()));
        QVERIFY(ports.contains(names(client.connections(client.inPortName())).first()));
        run.stop();
    }

    void portsCanBeConnectedOnceListed_data()
    {
        QTest::addColumn<bool>("output");
        QTest::newRow("own input") << false;
        QTest::newRow("own output") << true;
    }

    void portsCanBeConnectedOnceListed()
    {
        // A patchbay connects a port the moment it shows up. The port must
        // not show up before its client runs: the server refuses to connect
        // ports of a client that is not active yet.
        QFETCH(bool, output);
        const std::string shortName = output ? "Melvarion probe out" : "Melvarion probe in";
        const unsigned long flags = output ? JackPortIsOutput : JackPortIsInput;
        JackTestClient patchbay("melvarion-patchbay");
        QVERIFY2(patchbay.isOpen(), patchbay.error().c_str());

        std::atomic<bool> stop{false};
        std::atomic<int> seen{0};
        std::atomic<int> refused{0};
        std::atomic<int> gone{0};
        std::thread watcher([&] {
            while (!stop) {
                const std::string name = patchbay.findPort(shortName, flags);
                if (name.empty())
                    continue;
                const bool connected = output ? patchbay.connectInFrom(name) : patchbay.connectOutTo(name);
                refused += connected ? 0 : 1;
                ++seen;
                while (!stop && !patchbay.findPort(shortName, flags).empty())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++gone;
            }
        });
        struct Join
        {
            std::atomic<bool>& stop;
            std::thread& thread;
            ~Join()
            {
                stop = true;
                thread.join();
            }
        } join{stop, watcher};
        for (int round = 0; round < 20; ++round) {
            std::unique_ptr<RtMidiIn> in;
            std::unique_ptr<RtMidiOut> out;
            if (output)
                out.reset(JackMidiOutput::create("Melvarion probe"));
            else
                in.reset(JackMidiInput::create("Melvarion probe", 100));
            RtMidi* port = output ? static_cast<RtMidi*>(out.get()) : in.get();
            // Opened twice: a closed port's client is stopped and has to run again.
            for (int opening = 0; opening < 2; ++opening) {
                const int before = seen;
                port->openVirtualPort(shortName);
                QTRY_VERIFY(seen > before);
                port->closePort();
                QTRY_VERIFY(gone == seen);
            }
        }
        QCOMPARE(refused.load(), 0);
    }

    void rowOpensThePortItNames_data()
    {
        QTest::addColumn<bool>("keyboardRow");
        QTest::newRow("the second client's row") << false;
        QTest::newRow("the unplugged keyboard's row") << true;
    }

    void rowOpensThePortItNames()
    {
        QFETCH(bool, keyboardRow);
        // A keyboard and a second client are there when the window starts.
        auto keyboard = std::make_unique<JackTestClient>("melvarion-keyboard", false);
        JackTestClient second("melvarion-second");
        QVERIFY2(keyboard->isOpen() && second.isOpen(), second.error().c_str());
        const QString keyboardName = QString::fromStdString(keyboard->outPortName());
        const QString secondName = QString::fromStdString(second.outPortName());
        SettingsStore::setMidiInPortSelected(keyboardName, false);
        SettingsStore::setMidiInPortSelected(secondName, false);

        std::unique_ptr<MainWnd> window(new MainWnd());
        const std::string ownOut = second.waitForPort("Melvarion MIDI Out", JackPortIsOutput, 10000);
        QVERIFY(!ownOut.empty());
        QVERIFY(second.connectInFrom(ownOut));
        QListWidget* inList = window->centerScreen->midiInList;
        const QList<QListWidgetItem*> keyboardRows = inList->findItems(keyboardName, Qt::MatchExactly);
        const QList<QListWidgetItem*> secondRows = inList->findItems(secondName, Qt::MatchExactly);
        QCOMPARE(keyboardRows.size(), 1);
        QCOMPARE(secondRows.size(), 1);

        // The keyboard is unplugged: every later port moves up a number, and
        // the window's own output has come in at the end since the scan.
        keyboard.reset();
        QTRY_VERIFY(second.findPort("out", JackPortIsOutput) == second.outPortName()
                    && !QStringList(names(second.ports(JackPortIsOutput))).contains(keyboardName));
        QListWidgetItem* row = keyboardRow ? keyboardRows.first() : secondRows.first();
        row->setSelected(true);
        QTest::qWait(300);

        // The window's own output feeds nothing but our listener.
        QCOMPARE(names(second.connections(ownOut)), QStringList{QString::fromStdString(second.inPortName())});
        const int rowIndex = inList->row(row);
        if (keyboardRow) {
            // Gone is gone: the row stays closed and says so, at each try.
            QVERIFY(!window->midiIns[rowIndex]);
            const QList<AlertWidget*> alerts = window->findChildren<AlertWidget*>();
            QVERIFY(!alerts.isEmpty());
            bool named = false;
            for (const QLabel* label : alerts.first()->findChildren<QLabel*>())
                named = named || label->text().contains(keyboardName);
            QVERIFY(named);
        } else {
            QVERIFY(window->midiIns[rowIndex]);
            // Once the server's cycles carry the row's connection, what the
            // second client plays comes through once, and only once.
            QTRY_COMPARE(names(second.connections(second.outPortName())).size(), 1);
            second.clearReceived();
            second.send({0xB5, 0x0A, 0x0B});
            // Waits with the event loop running: the window's thread may be
            // the one that takes it down the road.
            QTRY_VERIFY(!second.poll().empty());
            QTest::qWait(300);
            std::vector<e2e::Bytes> arrived;
            for (const JackTestClient::Event& event : second.poll())
                arrived.push_back(event.bytes);
            E2E_COMPARE(arrived, (e2e::Messages{{0xB5, 0x0A, 0x0B}}));
        }
        row->setSelected(false);
        window.reset();
    }

    void patchbayConnectsFirst_data()
    {
        QTest::addColumn<bool>("output");
        QTest::addColumn<bool>("sourceRuns");
        QTest::newRow("an input row") << false << true;
        QTest::newRow("an output row") << true << true;
        QTest::newRow("an input row whose source does not run, while notes flow in") << false << false;
    }

    void patchbayConnectsFirst()
    {
        // A patchbay connects the row's port the moment it appears, often
        // before the window does: a connection that is already there is no
        // error. A connection that truly fails closes the port while what it
        // brought is on its way, and nothing of it may stay behind.
        QFETCH(bool, output);
        QFETCH(bool, sourceRuns);
        JackTestClient player("melvarion-player");
        QVERIFY2(player.isOpen(), player.error().c_str());
        AsleepSource asleep;
        const QString rowName = QString::fromStdString(
            output ? player.inPortName() : sourceRuns ? player.outPortName() : asleep.name());
        QVERIFY(!rowName.isEmpty());
        Patchbay patchbay(player.outPortName(), player.inPortName());
        QVERIFY(patchbay.isOpen());
        SettingsStore::setMidiInPortSelected(QStringLiteral("Melvarion MIDI In"), true);
        SettingsStore::setMidiOutPortSelected(QStringLiteral("Melvarion MIDI Out"), true);

        std::unique_ptr<MainWnd> window(new MainWnd());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        if (!window->centerScreen->midiInList->isVisible())
            windowinput::click(window->ui.buttonMIDIinOut);
        const std::string ownIn = player.waitForPort("Melvarion MIDI In", JackPortIsInput, 10000);
        const std::string ownOut = player.waitForPort("Melvarion MIDI Out", JackPortIsOutput, 10000);
        QVERIFY(!ownIn.empty() && !ownOut.empty());
        // The player hears the window through the row's port or its own output.
        if (output)
            QVERIFY(player.connectOutTo(ownIn));
        else
            QVERIFY(player.connectInFrom(ownOut));
        QListWidget* list = output ? window->centerScreen->midiOutList : window->centerScreen->midiInList;
        const QList<QListWidgetItem*> rows = list->findItems(rowName, Qt::MatchExactly);
        QCOMPARE(rows.size(), 1);
        QVERIFY(list->isVisible());
        // The scan's delayed confirmations try every selected row again.
        QTest::qWait(400);

        int alerts = 0;
        {
            const e2e::Flood flood(player, 20000);
            for (int click = 0; click < 12; ++click) {
                clickRow(list, rows.first());
                QTest::qWait(30);
                alerts += answerAlerts(window.get());
                // The row closes again only once the patchbay has met the
                // port it opened: on a busy machine the patchbay can be late
                // by more than the 30 ms, and would find the port gone.
                if (sourceRuns && click % 2 == 0)
                    QTRY_VERIFY2(patchbay.connected() > click / 2,
                                 qPrintable(QStringLiteral("%1 of %2 ports connected by the patchbay")
                                                .arg(patchbay.connected())
                                                .arg(click / 2 + 1)));
            }
        }
        QVERIFY(!rows.first()->isSelected());
        if (sourceRuns) {
            QCOMPARE(alerts, 0);
            QVERIFY(patchbay.connected() >= 6);
        } else {
            QCOMPARE(alerts, 6);
        }
        // What the row's port handed over has all gone down the road: the
        // road runs direct again, and the window's thread has nothing to do.
        QVERIFY(handedOverDrains(window.get()));

        // A note still comes through, once, when the server's cycles carry
        // the row's connection.
        if (sourceRuns) {
            clickRow(list, rows.first());
            QCOMPARE(answerAlerts(window.get()), 0);
            QTRY_VERIFY(!player.connections(output ? player.inPortName() : player.outPortName()).empty());
        } else {
            QVERIFY(player.connectOutTo(ownIn));
        }
        player.settle(100);
        const size_t before = player.received().size();
        // A key the flood never plays, which no closed port can have left held.
        player.send(e2e::noteOn(89, 99));
        player.send(e2e::noteOff(89));
        const auto cameThrough = [&] {
            const std::vector<JackTestClient::Event>& events = player.poll();
            return std::count_if(events.begin() + long(before), events.end(), [](const JackTestClient::Event& e) {
                return e.bytes == e2e::Bytes{0x90, 89, 99};
            });
        };
        QTRY_COMPARE(cameThrough(), 1L);
        // Its note-off may still be on its way to the window's thread.
        QVERIFY(handedOverDrains(window.get()));

        // Every note that left is ended, the last ones as the window goes.
        window.reset();
        player.settle(300);
        // (An output row opened while a key was down sends its note-off too.)
        const QStringList open = e2e::notesLeftOpen(player.received(), nullptr, output);
        QVERIFY2(open.isEmpty(), qPrintable(open.join(QStringLiteral("; "))));
    }

    void backlogLeavesOverSeveralCycles()
    {
        // After the window's thread has been held up, it sends a backlog at
        // once, more than one cycle's buffer holds: it leaves whole and in
        // order over the next cycles, and the output's cycle asks JACK for
        // no room it does not have (JACK would print an error, from the
        // realtime thread).
        JackTestClient player("melvarion-player");
        QVERIFY2(player.isOpen(), player.error().c_str());
        SettingsStore::setMidiOutPortSelected(QStringLiteral("Melvarion MIDI Out"), true);
        std::unique_ptr<MainWnd> window(new MainWnd());
        const std::string ownOut = player.waitForPort("Melvarion MIDI Out", JackPortIsOutput, 10000);
        QVERIFY(!ownOut.empty());
        QVERIFY(player.connectInFrom(ownOut));
        static std::atomic<int> jackErrors{0};
        jackErrors = 0;
        jack_set_error_function([](const char*) { ++jackErrors; });

        constexpr int count = 40000;
        for (int i = 0; i < count; ++i) {
            const QList<int> message{0xB1, (i / 128) % 120, i % 128};
            window->sendMidiOut(&message);
        }
        QVERIFY2(player.waitForCount(count, 20000),
                 qPrintable(QStringLiteral("%1 of %2 arrived, %3 lost on arrival")
                                .arg(player.received().size())
                                .arg(count)
                                .arg(player.lostOnArrival())));
        player.settle(100);
        jack_set_error_function(nullptr);
        QCOMPARE(int(player.received().size()), count);
        for (int i = 0; i < count; ++i) {
            const e2e::Bytes expected{0xB1, static_cast<unsigned char>((i / 128) % 120), static_cast<unsigned char>(i % 128)};
            if (player.received()[size_t(i)].bytes != expected)
                QFAIL(qPrintable(QStringLiteral("message %1 is %2").arg(i).arg(e2e::show({player.received()[size_t(i)].bytes}))));
        }
        QCOMPARE(jackErrors.load(), 0);
        window.reset();
    }

    void portsGoWhileAFloodPlays_data()
    {
        QTest::addColumn<bool>("closingTheWindow");
        QTest::newRow("the input row deselected and selected again") << false;
        QTest::newRow("the window closed") << true;
    }

    void portsGoWhileAFloodPlays()
    {
        // The input's cycle may be running just as its row closes, or as the
        // window goes: it must not call back into what has gone, and every
        // note that left still gets its note-off.
        QFETCH(bool, closingTheWindow);
        JackTestClient player("melvarion-player");
        QVERIFY2(player.isOpen(), player.error().c_str());
        SettingsStore::setMidiInPortSelected(QStringLiteral("Melvarion MIDI In"), true);
        SettingsStore::setMidiOutPortSelected(QStringLiteral("Melvarion MIDI Out"), true);
        std::unique_ptr<MainWnd> window(new MainWnd());
        const std::string ownIn = player.waitForPort("Melvarion MIDI In", JackPortIsInput, 10000);
        const std::string ownOut = player.waitForPort("Melvarion MIDI Out", JackPortIsOutput, 10000);
        QVERIFY(!ownIn.empty() && !ownOut.empty());
        QVERIFY(player.connectOutTo(ownIn));
        QVERIFY(player.connectInFrom(ownOut));
        QListWidget* inList = window->centerScreen->midiInList;
        const QList<QListWidgetItem*> ownRows = inList->findItems(QStringLiteral("Melvarion MIDI In"), Qt::MatchExactly);
        QCOMPARE(ownRows.size(), 1);

        {
            const e2e::Flood flood(player, 20000);
            // Once notes come through, the ports go while more are on their way.
            QTRY_VERIFY(e2e::notesStruck(player.poll()) > 0);
            if (!closingTheWindow) {
                for (int i = 0; i < 10; ++i) {
                    ownRows.first()->setSelected(false);
                    QTest::qWait(20);
                    ownRows.first()->setSelected(true);
                    QTest::qWait(20);
                }
                QTest::qWait(100);
            }
            window.reset();
        }

        // Every note-on that left was ended, the last ones as the window went.
        player.settle(300);
        int notes = 0;
        const QStringList open = e2e::notesLeftOpen(player.received(), &notes);
        QVERIFY(notes > 0);
        QVERIFY2(open.isEmpty(), qPrintable(open.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TestE2ePorts)
#include "tst_e2e_ports.moc"
