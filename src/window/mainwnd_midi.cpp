#include "window/mainwnd.h"

#include "centre/centerscreen.h"
#include "dialogs/alertwidget.h"
#include "engine/itemroles.h"
#include "engine/poweritem.h"
#include "engine/roaddrawing.h"
#include "library/settingsstore.h"
#include "midi/connecter.h"
#include "midi/midimessagesplitter.h"
#include "midi/midinumbers.h"
#include "midi/midiportfactory.h"
#include "midi/receivebudget.h"
#include "window/roadgate.h"
#include "window/roadinlet.h"
#include "window/roadwake.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QMetaMethod>
#include <QStringList>

#include <RtMidi.h>

namespace {

// How long the window's thread takes handed-over messages before it lets
// its other events in.
constexpr qint64 handOverSliceMs = 2;

// Pressing a black key may change the header or the power, which redraws
// much of the window at once: that stays on the window's thread.
bool roadRunsHere(const midi::RoadMessage& message)
{
    return !midi::isNoteMessage(message[0]) || !midi::isBlackKey(message[1])
           || midi::isNoteRelease(message[0], message[2]);
}

QList<int> toList(const midi::RoadMessage& message)
{
    return {message[0], message[1], message[2]};
}

// The first three entries, each cut to a byte; false unless there are exactly three.
bool fromList(const QList<int>& list, midi::RoadMessage& message)
{
    if (list.size() != midi::roadMessageLength)
        return false;
    message = {static_cast<unsigned char>(list[0] & 0xFF), static_cast<unsigned char>(list[1] & 0xFF),
               static_cast<unsigned char>(list[2] & 0xFF)};
    return true;
}

} // namespace

void MainWnd::inSigReceived(double, std::vector<unsigned char>* message, void* userData)
{
    // Receive thread, and on JACK its realtime one: nothing here may
    // allocate, lock or wait, and waking the window's thread is a system
    // call that costs more than the road itself. Cut the delivery into whole
    // messages and take each one down the road in order: here when nobody
    // else is on the road, nothing handed over earlier is still on its way
    // and the budget allows, else by handing it over. Only three-byte
    // messages do anything.
    RoadInlet* inlet = userData ? static_cast<RoadInlet*>(userData) : ownInlet.get();
    // What was handed over earlier goes first, here while the budget allows.
    bool wake = RoadDrawing::messagesWaiting() && !takeWaitingHere();
    MidiMessageSplitter splitter(*message);
    while (splitter.next()) {
        if (splitter.size() != size_t(midi::roadMessageLength))
            continue;
        const unsigned char* data = splitter.data();
        const midi::RoadMessage bytes{data[0], data[1], data[2]};
        const auto start = ReceiveBudget::Clock::now();
        const bool runsHere = roadRunsHere(bytes);
        const bool inBudget = ReceiveBudget::timeLeft(start);
        if (inBudget && runsHere && RoadGate::tryEnter()) {
            // What another input handed over meanwhile goes first.
            const bool here = takeWaiting();
            if (here)
                takeRoad(bytes);
            RoadGate::leave();
            if (here) {
                ReceiveBudget::spent(start, ReceiveBudget::Clock::now());
                continue;
            }
        }
        inlet->handOver(bytes);
        // Who takes it: the window's thread, woken, a black key's press; a
        // JACK input itself, in its next cycle, what came past the budget.
        // What came while someone else was on the road, whoever is on it
        // takes when it lets go (the window's thread: RoadGate looks, after
        // letting go, for what waits; another input's receive thread: below),
        // or this thread, below, once the road is free again. Else it waits
        // behind what was handed over before it, with it.
        if (!runsHere)
            wake = true;
        else if (!inBudget)
            wake = wake || !ReceiveBudget::inCycle();
    }
    // What waits now, another input's receive thread may have handed over,
    // finding this one on the road, and left to it; or this one, finding
    // someone else there: it goes now, unless the road is someone else's
    // again, who takes it as it leaves.
    if (RoadDrawing::messagesWaiting() && !takeWaitingHere())
        wake = true;
    // Once off the road: a thread woken while this one is on it would only
    // wait for it.
    if (RoadDrawing::takeOwedWake() || wake)
        RoadWake::ask();
}

bool MainWnd::takeWaitingHere()
{
    for (int attempt = 0; !RoadGate::tryEnter(); ++attempt) {
        // Whoever is on the road looks for what waits when it lets go.
        if (RoadGate::taken())
            return true;
        // Let go just now, or closed to receive threads.
        if (attempt == 1)
            return false;
    }
    // What is left past the budget, a JACK input's next cycle takes; other
    // receive threads come back only with the next message.
    const bool handled = takeWaiting() || !RoadDrawing::messagesWaiting()
                         || (ReceiveBudget::inCycle() && !ReceiveBudget::timeLeft(ReceiveBudget::Clock::now()));
    RoadGate::leave();
    return handled;
}

bool MainWnd::takeWaiting()
{
    while (RoadDrawing::messagesWaiting()) {
        const auto start = ReceiveBudget::Clock::now();
        if (!ReceiveBudget::timeLeft(start))
            return false;
        // None in front: another input's receive thread has counted one in
        // and is putting it into its inlet just now. It is there in a moment,
        // sooner than a wake-up of the window's thread would take, and the
        // budget bounds the wait.
        RoadInlet* from = oldestInlet();
        if (!from)
            continue;
        const midi::RoadMessage message = from->front()->message;
        if (!roadRunsHere(message))
            return false;
        from->pop();
        takeRoad(message);
        RoadDrawing::messageTaken();
        ReceiveBudget::spent(start, ReceiveBudget::Clock::now());
    }
    return true;
}

RoadInlet* MainWnd::oldestInlet()
{
    RoadInlet* from = nullptr;
    const RoadInlet::Entry* oldest = nullptr;
    const auto consider = [&](RoadInlet* inlet) {
        const RoadInlet::Entry* entry = inlet->front();
        if (entry && (!oldest || entry->before(*oldest))) {
            oldest = entry;
            from = inlet;
        }
    };
    consider(ownInlet.get());
    for (RoadInlet* inlet : qAsConst(inlets))
        consider(inlet);
    return from;
}

bool MainWnd::nextHandedOver(midi::RoadMessage& message)
{
    // The oldest of what every input handed over goes first, a release
    // that found a full ring among them.
    RoadInlet* from = oldestInlet();
    if (!from)
        return false;
    message = from->front()->message;
    from->pop();
    return true;
}

void MainWnd::takeHandedOver(bool everything)
{
    // A dialog's event loop may wake this again from inside the road.
    static bool taking = false;
    if (taking)
        return;
    taking = true;
    const bool told = isSignalConnected(QMetaMethod::fromSignal(&MainWnd::signalKey));
    QElapsedTimer slice;
    slice.start();
    midi::RoadMessage message;
    for (int taken = 1; nextHandedOver(message); ++taken) {
        if (told)
            emit signalKey(toList(message));
        takeRoad(message);
        // Counted off only now: till it has left, nothing that came after it
        // may take the road on a receive thread.
        RoadDrawing::messageTaken();
        // After a flood the backlog is seconds of work: the window's other
        // events, a close among them, get their turn between slices.
        if (!everything && taken % 16 == 0 && slice.elapsed() >= handOverSliceMs && RoadDrawing::messagesWaiting()) {
            RoadWake::ask();
            break;
        }
    }
    taking = false;
}

void MainWnd::dropHandedOver()
{
    midi::RoadMessage message;
    while (nextHandedOver(message))
        RoadDrawing::messageTaken();
}

void MainWnd::takeRoad(const midi::RoadMessage& message)
{
    // The notes leave now; what the message changes on screen is drawn after.
    RoadDrawing::Scope drawingWaits;
    playKey(message);
    passThrough(message);
}

void MainWnd::pushKeySlot(QList<int> message)
{
    midi::RoadMessage bytes;
    if (!fromList(message, bytes))
        return;
    RoadDrawing::Scope drawingWaits;
    playKey(bytes);
}

void MainWnd::playKey(const midi::RoadMessage& message)
{
    const int status = message[0];
    const int note = message[1];
    const int velocity = message[2];
    if (!midi::isNoteMessage(status) || note < midi::lowestKey)
        return;

    ResizableItem* key = findInNote(note);
    if (!key)
        return;

    if (noteState.value(note) == 0 && velocity != 0 && status == midi::noteOn) {
        const bool powerKey = key->isBlackKey() && note == powerItem->coveredNote();
        if (!powerKey) {
            key->pressVelocity = velocity;
            key->pushKey(ResizableItem::pressByMidi);
            key->pressVelocity = 0;
        } else if (!dialogOpen) {
            setPower(!powerItem->isSwitchOn());
        }
        noteState[note] = 1;
        return;
    }
    // A note-off of any channel releases the key, not only channel 1's: a
    // controller that changed channel while a key was down cannot leave it hanging.
    if (noteState.value(note) == 1 && midi::isNoteRelease(status, velocity)) {
        key->releaseKey(ResizableItem::pressByMidi);
        noteState[note] = 0;
    }
}

void MainWnd::midiThru(QList<int> message)
{
    midi::RoadMessage bytes;
    if (fromList(message, bytes))
        passThrough(bytes);
}

void MainWnd::passThrough(const midi::RoadMessage& message)
{
    // Channel-1 notes reach the output only as the notes of the input keys.
    if (!midi::isChannelOneNote(message[0]))
        sendMidiBytes(message);
}

void MainWnd::sendMidiOut(const QList<int>* message)
{
    sendMidiBytes({static_cast<unsigned char>(message->at(0) & 0xFF), static_cast<unsigned char>(message->at(1) & 0xFF),
                   static_cast<unsigned char>(message->at(2) & 0xFF)});
}

void MainWnd::sendMidiBytes(const midi::RoadMessage& message)
{
    if (midiOutSpy)
        midiOutSpy(toList(message));
    for (RtMidiOut* port : qAsConst(midiOuts)) {
        if (!port)
            continue;
        // Our JACK outputs neither throw nor allocate here; the others may throw.
        try {
            port->sendMessage(message.data(), message.size());
        } catch (const RtMidiError&) {
            continue; // a port that vanished under us; the next scan drops it
        }
        if (SoundingNotes* notes = soundingNotes.value(port))
            notes->sent(message);
    }
}

void MainWnd::endSoundingNotes(RtMidiOut* port)
{
    SoundingNotes* notes = soundingNotes.take(port);
    if (!notes)
        return;
    for (const midi::RoadMessage& off : notes->noteOffs()) {
        try {
            port->sendMessage(off.data(), off.size());
        } catch (const RtMidiError&) {
            break; // the port is gone, and its notes with it
        }
    }
    delete notes;
}

void MainWnd::closeAllMidiPorts()
{
    // No input may call back into a window that is going away: every input
    // stops before anything it reaches goes. What they handed over still
    // takes the road, so that its note-offs leave; then the outputs end what
    // they sound and close. A MIDI server waits for a client that vanishes
    // without closing, and stalls everyone.
    for (RtMidiIn*& entry : midiIns)
        closeInEntry(entry);
    for (RtMidiOut*& entry : midiOuts)
        closeOutEntry(entry);
    outputsChanged();
}

void MainWnd::outputsChanged()
{
    anyMidiOutOpen = checkActiveMidiOut();
    // An output that a realtime thread must not send to keeps the whole
    // road on this thread: messages of every input go to every output.
    bool realtime = true;
    for (RtMidiOut* port : qAsConst(midiOuts))
        realtime = realtime && (!port || MidiPortFactory::takesRealtimeSends(port));
    RoadGate::setOutputsTakeRealtime(realtime);
}

void MainWnd::closeInEntry(RtMidiIn*& entry)
{
    if (entry) {
        // The port stops first: no cycle runs once it is closed, so the
        // callback and the inlet it writes to can go.
        try {
            entry->closePort();
        } catch (const RtMidiError& error) {
            error.printMessage();
        }
        entry->cancelCallback();
        RoadInlet* inlet = inlets.value(entry);
        // What it handed over arrived, and is played; unless the program
        // quits, when the outputs end whatever sounds.
        if (closing)
            dropHandedOver();
        else
            takeHandedOver(true);
        inlets.remove(entry);
        delete inlet;
        delete entry;
    }
    entry = nullptr;
}

void MainWnd::closeOutEntry(RtMidiOut*& entry)
{
    if (entry) {
        endSoundingNotes(entry);
        try {
            entry->closePort();
        } catch (const RtMidiError& error) {
            error.printMessage();
        }
        delete entry;
    }
    entry = nullptr;
}

bool MainWnd::checkActiveMidiOut() const
{
    for (RtMidiOut* port : midiOuts)
        if (port)
            return true;
    return false;
}

namespace {

const QString virtualInName = QStringLiteral("Melvarion MIDI In");
const QString virtualOutName = QStringLiteral("Melvarion MIDI Out");
const std::string inClientName = "RtMidi Input Client";
const std::string outClientName = "RtMidi Output Client";
const std::string inPortName = "RtMidi Input";
const std::string outPortName = "RtMidi Output";
constexpr unsigned int inQueueSizeLimit = 100;

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

// Shown without waiting: the road keeps running and the next row is tried at once.
void showPortError(MainWnd& window, const RtMidiError& error)
{
    // Port names come from whatever program registered the port; the message
    // quotes them, so it must not be able to add markup or links of its own.
    const QString text = QStringLiteral("There was an error with selected MIDI port:<br/>")
                         + fromUtf8(error.getMessage()).toHtmlEscaped()
                         + QStringLiteral("<br/>Please check if this port is not opened in some other software.");
    auto* alert = new AlertWidget(QString(), text, QStringLiteral("  OK  "), QString(), alert_warning, &window);
    QObject::connect(alert, &AbstractDialog::accepted, alert, &QObject::deleteLater);
    alert->resize(window.size());
    alert->show();
}

// The number under which the MIDI service lists the port named by a row.
// Rows keep the numbers of the scan, but ports come and go: the number may
// since belong to another port, even to one of the program's own.
template<class Port>
unsigned int portNumberOf(Port& port, int row, const QString& name)
{
    const unsigned int count = port.getPortCount();
    if (unsigned(row) < count && fromUtf8(port.getPortName(unsigned(row))) == name)
        return unsigned(row);
    for (unsigned int number = 0; number < count; ++number)
        if (fromUtf8(port.getPortName(number)) == name)
            return number;
    throw RtMidiError("the port \"" + name.toStdString() + "\" is no longer there", RtMidiError::INVALID_DEVICE);
}

// What the port rows of one direction differ in; everything else about
// opening, closing and listing them is the same code (syncRow, scanPorts).
struct InputPorts
{
    using Port = RtMidiIn;
    static QList<RtMidiIn*>& entries(MainWnd& window) { return window.midiIns; }
    static QListWidget* list(MainWnd& window) { return window.centerScreen->midiInList; }
    static const QString& virtualName() { return virtualInName; }
    static const std::string& portName() { return inPortName; }
    static RtMidiIn* create() { return MidiPortFactory::createIn(inClientName, inQueueSizeLimit); }
    // The callback and its filters are in place before the port opens: once
    // it is open, a cycle may call back at any moment.
    static void prepare(MainWnd& window, RtMidiIn* port)
    {
        auto* inlet = new RoadInlet;
        window.inlets.insert(port, inlet);
        port->setCallback(&connecter::mycallback, inlet);
        port->ignoreTypes(false, false, false);
    }
    static void opened(MainWnd&, RtMidiIn*) {}
    static void close(MainWnd& window, RtMidiIn*& entry) { window.closeInEntry(entry); }
    static void changed(MainWnd&) {}
    static bool selected(const QString& name, bool byDefault)
    {
        return SettingsStore::getMidiInPortSelected(name, byDefault);
    }
    static void setSelected(const QString& name, bool on) { SettingsStore::setMidiInPortSelected(name, on); }
    static void addRow(MainWnd& window, const QString& name, bool select)
    {
        window.centerScreen->addInPort(name, select);
    }
};

struct OutputPorts
{
    using Port = RtMidiOut;
    static QList<RtMidiOut*>& entries(MainWnd& window) { return window.midiOuts; }
    static QListWidget* list(MainWnd& window) { return window.centerScreen->midiOutList; }
    static const QString& virtualName() { return virtualOutName; }
    static const std::string& portName() { return outPortName; }
    static RtMidiOut* create() { return MidiPortFactory::createOut(outClientName); }
    static void prepare(MainWnd&, RtMidiOut*) {}
    // Made here, so that the road only ever finds it.
    static void opened(MainWnd& window, RtMidiOut* port) { window.soundingNotes.insert(port, new SoundingNotes); }
    static void close(MainWnd& window, RtMidiOut*& entry) { window.closeOutEntry(entry); }
    static void changed(MainWnd& window) { window.outputsChanged(); }
    static bool selected(const QString& name, bool byDefault)
    {
        return SettingsStore::getMidiOutPortSelected(name, byDefault);
    }
    static void setSelected(const QString& name, bool on) { SettingsStore::setMidiOutPortSelected(name, on); }
    static void addRow(MainWnd& window, const QString& name, bool select)
    {
        window.centerScreen->addOutPort(name, select);
    }
};

// Brings a row's port to the state its selection asks for.
template<class Ports>
void syncRow(MainWnd& window, int row, const QListWidgetItem* item)
{
    QList<typename Ports::Port*>& entries = Ports::entries(window);
    if (row >= entries.size())
        return;
    typename Ports::Port*& entry = entries[row];
    const QString name = item->text();
    if (item->isSelected()) {
        if (entry)
            return;
        typename Ports::Port* port = nullptr;
        try {
            port = Ports::create();
            Ports::prepare(window, port);
            if (name == Ports::virtualName())
                port->openVirtualPort(Ports::virtualName().toStdString());
            else
                port->openPort(portNumberOf(*port, row, name), Ports::portName());
            entry = port;
            Ports::opened(window, port);
        } catch (const RtMidiError& error) {
            // The port may be half open, and an input's cycles may already
            // run and hand messages over: it goes as an open one does.
            Ports::close(window, port);
            entry = nullptr;
            showPortError(window, error);
        }
        Ports::changed(window);
        Ports::setSelected(name, true);
        return;
    }
    Ports::close(window, entry);
    Ports::changed(window);
    Ports::setSelected(name, false);
}

int firstRowWithText(const QListWidget* list, const QString& text)
{
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text() == text)
            return row;
    return -1;
}

// Reads the names of one direction's system ports. Rows stand for port
// numbers, so the listing stops at a name that cannot be read: skipping it
// would give every later row the number of its neighbour.
template<class Probe>
QStringList readPortNames(Probe& probe)
{
    QStringList names;
    const unsigned int count = probe.getPortCount();
    for (unsigned int i = 0; i < count; ++i) {
        try {
            names.append(fromUtf8(probe.getPortName(i)));
        } catch (const RtMidiError& error) {
            error.printMessage();
            break;
        }
    }
    return names;
}

// Closes one direction's ports and lists the system's anew, each row selected
// as the settings remember it. False when no port object can be made.
template<class Ports>
bool scanPorts(MainWnd& window, QStringList& names)
{
    typename Ports::Port* probe = nullptr;
    try {
        probe = Ports::create();
    } catch (const RtMidiError& error) {
        error.printMessage();
        return false;
    }
    QList<typename Ports::Port*>& entries = Ports::entries(window);
    for (typename Ports::Port*& entry : entries)
        Ports::close(window, entry);
    entries.clear();
    names = readPortNames(*probe);
    for (const QString& name : qAsConst(names)) {
        entries.append(nullptr);
        Ports::addRow(window, name, Ports::selected(name, name == Ports::virtualName()));
    }
    delete probe;
    return true;
}

template<class Ports>
void addVirtualRow(MainWnd& window)
{
    Ports::entries(window).append(nullptr);
    Ports::addRow(window, Ports::virtualName(), Ports::selected(Ports::virtualName(), true));
}

template<class Ports>
void syncRows(MainWnd& window)
{
    QListWidget* list = Ports::list(window);
    const int rows = list->count();
    for (int row = 0; row < rows; ++row)
        syncRow<Ports>(window, row, list->item(row));
}

template<class Ports>
void syncRowNamed(MainWnd& window, const QListWidgetItem* item)
{
    QListWidget* list = Ports::list(window);
    const int row = firstRowWithText(list, item->text());
    if (row >= 0)
        syncRow<Ports>(window, row, list->item(row));
}

} // namespace

void MainWnd::scanMIDIPorts()
{
    QStringList inNames;
    QStringList outNames;
    if (!scanPorts<InputPorts>(*this, inNames) || !scanPorts<OutputPorts>(*this, outNames))
        return;
    // Other programs can only reach our own ports when there is somewhere to
    // send to, so they are offered only beside a system output.
    if (outNames.isEmpty())
        return;
    addVirtualRow<InputPorts>(*this);
    addVirtualRow<OutputPorts>(*this);
}

void MainWnd::inPortSelectionChange()
{
    syncRows<InputPorts>(*this);
    ui.inKeyboardGraphicsView->setFocus(Qt::OtherFocusReason);
}

void MainWnd::outPortSelectionChange()
{
    syncRows<OutputPorts>(*this);
    ui.inKeyboardGraphicsView->setFocus(Qt::OtherFocusReason);
}

void MainWnd::inPortChanged(QListWidgetItem* item)
{
    if (!item)
        return;
    syncRowNamed<InputPorts>(*this, item);
    ui.inKeyboardGraphicsView->setFocus(Qt::OtherFocusReason);
}

void MainWnd::outPortChanged(QListWidgetItem* item)
{
    if (!item)
        return;
    syncRowNamed<OutputPorts>(*this, item);
    ui.inKeyboardGraphicsView->setFocus(Qt::OtherFocusReason);
}
