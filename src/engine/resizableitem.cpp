#include "engine/resizableitem.h"

#include <QGraphicsSceneMouseEvent>

ResizableItem::ResizableItem() {}
ResizableItem::~ResizableItem() {}
void ResizableItem::sendOutMidi(int, int) {}
void ResizableItem::pushKey() {}
void ResizableItem::releaseKey() {}
void ResizableItem::pushOUTbyIN(int) {}
void ResizableItem::releaseOUTbyIN(int) {}
void ResizableItem::setAllBlackBlue(bool) {}
void ResizableItem::changeScaleByTonic() {}
int ResizableItem::getCurTonicModifier() { return 0; }
void ResizableItem::changeColorOut(bool) {}
void ResizableItem::setOutForIn(int, bool) {}
void ResizableItem::setOutForIntByPitch() {}
void ResizableItem::setKeysDeactive() {}
void ResizableItem::setAllKeysActive() {}
QList<int> ResizableItem::findDeactiveAsc() { return {}; }
QList<int> ResizableItem::findDeactiveDes() { return {}; }
void ResizableItem::redrawAnchorAxis(int) {}
int ResizableItem::getCurScaleCount(bool) { return 0; }
void ResizableItem::drawIndexesIN(int) {}
void ResizableItem::drawIndexesOUT() {}
int ResizableItem::correctCoordAnchorOutByTonic(int, int, int) { return 0; }
void ResizableItem::findPosForAnchor(QGraphicsItemGroup*) {}
void ResizableItem::hoverEnterEvent(QGraphicsSceneHoverEvent*) {}
void ResizableItem::hoverMoveEvent(QGraphicsSceneHoverEvent*) {}
void ResizableItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*) {}
void ResizableItem::mousePressEvent(QGraphicsSceneMouseEvent*) {}
void ResizableItem::mouseMoveEvent(QGraphicsSceneMouseEvent*) {}
void ResizableItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*) {}
void ResizableItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent*) {}
