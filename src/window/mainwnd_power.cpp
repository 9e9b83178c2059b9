#include "window/mainwnd.h"

#include "centre/abstractlistwidget.h"
#include "centre/centerscreen.h"
#include "centre/librarybutton.h"
#include "dialogs/abstractdialog.h"
#include "engine/poweritem.h"
#include "headers/headercontroller.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>
#include <cmath>

namespace {

bool isDialogTextField(QObject* watched)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    bool editable = false;
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        editable = !line->isReadOnly();
    else if (auto* text = qobject_cast<QTextEdit*>(widget))
        editable = !text->isReadOnly();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        editable = !plain->isReadOnly();
    if (!editable)
        return false;
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto* dialog = qobject_cast<AbstractDialog*>(up))
            return dialog->isRunning();
    return false;
}

// A key from the window system is delivered twice: to the top-level window's
// QWindow first, which passes it on to its focus widget. Both deliveries pass
// the application-wide filter, so the key is judged by the widget it is
// heading for, whichever of the two the filter sees.
QObject* keyReceiver(QObject* watched)
{
    if (auto* window = qobject_cast<QWindow*>(watched))
        return window->focusObject();
    return watched;
}

} // namespace

void MainWnd::setPower(bool on)
{
    powerItem->setPixmap(QPixmap(on ? QStringLiteral(":/Resources/Power/POWERBUTTONOn.png")
                                    : QStringLiteral(":/Resources/Power/POWERBUTTONOff.png")));
    powerItem->setSwithOn(on);
    powerItem->changeScaleByTonic();
    powerItem->setAllBlackBlue(on);
    setBackgroundSwitches(on);
    headerController->setHeadersStatus(on);
    centerScreen->accessOpen->setEnabled(on);
    // Only a click on the power switch enables the scale label; a power change
    // from MIDI, a stored state or a header action leaves it off.
    centerScreen->scaleLabel->setEnabled(false);
    if (on) {
        showLibraryScreen(centerScreen->libraryShownBeforePowerOff);
    } else {
        centerScreen->libraryShownBeforePowerOff = centerScreen->libraryShown;
        showLibraryScreen(false);
    }
}

void MainWnd::switchPower()
{
    if (!dialogOpen)
        setPower(!powerItem->isSwitchOn());
}

bool MainWnd::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        auto* list = qobject_cast<AbstractListWidget*>(watched);
        if (list && list->isDragging()) {
            const QPointF local = static_cast<QMouseEvent*>(event)->localPos();
            list->dropData(QPoint(int(std::floor(local.x() + 0.5)), int(std::floor(local.y() + 0.5))));
            return true;
        }
    }

    switch (type) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space) {
            // Names may hold blanks: in a running dialog's text field a
            // space is typing, not the power switch.
            if (dialogOpen && isDialogTextField(keyReceiver(watched)))
                break;
            if (!dialogOpen)
                setPower(!powerItem->isSwitchOn());
            return true;
        }
        // Neither keypad Enter nor Escape may accept or close the window or a dialog.
        if (key == Qt::Key_Enter || key == Qt::Key_Escape) {
            event->setAccepted(false);
            return true;
        }
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        event->setAccepted(false);
        return true;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void MainWnd::createSceneBack()
{
    auto* scene = new QGraphicsScene();
    scene->setSceneRect(0, 0, 952, 480);
    backgroundOn = scene->addPixmap(QPixmap(QStringLiteral(":/Resources/Background/BG_t_on-CM.png")));
    backgroundOff = scene->addPixmap(QPixmap(QStringLiteral(":/Resources/Background/BG_t_off.png")));
    backgroundOn->setPos(0, 0);
    backgroundOff->setPos(0, 0);
    backgroundOn->hide();
    scene->setBackgroundBrush(QBrush(Qt::transparent, Qt::SolidPattern));
    ui.backgroundGraphicsView->setScene(scene);
    ui.backgroundGraphicsView->setAttribute(Qt::WA_TransparentForMouseEvents);
}
