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
    // The note of the black key the button sits on, kept with its item data:
    // the road asks for it with every message.
    int coveredNote() const { return note; }
    void setCoveredNote(int covered);
    void setSwithOn(bool on) { switchOn = on; }
    void setLastPos(const QPointF& pos);
    void restorePos();

    QPointF lastPos;
    bool switchOn = false;

private:
    int note = 0;
};
