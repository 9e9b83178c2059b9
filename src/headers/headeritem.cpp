/*
 * Draws one header as a picture chosen by its key type and status, with its tonic name painted on
 * top, and keeps its header_data in step with the scale library. The constructor and updateScenic
 * derive the two scenic names from the library, making a numbered "User" record when a scale key
 * has none. setStatus changes the picture and, on activation, tells the controller. The context
 * menu is delegated to the HeaderController, which calls overlayContextMenu to highlight the
 * header while its menu is open. The swap and copy helpers move presets between headers and
 * refresh both.
 */
#include "headers/headeritem.h"

#include "engine/roaddrawing.h"
#include "headers/headercontroller.h"
#include "library/databaselibrary.h"
#include "window/mainwnd.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGraphicsSceneContextMenuEvent>
#include <QPainter>

#include <utility>

namespace {

// Maps a status to the picture-name suffix; status_unset has none, so no picture is shown for it.
// Both switch statuses share one picture and differ only in the pen colour paint uses.
const char* statusSuffix(HeaderItem::header_status status)
{
    switch (status) {
    case HeaderItem::status_deactive:
        return "deactive";
    case HeaderItem::status_active:
        return "active";
    case HeaderItem::status_drop_shadow:
        return "ActiveDropShadow";
    case HeaderItem::status_switch:
    case HeaderItem::status_switch_active:
        return "Switch";
    default:
        return nullptr;
    }
}

QString headerPicture(header_type type, const char* suffix)
{
    // The type is 0-based but picture names are 1-based: header_fs (2) with "active" gives
    // ":/Resources/Headers/Header3sharp_active.png".
    return QStringLiteral(":/Resources/Headers/Header%1sharp_%2.png").arg(int(type) + 1).arg(QLatin1String(suffix));
}

// Corners are inclusive, so QRect's two-point form gives the right width.
QRect corners(int left, int top, int right, int bottom)
{
    // For example, corners(2, 3, 31, 13) is 30 pixels wide and 11 high.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

HeaderItem::HeaderItem(HeaderController* controller, header_type type, const header_data& preset)
    : ResizableItem()
    , controller(controller)
    , type(type)
{
    // The 8-pixel font is sized to fit the small text rectangles set in setStatus.
    font.setFamily(QStringLiteral("Arial"));
    font.setPixelSize(8);
    data = preset;

    scale_data record;
    // Names are taken from the library here as well, since updateScenic returns early while
    // mainWnd has no headerController yet, and then these are the names that stay.
    if (mainWnd && mainWnd->library.getScaleData(data.ScaleData, record, DatabaseLibrary::AnyRole)) {
        data.NameScenic1 = record.Abbr1;
        data.NameScenic2 = record.Abbr2;
    }

    // Starting from status_unset keeps the equality check in setStatus from skipping the first
    // call, so the deactive picture and text rectangles are always set up.
    status = status_unset;
    setStatus(status_deactive);
    key = -1;
    updateScenic();
}

HeaderItem::~HeaderItem() = default;

void HeaderItem::setStatus(header_status s)
{
    if (s == status)
        return;
    status = s;

    // The controller hears of the activation before the picture changes; it is told with apply
    // false.
    if (s == status_active && mainWnd && mainWnd->headerController)
        mainWnd->headerController->setActiveHeader(this, false);

    // The text rectangles depend only on the type, though they are set again on every status
    // change; each black key's picture has its tonic box in a different place.
    switch (type) {
    case header_cs:
        name1Rect = corners(2, 3, 31, 13);
        name2Rect = corners(2, 13, 31, 23);
        tonicRect = corners(19, 40, 32, 53);
        break;
    case header_ds:
        name1Rect = corners(2, 3, 31, 13);
        name2Rect = corners(2, 13, 31, 23);
        tonicRect = corners(2, 40, 15, 53);
        break;
    case header_fs:
        name1Rect = corners(2, 3, 33, 13);
        name2Rect = corners(2, 13, 33, 23);
        tonicRect = corners(29, 67, 42, 80);
        break;
    case header_gs:
        name1Rect = corners(2, 3, 33, 13);
        name2Rect = corners(2, 13, 33, 23);
        tonicRect = corners(11, 67, 24, 80);
        break;
    case header_as:
        name1Rect = corners(11, 3, 41, 13);
        name2Rect = corners(11, 13, 41, 23);
        tonicRect = corners(2, 67, 15, 80);
        break;
    }

    if (const char* suffix = statusSuffix(s))
        RoadDrawing::showPicture(this, RoadDrawing::loaded(headerPicture(type, suffix)));
}

void HeaderItem::updateScenic()
{
    if (!mainWnd || !mainWnd->headerController)
        return;
    HeaderController* headers = mainWnd->headerController;
    // Stale temporary records are dropped before a new "User" number is sought, so freed numbers
    // can be taken again.
    headers->removeUnusedTempRecords();

    QString first;
    QString second;
    // With the scale off or no scale key, both names end up empty.
    if (data.ScaleOn && !data.ScaleData.isEmpty()) {
        scale_data record;
        if (mainWnd->library.getScaleData(data.ScaleData, record, DatabaseLibrary::AnyRole)) {
            first = record.Abbr1;
            second = record.Abbr2;
        } else {
            // Our own former number must count as free while the next one is sought.
            data.NameScenic1.clear();
            data.NameScenic2.clear();
            first = QCoreApplication::translate("HeaderItem", "User");
            second = QString::number(headers->findMinUserNum());
            scale_data temporary;
            temporary.Scale = data.ScaleData;
            temporary.Abbr1 = first;
            temporary.Abbr2 = second;
            temporary.Title = first + QLatin1Char(' ') + second;
            // Stored under CustomRole, so the next lookup of this key finds it and keeps the same
            // number, e.g. "User 3" as its title.
            mainWnd->library.setScaleData(data.ScaleData, temporary, DatabaseLibrary::CustomRole);
        }
    }
    setNameScenic1(first);
    setNameScenic2(second);
}

void HeaderItem::setNameScenic1(QString name)
{
    data.NameScenic1 = name;
    // Only the name's own rectangle is redrawn.
    RoadDrawing::update(this, name1Rect);
}

void HeaderItem::setNameScenic2(QString name)
{
    data.NameScenic2 = name;
    RoadDrawing::update(this, name2Rect);
}

void HeaderItem::setNameTonic(QString name)
{
    data.NameTonic = name;
    RoadDrawing::update(this, tonicRect);
}

void HeaderItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    ResizableItem::paint(painter, option, widget);
    painter->setFont(font);
    // The active, drop-shadow and switch-active states draw in one pen colour, the other states in
    // another.
    const bool lit = status == status_active || status == status_drop_shadow || status == status_switch_active;
    painter->setPen(QColor(lit ? 0xFFFF00 : 0x00C9FF));
    // The tonic is drawn only while it is switched on and has a name.
    if (!data.NameTonic.isEmpty() && data.TonicOn)
        painter->drawText(tonicRect, Qt::AlignHCenter | Qt::AlignVCenter, data.NameTonic);
}

void HeaderItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (controller)
        controller->contextMenuEvent(this, event);
}

void HeaderItem::overlayContextMenu(bool on)
{
    // Switching off puts back the picture saved when the overlay went on; with none saved, nothing
    // changes.
    if (!on) {
        if (!savedPixmap.isNull())
            setPixmap(savedPixmap);
        return;
    }
    savedPixmap = pixmap();
    QPixmap highlighted = savedPixmap.copy();
    if (!highlighted.isNull()) {
        QPainter painter(&highlighted);
        // The context-menu overlay is painted on a copy, so the saved picture stays clean for
        // restoring.
        painter.drawPixmap(0, 0, QPixmap(headerPicture(type, "SwitchContextMenu")));
    }
    setPixmap(highlighted);
}

void HeaderItem::restorePos()
{
    qDebug() << "Headeritem :: restorePos" << homePos;
    setPos(homePos);
}

void HeaderItem::swapHeadersData(HeaderItem* other)
{
    // A null or self target does nothing; otherwise both headers rebuild their names from the
    // swapped data.
    if (!other || other == this)
        return;
    std::swap(data, other->data);
    updateScenic();
    other->updateScenic();
}

void HeaderItem::copyHeadersData(HeaderItem* source)
{
    qDebug() << "HeaderItem::copyHeaderData";
    if (!source)
        return;
    setNameScenic1(source->data.NameScenic1);
    setNameScenic2(source->data.NameScenic2);
    setNameTonic(source->data.NameTonic);
    // Settings are merged, not replaced: a part switched off in the source leaves this header's
    // own part as it was, while the names are always copied.
    if (source->data.TonicOn) {
        data.TonicOn = true;
        data.TonicData = source->data.TonicData;
        data.AnchorValid = source->data.AnchorValid;
        data.AnchorPos = source->data.AnchorPos;
    }
    if (source->data.ScaleOn) {
        data.ScaleOn = true;
        data.ScaleData = source->data.ScaleData;
    }
}

HeaderItem::header_status HeaderItem::swapHeadersStatus(HeaderItem* other)
{
    const header_status former = status;
    if (!other || other == this)
        return former;
    // The fields are swapped directly, not through setStatus, so neither picture changes and the
    // controller is not told of any activation.
    status = other->status;
    other->status = former;
    updateScenic();
    other->updateScenic();
    return former;
}
