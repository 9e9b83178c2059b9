#pragma once

#include "engine/resizableitem.h"

#include <QPointF>

// The power button: its home position and the power state.
class PowerItem : public ResizableItem
{
public:
    PowerItem();
    ~PowerItem() override;

    bool isSwitchOn() const { return switchOn; }
    void setSwithOn(bool on) { switchOn = on; }
    void setLastPos(const QPointF& pos);
    void restorePos();

    QPointF lastPos;
    bool switchOn = false;
};
