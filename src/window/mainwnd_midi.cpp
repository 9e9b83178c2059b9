#include "window/mainwnd.h"

#include "engine/itemroles.h"
#include "engine/poweritem.h"

#include <RtMidi.h>

void MainWnd::inSigReceived(double, std::vector<unsigned char>* message, void*)
{
    // Receive thread: copy the bytes and hand them over, nothing more.
    QList<int> list;
    list.reserve(int(message->size()));
    for (unsigned char byte : *message)
        list.append(byte);
    emit signalKey(list);
}

void MainWnd::pushKeySlot(QList<int> message)
{
    if (message.size() != 3)
        return;
    const int status = message[0];
    const int note = message[1];
    const int velocity = message[2];
    if ((status & 0xE0) != 0x80 || note < 21)
        return;

    ResizableItem* key = findInNote(note);
    if (!key)
        return;

    if (noteState.value(note) == 0 && velocity != 0 && status == 0x90) {
        const bool powerKey = key->data(roleName).toString() == QLatin1String("#")
                              && key->data(roleNote).toInt() == powerItem->data(roleNote).toInt();
        if (!powerKey) {
            key->setData(roleVelocity, velocity);
            key->pushKey();
            key->setData(roleVelocity, 0);
        } else if (!dialogOpen) {
            setPower(!powerItem->isSwitchOn());
        }
        noteState[note] = 1;
        return;
    }
    if (noteState.value(note) == 1 && ((status & 0xF0) == 0x80 || velocity == 0)) {
        key->setData(roleVelocity, 0);
        key->releaseKey();
        noteState[note] = 0;
    }
}

void MainWnd::midiThru(QList<int> message)
{
    if (message.size() != 3)
        return;
    // Channel-1 notes reach the output only as the notes of the input keys.
    if ((message[0] | 0x10) == 0x90)
        return;
    const QList<int> out{message[0], message[1], message[2]};
    sendMidiOut(&out);
}

void MainWnd::sendMidiOut(const QList<int>* message)
{
    if (midiOutSpy)
        midiOutSpy(*message);
    const std::vector<unsigned char> bytes{static_cast<unsigned char>(message->at(0) & 0xFF),
                                           static_cast<unsigned char>(message->at(1) & 0xFF),
                                           static_cast<unsigned char>(message->at(2) & 0xFF)};
    for (RtMidiOut* port : qAsConst(midiOuts)) {
        if (!port)
            continue;
        try {
            port->sendMessage(&bytes);
        } catch (const RtMidiError&) {
            // A port that vanished under us; the next scan drops it.
        }
    }
}

bool MainWnd::checkActiveMidiOut() const
{
    for (RtMidiOut* port : midiOuts)
        if (port)
            return true;
    return false;
}

void MainWnd::scanMIDIPorts() {}
void MainWnd::inPortSelectionChange() {}
void MainWnd::outPortSelectionChange() {}
void MainWnd::inPortChanged(QListWidgetItem*) {}
void MainWnd::outPortChanged(QListWidgetItem*) {}
