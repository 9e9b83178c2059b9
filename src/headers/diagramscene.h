#pragma once

#include <QGraphicsScene>

class PowerItem;
class ResizableItem;

// Scene of both keyboards: presses, releases and double clicks reach the
// items, pointer moves do not.
class DiagramScene : public QGraphicsScene
{
    Q_OBJECT
public:
    DiagramScene(PowerItem* power, QWidget* widget);

    bool swapHeader(ResizableItem* first, ResizableItem* second);

    QWidget* widget;
    bool leftDown = false;
    PowerItem* power;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
};
