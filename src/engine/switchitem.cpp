#include "engine/switchitem.h"

SwitchItem::SwitchItem(KeyControllerBase* ctrl, switch_type type) : type(type), ctrl(ctrl) {}
void SwitchItem::setStatus(switch_status, bool) {}
void SwitchItem::setStatusCtrl() {}
bool SwitchItem::switchStatus(bool) { return false; }
void SwitchItem::mousePressEvent(QGraphicsSceneMouseEvent*) {}
