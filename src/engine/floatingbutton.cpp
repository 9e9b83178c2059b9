#include "engine/floatingbutton.h"

FloatingButton::FloatingButton() {}
void FloatingButton::mousePressEvent(QGraphicsSceneMouseEvent*) {}
void FloatingButton::mouseReleaseEvent(QGraphicsSceneMouseEvent*) {}
