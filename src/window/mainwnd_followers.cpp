/*
 * Keeps the window's controls in step with its current state. checkScaleMatches marks, describes
 * and selects the current scale modifier in the scale library. setBackgroundSwitches shows one of
 * two background items and sets the tonic and scale switches and the tonic keys to match.
 * didCenterSceneChange orders the two scene buttons by the center screen's scene type.
 * findPowerItemPosition drops the power item onto a header under it, or puts it back where it was.
 */
#include "window/mainwnd.h"

#include "centre/centerscreen.h"
#include "engine/itemroles.h"
#include "engine/poweritem.h"
#include "engine/roaddrawing.h"
#include "engine/scalekeycontroller.h"
#include "engine/switchitem.h"
#include "headers/diagramscene.h"
#include "headers/headercontroller.h"

#include <QDebug>
#include <QGraphicsPixmapItem>

void MainWnd::checkScaleMatches(bool refresh)
{
    // It only shows and selects; on the MIDI road it waits until after the messages.
    if (RoadDrawing::postpone(refresh ? RoadDrawing::scaleMatchesRefresh : RoadDrawing::scaleMatches))
        return;
    // Both are used below; if either is missing, nothing is marked or selected.
    if (!centerScreen || !headerController)
        return;
    // The mark is cleared first, so it comes back only when the current mask is listed again.
    centerScreen->showExclamationMark(false);
    auto* scales = scaleKeyController();
    if (!scales)
        return;
    const QString mask = scales->scaleModifier();

    if (headerController->activeHeader)
        headerController->activeHeader->updateScenic();

    // A record that its last category gave up is no library scale any more:
    // the add button has to be able to store it again.
    if (library.isListedScale(mask))
        centerScreen->showExclamationMark(true);
    if (centerScreen->libraryShown)
        centerScreen->updateSceneDescr(mask);

    const QString current = library.currentCategory();
    // The current category's selection is reset to -1 before the search, so a mask that is not in
    // it leaves nothing selected there.
    library.setCurrentScaleIndex(current, -1);
    bool selected = false;
    if (!current.isEmpty()) {
        const int index = library.indexOfScaleFromCategory(current, mask, 0);
        library.setCurrentScaleIndex(current, index);
        // indexOfScaleFromCategory searches from position 0 and gives a negative index when the
        // mask is absent.
        selected = index >= 0;
    }
    // As a fallback, the first category that holds the mask becomes current. When no category
    // holds it, the current category keeps index -1.
    if (!selected) {
        const QStringList categories = library.findCategoriesWithScale(mask);
        if (!categories.isEmpty()) {
            const QString category = categories.first();
            const int index = library.indexOfScaleFromCategory(category, mask, 0);
            library.setCurrentCategory(category);
            library.setCurrentScaleIndex(category, index);
        }
    }

    // The browser is rebuilt only on a refresh, and only while the library is shown.
    if (centerScreen->libraryShown && refresh)
        centerScreen->updateBrowser();
}

void MainWnd::setBackgroundSwitches(bool on)
{
    if (on) {
        backgroundOn->show();
        backgroundOff->hide();
        tonicSwitch->setStatusCtrl();
        scaleSwitch->setStatusCtrl();
    } else {
        backgroundOff->show();
        backgroundOn->hide();
        tonicSwitch->setStatus(SwitchItem::switch_neutral, false);
        scaleSwitch->setStatus(SwitchItem::switch_neutral, false);
    }
    // The tonic keys are visible exactly when the background is on.
    for (TonicKeyItem* key : tonicKeyItems)
        key->setVisible(on);
}

void MainWnd::didCenterSceneChange()
{
    switch (centerScreen->sceneType) {
    case CenterScreen::SceneDefault:
        ui.scene1Button->raise();
        ui.scene2Button->lower();
        break;
    case CenterScreen::SceneClean:
        ui.scene1Button->raise();
        ui.scene2Button->raise();
        break;
    case CenterScreen::SceneMIDIinOut:
    case CenterScreen::SceneCredits:
        ui.scene1Button->lower();
        ui.scene2Button->lower();
        break;
    // Any other scene type leaves the buttons' order as it is.
    default:
        break;
    }
}

bool MainWnd::findPowerItemPosition(QPointF point)
{
    if (!powerItem)
        return false;
    auto* scene = qobject_cast<DiagramScene*>(ui.inKeyboardGraphicsView->scene());
    if (!scene)
        return false;

    const qreal h = powerItem->boundingRect().height();
    // The strip is 10 wide and half the item's height, starting 3 to the right of the point. With
    // h = 40 and a point at (100, 50), the strip is x 103, y 70, 10 by 20.
    const QRectF strip(point.x() + 3, point.y() + h / 2, 10, h / 2);
    // Header status is switched on only while the scene is hit-tested.
    headerController->setHeadersStatus(true);
    const QList<QGraphicsItem*> found = scene->items(strip, Qt::IntersectsItemShape, Qt::DescendingOrder);
    headerController->setHeadersStatus(false);

    // Items come topmost first, and the first header that swapHeader accepts wins. If none does,
    // restorePos puts the power item back.
    for (QGraphicsItem* item : found) {
        auto* header = dynamic_cast<ResizableItem*>(item);
        if (header && item->data(roleKind).toString() == QLatin1String("header")
            && scene->swapHeader(powerItem, header)) {
            qDebug() << "findPowerItemPosition found and swap";
            return true;
        }
    }
    qDebug() << "findPowerItemPosition not found";
    powerItem->restorePos();
    return false;
}
