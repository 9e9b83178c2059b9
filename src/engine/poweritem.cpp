#include "engine/poweritem.h"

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
