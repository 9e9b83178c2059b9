/*
 * Shows a keyboard switch's state as a picture and passes changes between that picture and its
 * controller. setStatus records the new status, tells the controller about an on or off change,
 * then draws the matching picture. The controller's own switch methods call setStatus back, which
 * returns at once because the status already matches. setStatusCtrl takes the state from the
 * controller, and switchStatus flips between on and off.
 */
#include "engine/switchitem.h"

#include "engine/keycontrollerbase.h"
#include "engine/roaddrawing.h"
#include "window/mainwnd.h"

#include <QDebug>
#include <QHash>

SwitchItem::SwitchItem(KeyControllerBase* ctrl, switch_type type) : type(type), ctrl(ctrl)
{
    // The controller keeps this item so its switch methods can update the picture.
    if (ctrl)
        ctrl->switchItem = this;
    // Reset to uninitialized so that neutral differs from the current status and its picture gets
    // drawn.
    status = switch_uninitialized;
    setStatus(switch_neutral, false);
    setAcceptedMouseButtons(Qt::LeftButton);
}

void SwitchItem::setStatus(switch_status newStatus, bool writeHeader)
{
    if (newStatus == status)
        return;
    // Stored before the controller hears of it: the controller reports its new
    // state back here, and that report must find the status already shown.
    status = newStatus;
    switch (newStatus) {
    case switch_uninitialized:
        qDebug() << "SwitchItem status must be initialized before use";
        break;
    case switch_neutral:
        showPicture(nullptr);
        break;
    case switch_off:
        if (ctrl)
            ctrl->setSwitchOff(writeHeader);
        showPicture("Off");
        break;
    case switch_on:
        if (ctrl)
            ctrl->setSwitchOn(writeHeader);
        showPicture("On");
        break;
    }
}

void SwitchItem::setStatusCtrl()
{
    if (!ctrl)
        return;
    setStatus(ctrl->switchOn ? switch_on : switch_off, false);
}

bool SwitchItem::switchStatus(bool writeHeader)
{
    switch (status) {
    case switch_off:
        setStatus(switch_on, writeHeader);
        return true;
    case switch_on:
        setStatus(switch_off, writeHeader);
        return true;
    case switch_uninitialized:
        qDebug() << "SwitchItem status must be initialized before use";
        return false;
    // A neutral switch is neither on nor off, so it does not flip.
    default:
        return false;
    }
}

void SwitchItem::mousePressEvent(QGraphicsSceneMouseEvent*) {}

void SwitchItem::showPicture(const char* overlay)
{
    QString prefix;
    if (type == switch_tonic)
        prefix = QStringLiteral(":/Resources/Switch/TonicSwitch");
    else if (type == switch_scale)
        prefix = QStringLiteral(":/Resources/Switch/ScaleSwitch");
    else
        return;

    const QPixmap neutral = RoadDrawing::loaded(prefix + QStringLiteral("Neutral.png"));
    QPixmap picture = neutral;
    if (overlay) {
        // Without a main window nothing is drawn for on or off.
        if (!mainWnd)
            return;
        // Every header change sets both switches: put each picture together once.
        static QHash<QString, QPixmap> composed;
        const QString name = prefix + QLatin1String(overlay);
        auto found = composed.constFind(name);
        if (found == composed.constEnd()) {
            const QPixmap top = RoadDrawing::loaded(name + QStringLiteral(".png"));
            // The on or off picture is laid over the neutral one within the top-left 64 by 64
            // area.
            found = composed.insert(name, mainWnd->overlayTwoPixmaps(neutral, top, QRect(0, 0, 64, 64)));
        }
        picture = *found;
    }
    RoadDrawing::showPicture(this, picture);
}
