// Port scanning, opening and closing, the port lists, the port error alert
// and the receive bridge, inside the process: the window runs against a
// stand-in MIDI service whose ports, names and failures each test chooses.
// The choice of MIDI API is tested here as well. The road as a whole, over a
// real MIDI server, is in tests/e2e.
#include "fakemidiport.h"

#include "centre/centerscreen.h"
#include "dialogs/alertwidget.h"
#include "engine/poweritem.h"
#include "engine/roaddrawing.h"
#include "engine/tonickeycontroller.h"
#include "headers/headercontroller.h"
#include "headers/headeritem.h"
#include "library/settingsstore.h"
#include "midi/connecter.h"
#include "midi/midimessagesplitter.h"
#include "midi/soundingnotes.h"
#include "midi/midiportfactory.h"
#include "window/mainwnd.h"
#include "window/roadinlet.h"
#ifdef MELVARION_HAVE_JACK
#include "midi/outputqueue.h"
#endif

#include <QLabel>
#include <QListWidget>
#include <QTextDocument>
#include <QtTest>

#include <RtMidi.h>

#include <cstdlib>
#include <new>
#include <thread>

using Bytes = std::vector<unsigned char>;

// Every allocation through operator new on this thread, counted, so that a
// test can show that a piece of the receive path makes none. The library's
// other forms of new and delete end in these.
static thread_local unsigned long allocationsHere = 0;

// Replaces the global allocation function so every call bumps this thread's counter before
// allocating. A zero-byte request asks malloc for one byte, because malloc(0) may return null, and
// that would look like a failed allocation and throw bad_alloc.
void* operator new(std::size_t size)
{
    ++allocationsHere;
    if (void* memory = std::malloc(size != 0 ? size : 1))
        return memory;
    throw std::bad_alloc();
}

// Pairs with the operator new above: memory from malloc must go back through free.
void operator delete(void* memory) noexcept
{
    std::free(memory);
}

// The sized form ignores the size and also frees, so a sized delete never reaches a default
// deallocator with malloc'd memory.
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

// The stand-in MIDI service: its ports, what fails, and what the program did.
struct FakeService
{
    // Port names in service order. A name's index is the port number that openPort and getPortName
    // of FakeInApi look it up by.
    QStringList inputs;
    QStringList outputs;
    // -1 matches no port number, so by default every name reads.
    int unreadableInput = -1; // reading this input's name fails
    // Read only by the input maker in useFakeService; the failure happens after the client is
    // recorded in clients.
    bool inProbeFails = false; // making an input object fails
    bool outProbeFails = false;
    // Checked by every open of both APIs, against the service's name for a numbered port or the
    // requested name for a virtual one. A failing open throws before anything is recorded in
    // openings.
    QSet<QString> failing; // opening a port of this name fails
    // Start of the message openError builds; reset puts it back to its default.
    std::string failure = "cannot open";

    // One record per successful open: number is -1 for a virtual port; name is the service's name
    // for that number, portName the name the program asked the port to have.
    struct Opening
    {
        bool input;
        bool isVirtual;
        int number;
        QString name;
        QString portName;
    };
    // Appended in call order, so tests read the latest open with last().
    QList<Opening> openings;
    // Counts closePort calls of inputs and outputs alike; rescan resets it, so each test counts
    // from zero.
    int closings = 0;
    // Input ports opened before their callback was in place, or whose
    // callback went before they closed: a cycle between the two would call
    // a callback that is not there.
    int openedWithoutCallback = 0;
    int closedWithoutCallback = 0;
    // Each send, with the RtMidiOut that owns the sending API, so tests can compare the key with
    // window->midiOuts entries.
    QList<QPair<const void*, Bytes>> sent; // by port object
    // Output makers record a queue size of 0, since they take none.
    QList<std::pair<std::string, unsigned int>> clients; // client name, queue size

    // Assigning a default-built FakeService clears every record and puts the flags back
    // (unreadableInput to -1, failure text to its default) before the new port lists go in.
    void reset(const QStringList& in, const QStringList& out)
    {
        *this = FakeService();
        inputs = in;
        outputs = out;
    }
};

// Single shared state: the fake APIs, the makers and the tests all read and write it. Tests copy
// it to keep a moment, as atStartUp does.
FakeService fake;

// The message is the failure text followed by the name in parentheses, e.g. "cannot open (Evil)";
// failedOpenShowsAnAlertAndIsRetried expects exactly this shape inside the alert text.
RtMidiError openError(const QString& name)
{
    return RtMidiError(fake.failure + " (" + name.toStdString() + ")", RtMidiError::DRIVER_ERROR);
}

// Input backend whose ports and failures come from fake. The callback state it checks is the
// inputData_ it inherits, which the RtMidiIn holding it fills in when a callback is set.
class FakeInApi : public MidiInApi
{
public:
    // 100 is the queue size limit handed to MidiInApi.
    FakeInApi() : MidiInApi(100) {}
    RtMidi::Api getCurrentApi() override { return RtMidi::RTMIDI_DUMMY; }
    void openPort(unsigned int number, const std::string& portName) override
    {
        // value() gives an empty name for a number past the end of the list, so such an open is
        // recorded with an empty name rather than failing.
        const QString name = fake.inputs.value(int(number));
        if (fake.failing.contains(name))
            throw openError(name);
        // An open with no callback yet is counted; cleanupTestCase and quittingClosesEveryPort
        // require the count to stay 0.
        if (!inputData_.usingCallback)
            ++fake.openedWithoutCallback;
        fake.openings.append({true, false, int(number), name, QString::fromStdString(portName)});
    }
    void openVirtualPort(const std::string& portName) override
    {
        const QString name = QString::fromStdString(portName);
        if (fake.failing.contains(name))
            throw openError(name);
        // Same rule for virtual ports: the callback must be installed before the port opens.
        if (!inputData_.usingCallback)
            ++fake.openedWithoutCallback;
        fake.openings.append({true, true, -1, name, name});
    }
    // Counts every close, and separately any close after the callback was already removed.
    void closePort() override
    {
        ++fake.closings;
        if (!inputData_.usingCallback)
            ++fake.closedWithoutCallback;
    }
    void setClientName(const std::string&) override {}
    void setPortName(const std::string&) override {}
    unsigned int getPortCount() override { return unsigned(fake.inputs.size()); }
    std::string getPortName(unsigned int number) override
    {
        // Lets a test make one name unreadable; unreadableNameEndsTheListing sets it to the middle
        // port.
        if (int(number) == fake.unreadableInput)
            throw RtMidiError("no name", RtMidiError::DRIVER_ERROR);
        // An out-of-range number reads as an empty name.
        return fake.inputs.value(int(number)).toStdString();
    }

    // What the MIDI service's receive thread does with an incoming message.
    void deliver(Bytes message)
    {
        if (inputData_.usingCallback)
            inputData_.userCallback(0.0, &message, inputData_.userData);
    }
    // Exposes the callback, user data and ignore flags that inputPortsDeliverEverything checks.
    const RtMidiInData& data() const { return inputData_; }

protected:
    // No-op, so making the object contacts no MIDI service.
    void initialize(const std::string&) override {}
};

// Output backend whose sends land in fake.sent, each tagged with its owner.
class FakeOutApi : public MidiOutApi
{
public:
    // owner is only stored and used as the key in fake.sent; FakeMidiOut passes its own address.
    explicit FakeOutApi(const void* owner) : owner(owner) {}
    RtMidi::Api getCurrentApi() override { return RtMidi::RTMIDI_DUMMY; }
    void openPort(unsigned int number, const std::string& portName) override
    {
        // Looked up by number in the output list, as for inputs.
        const QString name = fake.outputs.value(int(number));
        if (fake.failing.contains(name))
            throw openError(name);
        fake.openings.append({false, false, int(number), name, QString::fromStdString(portName)});
    }
    void openVirtualPort(const std::string& portName) override
    {
        const QString name = QString::fromStdString(portName);
        if (fake.failing.contains(name))
            throw openError(name);
        fake.openings.append({false, true, -1, name, name});
    }
    // Unlike inputs there is no callback to check, so only the count goes up.
    void closePort() override { ++fake.closings; }
    void setClientName(const std::string&) override {}
    void setPortName(const std::string&) override {}
    unsigned int getPortCount() override { return unsigned(fake.outputs.size()); }
    std::string getPortName(unsigned int number) override { return fake.outputs.value(int(number)).toStdString(); }
    void sendMessage(const unsigned char* message, size_t size) override
    {
        // Copies the bytes out, since the caller's buffer does not outlive the call.
        fake.sent.append({owner, Bytes(message, message + size)});
    }

protected:
    void initialize(const std::string&) override {}

private:
    const void* owner;
};

// RtMidi objects whose service is the stand-in, made through the shared
// donor (see fakemidiport.h).
using fakemidi::donor;

using FakeMidiIn = fakemidi::FakeMidiInOf<FakeInApi>;

// RtMidiOut built around a FakeOutApi tagged with this object, so each send can be traced to the
// port object the window keeps in midiOuts.
class FakeMidiOut : public RtMidiOut
{
public:
    FakeMidiOut() : RtMidiOut(donor<RtMidiOut>().give(new FakeOutApi(this))) {}
};

// Installs makers through which MidiPortFactory builds every port object as a fake one. Each call
// records its client name and queue size, and can be made to fail through the probe flags. Tests
// that install other makers call this again afterwards.
void useFakeService()
{
    MidiPortFactory::setMakers(
        [](RtMidi::Api, const std::string& client, unsigned int queue) -> RtMidiIn* {
            fake.clients.append({client, queue});
            if (fake.inProbeFails)
                throw RtMidiError("no input service", RtMidiError::DRIVER_ERROR);
            return new FakeMidiIn;
        },
        [](RtMidi::Api, const std::string& client) -> RtMidiOut* {
            fake.clients.append({client, 0});
            if (fake.outProbeFails)
                throw RtMidiError("no output service", RtMidiError::DRIVER_ERROR);
            return new FakeMidiOut;
        });
}

// Item texts, top to bottom.
QStringList rows(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Indices of the selected rows, in ascending order.
QList<int> selectedRows(const QListWidget* list)
{
    QList<int> selected;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            selected << i;
    return selected;
}

// Every AlertWidget under the program's mainWnd; rescan deletes them, so counts start at zero in
// each test.
QList<AlertWidget*> alerts()
{
    return mainWnd->findChildren<AlertWidget*>();
}

// The text an alert shows, as the reader sees it.
QString shownText(AlertWidget* alert)
{
    // Each label's text is parsed as HTML and turned into plain text, so escaped markup shows as
    // literal characters. Empty labels are skipped and the rest are joined by newlines.
    QStringList texts;
    for (QLabel* label : alert->findChildren<QLabel*>()) {
        QTextDocument document;
        document.setHtml(label->text());
        if (!document.toPlainText().isEmpty())
            texts << document.toPlainText();
    }
    return texts.join(QLatin1Char('\n'));
}

// Messages as hex bytes, for a comparison that shows where they differ.
QString hex(const std::vector<Bytes>& messages)
{
    QStringList texts;
    for (const Bytes& message : messages) {
        QStringList bytes;
        for (unsigned char byte : message)
            bytes << QString::number(byte, 16);
        texts << bytes.join(QLatin1Char(' '));
    }
    return texts.join(QStringLiteral(", "));
}

void clickRow(QListWidget* list, int row)
{
    // Clicking the centre of the row on the viewport goes through the list's own mouse handling,
    // so selection changes and their signals happen as for a user.
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// A row added to a port list is confirmed to the window this long after.
constexpr int confirmationDelayMs = 200;

} // namespace

// Declared as metatypes so QTest::addColumn and QFETCH can carry these vectors.
Q_DECLARE_METATYPE(Bytes)
using Deliveries = std::vector<Bytes>;
Q_DECLARE_METATYPE(Deliveries)
// Messages, each with the number of the input it comes in on.
using Arrivals = std::vector<std::pair<int, Bytes>>;
// In fullInletKeepsEveryRelease the number picks one of the two small inlets, 0 or 1.
Q_DECLARE_METATYPE(Arrivals)

class TestMidi : public QObject
{
    Q_OBJECT

private:
    // Made in initTestCase and deleted in cleanupTestCase; every test shares it.
    MainWnd* window = nullptr;
    QListWidget* inList = nullptr;
    QListWidget* outList = nullptr;
    // Copy of fake taken right after the constructor, before any rescan resets it, so
    // startUpOpensTheOwnPortsOnly can inspect what construction did.
    FakeService atStartUp;
    // Index 0 is the input list, 1 the output list.
    QStringList rowsAtStartUp[2];
    QList<int> selectedAtStartUp[2];
    bool anyOutAtStartUp = false;
    // Header presets, the active header and the active tonic at start-up;
    // noteStruckTwiceGetsBothNoteOffs puts them back before it relies on a known mapping.
    QList<header_data> presetsAtStartUp;
    HeaderItem* headerAtStartUp = nullptr;
    TonicKeyItem* tonicAtStartUp = nullptr;
    // Time since the last scan; settle uses it to wait only as long as confirmations can still be
    // pending.
    QElapsedTimer sinceScan;

    // Lists the stand-in's ports afresh, as at start-up, and lets the
    // delayed confirmations of the scan run.
    void rescan(const QStringList& inputs, const QStringList& outputs, const std::function<void()>& configure = {})
    {
        // Confirmations still pending from the previous scan run now, so they cannot land on the
        // rows built below.
        settle();
        for (QListWidget* list : {inList, outList}) {
            // Rows go without touching the remembered selection.
            const QSignalBlocker blocker(list);
            list->clear();
        }
        // Alerts from earlier tests would distort the counts that tests take with alerts().
        for (AlertWidget* alert : alerts())
            delete alert;
        // The program scans once, at start-up, with nothing open yet.
        window->closeAllMidiPorts();
        // The reset comes after the close, so the closings of the old ports are wiped and the new
        // scan starts with zero openings and closings.
        fake.reset(inputs, outputs);
        // configure runs after the reset and before the scan, so the failures it sets apply to the
        // scan itself.
        if (configure)
            configure();
        window->scanMIDIPorts();
        // Restarted so settle measures from this scan.
        sinceScan.start();
    }

    // Lets the delayed confirmations of the last scan run, one per row added.
    void settle()
    {
        // For example 50 ms after a scan the wait is 200 + 100 - 50 = 250 ms. Long after a scan
        // the difference is negative, and the 20 ms floor still lets queued events run.
        const qint64 due = confirmationDelayMs + 100 - sinceScan.elapsed();
        QTest::qWait(int(qMax<qint64>(20, due)));
    }

    // Counts opens by the service's name, which for a virtual port is the requested name.
    int openingsOf(bool input, const QString& name) const
    {
        int count = 0;
        for (const FakeService::Opening& o : fake.openings)
            if (o.input == input && o.name == name)
                ++count;
        return count;
    }

    // Null when the row has no open port or its port is not a FakeMidiIn; otherwise the FakeInApi
    // it holds, which tests call deliver on.
    FakeInApi* inputApi(int row) const
    {
        auto* port = dynamic_cast<FakeMidiIn*>(window->midiIns.value(row));
        return port ? port->api : nullptr;
    }

private slots:
    void initTestCase()
    {
        // The donors of the stand-in objects are RtMidi JACK objects; keep
        // them from reaching a JACK server that may be running here.
        qputenv("JACK_NO_START_SERVER", "1");
        // A server name that no server uses, so the RtMidi JACK objects cannot connect to a
        // running server.
        qputenv("JACK_DEFAULT_SERVER", "melvarion-test-no-such-server");
        useFakeService();
        // Set before the window exists: the constructor's scan lists these ports.
        fake.reset({QStringLiteral("Keys A"), QStringLiteral("Keys B")}, {QStringLiteral("Synth")});
        window = new MainWnd();
        sinceScan.start();
        // Taken at once, before the window shows or any test changes fake.
        atStartUp = fake;
        inList = window->centerScreen->midiInList;
        outList = window->centerScreen->midiOutList;
        rowsAtStartUp[0] = rows(inList);
        rowsAtStartUp[1] = rows(outList);
        selectedAtStartUp[0] = selectedRows(inList);
        selectedAtStartUp[1] = selectedRows(outList);
        anyOutAtStartUp = window->anyMidiOutOpen;
        window->headerController->getHeadersData(presetsAtStartUp);
        headerAtStartUp = window->headerController->activeHeader;
        tonicAtStartUp = window->tonicKeyController()->activeKey;
        // Shown only after the start-up state is captured; clickRow needs visible lists.
        window->show();
    }

    void cleanupTestCase()
    {
        // The window goes as at exit, and closes every port it holds.
        settle();
        // Counts the ports the window holds now, to compare with what its destructor closes.
        int open = 0;
        for (RtMidiIn* port : window->midiIns)
            open += port != nullptr;
        for (RtMidiOut* port : window->midiOuts)
            open += port != nullptr;
        // With no port open, the comparison below would prove nothing.
        QVERIFY(open > 0);
        const int closings = fake.closings;
        delete window;
        window = nullptr;
        // Cleared along with window, so nothing reaches the deleted window through the global.
        mainWnd = nullptr;
        QCOMPARE(fake.closings - closings, open);
        // Neither an open before its callback nor a close after it may have happened over the
        // whole run.
        QCOMPARE(fake.openedWithoutCallback, 0);
        QCOMPARE(fake.closedWithoutCallback, 0);
    }

    // Runs before every test. Only the two own ports are remembered as selected; the system port
    // names used by the tests are stored as not selected.
    void init()
    {
        // What the tests deselect or break is remembered; start from nothing remembered.
        for (const QString& name : {QStringLiteral("Melvarion MIDI In"), QStringLiteral("Keys A"), QStringLiteral("Evil")})
            SettingsStore::setMidiInPortSelected(name, name == QLatin1String("Melvarion MIDI In"));
        for (const QString& name : {QStringLiteral("Melvarion MIDI Out"), QStringLiteral("Synth"), QStringLiteral("Twin"),
                                    QStringLiteral("Evil")})
            SettingsStore::setMidiOutPortSelected(name, name == QLatin1String("Melvarion MIDI Out"));
    }

    void startUpOpensTheOwnPortsOnly()
    {
        // System ports are listed first in service order, and the own port comes last in each
        // list; only the own rows are selected.
        QCOMPARE(rowsAtStartUp[0], (QStringList{"Keys A", "Keys B", "Melvarion MIDI In"}));
        QCOMPARE(rowsAtStartUp[1], (QStringList{"Synth", "Melvarion MIDI Out"}));
        QCOMPARE(selectedAtStartUp[0], QList<int>{2});
        QCOMPARE(selectedAtStartUp[1], QList<int>{1});
        // Opened while the constructor ran, each once, as the virtual ports.
        QCOMPARE(atStartUp.openings.size(), 2);
        QVERIFY(atStartUp.openings[0].input && atStartUp.openings[0].isVirtual);
        QCOMPARE(atStartUp.openings[0].name, QStringLiteral("Melvarion MIDI In"));
        QVERIFY(!atStartUp.openings[1].input && atStartUp.openings[1].isVirtual);
        QCOMPARE(atStartUp.openings[1].name, QStringLiteral("Melvarion MIDI Out"));
        // The own output counts as an open output.
        QVERIFY(anyOutAtStartUp);
        // Every port object is made under the library's client names.
        for (const auto& client : atStartUp.clients)
            QVERIFY(client == std::make_pair(std::string("RtMidi Input Client"), 100u)
                    || client == std::make_pair(std::string("RtMidi Output Client"), 0u));
    }

    void delayedConfirmationChangesNothing()
    {
        rescan({"Keys A", "Keys B", "Keys C"}, {"Synth"});
        const int opened = fake.openings.size();
        // A fresh scan opens only the two own virtual ports, not Keys A to C or Synth.
        QCOMPARE(opened, 2);
        settle();
        QTest::qWait(300);
        // Each row's confirmation finds its port already open (that it opens
        // one that is not: openingSucceedsOnceThePortIsFree).
        QCOMPARE(fake.openings.size(), opened);
        QCOMPARE(fake.closings, 0);
    }

    void scanListsPorts_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("outputs");
        QTest::addColumn<QStringList>("inRows");
        QTest::addColumn<QStringList>("outRows");
        QTest::addColumn<bool>("anyOutputOpen");
        // Each row gives the service's ports and the lists and output flag expected after a scan.
        QTest::newRow("two inputs, one output")
            << QStringList{"Keys A", "Keys B"} << QStringList{"Synth"}
            << QStringList{"Keys A", "Keys B", "Melvarion MIDI In"} << QStringList{"Synth", "Melvarion MIDI Out"} << true;
        // With no output the scan adds neither own row, not even the own input.
        QTest::newRow("inputs but no output: no own ports")
            << QStringList{"Keys A", "Keys B"} << QStringList{} << QStringList{"Keys A", "Keys B"} << QStringList{}
            << false;
        QTest::newRow("no ports at all") << QStringList{} << QStringList{} << QStringList{} << QStringList{} << false;
        // One output is enough: both own rows appear, the own input with no system input before
        // it.
        QTest::newRow("an output only") << QStringList{} << QStringList{"Synth"} << QStringList{"Melvarion MIDI In"}
                                        << QStringList{"Synth", "Melvarion MIDI Out"} << true;
    }

    void scanListsPorts()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, outputs);
        rescan(inputs, outputs);
        QTEST(rows(inList), "inRows");
        QTEST(rows(outList), "outRows");
        QTEST(window->anyMidiOutOpen, "anyOutputOpen");
        // The window keeps one port slot per row, so a slot index matches a row index.
        QCOMPARE(window->midiIns.size(), inList->count());
        QCOMPARE(window->midiOuts.size(), outList->count());
        // Only the own ports are open, each in its row.
        for (int i = 0; i < inList->count(); ++i)
            QCOMPARE(window->midiIns[i] != nullptr, inList->item(i)->text() == QLatin1String("Melvarion MIDI In"));
        for (int i = 0; i < outList->count(); ++i)
            QCOMPARE(window->midiOuts[i] != nullptr, outList->item(i)->text() == QLatin1String("Melvarion MIDI Out"));
    }

    void probeFailureEndsTheScan()
    {
        // A failing input probe leaves both lists empty; the output list is not filled either.
        rescan({"Keys A"}, {"Synth"}, [] { fake.inProbeFails = true; });
        QCOMPARE(rows(inList), QStringList{});
        QCOMPARE(rows(outList), QStringList{});
        // A failing output probe keeps the inputs already listed, but adds no own rows and leaves
        // anyMidiOutOpen false.
        rescan({"Keys A"}, {"Synth"}, [] { fake.outProbeFails = true; });
        QCOMPARE(rows(inList), QStringList{"Keys A"});
        QCOMPARE(rows(outList), QStringList{});
        QVERIFY(!window->anyMidiOutOpen);
    }

    void unreadableNameEndsTheListing()
    {
        // A row stands for the port number of its index; leaving a port out
        // would make each later row open its neighbour.
        rescan({"Keys A", "Keys B", "Keys C"}, {"Synth"}, [] { fake.unreadableInput = 1; });
        // Listing stops at the unreadable name: Keys C is dropped as well, and the own row follows
        // Keys A.
        QCOMPARE(rows(inList), (QStringList{"Keys A", "Melvarion MIDI In"}));
        clickRow(inList, 0);
        // Row 0 opens service port 0, Keys A.
        QCOMPARE(fake.openings.last().number, 0);
        QCOMPARE(fake.openings.last().name, QStringLiteral("Keys A"));
        // A second click closes it again, so later tests start without it open.
        clickRow(inList, 0);
    }

    void clickingARowOpensAndClosesItsPort()
    {
        rescan({"Keys A"}, {"Synth"});
        settle();
        clickRow(outList, 0);
        // The own output in row 1 stays selected beside Synth.
        QCOMPARE(selectedRows(outList), (QList<int>{0, 1}));
        const FakeService::Opening opened = fake.openings.last();
        QVERIFY(!opened.input && !opened.isVirtual);
        QCOMPARE(opened.number, 0);
        // The port name the program gives a system output it opens.
        QCOMPARE(opened.portName, QStringLiteral("RtMidi Output"));
        QVERIFY(window->midiOuts[0]);
        QVERIFY(SettingsStore::getMidiOutPortSelected(QStringLiteral("Synth"), false));
        QVERIFY(window->anyMidiOutOpen);
        // The keyboard keeps the focus.
        QCOMPARE(window->focusWidget(), window->ui.inKeyboardGraphicsView);

        clickRow(outList, 0);
        QCOMPARE(selectedRows(outList), QList<int>{1});
        QVERIFY(!window->midiOuts[0]);
        // One close since the rescan, the one just clicked.
        QCOMPARE(fake.closings, 1);
        QVERIFY(!SettingsStore::getMidiOutPortSelected(QStringLiteral("Synth"), true));

        // The same open and close, remembered in the settings, for an input row.
        clickRow(inList, 0);
        QCOMPARE(fake.openings.last().portName, QStringLiteral("RtMidi Input"));
        QVERIFY(fake.openings.last().input);
        QVERIFY(window->midiIns[0]);
        QVERIFY(SettingsStore::getMidiInPortSelected(QStringLiteral("Keys A"), false));
        clickRow(inList, 0);
        QVERIFY(!window->midiIns[0]);
        QVERIFY(!SettingsStore::getMidiInPortSelected(QStringLiteral("Keys A"), true));
    }

    void rememberedSelectionGivesTheStartingRows()
    {
        // Remembered selections override the defaults set in init: Synth on and the own input off.
        SettingsStore::setMidiOutPortSelected(QStringLiteral("Synth"), true);
        SettingsStore::setMidiInPortSelected(QStringLiteral("Melvarion MIDI In"), false);
        rescan({"Keys A"}, {"Synth"});
        QCOMPARE(selectedRows(inList), QList<int>{});
        QCOMPARE(selectedRows(outList), (QList<int>{0, 1}));
        QVERIFY(window->midiOuts[0] && window->midiOuts[1]);
        // Row 1 is the own input, left closed because it is remembered as unselected.
        QVERIFY(!window->midiIns[1]);
    }

    void deselectingTheLastOutputSilencesTheRoad()
    {
        rescan({}, {"Synth"});
        settle();
        // Row 1 is the own output, the only one open, so deselecting it leaves none.
        clickRow(outList, 1);
        QVERIFY(!window->anyMidiOutOpen);
        QVERIFY(!SettingsStore::getMidiOutPortSelected(QStringLiteral("Melvarion MIDI Out"), true));
        fake.sent.clear();
        // midiThru sends nothing with no output open.
        window->midiThru({0xB0, 7, 100});
        // A key still plays and is held, but sends nothing.
        window->pushKeySlot({0x90, 60, 100});
        // The key still counts as held for the window's own note state.
        QCOMPARE(window->noteState[60], 1);
        window->pushKeySlot({0x80, 60, 0});
        QCOMPARE(window->noteState[60], 0);
        QCOMPARE(fake.sent.size(), 0);
        // Selecting it again reopens it, so the same control change now gives exactly one send.
        clickRow(outList, 1);
        QVERIFY(window->anyMidiOutOpen);
        window->midiThru({0xB0, 7, 100});
        QCOMPARE(fake.sent.size(), 1);
    }

    void failedOpenShowsAnAlertAndIsRetried_data()
    {
        QTest::addColumn<bool>("input");
        QTest::newRow("input") << true;
        QTest::newRow("output") << false;
    }

    void failedOpenShowsAnAlertAndIsRetried()
    {
        QFETCH(bool, input);
        // The library's message quotes port names, which any program may choose.
        const std::string hostile = "port \"<a href=\"https://example.invalid/\">click</a><img src=x> <b>bold</b>\" busy";
        // Remembered as selected, so the scan tries to open Evil in the list under test.
        if (input)
            SettingsStore::setMidiInPortSelected(QStringLiteral("Evil"), true);
        else
            SettingsStore::setMidiOutPortSelected(QStringLiteral("Evil"), true);
        // Both lists hold a port named Evil, but only the remembered one is opened and fails with
        // the hostile message.
        rescan({"Evil"}, {"Evil"}, [&] {
            fake.failing = {QStringLiteral("Evil")};
            fake.failure = hostile;
        });
        QListWidget* list = input ? inList : outList;
        QCOMPARE(selectedRows(list), (QList<int>{0, 1}));
        // Tried when its row is added, and again when the own row added after
        // it changes the list's selection.
        QCOMPARE(alerts().size(), 2);
        AlertWidget* alert = alerts().first();
        QVERIFY(alert->isVisible());
        // The alert covers the whole window.
        QCOMPARE(alert->size(), window->size());
        const QString expected = QStringLiteral("There was an error with selected MIDI port:\n")
                                 + QString::fromStdString(hostile) + QStringLiteral(" (Evil)")
                                 + QStringLiteral("\nPlease check if this port is not opened in some other software.");
        // Prefix, the library's message with its quoted markup unchanged, the port name, then the
        // closing advice, shown as plain text.
        QCOMPARE(shownText(alert), expected);
        // No label's text holds a raw anchor tag, so the quoted markup has not gone into the label
        // as HTML.
        for (QLabel* label : alert->findChildren<QLabel*>())
            QVERIFY2(!label->text().contains(QLatin1String("<a ")), qPrintable(label->text()));
        // The row stays selected and closed, and stays remembered as selected.
        QVERIFY(input ? !window->midiIns[0] : !window->midiOuts[0]);
        QVERIFY(input ? SettingsStore::getMidiInPortSelected(QStringLiteral("Evil"), false)
                      : SettingsStore::getMidiOutPortSelected(QStringLiteral("Evil"), false));
        if (!input)
            QVERIFY(window->anyMidiOutOpen); // the own output opened after it

        // Each delayed confirmation tries again.
        settle();
        const int afterConfirmations = alerts().size();
        // More than one confirmation failed, each adding an alert.
        QVERIFY(afterConfirmations > 1);
        // So does a click on any row of that list.
        clickRow(list, 1);
        QCOMPARE(alerts().size(), afterConfirmations + 1);

        // OK hides the alert and it goes away.
        AlertWidget* last = alerts().last();
        QPointer<AlertWidget> watched(last);
        // accept is invoked by name, as OK would; the QPointer then shows whether the widget was
        // deleted.
        QMetaObject::invokeMethod(last, "accept");
        QTest::qWait(50);
        QVERIFY(watched.isNull());
    }

    void openingSucceedsOnceThePortIsFree()
    {
        SettingsStore::setMidiOutPortSelected(QStringLiteral("Evil"), true);
        // Evil fails at the scan, so its slot stays empty.
        rescan({}, {"Evil"}, [] { fake.failing = {QStringLiteral("Evil")}; });
        QVERIFY(!window->midiOuts[0]);
        // Once the port is free, the pending confirmation opens it with no click.
        fake.failing.clear();
        settle();
        QVERIFY(window->midiOuts[0]);
    }

    void duplicateNames()
    {
        // Two outputs of the same name, so a lookup by name cannot tell them apart.
        rescan({}, {"Twin", "Twin"});
        settle();
        // Clicks act on the row's own port ...
        clickRow(outList, 1);
        // Service port 1 opened, the clicked row's own number.
        QCOMPARE(fake.openings.last().number, 1);
        QVERIFY(!window->midiOuts[0] && window->midiOuts[1]);
        QVERIFY(SettingsStore::getMidiOutPortSelected(QStringLiteral("Twin"), false));
        // ... the delayed confirmation on the first row of that name.
        window->outPortChanged(outList->item(1));
        QVERIFY(!window->midiOuts[0] && window->midiOuts[1]);
        QVERIFY(!SettingsStore::getMidiOutPortSelected(QStringLiteral("Twin"), true));
        // Closes row 1 again for the later tests.
        clickRow(outList, 1);
    }

    void systemPortWithTheOwnNameOpensTheOwnPort()
    {
        rescan({"Melvarion MIDI In"}, {"Synth"});
        // A system input named like the own port gets its own row as well, and both are selected.
        QCOMPARE(rows(inList), (QStringList{"Melvarion MIDI In", "Melvarion MIDI In"}));
        QCOMPARE(selectedRows(inList), (QList<int>{0, 1}));
        // Both rows open the own virtual port rather than service port 0, so no opening is of a
        // numbered port.
        QCOMPARE(openingsOf(true, QStringLiteral("Melvarion MIDI In")), 2);
        for (const FakeService::Opening& o : fake.openings)
            QVERIFY(o.isVirtual);
    }

    void portChangedWithoutAMatchingRow()
    {
        rescan({"Keys A"}, {"Synth"});
        settle();
        // Focus is moved away first, so any focus change is visible.
        window->ui.outKeyboardGraphicsView->setFocus(Qt::OtherFocusReason);
        const int opened = fake.openings.size();
        // A null item neither opens anything nor moves the focus.
        window->inPortChanged(nullptr);
        window->outPortChanged(nullptr);
        QCOMPARE(window->focusWidget(), window->ui.outKeyboardGraphicsView);
        QListWidgetItem stranger(QStringLiteral("Nowhere"));
        // An item from no list opens nothing, but gives the input keyboard the focus.
        window->inPortChanged(&stranger);
        QCOMPARE(window->focusWidget(), window->ui.inKeyboardGraphicsView);
        window->ui.outKeyboardGraphicsView->setFocus(Qt::OtherFocusReason);
        window->outPortChanged(&stranger);
        QCOMPARE(window->focusWidget(), window->ui.inKeyboardGraphicsView);
        QCOMPARE(fake.openings.size(), opened);
    }

    void rowOpensThePortItNames_data()
    {
        QTest::addColumn<bool>("input");
        QTest::addColumn<QStringList>("now"); // the service's ports when the row is clicked
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("number"); // the port opened, -1 for none
        // The row was scanned with Keys A and Keys B; `now` is the service's list when it is
        // clicked, so the port opened is the one holding the row's name at that moment.
        QTest::newRow("input in its place") << true << QStringList{"Keys A", "Keys B"} << 1 << 1;
        // Keys A is gone and Keys B moved to 0, so row 1 (Keys B) opens port 0.
        QTest::newRow("input moved up") << true << QStringList{"Keys B", "RtMidi Output Client:Melvarion MIDI Out"} << 1 << 0;
        // A new port in front pushes Keys B to number 2.
        QTest::newRow("input moved down") << true << QStringList{"Pads", "Keys A", "Keys B"} << 1 << 2;
        // Keys A no longer exists, so row 0 opens nothing and an alert quotes its name.
        QTest::newRow("input gone") << true << QStringList{"Keys B", "RtMidi Output Client:Melvarion MIDI Out"} << 0 << -1;
        QTest::newRow("output moved up") << false << QStringList{"Keys B", "RtMidi Input Client:Melvarion MIDI In"} << 1 << 0;
        // The same for an output row whose port is gone.
        QTest::newRow("output gone") << false << QStringList{"Keys B"} << 0 << -1;
    }

    void rowOpensThePortItNames()
    {
        QFETCH(bool, input);
        QFETCH(QStringList, now);
        QFETCH(int, row);
        QFETCH(int, number);
        const QStringList atScan{"Keys A", "Keys B"};
        // The list under test gets Keys A and Keys B; the other gets only what the scan needs.
        rescan(input ? atScan : QStringList{}, input ? QStringList{"Synth"} : atScan);
        settle();
        (input ? fake.inputs : fake.outputs) = now;
        const int opened = fake.openings.size();
        QListWidget* list = input ? inList : outList;
        clickRow(list, row);
        // The row stays selected even when its port is gone.
        QVERIFY(list->item(row)->isSelected());
        const bool open = input ? window->midiIns[row] != nullptr : window->midiOuts[row] != nullptr;
        QCOMPARE(open, number >= 0);
        if (number >= 0) {
            QCOMPARE(fake.openings.size(), opened + 1);
            QCOMPARE(fake.openings.last().number, number);
            QCOMPARE(fake.openings.last().name, atScan[row]);
        } else {
            QCOMPARE(fake.openings.size(), opened);
            QCOMPARE(alerts().size(), 1);
            QVERIFY(shownText(alerts().first()).contains(QLatin1String("\"") + atScan[row] + QLatin1String("\"")));
        }
        // Deselects the row so no port stays open for later tests.
        clickRow(list, row);
    }

    void listsKeepRowsOnly()
    {
        // Multi-selection without the keyboard focus, no horizontal scrolling.
        for (QListWidget* list : {inList, outList}) {
            QCOMPARE(list->selectionMode(), QAbstractItemView::MultiSelection);
            QCOMPARE(list->focusPolicy(), Qt::NoFocus);
            QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            QCOMPARE(list->parentWidget(), window);
        }
        // Fixed positions inside the window.
        QCOMPARE(inList->pos(), QPoint(214, 196));
        QCOMPARE(outList->pos(), QPoint(411, 196));
    }

    // The receive bridge and the road to the outputs.

    void inputPortsDeliverEverything()
    {
        // With no system input, row 0 of the input list is the own input.
        rescan({}, {"Synth"});
        FakeInApi* api = inputApi(0);
        QVERIFY(api);
        QVERIFY(api->data().usingCallback);
        // Compared as void* because function pointers have no debug output in QCOMPARE.
        QCOMPARE(reinterpret_cast<void*>(api->data().userCallback), reinterpret_cast<void*>(&connecter::mycallback));
        // The user data is the inlet through which the input hands messages over.
        QVERIFY(api->data().userData);
        // The inlet the window keeps for this port object is the user data the callback gets.
        QCOMPARE(api->data().userData, static_cast<void*>(window->inlets.value(window->midiIns[0])));
        // System-exclusive, timing and active sensing are not filtered out.
        QCOMPARE(int(api->data().ignoreFlags), 0);
    }

    void messagesCrossToTheWindow_data()
    {
        QTest::addColumn<Bytes>("message");
        QTest::addColumn<Deliveries>("arrivals");
        QTest::addColumn<bool>("forwarded");
        // Each row: the delivered bytes, the messages expected on signalKey, and whether anything
        // is forwarded to the outputs.
        QTest::newRow("control change") << Bytes{0xB0, 7, 100} << Deliveries{{0xB0, 7, 100}} << true;
        QTest::newRow("pitch bend, channel 16") << Bytes{0xEF, 0, 64} << Deliveries{{0xEF, 0, 64}} << true;
        QTest::newRow("note-on, channel 2") << Bytes{0x91, 60, 100} << Deliveries{{0x91, 60, 100}} << true;
        // Only three-byte messages do anything on the road: the rest stays behind.
        QTest::newRow("program change") << Bytes{0xC0, 5} << Deliveries{} << false;
        QTest::newRow("clock") << Bytes{0xF8} << Deliveries{} << false;
        QTest::newRow("empty") << Bytes{} << Deliveries{} << false;
        QTest::newRow("system exclusive") << Bytes{0xF0, 1, 2, 3, 0xF7} << Deliveries{} << false;
        // As the JACK input of the MIDI library hands over what follows a
        // SysEx that never ended.
        QTest::newRow("glued onto an unfinished SysEx")
            << Bytes{0xF0, 0x7E, 0x01, 0x81, 0x3C, 0x40, 0xB1, 0x07, 0x07, 0xF7}
            << Deliveries{{0x81, 0x3C, 0x40}, {0xB1, 0x07, 0x07}} << true;
        QTest::newRow("no status byte") << Bytes{0x3C, 0x40, 0x12} << Deliveries{} << false;
        // 0xC8 has its top bit set, so it cannot be a data byte and the message is dropped.
        QTest::newRow("status byte as data") << Bytes{0x90, 0x3C, 0xC8} << Deliveries{} << false;
        // The clock alone has one byte, and the stray 0x00 drops the control change before it, so
        // nothing arrives.
        QTest::newRow("clock before a byte to spare") << Bytes{0xB1, 0x07, 0x64, 0xF8, 0x00} << Deliveries{} << false;
    }

    void messagesCrossToTheWindow()
    {
        QFETCH(Bytes, message);
        QFETCH(Deliveries, arrivals);
        QFETCH(bool, forwarded);
        // Two system outputs, so sends to three ports can be told apart by order.
        rescan({"Keys A"}, {"Synth", "Synth 2"});
        settle();
        // Selecting both rows opens their ports.
        outList->item(1)->setSelected(true); // a second output, after "Synth" in row order
        outList->item(0)->setSelected(true);
        QSignalSpy arrived(window, &MainWnd::signalKey);
        fake.sent.clear();
        // From a thread of the MIDI service's own, as the library calls back.
        FakeInApi* ownInput = inputApi(1);
        QVERIFY(ownInput);
        // The callback runs on another thread, as the library's would; processEvents then delivers
        // what it queued to the window's thread.
        std::thread receiver([&] { ownInput->deliver(message); });
        receiver.join();
        QCoreApplication::processEvents();
        QCOMPARE(arrived.size(), int(arrivals.size()));
        for (int i = 0; i < arrived.size(); ++i) {
            QList<int> list;
            for (unsigned char b : arrivals[size_t(i)])
                list << b;
            // signalKey's first argument carries the message as a QList<int>.
            QCOMPARE(arrived[i].first().value<QList<int>>(), list);
        }
        if (!forwarded) {
            QCOMPARE(fake.sent.size(), 0);
            return;
        }
        // Every open output, in row order: "Synth", "Synth 2", then the own
        // port; one message after the other.
        QCOMPARE(fake.sent.size(), 3 * int(arrivals.size()));
        for (int i = 0; i < fake.sent.size(); ++i) {
            // Output i % 3 and arrival i / 3: with two arrivals, sent[4] is midiOuts[1] carrying
            // arrival 1.
            QCOMPARE(fake.sent[i].first, static_cast<const void*>(window->midiOuts[i % 3]));
            QCOMPARE(fake.sent[i].second, arrivals[size_t(i / 3)]);
        }
    }

    void splitsDeliveriesIntoWholeMessages_data()
    {
        QTest::addColumn<Bytes>("delivery");
        QTest::addColumn<Deliveries>("messages");
        QTest::newRow("one note") << Bytes{0x90, 60, 100} << Deliveries{{0x90, 60, 100}};
        // Each message ends where its status byte's length says: three, two, three bytes.
        QTest::newRow("three glued") << Bytes{0x90, 60, 100, 0xC1, 5, 0xE2, 0, 64}
                                     << Deliveries{{0x90, 60, 100}, {0xC1, 5}, {0xE2, 0, 64}};
        QTest::newRow("whole SysEx") << Bytes{0xF0, 0x7E, 0x01, 0xF7} << Deliveries{{0xF0, 0x7E, 0x01, 0xF7}};
        // The unfinished SysEx is dropped, the note inside it kept, and the trailing 0xF7 dropped
        // with nothing to end.
        QTest::newRow("SysEx ended by a note") << Bytes{0xF0, 0x7E, 0x01, 0x81, 0x3C, 0x40, 0xF7}
                                               << Deliveries{{0x81, 0x3C, 0x40}};
        QTest::newRow("lone SysEx start") << Bytes{0xF0} << Deliveries{};
        QTest::newRow("lone SysEx start, then notes")
            << Bytes{0xF0, 0x90, 0x40, 0x64, 0x80, 0x40, 0x40, 0xF7} << Deliveries{{0x90, 0x40, 0x64}, {0x80, 0x40, 0x40}};
        QTest::newRow("SysEx end alone") << Bytes{0xF7} << Deliveries{};
        // A SysEx longer than three bytes comes out as it stands.
        QTest::newRow("clock inside a SysEx") << Bytes{0xF0, 1, 0xF8, 2, 0xF7}
                                              << Deliveries{{0xF8}, {0xF0, 1, 0xF8, 2, 0xF7}};
        QTest::newRow("SysEx, then a note") << Bytes{0xF0, 0x7E, 0x01, 0x02, 0xF7, 0x90, 60, 100}
                                            << Deliveries{{0xF0, 0x7E, 0x01, 0x02, 0xF7}, {0x90, 60, 100}};
        QTest::newRow("clock inside a note") << Bytes{0x90, 0xF8, 60, 100} << Deliveries{{0xF8}, {0x90, 60, 100}};
        QTest::newRow("no status byte") << Bytes{0x3C, 0x40, 0x12} << Deliveries{};
        QTest::newRow("status byte as velocity") << Bytes{0x90, 0x3C, 0xC8} << Deliveries{};
        QTest::newRow("status bytes as data") << Bytes{0xB1, 0x87, 0xF0} << Deliveries{};
        QTest::newRow("cut short") << Bytes{0x90, 60} << Deliveries{};
        // An incomplete message is dropped when a new status byte begins.
        QTest::newRow("cut short by the next") << Bytes{0x90, 60, 0xB0, 7, 100} << Deliveries{{0xB0, 7, 100}};
        // No running status: on JACK every event brings its own.
        QTest::newRow("data bytes after a whole message") << Bytes{0x90, 60, 100, 62, 100, 0xB0, 7, 1}
                                                          << Deliveries{{0xB0, 7, 1}};
        // As here and in the rows below show, a stray data byte drops the complete messages before
        // it in the delivery; only real-time bytes survive it.
        QTest::newRow("one byte to spare") << Bytes{0xB0, 0x07, 0x64, 0x00} << Deliveries{};
        QTest::newRow("data byte after a one-byte message") << Bytes{0xF6, 0x00, 0xF8} << Deliveries{{0xF8}};
        QTest::newRow("clock after a whole message") << Bytes{0x90, 60, 100, 0xF8} << Deliveries{{0x90, 60, 100}, {0xF8}};
        QTest::newRow("system common") << Bytes{0xF1, 0x10, 0xF2, 1, 2, 0xF3, 4, 0xF6}
                                       << Deliveries{{0xF1, 0x10}, {0xF2, 1, 2}, {0xF3, 4}, {0xF6}};
        // Undefined status bytes 0xF4, 0xF5, 0xF9 and 0xFD are dropped along with the data bytes
        // after them.
        QTest::newRow("undefined status bytes") << Bytes{0xF4, 1, 0xF5, 0xF9, 0xFD, 0xB0, 7, 1}
                                                << Deliveries{{0xB0, 7, 1}};
        QTest::newRow("real-time bytes") << Bytes{0xF8, 0xFA, 0xFB, 0xFC, 0xFE, 0xFF}
                                         << Deliveries{{0xF8}, {0xFA}, {0xFB}, {0xFC}, {0xFE}, {0xFF}};
        QTest::newRow("empty") << Bytes{} << Deliveries{};
        // Real-time bytes change nothing about the bytes around them.
        QTest::newRow("clock first") << Bytes{0xF8, 0x90, 60, 100} << Deliveries{{0xF8}, {0x90, 60, 100}};
        QTest::newRow("clocks inside a note") << Bytes{0x90, 0xF8, 60, 0xFE, 100}
                                              << Deliveries{{0xF8}, {0xFE}, {0x90, 60, 100}};
        QTest::newRow("clock between two messages") << Bytes{0xB1, 0x07, 0x64, 0xF8, 0xB0, 0x07, 0x01}
                                                    << Deliveries{{0xB1, 0x07, 0x64}, {0xF8}, {0xB0, 0x07, 0x01}};
        QTest::newRow("clock before a byte to spare") << Bytes{0xB1, 0x07, 0x64, 0xF8, 0x00} << Deliveries{{0xF8}};
        QTest::newRow("clock before two bytes to spare") << Bytes{0x90, 0x3C, 0x64, 0xF8, 0x3E, 0x64}
                                                         << Deliveries{{0xF8}};
        // An undefined real-time byte disappears without breaking the note around it.
        QTest::newRow("undefined real-time byte inside a note") << Bytes{0x90, 60, 0xFD, 100}
                                                                << Deliveries{{0x90, 60, 100}};
        QTest::newRow("undefined real-time byte before a byte to spare") << Bytes{0xB0, 0x07, 0x64, 0xF9, 0x00}
                                                                         << Deliveries{};
        QTest::newRow("clock after a one-byte message, then a byte to spare") << Bytes{0xF6, 0xF8, 0x00}
                                                                              << Deliveries{{0xF8}};
        QTest::newRow("clock after a SysEx, then a byte to spare") << Bytes{0xF0, 0x01, 0x02, 0xF7, 0xF8, 0x00}
                                                                   << Deliveries{{0xF8}};
        // The SysEx is only F0 01 F7 once the clock is out, three bytes in all.
        QTest::newRow("clock inside a three-byte SysEx") << Bytes{0xF0, 0x01, 0xF8, 0xF7}
                                                         << Deliveries{{0xF8}, {0xF0, 0x01, 0xF7}};
        QTest::newRow("clock inside an empty SysEx") << Bytes{0xF0, 0xF8, 0xF7} << Deliveries{{0xF8}, {0xF0, 0xF7}};
        QTest::newRow("clock inside a SysEx cut short by a note") << Bytes{0xF0, 0x01, 0xF8, 0x90, 60, 100}
                                                                  << Deliveries{{0xF8}, {0x90, 60, 100}};
        QTest::newRow("clock inside a note cut short") << Bytes{0x90, 60, 0xF8} << Deliveries{{0xF8}};
    }

    void splitsDeliveriesIntoWholeMessages()
    {
        QFETCH(Bytes, delivery);
        QFETCH(Deliveries, messages);
        // split() returns a vector of vectors, so a non-empty result must show allocations here.
        const unsigned long beforeSplit = allocationsHere;
        QCOMPARE(MidiMessageSplitter::split(delivery), messages);
        // The count sees the copies that split() makes.
        QVERIFY(messages.empty() || allocationsHere > beforeSplit);

        // On the receive thread it allocates nothing, whatever it is given.
        size_t wholeLength = 0;
        for (const Bytes& message : messages)
            wholeLength += message.size();
        const unsigned long before = allocationsHere;
        // Walking the delivery in place with next() and size() is the path without allocation.
        MidiMessageSplitter splitter(delivery);
        size_t length = 0;
        while (splitter.next())
            length += splitter.size();
        const unsigned long allocations = allocationsHere - before;
        QCOMPARE(allocations, 0ul);
        // Together the pieces are exactly as long as split()'s messages.
        QCOMPARE(length, wholeLength);
    }

    void soundingNotesAreEnded_data()
    {
        QTest::addColumn<Deliveries>("sent");
        QTest::addColumn<Deliveries>("noteOffs");
        QTest::newRow("nothing sent") << Deliveries{} << Deliveries{};
        // Each row: the three-byte messages sent, and the note-offs owed afterwards in the order
        // noteOffs() gives them.
        QTest::newRow("one note") << Deliveries{{0x90, 60, 100}} << Deliveries{{0x80, 60, 0}};
        QTest::newRow("ended by a note-off") << Deliveries{{0x90, 60, 100}, {0x80, 60, 0}} << Deliveries{};
        // A note-on of velocity 0 ends the note like a note-off.
        QTest::newRow("ended by velocity 0") << Deliveries{{0x93, 60, 100}, {0x93, 60, 0}} << Deliveries{};
        // Channel 1's note-off comes before channel 16's, though channel 16's note was struck
        // first.
        QTest::newRow("each channel its own")
            << Deliveries{{0x9F, 108, 1}, {0x90, 21, 100}, {0x91, 21, 100}, {0x81, 21, 64}}
            << Deliveries{{0x80, 21, 0}, {0x8F, 108, 0}};
        // Two keys mapped onto one note: each note-on gets its note-off.
        QTest::newRow("struck twice, ended once") << Deliveries{{0x90, 60, 100}, {0x90, 60, 90}, {0x80, 60, 0}}
                                                  << Deliveries{{0x80, 60, 0}};
        QTest::newRow("struck twice, ended twice")
            << Deliveries{{0x90, 60, 100}, {0x90, 60, 90}, {0x80, 60, 0}, {0x90, 60, 0}} << Deliveries{};
        QTest::newRow("struck twice, never ended") << Deliveries{{0x90, 60, 100}, {0x90, 60, 90}}
                                                   << Deliveries{{0x80, 60, 0}, {0x80, 60, 0}};
        // A note-off with nothing sounding is not kept to cancel a later note-on.
        QTest::newRow("ended more often than struck") << Deliveries{{0x80, 60, 0}, {0x90, 60, 100}}
                                                      << Deliveries{{0x80, 60, 0}};
        // Only note-ons and note-offs are tracked.
        QTest::newRow("other messages") << Deliveries{{0xB0, 123, 0}, {0xA0, 60, 10}, {0xE0, 0, 64}} << Deliveries{};
        // Notes 0 and 127 are tracked too, though outside the keyboard's range.
        QTest::newRow("notes outside the keyboard") << Deliveries{{0x90, 0, 1}, {0x90, 127, 1}}
                                                    << Deliveries{{0x80, 0, 0}, {0x80, 127, 0}};
    }

    void soundingNotesAreEnded()
    {
        QFETCH(Deliveries, sent);
        QFETCH(Deliveries, noteOffs);
        SoundingNotes notes;
        // Takes the first three bytes; every row's messages have three.
        for (const Bytes& m : sent)
            notes.sent({m[0], m[1], m[2]});
        Deliveries offs;
        for (const SoundingNotes::Message& m : notes.noteOffs())
            offs.push_back(Bytes(m.begin(), m.end()));
        QCOMPARE(offs, noteOffs);
        // isEmpty exactly when no note-off is owed.
        QCOMPARE(notes.isEmpty(), noteOffs.empty());
    }

    void closingAnOutputEndsItsNotes()
    {
        rescan({}, {"Synth"});
        settle();
        // Opens Synth beside the own output, which is already open.
        clickRow(outList, 0);
        const void* synth = window->midiOuts[0];
        const void* own = window->midiOuts[1];
        QVERIFY(synth && own);
        // Sent to every open output; note 64 is ended, notes 60 (channel 1) and 62 (channel 3)
        // keep sounding.
        for (const QList<int>& m : QList<QList<int>>{{0x90, 60, 100}, {0x92, 62, 90}, {0x90, 64, 80}, {0x80, 64, 0}})
            window->sendMidiOut(&m);
        fake.sent.clear();
        clickRow(outList, 0);
        QVERIFY(!window->midiOuts[0]);
        // Closing Synth sends only its two owed note-offs, velocity 0 and on their own channels,
        // and only to Synth.
        QCOMPARE(fake.sent.size(), 2);
        QCOMPARE(fake.sent[0], qMakePair(synth, Bytes{0x80, 60, 0}));
        QCOMPARE(fake.sent[1], qMakePair(synth, Bytes{0x82, 62, 0}));
        // Reopened, it starts with nothing sounding; the own port still has
        // its notes and ends them when it closes in turn.
        clickRow(outList, 0);
        clickRow(outList, 0);
        // Opened and closed again, Synth owes nothing, so nothing more is sent.
        QCOMPARE(fake.sent.size(), 2);
        // Closing the own output sends its own owed note-offs.
        clickRow(outList, 1);
        QCOMPARE(fake.sent.size(), 4);
        QCOMPARE(fake.sent[2], qMakePair(own, Bytes{0x80, 60, 0}));
        QCOMPARE(fake.sent[3], qMakePair(own, Bytes{0x82, 62, 0}));
        clickRow(outList, 1);
    }

    void noteStruckTwiceGetsBothNoteOffs_data()
    {
        QTest::addColumn<bool>("quitting");
        QTest::newRow("closing its row") << false;
        QTest::newRow("quitting") << true;
    }

    void noteStruckTwiceGetsBothNoteOffs()
    {
        // Key 65 sounds F4; the header on D# maps key 62 onto F4 as well.
        // Releasing 65 ends one of the two: the other still needs its own
        // note-off when the output closes.
        QFETCH(bool, quitting);
        rescan({}, {"Synth"});
        settle();
        clickRow(outList, 0);
        const void* synth = window->midiOuts[0];
        FakeInApi* ownInput = inputApi(0);
        QVERIFY(synth && ownInput);
        // Delivers on a receive thread, then waits until the road has nothing waiting, so what it
        // sent is in fake.sent.
        const auto play = [&](const Deliveries& messages) {
            std::thread receiver([&] {
                for (const Bytes& m : messages)
                    ownInput->deliver(m);
            });
            receiver.join();
            QTRY_VERIFY(!RoadDrawing::messagesWaiting());
        };
        // Only what reached Synth, and the record is cleared for the next check.
        const auto sentToSynth = [&] {
            Deliveries messages;
            for (const auto& m : qAsConst(fake.sent))
                if (m.first == synth)
                    messages.push_back(m.second);
            fake.sent.clear();
            return messages;
        };
        // The power on, every header as at start-up and the first one active.
        play({{0x90, 49, 100}, {0x80, 49, 0}});
        HeaderController* headers = window->headerController;
        // Headers, active header and tonic are set as at start-up, since earlier tests may have
        // changed them.
        headers->reloadHeaders(presetsAtStartUp);
        headers->setActiveHeader(headerAtStartUp, true);
        // A header with its tonic off keeps the tonic it finds.
        window->tonicKeyController()->setActiveKey(tonicAtStartUp);
        window->powerItem->changeScaleByTonic();
        // Whatever the setup sent is discarded.
        fake.sent.clear();

        play({{0x90, 65, 100}, {0x90, 51, 100}, {0x80, 51, 0}, {0x90, 62, 100}});
        // Two keys mapped to one note: Synth gets two note-ons of 0x41.
        QCOMPARE(sentToSynth(), (Deliveries{{0x90, 0x41, 100}, {0x90, 0x41, 100}}));
        play({{0x80, 65, 0}});
        // Releasing 65 ends only one of them.
        QCOMPARE(sentToSynth(), (Deliveries{{0x80, 0x41, 0}}));
        if (quitting)
            window->closeAllMidiPorts();
        else
            clickRow(outList, 0);
        // The other note-off is owed and is sent when Synth closes, by either way of closing.
        QCOMPARE(sentToSynth(), (Deliveries{{0x80, 0x41, 0}}));
        // Key 62 goes up and the power off, as the other tests expect.
        if (quitting) {
            // After closeAllMidiPorts the ports are reopened, and the input API is fetched again
            // from the new port object.
            rescan({}, {"Synth"});
            settle();
            ownInput = inputApi(0);
        }
        // 62's release comes after Synth closed, and 49 switches the power back off.
        play({{0x80, 62, 0}, {0x90, 49, 100}, {0x80, 49, 0}});
        QVERIFY(!window->powerItem->isSwitchOn());
    }

    void fullInletKeepsEveryRelease_data()
    {
        // Each row: what the receive threads hand over at first, what comes when the first message
        // leaves, the expected sends, and the count of messages the inlets drop.
        QTest::addColumn<Arrivals>("handedOver");
        // Handed over as the first of them leaves the road.
        QTest::addColumn<Arrivals>("whenTheFirstLeaves");
        QTest::addColumn<Deliveries>("out");
        QTest::addColumn<int>("dropped");
        // Channel 2 passes through as it is; a release owed leaves as a
        // note-off of velocity 0.
        QTest::newRow("releases after a full inlet")
            << Arrivals{{0, {0x91, 60, 100}}, {0, {0x91, 62, 100}}, {0, {0x81, 60, 64}}, {0, {0xB1, 7, 100}},
                        {0, {0x91, 62, 0}}}
            << Arrivals{} << Deliveries{{0x91, 60, 100}, {0x91, 62, 100}, {0x81, 60, 0}, {0x81, 62, 0}} << 1;
        // Two keys on one note: two note-ons need two note-offs.
        QTest::newRow("two releases of one note")
            << Arrivals{{0, {0x91, 60, 100}}, {0, {0x91, 60, 90}}, {0, {0x81, 60, 64}}, {0, {0x91, 60, 0}}}
            << Arrivals{} << Deliveries{{0x91, 60, 100}, {0x91, 60, 90}, {0x81, 60, 0}, {0x81, 60, 0}} << 0;
        // What came after a release owed must not go first: the release would cut it.
        QTest::newRow("the note struck again on another input")
            << Arrivals{{0, {0x91, 60, 100}}, {0, {0x91, 62, 100}}, {0, {0x81, 60, 64}}, {1, {0x91, 60, 99}}}
            << Arrivals{} << Deliveries{{0x91, 60, 100}, {0x91, 62, 100}, {0x81, 60, 0}, {0x91, 60, 99}} << 0;
        // The release owed holds back what its input brings after it, and
        // that inlet cannot keep it: it is lost.
        QTest::newRow("the note struck again once there is room")
            << Arrivals{{0, {0x91, 60, 100}}, {0, {0x91, 62, 100}}, {0, {0x81, 60, 64}}}
            << Arrivals{{0, {0x91, 60, 99}}} << Deliveries{{0x91, 60, 100}, {0x91, 62, 100}, {0x81, 60, 0}} << 1;
    }

    void fullInletKeepsEveryRelease()
    {
        QFETCH(Arrivals, handedOver);
        QFETCH(Arrivals, whenTheFirstLeaves);
        QFETCH(Deliveries, out);
        QFETCH(int, dropped);
        rescan({"Keys A"}, {"Synth"});
        settle();
        inList->item(0)->setSelected(true);
        // Both inputs hand over through inlets of two messages, in place of their own.
        RoadInlet first(2);
        RoadInlet second(2);
        RoadInlet* small[] = {&first, &second};
        // The destructor puts the window's own inlets back and removes the spy even if a check
        // returns early, dropping anything still handed over first.
        struct Swap
        {
            MainWnd* window;
            RtMidiIn* inputs[2];
            RoadInlet* own[2];
            ~Swap()
            {
                window->midiOutSpy = nullptr;
                window->dropHandedOver();
                for (int i = 0; i < 2; ++i)
                    window->inlets[inputs[i]] = own[i];
            }
        } swap{window, {window->midiIns[0], window->midiIns[1]}, {}};
        for (int i = 0; i < 2; ++i) {
            QVERIFY(swap.inputs[i]);
            swap.own[i] = window->inlets.value(swap.inputs[i]);
            // Each input's inlet is swapped for a small one, so messages go through it.
            window->inlets[swap.inputs[i]] = small[i];
        }
        // As each input's receive thread calls back; the window's thread holds the road.
        const auto deliver = [&](const Arrivals& arrivals) {
            std::thread receiver([&] {
                for (const auto& arrival : arrivals) {
                    Bytes message = arrival.second;
                    // The callback is called directly with the small inlet as its user data, as
                    // the port's callback would be.
                    connecter::mycallback(0.0, &message, small[arrival.first]);
                }
            });
            receiver.join();
        };
        fake.sent.clear();
        bool firstLeft = false;
        // Called for each message sent; the first call hands over more messages, while the road is
        // sending.
        window->midiOutSpy = [&](const QList<int>&) {
            if (!firstLeft) {
                firstLeft = true;
                deliver(whenTheFirstLeaves);
            }
        };
        deliver(handedOver);
        // The window's thread takes what was handed over and sends it to the outputs.
        window->takeHandedOver(true);
        // Once nothing is owed, what comes is handed over again.
        deliver({{0, {0x91, 64, 1}}});
        window->takeHandedOver(true);
        // The note handed over last is expected last.
        out.push_back({0x91, 64, 1});
        Deliveries left;
        for (const auto& m : qAsConst(fake.sent))
            left.push_back(m.second);
        // Compared as hex text, so a failure shows which bytes differ.
        QCOMPARE(hex(left), hex(out));
        QCOMPARE(int(first.droppedMessages() + second.droppedMessages()), dropped);
        // Everything counted in as waiting was counted off: receive threads may take the road again.
        QVERIFY(!RoadDrawing::messagesWaiting());
    }

#ifdef MELVARION_HAVE_JACK
    void fullOutputQueueKeepsEveryRelease_data()
    {
        // Each row: what is pushed, how many messages each cycle takes, which buffer request
        // triggers sentThen, the expected output and the count dropped.
        QTest::addColumn<Deliveries>("sent");
        QTest::addColumn<int>("roomPerCycle");
        // At this request of a cycle for room, the road sends `sentThen`.
        QTest::addColumn<int>("sentAtRequest");
        QTest::addColumn<Deliveries>("sentThen");
        QTest::addColumn<Deliveries>("out");
        QTest::addColumn<int>("dropped");
        QTest::newRow("releases after a full queue")
            << Deliveries{{0x90, 60, 100}, {0x90, 62, 100}, {0x80, 60, 64}, {0xB0, 7, 100}, {0x90, 62, 0}} << 8 << 0
            << Deliveries{} << Deliveries{{0x90, 60, 100}, {0x90, 62, 100}, {0x80, 60, 0}, {0x80, 62, 0}} << 1;
        QTest::newRow("two releases of one note")
            << Deliveries{{0x90, 60, 100}, {0x90, 60, 90}, {0x80, 60, 64}, {0x90, 60, 0}} << 8 << 0 << Deliveries{}
            << Deliveries{{0x90, 60, 100}, {0x90, 60, 90}, {0x80, 60, 0}, {0x80, 60, 0}} << 0;
        // The cycle has room for what was queued but not for the release
        // owed; the road sends meanwhile.
        QTest::newRow("the note struck again while its release waits for room")
            << Deliveries{{0x90, 60, 100}, {0x90, 62, 100}, {0x80, 60, 64}} << 2 << 3 << Deliveries{{0x90, 60, 99}}
            << Deliveries{{0x90, 60, 100}, {0x90, 62, 100}, {0x80, 60, 0}} << 1;
    }

    void fullOutputQueueKeepsEveryRelease()
    {
        QFETCH(Deliveries, sent);
        QFETCH(int, roomPerCycle);
        QFETCH(int, sentAtRequest);
        QFETCH(Deliveries, sentThen);
        QFETCH(Deliveries, out);
        QFETCH(int, dropped);
        // The queue of one of our JACK outputs, with room for two messages,
        // and its cycles without a server.
        OutputQueue queue(16);
        const auto send = [&](const Deliveries& messages) {
            for (const Bytes& m : messages)
                queue.push(m.data(), m.size());
        };
        Deliveries left;
        int requests = 0;
        const auto cycle = [&](int room) {
            // drain asks for a buffer for each message; nullptr means the cycle has no room left,
            // otherwise the message is copied into a fresh entry of `left`.
            queue.drain([&](size_t size) -> unsigned char* {
                // At the chosen request the road sends again, inside the cycle.
                if (++requests == sentAtRequest)
                    send(sentThen);
                if (room == 0)
                    return nullptr;
                --room;
                left.emplace_back(size);
                return left.back().data();
            });
        };
        send(sent);
        // At most ten cycles, so a queue that never empties fails the check below rather than
        // hanging.
        for (int cycles = 0; cycles < 10 && !queue.isEmpty(); ++cycles)
            cycle(roomPerCycle);
        QVERIFY(queue.isEmpty());
        // Once nothing is owed, what is sent is queued again.
        send({{0x90, 64, 1}});
        cycle(1);
        out.push_back({0x90, 64, 1});
        QCOMPARE(hex(left), hex(out));
        QCOMPARE(int(queue.takeDropped()), dropped);
    }
#endif

    void quittingClosesEveryPort()
    {
        rescan({"Keys A"}, {"Synth"});
        settle();
        clickRow(inList, 0);
        clickRow(outList, 0);
        const void* synth = window->midiOuts[0];
        const void* own = window->midiOuts[1];
        const QList<int> note{0x95, 70, 60};
        window->sendMidiOut(&note);
        fake.sent.clear();
        const int closings = fake.closings;
        window->closeAllMidiPorts();
        // Four closes: Keys A, the own input, Synth and the own output.
        QCOMPARE(fake.closings - closings, 4);
        QCOMPARE(fake.openedWithoutCallback, 0);
        QCOMPARE(fake.closedWithoutCallback, 0);
        for (RtMidiIn* port : window->midiIns)
            QVERIFY(!port);
        for (RtMidiOut* port : window->midiOuts)
            QVERIFY(!port);
        QVERIFY(!window->anyMidiOutOpen);
        // The note on channel 6 gets a note-off of velocity 0 on channel 6, to Synth and then to
        // the own output.
        QCOMPARE(fake.sent, (QList<QPair<const void*, Bytes>>{{synth, {0x85, 70, 0}}, {own, {0x85, 70, 0}}}));
        // The rows stay as they were, for the window that goes next.
        QCOMPARE(selectedRows(inList), (QList<int>{0, 1}));
        // Deselects both system rows so no port stays remembered for later tests.
        clickRow(inList, 0);
        clickRow(outList, 0);
    }

    void sendingKeepsTheLowEightBits()
    {
        rescan({}, {"Synth"});
        fake.sent.clear();
        // Each value keeps only its low eight bits: 0x1B0 becomes B0, 0x107 becomes 07, 0x264
        // becomes 64.
        const QList<int> message{0x1B0, 0x107, 0x264};
        window->sendMidiOut(&message);
        QCOMPARE(fake.sent.size(), 1);
        QCOMPARE(fake.sent[0].second, (Bytes{0xB0, 0x07, 0x64}));
    }

    void noteStateFollowsChannelOneNotes_data()
    {
        QTest::addColumn<QList<QList<int>>>("messages");
        QTest::addColumn<int>("note");
        QTest::addColumn<int>("held");
        // The key held after the messages, per the data: channel-1 note-ons of three bytes on keys
        // 21 to 108 hold; a note-off on any channel releases.
        QTest::newRow("note-on holds") << QList<QList<int>>{{0x90, 60, 100}} << 60 << 1;
        QTest::newRow("note-off releases") << QList<QList<int>>{{0x90, 60, 100}, {0x80, 60, 64}} << 60 << 0;
        QTest::newRow("zero velocity releases") << QList<QList<int>>{{0x90, 60, 100}, {0x90, 60, 0}} << 60 << 0;
        QTest::newRow("other channel releases") << QList<QList<int>>{{0x90, 60, 100}, {0x85, 60, 0}} << 60 << 0;
        QTest::newRow("other channel holds nothing") << QList<QList<int>>{{0x95, 60, 100}} << 60 << 0;
        QTest::newRow("below the keyboard") << QList<QList<int>>{{0x90, 20, 100}} << 20 << 0;
        QTest::newRow("lowest key") << QList<QList<int>>{{0x90, 21, 100}} << 21 << 1;
        QTest::newRow("above the keyboard") << QList<QList<int>>{{0x90, 109, 100}} << 109 << 0;
        // A four-byte message changes nothing.
        QTest::newRow("four bytes") << QList<QList<int>>{{0x90, 60, 100, 0}} << 60 << 0;
        QTest::newRow("power key, held") << QList<QList<int>>{{0x90, 49, 100}} << 49 << 1;
    }

    void noteStateFollowsChannelOneNotes()
    {
        QFETCH(QList<QList<int>>, messages);
        QFETCH(int, note);
        QFETCH(int, held);
        // Kept so key 49 cannot leave the power changed for later tests.
        const bool power = window->powerItem && window->powerItem->isSwitchOn();
        for (const QList<int>& m : messages)
            window->pushKeySlot(m);
        QCOMPARE(window->noteState.value(note), held);
        // Leave nothing held and the power as it was.
        for (int n = 0; n < 128; ++n)
            if (window->noteState[n])
                window->pushKeySlot({0x80, n, 0});
        if (window->powerItem->isSwitchOn() != power)
            window->setPower(power);
    }

    void powerKeyWaitsForAnOpenDialog()
    {
        const bool power = window->powerItem->isSwitchOn();
        // With a dialog open, key 49 does not switch the power.
        window->dialogOpen = true;
        window->pushKeySlot({0x90, 49, 100});
        window->dialogOpen = false;
        QCOMPARE(window->powerItem->isSwitchOn(), power);
        // Held all the same: its note-off releases it, its repeat switches nothing.
        QCOMPARE(window->noteState[49], 1);
        // A repeat while held switches nothing.
        window->pushKeySlot({0x90, 49, 100});
        QCOMPARE(window->powerItem->isSwitchOn(), power);
        window->pushKeySlot({0x80, 49, 0});
        QCOMPARE(window->noteState[49], 0);
        // After its release, a fresh press switches the power.
        window->pushKeySlot({0x90, 49, 100});
        QCOMPARE(window->powerItem->isSwitchOn(), !power);
        window->pushKeySlot({0x80, 49, 0});
        window->setPower(power);
    }

    // The choice of MIDI API.

    void defaultApiComesFirst()
    {
        QList<RtMidi::Api> tried;
        // Only an input maker, recording each API tried.
        MidiPortFactory::setMakers(
            [&](RtMidi::Api api, const std::string&, unsigned int) -> RtMidiIn* {
                tried << api;
                return new FakeMidiIn;
            },
            {});
        std::unique_ptr<RtMidiIn> port(MidiPortFactory::createIn("client", 100));
        // The fake service comes back before any check, since a failing check returns at once.
        useFakeService();
        QVERIFY(port);
        // The unspecified API is tried first, and no other once it starts.
        QCOMPARE(tried, QList<RtMidi::Api>{RtMidi::UNSPECIFIED});
    }

    void fallsBackToTheNextApiThatStarts()
    {
        std::vector<RtMidi::Api> compiled;
        RtMidi::getCompiledApi(compiled);
        // Needs two compiled APIs to fall back through.
        if (compiled.size() < 2)
            QSKIP("this RtMidi has a single API");
        // The default and the first compiled API cannot start, as without an ALSA sequencer.
        QList<RtMidi::Api> tried;
        RtMidiOut* made = nullptr;
        MidiPortFactory::setMakers({}, [&](RtMidi::Api api, const std::string&) -> RtMidiOut* {
            tried << api;
            // The unspecified API and the first compiled one fail.
            if (api == RtMidi::UNSPECIFIED || api == compiled[0])
                throw RtMidiError("cannot start", RtMidiError::DRIVER_ERROR);
            return made = new FakeMidiOut;
        });
        std::unique_ptr<RtMidiOut> port(MidiPortFactory::createOut("client"));
        useFakeService();
        QCOMPARE(port.get(), made);
        // After the default, compiled APIs are tried in getCompiledApi's order until one starts.
        QCOMPARE(tried, (QList<RtMidi::Api>{RtMidi::UNSPECIFIED, compiled[0], compiled[1]}));
    }

    void noApiStartsGivesTheDefaultsError()
    {
        MidiPortFactory::setMakers(
            [](RtMidi::Api api, const std::string&, unsigned int) -> RtMidiIn* {
                // Every attempt fails; the messages tell the default's error apart from the
                // others.
                throw RtMidiError(api == RtMidi::UNSPECIFIED ? "default failed" : "other failed",
                                  RtMidiError::DRIVER_ERROR);
            },
            {});
        QString message;
        try {
            // Deleted in case it returns an object, so nothing leaks.
            delete MidiPortFactory::createIn("client", 100);
        } catch (const RtMidiError& error) {
            message = QString::fromStdString(error.getMessage());
        }
        useFakeService();
        // The error thrown is the one from the default attempt.
        QCOMPARE(message, QStringLiteral("default failed"));
    }

    void realServiceGivesAnObjectWhereTheDefaultCannotStart()
    {
        // Empty makers; the test expects objects the factory gets from a real MIDI service.
        MidiPortFactory::setMakers({}, {});
        bool defaultStarts = true;
        try {
            // A plain RtMidiIn shows whether the default API starts on this machine.
            RtMidiIn probe;
        } catch (const RtMidiError&) {
            defaultStarts = false;
        }
        std::unique_ptr<RtMidiIn> in;
        std::unique_ptr<RtMidiOut> out;
        try {
            in.reset(MidiPortFactory::createIn("RtMidi Input Client", 100));
            out.reset(MidiPortFactory::createOut("RtMidi Output Client"));
        } catch (const RtMidiError& error) {
            // QFAIL returns at once, so the fake service goes back first.
            useFakeService();
            QFAIL(error.what());
        }
        useFakeService();
        QVERIFY(in && out);
        if (!defaultStarts) {
            // Debian's RtMidi has ALSA and JACK: without the ALSA sequencer it is JACK.
            QCOMPARE(in->getCurrentApi(), RtMidi::UNIX_JACK);
            QCOMPARE(out->getCurrentApi(), RtMidi::UNIX_JACK);
        }
    }
};

// QTEST_MAIN gives the main that creates the application and runs every private slot of TestMidi
// in order.
QTEST_MAIN(TestMidi)
#include "tst_midi.moc"
