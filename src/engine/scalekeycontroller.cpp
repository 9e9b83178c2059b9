#include "engine/scalekeycontroller.h"

ScaleKeyController::ScaleKeyController(QObject* parent) : KeyControllerBase(parent) {}
void ScaleKeyController::addKey(TonicKeyItem* key) { KeyControllerBase::addKey(key); }
bool ScaleKeyController::shouldChangeState(TonicKeyItem*) { return false; }
void ScaleKeyController::setSwitchOn(bool) {}
void ScaleKeyController::setSwitchOff(bool) {}
QString ScaleKeyController::scaleModifier() const { return "xoxoxxoxoxox"; }
bool ScaleKeyController::setScaleModifier(QString, bool) { return false; }
bool ScaleKeyController::setAllOff() { return false; }
bool ScaleKeyController::setIonicMajor() { return false; }
bool ScaleKeyController::toggleKey(QString) { return false; }
int ScaleKeyController::curScaleNumber() const { return 0; }
