#include "headers/anchorsgroup.h"

AnchorsGroup::AnchorsGroup() {}
QGraphicsItem* AnchorsGroup::findAnchorByName(QString) const { return nullptr; }
void AnchorsGroup::refresh() {}
void AnchorsGroup::mousePressEvent(QGraphicsSceneMouseEvent*) {}
void AnchorsGroup::mouseReleaseEvent(QGraphicsSceneMouseEvent*) {}
