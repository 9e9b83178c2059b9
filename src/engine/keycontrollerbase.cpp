/*
 * Collects the keys of one keyboard, listens to their mouse signals and keeps the switch flag and
 * its picture in step. Subclasses decide in shouldChangeState whether a hovered key changes. The
 * static helpers reach the active header and the power item through the main window, and return
 * null or do nothing while those do not exist.
 */
#include "engine/keycontrollerbase.h"

#include "engine/poweritem.h"
#include "engine/switchitem.h"
#include "engine/tonickeyitem.h"
#include "headers/headercontroller.h"
#include "window/mainwnd.h"

KeyControllerBase::KeyControllerBase(QObject* parent) : QObject(parent) {}

void KeyControllerBase::addKey(TonicKeyItem* key)
{
    // Null keys and keys already added are ignored, so each key is connected only once.
    if (!key || keys.contains(key))
        return;
    keys.append(key);
    connect(key, &TonicKeyItem::mousePressed, this, &KeyControllerBase::onKeyPressed);
    connect(key, &TonicKeyItem::mouseReleased, this, &KeyControllerBase::onKeyRelased);
    connect(key, &TonicKeyItem::mouseHoverEntered, this, &KeyControllerBase::onMouseHoverEntered);
}

void KeyControllerBase::setSwitchOn(bool)
{
    switchOn = true;
    if (switchItem)
        switchItem->setStatus(SwitchItem::switch_on, false);
}

void KeyControllerBase::setSwitchOff(bool)
{
    switchOn = false;
    if (switchItem)
        switchItem->setStatus(SwitchItem::switch_off, false);
}

TonicKeyItem* KeyControllerBase::findKey(int index) const
{
    for (TonicKeyItem* key : keys)
        if (key->index == index)
            return key;
    return nullptr;
}

HeaderItem* KeyControllerBase::activeHeader()
{
    if (!mainWnd || !mainWnd->headerController)
        return nullptr;
    return mainWnd->headerController->activeHeader;
}

void KeyControllerBase::remapKeyboards()
{
    if (!mainWnd || !mainWnd->powerItem)
        return;
    mainWnd->powerItem->changeScaleByTonic();
    mainWnd->powerItem->setKeysDeactive();
}

void KeyControllerBase::onKeyPressed(TonicKeyItem* key)
{
    pressedKey = key;
    // A press starts a new sweep, so the touched list restarts holding just the pressed key.
    touched.clear();
    touched.append(key);
}

void KeyControllerBase::onKeyRelased(TonicKeyItem*)
{
    pressedKey = nullptr;
    touched.clear();
}

void KeyControllerBase::onMouseHoverEntered(TonicKeyItem* key)
{
    if (shouldChangeState(key))
        key->changeState(true);
}
