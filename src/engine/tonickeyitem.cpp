#include "engine/tonickeyitem.h"

TonicKeyItem::TonicKeyItem(tonic_key_type type, KeyControllerBase* parentCtrl, int index, QGraphicsItem* parent)
    : QGraphicsPixmapItem(parent), type(type), parentCtrl(parentCtrl), index(index) {}
void TonicKeyItem::setOn() {}
void TonicKeyItem::setOff() {}
void TonicKeyItem::changeState(bool) {}
void TonicKeyItem::handleHiddenMouseMove() {}
QString TonicKeyItem::name() const { return {}; }
void TonicKeyItem::mousePressEvent(QGraphicsSceneMouseEvent*) {}
void TonicKeyItem::mouseMoveEvent(QGraphicsSceneMouseEvent*) {}
void TonicKeyItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*) {}
