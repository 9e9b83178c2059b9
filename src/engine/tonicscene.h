#pragma once

#include <QGraphicsScene>

// The centre display's scene: tonic and scale keyboards, their switches and
// the centre screen's items.
class TonicScene : public QGraphicsScene
{
public:
    TonicScene() = default;

    bool mouseDown = false;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
};
