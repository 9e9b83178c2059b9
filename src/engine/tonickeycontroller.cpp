/*
 * Keeps one key of the tonic keyboard as the tonic and mirrors it into the active header. The
 * first key added becomes active. A key's changeState lights only that key and calls setActiveKey,
 * which writes the name into the header while the switch is on. setSwitchOn and setSwitchOff
 * update the switch picture and, when asked, the header's TonicOn flag and name. tonicModifier
 * hides the tonic while the switch is off.
 */
#include "engine/tonickeycontroller.h"

#include "engine/switchitem.h"
#include "engine/tonickeyitem.h"
#include "headers/headeritem.h"

TonicKeyController::TonicKeyController(QObject* parent) : KeyControllerBase(parent) {}

void TonicKeyController::addKey(TonicKeyItem* key)
{
    // Until some key is chosen, the first key added is the tonic.
    if (keys.isEmpty())
        activeKey = key;
    KeyControllerBase::addKey(key);
}

bool TonicKeyController::shouldChangeState(TonicKeyItem*)
{
    // While a press is held every key swept over becomes the tonic.
    return pressedKey != nullptr;
}

void TonicKeyController::setSwitchOn(bool writeHeader)
{
    switchOn = true;
    // Called from SwitchItem::setStatus, this returns at once there; called directly, it runs once
    // more through the switch with writeHeader false, so the header is written only once.
    if (switchItem)
        switchItem->setStatus(SwitchItem::switch_on, false);
    if (activeKey && writeHeader) {
        if (HeaderItem* header = activeHeader()) {
            header->data.TonicOn = true;
            header->setNameTonic(activeKey->name());
        }
    }
}

void TonicKeyController::setSwitchOff(bool writeHeader)
{
    switchOn = false;
    if (switchItem)
        switchItem->setStatus(SwitchItem::switch_off, false);
    if (writeHeader) {
        if (HeaderItem* header = activeHeader()) {
            header->data.TonicOn = false;
            header->setNameTonic(QString());
        }
    }
}

void TonicKeyController::setActiveKey(TonicKeyItem* key)
{
    activeKey = key;
    if (key && switchOn) {
        if (HeaderItem* header = activeHeader()) {
            header->data.TonicOn = true;
            header->setNameTonic(key->name());
        }
    }
}

QString TonicKeyController::tonicModifier() const
{
    if (activeKey && switchOn)
        return activeKey->name();
    return QString();
}

int TonicKeyController::tonicModifierIndex() const
{
    // The index ignores the switch and is 0 when no key has been added.
    return activeKey ? activeKey->index : 0;
}

bool TonicKeyController::setTonicModifier(QString name, bool apply, bool force)
{
    // force lets a preset set the tonic while the switch is off.
    if (!force && !switchOn)
        return false;
    if (name.isEmpty())
        return false;
    for (TonicKeyItem* key : keys) {
        if (key->name() == name) {
            // The first key whose name matches becomes the tonic; an empty or unknown name leaves
            // everything as it was and gives false.
            key->changeState(apply);
            return true;
        }
    }
    return false;
}
