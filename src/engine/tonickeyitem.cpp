/*
 * Lights and unlights the keys of the tonic and scale keyboards and carries each change into the
 * controllers and the active header. A scale key toggles itself, then stores the scale's switch
 * and mask into the header and rechecks scale matches. A tonic key unlights every key of its
 * controller, lights itself and becomes the controller's active key, which keeps exactly one tonic
 * lit. With apply, both keyboards are remapped afterwards.
 */
#include "engine/tonickeyitem.h"

#include "engine/itemroles.h"
#include "engine/keycontrollerbase.h"
#include "engine/roaddrawing.h"
#include "engine/scalekeycontroller.h"
#include "engine/tonickeycontroller.h"
#include "headers/headeritem.h"
#include "records/tonickeydata.h"
#include "window/mainwnd.h"

#include <QDebug>

TonicKeyItem::TonicKeyItem(tonic_key_type type, KeyControllerBase* parentCtrl, int index, QGraphicsItem* parent)
    : QGraphicsPixmapItem(parent), type(type), parentCtrl(parentCtrl), index(index)
{
    if (!parentCtrl)
        qDebug() << "cannot create TonicKeyItem with parentCtrl == NULL";
    setAcceptedMouseButtons(Qt::LeftButton);
}

void TonicKeyItem::setOn()
{
    on = true;
    RoadDrawing::setOpacity(this, 1.0);
    setData(roleSelected, QStringLiteral("on"));
}

void TonicKeyItem::setOff()
{
    on = false;
    // An unlit key is nearly transparent rather than hidden; roleSelected mirrors the on flag as
    // text.
    RoadDrawing::setOpacity(this, 0.01);
    setData(roleSelected, QStringLiteral("off"));
}

void TonicKeyItem::changeState(bool apply)
{
    if (type == scale_key) {
        if (on)
            setOff();
        else
            setOn();
        auto* scales = mainWnd ? mainWnd->scaleKeyController() : nullptr;
        if (HeaderItem* header = KeyControllerBase::activeHeader()) {
            // The toggle is stored even with the switch off, together with that off state.
            header->data.ScaleOn = scales && scales->switchOn;
            if (scales)
                header->data.ScaleData = scales->scaleModifier();
            header->updateScenic();
        }
        if (mainWnd)
            mainWnd->checkScaleMatches(true);
    } else if (type == tonic_key) {
        // Only a key whose controller is a TonicKeyController takes part; for any other controller
        // nothing changes.
        if (auto* tonics = dynamic_cast<TonicKeyController*>(parentCtrl)) {
            for (TonicKeyItem* key : tonics->keys)
                key->setOff();
            // Every key goes off before this one comes on, so the controller ends with exactly
            // this key lit.
            setOn();
            tonics->setActiveKey(this);
        }
    }
    if (apply)
        KeyControllerBase::remapKeyboards();
}

void TonicKeyItem::handleHiddenMouseMove()
{
    // The same signal TonicScene sends during a drag sweep.
    emit mouseHoverEntered(this);
}

QString TonicKeyItem::name() const
{
    // Only indexes 0 to 11 have names; for example, index 12 gives an empty string.
    if (index < 0 || index > 11)
        return QString();
    if (type == tonic_key)
        return tonicModifierName[index];
    if (type == scale_key)
        return scaleModifierName[index];
    return QString();
}

void TonicKeyItem::mousePressEvent(QGraphicsSceneMouseEvent*) {}

void TonicKeyItem::mouseMoveEvent(QGraphicsSceneMouseEvent*) {}

void TonicKeyItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*) {}
