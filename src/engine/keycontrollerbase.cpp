#include "engine/keycontrollerbase.h"

KeyControllerBase::KeyControllerBase(QObject* parent) : QObject(parent) {}
void KeyControllerBase::addKey(TonicKeyItem*) {}
void KeyControllerBase::setSwitchOn(bool) {}
void KeyControllerBase::setSwitchOff(bool) {}
TonicKeyItem* KeyControllerBase::findKey(int) const { return nullptr; }
void KeyControllerBase::onKeyPressed(TonicKeyItem*) {}
void KeyControllerBase::onKeyRelased(TonicKeyItem*) {}
void KeyControllerBase::onMouseHoverEntered(TonicKeyItem*) {}
