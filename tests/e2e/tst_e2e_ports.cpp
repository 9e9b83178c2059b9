// Which ports the real program opens on its own, seen from the MIDI server:
// by default only its own two ports, and those only beside a system output.
// And which port a row opens once ports have come and gone, with the window
// in this process over the real MIDI library, as rows can only be clicked here.
// Runs under scripts/with-midi-server (a private JACK server).
#include "e2ehelpers.h"
#include "melvarionrun.h"

#include "centre/centerscreen.h"
#include "dialogs/alertwidget.h"
#include "library/settingsstore.h"
#include "midi/jackmidiinput.h"
#include "midi/jackmidioutput.h"
#include "window/mainwnd.h"

#include <QLabel>
#include <QListWidget>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <memory>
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

} // namespace

class TestE2ePorts : public QObject
{
    Q_OBJECT

private slots:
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
            QCOMPARE(names(second.connections(second.outPortName())).size(), 1);
            // What the second client plays comes through once, and only once.
            second.clearReceived();
            second.send({0xB5, 0x0A, 0x0B});
            QTest::qWait(500);
            std::vector<e2e::Bytes> arrived;
            for (const JackTestClient::Event& event : second.poll())
                arrived.push_back(event.bytes);
            E2E_COMPARE(arrived, (e2e::Messages{{0xB5, 0x0A, 0x0B}}));
        }
        row->setSelected(false);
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
            QTest::qWait(200);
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
