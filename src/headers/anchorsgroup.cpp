#include "headers/anchorsgroup.h"

#include "engine/itemroles.h"
#include "engine/poweritem.h"
#include "headers/headercontroller.h"
#include "window/mainwnd.h"

#include <QGraphicsSceneMouseEvent>

namespace {

// Marks beyond these scene x values stand off the keyboard.
constexpr qreal rightmostMark = 476;
constexpr qreal leftmostMark = -374;
// Only the lower part of a mark, over the anchor bar, takes a press.
constexpr qreal anchorBarTop = 145;

} // namespace

AnchorsGroup::AnchorsGroup()
    : QGraphicsItemGroup(nullptr)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    for (int i = 0; i < 200; ++i) {
        snapPositive.append(ResizableItem::whiteKeyWidth * i);
        snapNegative.append(-ResizableItem::whiteKeyWidth * i);
    }
}

QGraphicsItem* AnchorsGroup::findAnchorByName(QString name) const
{
    const QList<QGraphicsItem*> children = childItems();
    for (QGraphicsItem* child : children)
        if (child->data(roleMapping).toString() == name)
            return child;
    return nullptr;
}

void AnchorsGroup::refresh()
{
    const QList<QGraphicsItem*> children = childItems();
    for (QGraphicsItem* child : children) {
        const qreal x = child->scenePos().x();
        // Faded rather than hidden, so the mark keeps its place and still takes presses.
        child->setOpacity(x > rightmostMark || x < leftmostMark ? 0.01 : 1.0);
    }
}

void AnchorsGroup::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->scenePos().y() >= anchorBarTop) {
        pressed = true;
        event->accept();
    } else {
        event->ignore();
    }
}

void AnchorsGroup::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItemGroup::mouseReleaseEvent(event);
    pressed = false;
    if (mainWnd && mainWnd->headerController && mainWnd->headerController->activeHeader)
        mainWnd->headerController->activeHeader->data.AnchorPos = int(x());
    if (power) {
        power->changeScaleByTonic();
        power->setKeysDeactive();
    }
}
