#include "engine/tonicscene.h"

#include "engine/tonickeyitem.h"

#include <QGraphicsSceneMouseEvent>

void TonicScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mousePressEvent(event);
    mouseDown = true;
}

void TonicScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseMoveEvent(event);
    if (!mouseDown)
        return;
    // Every key under the pointer hears of it, unlit ones and overlapping ones
    // included, topmost first: this is what a press-and-drag sweep runs on.
    const QList<QGraphicsItem*> all = items(Qt::DescendingOrder);
    for (QGraphicsItem* item : all) {
        auto* key = dynamic_cast<TonicKeyItem*>(item);
        if (key && key->contains(key->mapFromScene(event->scenePos())))
            emit key->mouseHoverEntered(key);
    }
}

void TonicScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseReleaseEvent(event);
    mouseDown = false;
}
