#include "engine/tonickeycontroller.h"

TonicKeyController::TonicKeyController(QObject* parent) : KeyControllerBase(parent) {}
void TonicKeyController::addKey(TonicKeyItem* key) { KeyControllerBase::addKey(key); }
bool TonicKeyController::shouldChangeState(TonicKeyItem*) { return false; }
void TonicKeyController::setSwitchOn(bool) {}
void TonicKeyController::setSwitchOff(bool) {}
void TonicKeyController::setActiveKey(TonicKeyItem*) {}
QString TonicKeyController::tonicModifier() const { return {}; }
int TonicKeyController::tonicModifierIndex() const { return 0; }
bool TonicKeyController::setTonicModifier(QString, bool, bool) { return false; }
