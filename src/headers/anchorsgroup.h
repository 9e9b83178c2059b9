#pragma once

#include <QGraphicsItemGroup>
#include <QList>

class PowerItem;
class QGraphicsScene;

// The nine input anchor marks; the group's x is the transposition axis.
class AnchorsGroup : public QGraphicsItemGroup
{
public:
    AnchorsGroup();

    QGraphicsItem* findAnchorByName(QString name) const;
    void refresh();

    PowerItem* power = nullptr;
    QGraphicsScene* keyboardScene = nullptr;
    bool pressed = false;
    QList<int> snapPositive;
    QList<int> snapNegative;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
};
