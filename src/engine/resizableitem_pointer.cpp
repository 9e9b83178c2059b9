/*
 * Handles pointer events for keys, headers and the power button alike, choosing by the item's
 * roleKind string. A left press on a key sounds it through pushKey as a mouse press, and the
 * release ends it through releaseKey. A header becomes the active header and opens the edit dialog
 * on a double click. The power button switches only when both the press and the hover state agree
 * that the switch area was hit. Its release then brings the window's switches, headers, centre
 * screen and mapping into the new power state, ending with changeScaleByTonic. powerHotPress is
 * shared by the hover and press handlers, and pressedByMouse decides whether a release is handled.
 */
#include "engine/resizableitem.h"

#include "centre/centerscreen.h"
#include "centre/librarybutton.h"
#include "engine/itemroles.h"
#include "engine/poweritem.h"
#include "engine/scalekeycontroller.h"
#include "headers/headercontroller.h"
#include "headers/headeritem.h"
#include "window/mainwnd.h"

#include <QDebug>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {

const QString powerOnPath = QStringLiteral(":/Resources/Power/POWERBUTTONOn.png");
const QString powerOffPath = QStringLiteral(":/Resources/Power/POWERBUTTONOff.png");

// Only a press on the switch itself, not on the rest of the button, switches.
bool inHotRect(const QPointF& pos)
{
    // The bounds are inclusive and in the item's own coordinates.
    return pos.x() >= 3 && pos.x() <= 16 && pos.y() >= 3 && pos.y() <= 28;
}

QPixmap withOverlay(const QPixmap& base, const QString& overlayPath, const QPoint& at)
{
    QPixmap result = base;
    QPainter painter(&result);
    // Only the top-left 18 × 63 area of the overlay image is drawn.
    painter.drawPixmap(at, QPixmap(overlayPath).copy(0, 0, 18, 63));
    painter.end();
    return result;
}

bool isPowerItemOn(const ResizableItem* item)
{
    auto* power = dynamic_cast<const PowerItem*>(item);
    return power && power->isSwitchOn();
}

} // namespace

void ResizableItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Set before dispatching, so a release is handled only after a left press on this item.
    pressedByMouse = true;
    const QString kind = data(roleKind).toString();
    qDebug() << "ResizableItem::mousePressEvent" << event->scenePos() << kind << data(roleNote).toInt()
             << data(roleName).toString() << data(roleMapping).toInt();

    if (kind == QLatin1String("header")) {
        if (!mainWnd->dialogOpen && mainWnd->headerController)
            mainWnd->headerController->setActiveHeader(dynamic_cast<HeaderItem*>(this), true);
    } else if (kind == QLatin1String("power")) {
        if (inHotRect(event->pos())) {
            powerHotPress = true;
            // The pressed look is built by laying the press overlay on the current picture, then
            // the hover overlay one pixel higher.
            QPixmap picture = withOverlay(pixmap(), QStringLiteral(":/Resources/Power/POWERBUTTONPress.png"), QPoint(0, 0));
            picture = withOverlay(picture, QStringLiteral(":/Resources/Power/POWERBUTTONHover.png"), QPoint(0, -1));
            setPixmap(picture);
        } else {
            powerHotPress = false;
        }
    } else {
        qDebug() << "ResizableItem::mousePressEvent push key";
        pushKey(pressByMouse);
    }
}

void ResizableItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!pressedByMouse)
        return;
    const QString kind = data(roleKind).toString();

    if (kind == QLatin1String("header")) {
        powerDragging = false;
        setZValue(0);
        if (auto* header = dynamic_cast<HeaderItem*>(this))
            header->restorePos();
        const bool on = isPowerOn();
        mainWnd->setBackgroundSwitches(on);
        if (mainWnd->headerController)
            mainWnd->headerController->setHeadersStatus(on);
    } else if (kind == QLatin1String("power")) {
        qDebug() << "ResizableItem::mouseReleaseEvent" << event->pos();
        auto* power = dynamic_cast<PowerItem*>(this);
        // The switch flips only for a press that began in the switch area; releasing elsewhere
        // still redraws and resyncs without switching.
        if (powerHotPress && power)
            power->switchOn = !power->switchOn;
        const bool on = isPowerItemOn(this);
        QPixmap picture(on ? powerOnPath : powerOffPath);
        // The hover overlay is kept only if the pointer is still over the switch at release.
        if (powerHotPress && inHotRect(event->pos()))
            picture = withOverlay(picture, QStringLiteral(":/Resources/Power/POWERBUTTONHover.png"), QPoint(0, -1));
        setPixmap(picture);

        powerHotPress = false;
        powerDragging = false;
        setZValue(0);

        // Every release brings the whole window into the power state again.
        mainWnd->setBackgroundSwitches(on);
        if (mainWnd->headerController)
            mainWnd->headerController->setHeadersStatus(on);
        setAllBlackBlue(on);
        CenterScreen* centre = mainWnd->centerScreen;
        if (centre) {
            if (centre->accessOpen)
                centre->accessOpen->setEnabled(on);
            if (centre->scaleLabel)
                centre->scaleLabel->setEnabled(on);
            if (on) {
                // Powering on shows the library if it was showing before power off or is marked
                // shown now.
                mainWnd->showLibraryScreen(centre->libraryShownBeforePowerOff || centre->libraryShown);
            } else {
                // The library state is saved before hiding, so the next power on can restore it.
                centre->libraryShownBeforePowerOff = centre->libraryShown;
                mainWnd->showLibraryScreen(false);
            }
        }
        // Runs after the window is updated, so the remap and the axis see the new power state.
        changeScaleByTonic();
    } else {
        releaseKey(pressByMouse);
    }
    QGraphicsPixmapItem::mouseReleaseEvent(event);
}

void ResizableItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (mainWnd->dialogOpen)
        return;
    if (pressedByMouse && data(roleKind).toString() == QLatin1String("header")) {
        auto* scale = mainWnd->scaleKeyController();
        if (mainWnd->centerScreen)
            mainWnd->centerScreen->openEditSceneDlg(scale ? scale->scaleModifier() : QString(), 1);
        // The event is marked as not accepted before the base handler sees it.
        event->setAccepted(false);
    }
    // The default handling takes the double click as a second press.
    QGraphicsPixmapItem::mouseDoubleClickEvent(event);
}

void ResizableItem::mouseMoveEvent(QGraphicsSceneMouseEvent*)
{
    // Neither keyboard scene passes pointer moves on; nothing to do here.
}

void ResizableItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    // Entering over the switch arms powerHotPress; entering elsewhere clears it.
    powerHotPress = inHotRect(event->pos());
    QGraphicsPixmapItem::hoverEnterEvent(event);
}

void ResizableItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    if (inHotRect(event->pos())) {
        powerHotPress = true;
    } else if (powerHotPress) {
        // Moving off the switch drops the hover look by reloading the plain on or off picture.
        setPixmap(QPixmap(isPowerItemOn(this) ? powerOnPath : powerOffPath));
        powerHotPress = false;
    }
    QGraphicsPixmapItem::hoverMoveEvent(event);
}

void ResizableItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsPixmapItem::hoverLeaveEvent(event);
}
