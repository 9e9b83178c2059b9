/*
 * Builds the keyboard's row of header items. headerSlot turns a slot index into a note, a header
 * type and a scene position. createHeaders then makes one item per slot through createHeaderItem.
 * createHeaderItem registers each item with the controller and tags it with role data. The
 * controller has to exist before any item is made.
 */
#include "window/mainwnd.h"

#include "engine/itemroles.h"
#include "headers/headercontroller.h"
#include "headers/headeritem.h"

#include <QDebug>
#include <QGraphicsScene>

namespace {

// Holds the note number, the header type and the scene position of one slot.
struct HeaderSlot {
    int note;
    header_type type;
    QPoint pos;
};

// Slot 0 is A#0; then C#, D#, F#, G#, A# of octaves 1 to 7.
HeaderSlot headerSlot(int index)
{
    if (index == 0)
        return {22, header_as, QPoint(16, 1)};
    // Index 7 gives octave 6/5+1 = 2 and place 6%5 = 1. That makes note 24+15 = 39, x 33+119+34 =
    // 186, and y 28 because place < 2.
    const int octave = (index - 1) / 5 + 1;
    const int place = (index - 1) % 5;
    static const int noteOffset[5] = {13, 15, 18, 20, 22};
    static const int xOffset[5] = {0, 34, 41, 76, 102};
    return {12 * octave + noteOffset[place], header_type(place),
            QPoint(33 + 119 * (octave - 1) + xOffset[place], place < 2 ? 28 : 1)};
}

} // namespace

void MainWnd::createHeaders()
{
    headerController = new HeaderController(this);
    QGraphicsScene* scene = ui.inKeyboardGraphicsView->scene();
    for (int index = 0; index < headerCount; ++index) {
        const HeaderSlot slot = headerSlot(index);
        // Only slot 17 starts active; it is note 48+15 = 63 in octave 4.
        const int status = index == 17 ? HeaderItem::status_active : HeaderItem::status_deactive;
        scene->addItem(createHeaderItem(QStringLiteral("header"), slot.note, index, slot.type, slot.pos, status));
    }
}

QGraphicsItem* MainWnd::createHeaderItem(QString kind, int key, int index, int type, QPoint pos, int status)
{
    if (!headerController)
        qDebug() << "HeaderController must be initialized before creating any Header";

    // resetHeaderData[index] supplies the item's data and its tonic name, so index must lie within
    // that table.
    auto* header = new HeaderItem(headerController, header_type(type), resetHeaderData[index]);
    if (headerController && !headerController->headerItems.contains(header))
        headerController->headerItems.append(header);
    header->setFlags(QGraphicsItem::ItemIsMovable);
    // homePos keeps the slot position as well as setting it.
    header->homePos = pos;
    header->setPos(pos);
    header->setData(roleKind, kind);
    header->setData(roleHeaderKey, key);
    const QString tonic = resetHeaderData[index].NameTonic;
    // An empty tonic name is shown as a single placeholder character.
    header->setData(roleName, tonic.isEmpty() ? QString(QChar(0x2026)) : tonic);
    header->setInScale(false);
    header->key = key;
    header->setStatus(HeaderItem::header_status(status));
    return header;
}
