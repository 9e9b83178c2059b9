/*
 * Scene of both keyboards. It records whether a left press started here and moves header data
 * between headers when the power switch is set on a header's key. swapHeader needs the power
 * button first and the target header second. The header the power covered takes the target's data
 * and becomes active, and the power switch moves onto the target's key and turns on.
 */
#include "headers/diagramscene.h"

#include "engine/itemroles.h"
#include "engine/poweritem.h"
#include "headers/headercontroller.h"
#include "headers/headeritem.h"
#include "window/mainwnd.h"

#include <QDebug>
#include <QGraphicsSceneMouseEvent>

DiagramScene::DiagramScene(PowerItem* power, QWidget* widget)
    : QGraphicsScene(nullptr)
    , widget(widget)
    , leftDown(false)
    , power(power)
{
}

void DiagramScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Only a release that follows a left press in this scene counts as a finished click.
    if (event->button() == Qt::LeftButton)
        leftDown = true;
    QGraphicsScene::mousePressEvent(event);
}

// Keys, headers and anchors are never dragged or hovered: moves stop here.
void DiagramScene::mouseMoveEvent(QGraphicsSceneMouseEvent*) {}

void DiagramScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // With no items this only writes the diagnostic of a finished left click.
    if (event->button() == Qt::LeftButton && leftDown)
        swapHeader(nullptr, nullptr);
    leftDown = false;
    QGraphicsScene::mouseReleaseEvent(event);
}

bool DiagramScene::swapHeader(ResizableItem* first, ResizableItem* second)
{
    qDebug() << "DiagramScene::swapHeader";
    if (first == second)
        return false;

    auto* powerButton = dynamic_cast<PowerItem*>(first);
    auto* header = dynamic_cast<HeaderItem*>(second);
    // The second item must be a HeaderItem whose roleKind reads header.
    if (!powerButton || !header || second->data(roleKind).toString() != QLatin1String("header") || !mainWnd
        || !mainWnd->headerController)
        return false;

    ResizableItem* key = mainWnd->findInNote(second->data(roleHeaderKey).toInt());
    HeaderItem* covered = mainWnd->headerController->findHeader(powerButton->data(roleNote).toInt());
    // Gives false when the key is missing, no header is under the power, or the power already
    // covers this header.
    if (!key || !covered || covered == header)
        return false;

    covered->swapHeadersData(header);
    covered->setStatus(HeaderItem::status_active);
    header->setStatus(HeaderItem::status_deactive);

    // Offset by -4, -18 from the key's scene position.
    powerButton->setLastPos(key->scenePos() + QPointF(-4, -18));
    powerButton->setCoveredNote(key->keyNote());
    powerButton->setSwithOn(true);
    powerButton->setPixmap(QPixmap(QStringLiteral(":/Resources/Power/POWERBUTTONOn.png")));
    return true;
}
