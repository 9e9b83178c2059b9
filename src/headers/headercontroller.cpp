/*
 * Keeps the headers' stored presets and the live keyboards in step. activeHeader is the header
 * shown as selected; liveHeader is the one whose preset the tonic and scale controllers and the
 * anchor axis hold at the moment. activate leaves the old header, first saving the live state into
 * it when it is the live one, and then loads the new header when asked. Every context-menu action
 * works on contextHeader, which contextMenuEvent sets before the menu runs. The lock actions on a
 * header that is not active load it for a moment, then go back to the former one.
 */
#include "headers/headercontroller.h"

#include "dialogs/alertwidget.h"
#include "engine/itemroles.h"
#include "engine/poweritem.h"
#include "engine/scalekeycontroller.h"
#include "engine/tonickeycontroller.h"
#include "headers/anchoritem.h"
#include "headers/anchorsgroup.h"
#include "library/databaselibrary.h"
#include "midi/midinumbers.h"
#include "window/mainwnd.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>

namespace {

// Each of these lookups gives null when there is no main window, and the callers here test the
// result before using it.
TonicKeyController* tonicCtrl()
{
    return mainWnd ? mainWnd->tonicKeyController() : nullptr;
}

ScaleKeyController* scaleCtrl()
{
    return mainWnd ? mainWnd->scaleKeyController() : nullptr;
}

PowerItem* power()
{
    return mainWnd ? mainWnd->powerItem : nullptr;
}

AnchorsGroup* anchors()
{
    return power() ? power()->anchorsGroup : nullptr;
}

// The main input mark sits at x 0 inside the anchors group, so its scene x is the axis.
int axisPosition()
{
    PowerItem* p = power();
    if (!p || !p->mainInAnchor)
        return 0;
    return int(p->mainInAnchor->scenePos().x());
}

bool powerOn()
{
    return power() && power()->isSwitchOn();
}

void checkScaleMatches()
{
    if (mainWnd)
        mainWnd->checkScaleMatches(true);
}

// Puts the axis at x and lets the marks that leave the keyboard fade.
void placeAxis(int x)
{
    if (AnchorsGroup* group = anchors()) {
        group->setPos(x, group->y());
        group->refresh();
    }
}

// Loading a preset sets the switches; with the power off they show neither state.
void showSwitchesForPower()
{
    if (mainWnd && !powerOn())
        mainWnd->setBackgroundSwitches(false);
}

// Re-applies the current power state, which recomputes and redraws everything.
void reapplyPower()
{
    if (mainWnd)
        mainWnd->setPower(powerOn());
}

// What a header stores of the live state when it stops being the active one.
void storeLiveState(header_data& data)
{
    TonicKeyController* tonic = tonicCtrl();
    ScaleKeyController* scale = scaleCtrl();
    data.TonicData = tonic ? tonic->tonicModifier() : QString();
    data.TonicOn = tonic && tonic->switchOn;
    // With the tonic off the stored AnchorPos keeps its old value; only AnchorValid marks it as
    // not to be restored.
    if (data.TonicOn) {
        data.AnchorPos = axisPosition();
        data.AnchorValid = true;
    } else {
        data.AnchorValid = false;
    }
    data.ScaleData = scale ? scale->scaleModifier() : QString();
    data.ScaleOn = scale && scale->switchOn;
}

} // namespace

HeaderController::HeaderController(QObject* parent)
    : QObject(parent)
{
    createMenuActions();
    QFile style(QStringLiteral(":/Resources/Headers/context_menu.qss"));
    if (style.open(QIODevice::ReadOnly | QIODevice::Text))
        menu->setStyleSheet(QString::fromUtf8(style.readAll()));
    menu->setMouseTracking(true);
}

HeaderController::~HeaderController()
{
    // The menu has no parent, so nothing else would free it.
    delete menu;
}

void HeaderController::createMenuActions()
{
    // Each action is owned by the controller and its triggered signal runs one member slot taking
    // no arguments.
    auto make = [this](const char* text, void (HeaderController::*slot)()) {
        auto* action = new QAction(QString::fromLatin1(text), this);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    copyAction = make("Copy Header", &HeaderController::copyHdr);
    pasteAction = make("Paste Header", &HeaderController::pasteHdr);
    lockTonicAction = make("Lock: Tonic", &HeaderController::lockTonic);
    unlockTonicAction = make("Unlock: Tonic", &HeaderController::unlockTonic);
    lockScaleAction = make("Lock: Scale", &HeaderController::lockScale);
    unlockScaleAction = make("Unlock: Scale", &HeaderController::unlockScale);
    lockBothAction = make("Lock: Both", &HeaderController::lockBoth);
    unlockBothAction = make("Unlock: Both", &HeaderController::unlockBoth);
    eraseAction = make("Empty: Intervals", &HeaderController::eraseHdr);
    resetAction = make("Reset: C/Ionian", &HeaderController::resetHdr);
    eraseAllAction = make("Erase all", &HeaderController::eraseAll);

    menu = new QMenu();
    menu->addAction(copyAction);
    menu->addAction(pasteAction);
    menu->addSeparator();
    menu->addAction(lockTonicAction);
    menu->addAction(lockScaleAction);
    menu->addAction(unlockTonicAction);
    menu->addAction(unlockScaleAction);
    menu->addSeparator();
    menu->addAction(lockBothAction);
    menu->addAction(unlockBothAction);
    menu->addSeparator();
    menu->addAction(resetAction);
    menu->addAction(eraseAction);
    menu->addSeparator();
    menu->addAction(eraseAllAction);
}

void HeaderController::setActiveHeader(HeaderItem* item, bool apply)
{
    // With the power off the header becomes active but is not loaded, so liveHeader stays the
    // former one until loadActivePreset runs.
    activate(item, apply, apply && powerOn());
}

void HeaderController::activate(HeaderItem* item, bool apply, bool load)
{
    // Nothing changes while a dialog is open, and selecting the active header again only rechecks
    // the scale matches.
    if (!item || !mainWnd || mainWnd->dialogOpen)
        return;
    if (item == activeHeader) {
        checkScaleMatches();
        return;
    }

    HeaderItem* former = activeHeader;
    if (former) {
        former->setStatus(HeaderItem::status_deactive);
        // A header made active with the power off was never loaded: the live
        // state is another header's, and it must not take that over its own.
        if (apply && former == liveHeader)
            storeLiveState(former->data);
        former->updateScenic();
    }

    activeHeader = item;
    item->setStatus(HeaderItem::status_active);
    // Without apply the keyboards are left as they are, yet the item is recorded as live, so
    // leaving it later with apply overwrites its data from the live state.
    if (!apply) {
        liveHeader = item;
    } else if (load) {
        loadPreset(item);
        liveHeader = item;
    }
    checkScaleMatches();
}

void HeaderController::loadPreset(HeaderItem* item)
{
    if (item->data.TonicOn) {
        if (AnchorsGroup* group = anchors()) {
            // The axis is first brought back to 0 and then shifted by the stored offset. Example:
            // axis at 120, stored 48 gives moveBy(-120) then moveBy(48), ending at 48; with
            // AnchorValid false it ends at 0.
            group->moveBy(-axisPosition(), 0);
            if (item->data.AnchorValid)
                group->moveBy(item->data.AnchorPos, 0);
        }
    }
    if (TonicKeyController* tonic = tonicCtrl()) {
        // Switches change with writeHeader false because the values come from this header. They
        // change before the modifier because an unforced setTonicModifier does nothing while the
        // switch is off.
        if (item->data.TonicOn)
            tonic->setSwitchOn(false);
        else
            tonic->setSwitchOff(false);
        // Passing !ScaleOn as apply means the tonic change remaps the keyboards only when the
        // scale is off.
        tonic->setTonicModifier(item->data.TonicData, !item->data.ScaleOn, false);
    }
    if (ScaleKeyController* scale = scaleCtrl()) {
        if (item->data.ScaleOn)
            scale->setSwitchOn(false);
        else
            scale->setSwitchOff(false);
        scale->setScaleModifier(item->data.ScaleData, false);
    }
}

// While the power is on the keys play the active header's preset, also that
// of a header that was made active while the power was off.
void HeaderController::loadActivePreset()
{
    // Nothing happens when the active header is already the live one, so calling this each time
    // the headers are shown repeats no load.
    if (!activeHeader || activeHeader == liveHeader)
        return;
    loadPreset(activeHeader);
    liveHeader = activeHeader;
    checkScaleMatches();
}

void HeaderController::removeUnusedTempRecords()
{
    if (!mainWnd)
        return;
    DatabaseLibrary& library = mainWnd->library;
    const QStringList custom = library.customScales();
    QStringList used;
    // A custom mask counts as used only while some header has its scale on. Example: custom A and
    // B, one header holding A with ScaleOn: B is removed, even if a header holds B with its scale
    // off.
    for (HeaderItem* header : qAsConst(headerItems)) {
        const header_data& d = header->data;
        if (d.ScaleOn && !d.ScaleData.isEmpty() && custom.contains(d.ScaleData))
            used.append(d.ScaleData);
    }
    for (const QString& key : custom)
        if (!used.contains(key))
            library.removeScale(key);
}

int HeaderController::findMinUserNum() const
{
    // Gives the smallest number from 1 to 108 not already shown by a header named User, or 0 when
    // every one is taken. Example: User 1, 2 and 4 give 3. A NameScenic2 that is not a number
    // reads as 0 and matches nothing.
    for (int number = 1; number <= 108; ++number) {
        bool taken = false;
        for (HeaderItem* header : headerItems) {
            if (header->data.NameScenic1 == QLatin1String("User") && header->data.NameScenic2.toInt() == number) {
                taken = true;
                break;
            }
        }
        if (!taken)
            return number;
    }
    return 0;
}

void HeaderController::updateHeaderScenics(QString mask)
{
    // An empty mask refreshes every header; otherwise only the headers storing exactly that mask
    // are refreshed.
    for (HeaderItem* header : qAsConst(headerItems))
        if (mask.isEmpty() || header->data.ScaleData == mask)
            header->updateScenic();
}

HeaderItem* HeaderController::findHeader(int key) const
{
    // Gives the first match in list order, or null.
    for (HeaderItem* header : headerItems)
        if (header->key == key)
            return header;
    return nullptr;
}

HeaderItem* HeaderController::findHeader(HeaderItem::header_status status) const
{
    for (HeaderItem* header : headerItems)
        if (header->status == status)
            return header;
    return nullptr;
}

namespace {

// A black key other than the one under the power switch, so one that shows a header.
bool carriesVisibleHeader(int note)
{
    ResizableItem* key = mainWnd->findInNote(note);
    if (!key || key->data(roleName).toString() != QLatin1String("#"))
        return false;
    return !(power() && power()->data(roleNote).toInt() == note);
}

} // namespace

void HeaderController::setActiveHeaderPrev()
{
    if (!activeHeader || !mainWnd)
        return;
    // Walks down one note at a time to the lowest key and stops at the first key that shows a
    // header. When there is none, the active header stays as it is.
    for (int note = activeHeader->key - 1; note >= midi::lowestKey; --note) {
        if (carriesVisibleHeader(note)) {
            setActiveHeader(findHeader(note), true);
            return;
        }
    }
}

void HeaderController::setActiveHeaderNext()
{
    if (!activeHeader || !mainWnd)
        return;
    for (int note = activeHeader->key + 1; note <= midi::highestKey; ++note) {
        if (carriesVisibleHeader(note)) {
            setActiveHeader(findHeader(note), true);
            return;
        }
    }
}

void HeaderController::setHeadersStatus(bool visible)
{
    const int covered = power() ? power()->data(roleNote).toInt() : -1;
    for (HeaderItem* header : qAsConst(headerItems))
        header->setVisible(visible && header->key != covered);
    // Every way of switching the power on shows the headers.
    if (visible && powerOn())
        loadActivePreset();
}

void HeaderController::getHeadersData(QList<header_data>& list) const
{
    list.clear();
    // Entries follow the order of headerItems, which is the order updatePostions and reloadHeaders
    // use for their indexes.
    for (HeaderItem* header : headerItems)
        list.append(header->data);
}

void HeaderController::getHeadersPosition(QList<QPointF>& list) const
{
    list.clear();
    for (HeaderItem* header : headerItems)
        list.append(header->scenePos());
}

void HeaderController::updatePostions(const QList<QPointF>& list)
{
    // Entries beyond the shorter of the two lists are ignored.
    for (int i = 0; i < headerItems.size() && i < list.size(); ++i)
        headerItems[i]->setPos(list[i]);
}

void HeaderController::reloadHeaders(const QList<header_data>& list)
{
    for (int i = 0; i < headerItems.size(); ++i) {
        HeaderItem* header = headerItems[i];
        // Headers beyond the end of the list get a default header_data.
        header->data = i < list.size() ? list[i] : header_data();
        header->updateScenic();
        header->update();
    }
}

int HeaderController::storePitchPosition(header_data& data, bool valid)
{
    // Gives the axis position even when valid is false; in that case AnchorPos is left alone.
    const int x = axisPosition();
    if (valid)
        data.AnchorPos = x;
    data.AnchorValid = valid;
    return x;
}

void HeaderController::restorePitchPosition(const header_data data)
{
    if (!data.AnchorValid)
        return;
    // Adds the stored offset to wherever the axis is now, unlike placeAxis, which sets it
    // outright.
    if (AnchorsGroup* group = anchors())
        group->moveBy(data.AnchorPos, 0);
}

void HeaderController::contextMenuEvent(HeaderItem* item, QGraphicsSceneContextMenuEvent* event)
{
    if (!item || !event)
        return;
    // Set before exec, because the actions triggered from the menu read contextHeader.
    contextHeader = item;
    // Paste stays disabled until something has been copied.
    pasteAction->setEnabled(clipboardValid);
    item->overlayContextMenu(true);
    // exec blocks until the menu closes; only then is the header's saved picture put back.
    menu->exec(event->screenPos());
    if (!item->savedPixmap.isNull())
        item->setPixmap(item->savedPixmap);
}

void HeaderController::copyHdr()
{
    if (!contextHeader)
        return;
    clipboard = contextHeader->data;
    // The active header takes the live state back only when it is left: a
    // copy of it is what it would store then.
    if (contextHeader == activeHeader && activeHeader == liveHeader)
        storeLiveState(clipboard);
    clipboardValid = true;
}

void HeaderController::pasteHdr()
{
    if (!contextHeader)
        return;
    const header_data pasted = clipboard;
    contextHeader->data = pasted;
    contextHeader->update();
    // A header that is not active only takes the data and repaints; the keyboards are touched only
    // for the active one.
    if (contextHeader != activeHeader)
        return;

    TonicKeyController* tonic = tonicCtrl();
    ScaleKeyController* scale = scaleCtrl();
    if (tonic) {
        if (pasted.TonicOn)
            tonic->setSwitchOn(false);
        else
            tonic->setSwitchOff(false);
    }
    if (scale) {
        if (pasted.ScaleOn)
            scale->setSwitchOn(false);
        else
            scale->setSwitchOff(false);
        // The scale and tonic modifiers are forced, so they apply even when the pasted switch is
        // off.
        scale->setScaleModifier(pasted.ScaleData, true);
    }
    if (tonic)
        tonic->setTonicModifier(pasted.TonicData, true, true);
    // The axis is placed at the pasted AnchorPos as an absolute position, whatever AnchorValid
    // says.
    placeAxis(pasted.AnchorPos);
    reapplyPower();
    checkScaleMatches();
}

void HeaderController::lockTonic()
{
    setTonicLock(true);
}

void HeaderController::unlockTonic()
{
    setTonicLock(false);
}

void HeaderController::lockScale()
{
    setScaleLock(true);
}

void HeaderController::unlockScale()
{
    setScaleLock(false);
}

void HeaderController::setTonicLock(bool on)
{
    if (!contextHeader)
        return;
    HeaderItem* target = contextHeader;
    TonicKeyController* tonic = tonicCtrl();
    target->data.TonicOn = on;
    // For the active header the switch call writes the header itself, because writeHeader is true.
    if (target == activeHeader) {
        if (tonic) {
            if (on)
                tonic->setSwitchOn(true);
            else
                tonic->setSwitchOff(true);
        }
        return;
    }
    // Load the target for a moment, so that what it stores is what would be
    // live; also with the power off, where nothing else would load it.
    HeaderItem* previous = activeHeader;
    // Loading the target saves the live state into the former header when that header is live.
    // Coming back with the second activate saves the live state into the target, since the target
    // is then the live header.
    activate(target, true, true);
    target->setStatus(HeaderItem::status_deactive);
    // The tonic controller reports an empty name when the target's tonic is off.
    target->setNameTonic(tonic ? tonic->tonicModifier() : QString());
    activate(previous, true, true);
    showSwitchesForPower();
}

void HeaderController::setScaleLock(bool on)
{
    if (!contextHeader)
        return;
    HeaderItem* target = contextHeader;
    ScaleKeyController* scale = scaleCtrl();
    target->data.ScaleOn = on;
    if (target == activeHeader) {
        if (scale) {
            if (on) {
                // The live mask is stored before switching on, so the locked header keeps what the
                // scale keyboard shows now.
                target->data.ScaleData = scale->scaleModifier();
                scale->setSwitchOn(true);
            } else {
                scale->setSwitchOff(true);
            }
        }
        return;
    }
    HeaderItem* previous = activeHeader;
    activate(target, true, true);
    // A header with no stored mask takes whatever mask is left on the scale keyboard after loading
    // it.
    if (on && target->data.ScaleData.isEmpty() && scale)
        target->data.ScaleData = scale->scaleModifier();
    target->setStatus(HeaderItem::status_deactive);
    target->updateScenic();
    activate(previous, true, true);
    showSwitchesForPower();
}

void HeaderController::lockBoth()
{
    // Each half makes its own round trip through activate when the context header is not active.
    lockTonic();
    lockScale();
}

void HeaderController::unlockBoth()
{
    unlockTonic();
    unlockScale();
}

void HeaderController::resetHdr()
{
    if (!contextHeader || !mainWnd)
        return;
    HeaderItem* target = contextHeader;
    target->data.reset();
    scale_data record;
    // The display names come from the library record of the reset mask; when there is no such
    // record they are cleared.
    if (mainWnd->library.getScaleData(target->data.ScaleData, record, DatabaseLibrary::AnyRole)) {
        target->setNameScenic1(record.Abbr1);
        target->setNameScenic2(record.Abbr2);
    } else {
        target->setNameScenic1(QString());
        target->setNameScenic2(QString());
    }
    if (target == activeHeader) {
        lockTonic();
        lockScale();
        if (ScaleKeyController* scale = scaleCtrl())
            scale->setIonicMajor();
        if (TonicKeyController* tonic = tonicCtrl())
            tonic->setTonicModifier(QStringLiteral("C"), true, true);
    }
    // The axis goes back to 0 whichever header was reset, active or not.
    placeAxis(0);
    reapplyPower();
}

void HeaderController::eraseHdr()
{
    if (!contextHeader)
        return;
    HeaderItem* target = contextHeader;
    target->data.erase();
    // For a header that is not active only its data is erased.
    if (target != activeHeader)
        return;
    if (ScaleKeyController* scale = scaleCtrl())
        scale->setAllOff();
    if (TonicKeyController* tonic = tonicCtrl())
        tonic->setTonicModifier(QStringLiteral("C"), true, true);
    // Locking after the scale has been cleared means setScaleLock stores the all-off mask into the
    // header.
    lockTonic();
    lockScale();
}

void HeaderController::resetAll()
{
    if (!mainWnd)
        return;
    mainWnd->library.loadDefault();
    // Only the first headerCount headers take reset data; any further ones keep what they hold.
    for (int i = 0; i < headerItems.size() && i < headerCount; ++i)
        headerItems[i]->data = resetHeaderData[i];
    for (HeaderItem* header : qAsConst(headerItems)) {
        header->updateScenic();
        header->update();
    }
    if (activeHeader) {
        if (TonicKeyController* tonic = tonicCtrl())
            tonic->setTonicModifier(activeHeader->data.TonicData, true, false);
        if (ScaleKeyController* scale = scaleCtrl())
            scale->setScaleModifier(activeHeader->data.ScaleData, false);
    }
    reapplyPower();
}

void HeaderController::eraseAll()
{
    if (!contextHeader || !mainWnd)
        return;
    AlertWidget alert(QString(),
                      QStringLiteral("<h4>Are you sure you want to permanently erase the settings in all Headers?</h4>"
                                     "<h6>You can't undo this operation.</h6>"),
                      QStringLiteral("Erase All"), QStringLiteral("Cancel"), alert_warning, mainWnd);
    alert.resize(mainWnd->size());
    // Anything but a result of 1 leaves every header as it is.
    if (alert.exec() != 1)
        return;
    // Both switches go off with writeHeader true, so the active header records them as off before
    // the names are cleared.
    if (ScaleKeyController* scale = scaleCtrl())
        scale->setSwitchOff(true);
    if (TonicKeyController* tonic = tonicCtrl())
        tonic->setSwitchOff(true);
    for (HeaderItem* header : qAsConst(headerItems)) {
        header->data.clearNames();
        header->update();
    }
}
