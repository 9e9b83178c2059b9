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
#include "window/roadgate.h"

#include <QListWidget>
#include <QStringList>

#include <RtMidi.h>

#include <chrono>

namespace {

// A receive thread spends at most this much of one burst on the road itself;
// a flood goes to the window's thread, so that the MIDI cycle is not held up.
constexpr auto burstBudget = std::chrono::microseconds(250);
// Messages that come closer together than this are one burst.
constexpr auto burstGap = std::chrono::microseconds(100);

// Pressing a black key may change the header or the power, which redraws
// much of the window at once: that stays on the window's thread.
bool roadRunsHere(const QList<int>& message)
{
    return message.size() != midi::roadMessageLength || !midi::isNoteMessage(message[0])
           || !midi::isBlackKey(message[1]) || midi::isNoteRelease(message[0], message[2]);
}

} // namespace

void MainWnd::inSigReceived(double, std::vector<unsigned char>* message, void*)
{
    // Receive thread: cut the delivery into whole messages and take each one
    // down the road in order, here when the window's thread is idle and
    // nothing waits for it, else by handing it over.
    thread_local std::chrono::steady_clock::time_point burstEnd;
    thread_local std::chrono::steady_clock::duration burstSpent{};
    MidiMessageSplitter splitter(*message);
    while (splitter.next()) {
        QList<int> list;
        list.reserve(int(splitter.size()));
        for (size_t i = 0; i < splitter.size(); ++i)
            list.append(splitter.data()[i]);
        const auto start = std::chrono::steady_clock::now();
        if (start - burstEnd > burstGap)
            burstSpent = {};
        if (burstSpent < burstBudget && roadRunsHere(list) && RoadGate::tryEnter()) {
            // A message handed over earlier must go first.
            const bool here = !RoadDrawing::messagesWaiting();
            if (here)
                takeRoad(list);
            RoadGate::leave();
            if (here) {
                burstEnd = std::chrono::steady_clock::now();
                burstSpent += burstEnd - start;
                continue;
            }
        }
        // Counted before it is queued, so that the drawing never misses it.
        RoadDrawing::messageQueued();
        emit signalKey(list);
    }
}

void MainWnd::roadSlot(QList<int> message)
{
    takeRoad(message);
    // Counted off only now: till it has left, nothing that came after it may
    // take the road on a receive thread.
    RoadDrawing::messageTaken();
}

void MainWnd::takeRoad(const QList<int>& message)
{
    // The notes leave now; what the message changes on screen is drawn after.
    RoadDrawing::Scope drawingWaits;
    pushKeySlot(message);
    midiThru(message);
}

void MainWnd::pushKeySlot(QList<int> message)
{
    RoadDrawing::Scope drawingWaits;
    if (message.size() != 3)
        return;
    const int status = message[0];
    const int note = message[1];
    const int velocity = message[2];
    if (!midi::isNoteMessage(status) || note < midi::lowestKey)
        return;

    ResizableItem* key = findInNote(note);
    if (!key)
        return;

    if (noteState.value(note) == 0 && velocity != 0 && status == midi::noteOn) {
        const bool powerKey = key->isBlackKey() && note == powerItem->data(roleNote).toInt();
        if (!powerKey) {
            key->setData(roleVelocity, velocity);
            key->pushKey(ResizableItem::pressByMidi);
            key->setData(roleVelocity, 0);
        } else if (!dialogOpen) {
            setPower(!powerItem->isSwitchOn());
        }
        noteState[note] = 1;
        return;
    }
    // A note-off of any channel releases the key, not only channel 1's: a
    // controller that changed channel while a key was down cannot leave it hanging.
    if (noteState.value(note) == 1 && midi::isNoteRelease(status, velocity)) {
        key->setData(roleVelocity, 0);
        key->releaseKey(ResizableItem::pressByMidi);
        noteState[note] = 0;
    }
}

void MainWnd::midiThru(QList<int> message)
{
    if (message.size() != midi::roadMessageLength)
        return;
    // Channel-1 notes reach the output only as the notes of the input keys.
    if (midi::isChannelOneNote(message[0]))
        return;
    const QList<int> out{message[0], message[1], message[2]};
    sendMidiOut(&out);
}

void MainWnd::sendMidiOut(const QList<int>* message)
{
    if (midiOutSpy)
        midiOutSpy(*message);
    const SoundingNotes::Message bytes{static_cast<unsigned char>(message->at(0) & 0xFF),
                                       static_cast<unsigned char>(message->at(1) & 0xFF),
                                       static_cast<unsigned char>(message->at(2) & 0xFF)};
    for (RtMidiOut* port : qAsConst(midiOuts)) {
        if (!port)
            continue;
        try {
            port->sendMessage(bytes.data(), bytes.size());
            soundingNotes[port].sent(bytes);
        } catch (const RtMidiError&) {
            // A port that vanished under us; the next scan drops it.
        }
    }
}

void MainWnd::endSoundingNotes(RtMidiOut* port)
{
    const auto found = soundingNotes.find(port);
    if (found == soundingNotes.end())
        return;
    for (const SoundingNotes::Message& off : found->noteOffs()) {
        try {
            port->sendMessage(off.data(), off.size());
        } catch (const RtMidiError&) {
            break; // the port is gone, and its notes with it
        }
    }
    soundingNotes.erase(found);
}

void MainWnd::closeAllMidiPorts()
{
    // No input may call back into a window that is going away: first stop
    // every callback, then close the ports and their clients. A MIDI server
    // waits for a client that vanishes without closing, and stalls everyone.
    for (RtMidiIn* port : qAsConst(midiIns))
        if (port)
            port->cancelCallback();
    for (RtMidiIn*& entry : midiIns)
        closeInEntry(entry, false);
    for (RtMidiOut*& entry : midiOuts)
        closeOutEntry(entry);
    anyMidiOutOpen = false;
}

void MainWnd::closeInEntry(RtMidiIn*& entry, bool cancelCallback)
{
    if (entry) {
        try {
            if (cancelCallback)
                entry->cancelCallback();
            entry->closePort();
        } catch (const RtMidiError& error) {
            error.printMessage();
        }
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
    static void opened(MainWnd&, RtMidiIn* port)
    {
        port->setCallback(&connecter::mycallback, nullptr);
        port->ignoreTypes(false, false, false);
    }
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
    // A new port object may reuse a closed one's address: it sounds nothing yet.
    static void opened(MainWnd& window, RtMidiOut* port) { window.soundingNotes.remove(port); }
    static void close(MainWnd& window, RtMidiOut*& entry) { window.closeOutEntry(entry); }
    static void changed(MainWnd& window) { window.anyMidiOutOpen = window.checkActiveMidiOut(); }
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
            if (name == Ports::virtualName())
                port->openVirtualPort(Ports::virtualName().toStdString());
            else
                port->openPort(portNumberOf(*port, row, name), Ports::portName());
            entry = port;
            Ports::opened(window, port);
        } catch (const RtMidiError& error) {
            delete port;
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
