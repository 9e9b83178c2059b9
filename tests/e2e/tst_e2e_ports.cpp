// Which ports the real program opens on its own, seen from the MIDI server:
// by default only its own two ports, and those only beside a system output.
// Runs under scripts/with-midi-server (a private JACK server).
#include "melvarionrun.h"

#include <QtTest>

#include <algorithm>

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
};

QTEST_GUILESS_MAIN(TestE2ePorts)
#include "tst_e2e_ports.moc"
