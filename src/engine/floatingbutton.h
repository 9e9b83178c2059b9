#pragma once

#include <QGraphicsPixmapItem>

// The new-window button. The window holds one but never shows it.
class FloatingButton : public QGraphicsPixmapItem
{
public:
    FloatingButton();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
};
