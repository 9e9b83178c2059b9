/*
 * Keeps the power item's home position and covered note, and holds the note both in a member and
 * in the item data.
 */
#include "engine/poweritem.h"

#include "engine/itemroles.h"

PowerItem::PowerItem() = default;

PowerItem::~PowerItem() = default;

void PowerItem::setLastPos(const QPointF& pos)
{
    lastPos = pos;
    setPos(pos);
}

void PowerItem::restorePos()
{
    setPos(lastPos);
}

void PowerItem::setCoveredNote(int covered)
{
    note = covered;
    setData(roleNote, covered);
}
