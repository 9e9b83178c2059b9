/*
 * Keeps the scale as twelve positions, 'x' for in and 'o' for out, with position 0 the tonic and
 * always 'x'. scaleModifier reads the mask from the keys. setScaleModifier checks a mask in full,
 * sets keys 1 to 11, remaps the keyboards and stores the mask in the active header. The switch
 * methods set the header's ScaleOn flag. The preset methods clear the header's names and then
 * force a mask. Switching, and the presets when they succeed, ask the window to check scale
 * matches again.
 */
#include "engine/scalekeycontroller.h"

#include "engine/switchitem.h"
#include "engine/tonickeyitem.h"
#include "headers/headercontroller.h"
#include "headers/headeritem.h"
#include "records/tonickeydata.h"
#include "window/mainwnd.h"

#include <QDebug>

namespace {

void checkScaleMatches()
{
    // Always asks for the refreshed check; before the window exists nothing is checked.
    if (mainWnd)
        mainWnd->checkScaleMatches(true);
}

} // namespace

ScaleKeyController::ScaleKeyController(QObject* parent) : KeyControllerBase(parent) {}

void ScaleKeyController::addKey(TonicKeyItem* key)
{
    if (!key)
        return;
    // A key with a non-zero index goes through the base class; the key at index 0 is only added
    // once.
    if (key->index != 0) {
        KeyControllerBase::addKey(key);
        return;
    }
    // The first degree is always in the scale: kept, but never swept.
    if (!keys.contains(key))
        keys.append(key);
}

bool ScaleKeyController::shouldChangeState(TonicKeyItem* key)
{
    // Each key toggles at most once per sweep; the pressed key is the first
    // entry of touched and so never toggles.
    if (!pressedKey || touched.contains(key))
        return false;
    touched.append(key);
    return true;
}

void ScaleKeyController::setSwitchOn(bool writeHeader)
{
    switchOn = true;
    if (switchItem)
        switchItem->setStatus(SwitchItem::switch_on, false);
    HeaderItem* header = activeHeader();
    // The header gets ScaleOn and the mask only when writeHeader is set; the keys are not touched.
    if (header && writeHeader) {
        header->data.ScaleOn = true;
        header->data.ScaleData = scaleModifier();
        header->updateScenic();
    }
    checkScaleMatches();
}

void ScaleKeyController::setSwitchOff(bool writeHeader)
{
    qDebug() << "ScaleKeyController::setSwitchOff" << writeHeader;
    switchOn = false;
    if (switchItem)
        switchItem->setStatus(SwitchItem::switch_off, false);
    // ScaleOn is cleared whether or not writeHeader is set; writeHeader only reaches the debug
    // line.
    if (HeaderItem* header = activeHeader()) {
        header->data.ScaleOn = false;
        header->updateScenic();
    }
    checkScaleMatches();
}

QString ScaleKeyController::scaleModifier() const
{
    // A missing key counts as 'o'. With keys 2, 4, 5, 7, 9 and 11 on, the mask is "xoxoxxoxoxox".
    QString mask = QStringLiteral("x");
    for (int i = 1; i <= 11; ++i) {
        const TonicKeyItem* key = findKey(i);
        mask.append(key && key->on ? QLatin1Char('x') : QLatin1Char('o'));
    }
    return mask;
}

bool ScaleKeyController::acceptsScaleModifier(const QString& mask)
{
    // Only positions 1 to 11 are checked: position 0 and anything past position 11 may hold any
    // character.
    if (mask.size() < 12)
        return false;
    for (int i = 1; i <= 11; ++i)
        if (mask.at(i) != QLatin1Char('x') && mask.at(i) != QLatin1Char('o'))
            return false;
    return true;
}

bool ScaleKeyController::setScaleModifier(QString mask, bool force)
{
    // Without force, a mask is taken only while the switch is on.
    if (!force && !switchOn)
        return false;
    if (mask.isEmpty())
        return false;
    if (mask.size() < 12) {
        qDebug() << "Scale modifier is too short, must be 12 chars: " << mask;
        return false;
    }
    // Checked whole before any key moves: a bad character must not leave the
    // keys half in the old scale and half in the new one.
    for (int i = 1; i <= 11; ++i) {
        const QChar c = mask.at(i);
        if (c != QLatin1Char('x') && c != QLatin1Char('o')) {
            qDebug() << "incorrect Scale modifier: " << mask << " at position: " << i << " char: " << c;
            return false;
        }
    }
    // Position 0 is the tonic, always in the scale; only 1 to 11 are read.
    for (int i = 1; i <= 11; ++i) {
        if (TonicKeyItem* key = findKey(i)) {
            if (mask.at(i) == QLatin1Char('x'))
                key->setOn();
            else
                key->setOff();
        }
    }
    qDebug() << "ScaleKeyController::setScaleModifier" << mask << force;
    remapKeyboards();
    if (HeaderItem* header = activeHeader()) {
        // The header keeps the mask as given, position 0 and any extra characters included, even
        // where no key was found for a position.
        header->data.ScaleData = mask;
        header->updateScenic();
    }
    return true;
}

bool ScaleKeyController::setAllOff()
{
    if (HeaderItem* header = activeHeader()) {
        header->setNameScenic2(QString());
        header->setNameScenic1(QString());
    }
    // setScaleModifier does not ask for the scale-match check itself, so it is asked for here, and
    // only when the mask was taken.
    const bool ok = setScaleModifier(QStringLiteral("xooooooooooo"), true);
    if (ok)
        checkScaleMatches();
    return ok;
}

bool ScaleKeyController::setIonicMajor()
{
    qDebug() << "ScaelKeyController::setIonicMajor";
    if (HeaderItem* header = activeHeader()) {
        header->setNameScenic2(QString());
        header->setNameScenic1(QString());
    }
    const bool ok = setScaleModifier(QStringLiteral("xoxoxxoxoxox"), true);
    if (ok)
        checkScaleMatches();
    return ok;
}

bool ScaleKeyController::toggleKey(QString name)
{
    // The name is a pitch counted from C: C itself is the tonic, not a key.
    if (name == tonicModifierName[0])
        return false;
    // A name that matches none of positions 1 to 11 changes nothing. A name that matches still
    // remaps and returns true when no key has that index.
    for (int i = 1; i <= 11; ++i) {
        if (name != tonicModifierName[i])
            continue;
        if (TonicKeyItem* key = findKey(i)) {
            if (key->on)
                key->setOff();
            else
                key->setOn();
        }
        remapKeyboards();
        return true;
    }
    return false;
}

int ScaleKeyController::curScaleNumber() const
{
    // The number comes from the headers, not from the keys; it is 0 while there is no window or
    // header controller.
    if (!mainWnd || !mainWnd->headerController)
        return 0;
    return mainWnd->headerController->findMinUserNum();
}
