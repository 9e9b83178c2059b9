/*
 * Builds an empty anchor mark group that takes left presses.
 */
#include "headers/anchoritem.h"

AnchorItem::AnchorItem()
    : QGraphicsItemGroup(nullptr)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}
