#include "headers/diagramscene.h"

DiagramScene::DiagramScene(PowerItem* power, QWidget* widget) : widget(widget), power(power) {}
bool DiagramScene::swapHeader(ResizableItem*, ResizableItem*) { return false; }
void DiagramScene::mousePressEvent(QGraphicsSceneMouseEvent* event) { QGraphicsScene::mousePressEvent(event); }
void DiagramScene::mouseMoveEvent(QGraphicsSceneMouseEvent*) {}
void DiagramScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) { QGraphicsScene::mouseReleaseEvent(event); }
