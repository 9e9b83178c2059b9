#pragma once

#include <QGraphicsItemGroup>

// One input anchor mark: its picture, its label and its tail.
class AnchorItem : public QGraphicsItemGroup
{
public:
    AnchorItem();

    bool pressed = false;
};
