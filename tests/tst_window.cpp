/*
 * Drives one shared MainWnd through Qt Test slots to pin down its keyboard layout, power
 * switching, key routing, list drops, library selection and close behaviour. initTestCase builds
 * and shows the window once, and every test slot then works on that same instance. cleanup resets
 * dialogOpen, the clipboard, the library overlay and its remembered state, then powers off, so
 * each test after the first starts from the powered-off state. The helper classes in the anonymous
 * namespace record what reaches a widget: DropRecorder logs the drops the window's event filter
 * routes to a list, while KeyRecorder and KeyCounter log the keys that get through. The
 * data-driven tests pair a _data slot, which holds a table of key, focus and dialog cases with
 * their expected outcome, with a slot that replays each row.
 */
#include "centre/abstractlistwidget.h"
#include "centre/centerscreen.h"
#include "centre/librarybutton.h"
#include "dialogs/abstractdialog.h"
#include "engine/itemroles.h"
#include "engine/poweritem.h"
#include "engine/scalekeycontroller.h"
#include "engine/switchitem.h"
#include "engine/tonickeyitem.h"
#include "headers/anchorsgroup.h"
#include "headers/headercontroller.h"
#include "window/mainwnd.h"

#include <QClipboard>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include "windowinput.h"

namespace {

// A library list that records the drops the key filter routes to it.
class DropRecorder : public AbstractListWidget
{
public:
    explicit DropRecorder(QWidget* parent) : AbstractListWidget(parent) {}
    // Logs the point instead of acting on it and reports success, so the caller sees the drop as
    // taken.
    bool dropData(const QPoint& point) override
    {
        drops.append(point);
        return true;
    }
    QList<QPoint> drops;
    // Counts only the presses that actually reach the list, not those the window's filter
    // consumes.
    int presses = 0;

protected:
    // Counts the press, then hands it on, so the list's own press handling still runs.
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        AbstractListWidget::mousePressEvent(event);
    }
};

// Records the keys that reach it.
class KeyRecorder : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    QList<int> keys;

protected:
    // Logs the key before the base class sees it, so the key counts as arrived even when a
    // read-only edit then ignores it.
    void keyPressEvent(QKeyEvent* event) override
    {
        keys.append(event->key());
        QLineEdit::keyPressEvent(event);
    }
};

// Counts the key presses that get past the application-wide filter to the
// widget it watches.
class KeyCounter : public QObject
{
public:
    // Filters installed on the application run before this per-object filter, so it sees only the
    // key presses that those filters let through.
    explicit KeyCounter(QObject* watched) { watched->installEventFilter(this); }
    QList<int> keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent*>(event)->key());
        // Returns false so that the watched widget still receives every event.
        return false;
    }
};

// Puts a scale transfer record on the clipboard in the list's MIME format, which the window treats
// as a picked-up scale. The clipboard takes ownership of the QMimeData.
void pickUpScale()
{
    auto* data = new QMimeData;
    data->setData(QStringLiteral("melvarion/scaleitemmodeldata"),
                  AbstractListWidget::writeTransferRecord(0, QStringLiteral("A cat"), QStringLiteral("T"), 1));
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

class TestWindow : public QObject
{
    Q_OBJECT
private:
    MainWnd* w = nullptr;
    // Casts without a check, so it assumes the window's scale controller is a ScaleKeyController.
    ScaleKeyController* scales() const { return static_cast<ScaleKeyController*>(w->scaleController); }
    void powerOff() { w->setPower(false); }

private slots:
    void initTestCase()
    {
        w = new MainWnd();
        w->show();
        // Waits until the window is mapped, so later key and mouse events have a real target.
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    // Qt Test calls this after every test function and after each data row, so state changed by
    // one case does not leak into the next.
    void cleanup()
    {
        w->dialogOpen = false;
        QGuiApplication::clipboard()->clear();
        w->showLibraryScreen(false);
        // Forgets any library state remembered across a power-off, which setPower(true) would
        // otherwise restore, as libraryOverlayFollowsPower shows.
        w->centerScreen->libraryShownBeforePowerOff = false;
        powerOff();
    }

    void keysArePairedByNote()
    {
        // Each keyboard has 88 keys. Index 0 holds the highest note, 106, and the last index holds
        // 21, so both lists run from high to low. The input and output key at the same index carry
        // the same note.
        QCOMPARE(w->inKeyItems.size(), 88);
        QCOMPARE(w->outKeyItems.size(), 88);
        for (int i = 0; i < 88; ++i)
            QCOMPARE(w->inKeyItems[i]->data(roleNote).toInt(), w->outKeyItems[i]->data(roleNote).toInt());
        QCOMPARE(w->inKeyItems.first()->data(roleNote).toInt(), 106);
        QCOMPARE(w->inKeyItems.last()->data(roleNote).toInt(), 21);
    }

    void outputKeysSitRightOfAndAboveTheirInputKeys()
    {
        for (int i = 0; i < 88; ++i) {
            // Each output key sits (15, -20) from its input key. For example, the input key at
            // (399, 46) for note 60 puts its output key at (414, 26).
            QCOMPARE(w->outKeyItems[i]->pos(), w->inKeyItems[i]->pos() + QPointF(15, -20));
            // Both sides are cast to QGraphicsPixmapItem*, so the input key's partner and the
            // output key at the same index are compared as the same subobject.
            QCOMPARE(static_cast<QGraphicsPixmapItem*>(dynamic_cast<ResizableItem*>(w->inKeyItems[i])->partner),
                     static_cast<QGraphicsPixmapItem*>(dynamic_cast<QGraphicsPixmapItem*>(w->outKeyItems[i])));
        }
        QCOMPARE(w->findInNote(60)->pos(), QPointF(399, 46));
    }

    void hiddenFirstDegreeKeyComesLast()
    {
        // The last tonic item is the first-degree key: index 0, switched on, named P1, with its
        // note role held as the string "0" rather than an int. It is in no scene, yet it is still
        // one of the scale controller's keys.
        auto* key = dynamic_cast<TonicKeyItem*>(w->tonicItems.last());
        QVERIFY(key);
        QCOMPARE(key->index, 0);
        QVERIFY(key->on);
        QCOMPARE(key->data(roleNote).userType(), int(QMetaType::QString));
        QCOMPARE(key->data(roleNote).toString(), QStringLiteral("0"));
        QCOMPARE(key->data(roleName).toString(), QStringLiteral("P1"));
        QVERIFY(!key->scene());
        QVERIFY(scales()->keys.contains(key));
    }

    // Relies on construction and every cleanup leaving the window powered off. Both switches must
    // be neutral, tonic keys and headers hidden, each input key mapped to its own note and no key
    // pushed.
    void startsInThePowerOffState()
    {
        QVERIFY(!w->powerItem->isSwitchOn());
        QCOMPARE(w->powerItem->pos(), QPointF(288, 28));
        QVERIFY(w->backgroundOff->isVisible());
        QVERIFY(!w->backgroundOn->isVisible());
        QCOMPARE(w->tonicSwitch->status, SwitchItem::switch_neutral);
        QCOMPARE(w->scaleSwitch->status, SwitchItem::switch_neutral);
        for (TonicKeyItem* key : w->tonicKeyItems)
            QVERIFY(!key->isVisible());
        for (HeaderItem* header : w->headerController->headerItems)
            QVERIFY(!header->isVisible());
        for (QGraphicsItem* key : w->inKeyItems)
            QCOMPARE(key->data(roleMapping).toInt(), key->data(roleNote).toInt());
        QCOMPARE(w->objectName(), QStringLiteral("mainDialog"));
        for (QGraphicsItem* key : w->inKeyItems)
            QVERIFY(key->data(rolePlayState).toString() != QStringLiteral("pushed"));
        QCOMPARE(w->size(), QSize(677, 480));
    }

    void stackingOfPowerItemAndAnchors()
    {
        // Ascending order lists items from bottom to top, so a smaller index means drawn lower.
        // Every header must sit below the power item, and its anchors group above it.
        const QList<QGraphicsItem*> items = w->ui.inKeyboardGraphicsView->scene()->items(Qt::AscendingOrder);
        const int power = items.indexOf(w->powerItem);
        QVERIFY(power >= 0);
        for (HeaderItem* header : w->headerController->headerItems)
            QVERIFY(items.indexOf(header) < power);
        QVERIFY(items.indexOf(w->powerItem->anchorsGroup) > power);
    }

    void spaceTogglesPowerUnlessDialogRuns()
    {
        // Space on the keyboard view flips power on each press. Once dialogOpen is set, Space is
        // ignored; cleanup clears the flag again.
        QTest::keyClick(w->ui.inKeyboardGraphicsView, Qt::Key_Space);
        QVERIFY(w->powerItem->isSwitchOn());
        QTest::keyClick(w->ui.inKeyboardGraphicsView, Qt::Key_Space);
        QVERIFY(!w->powerItem->isSwitchOn());

        w->dialogOpen = true;
        QTest::keyClick(w->ui.inKeyboardGraphicsView, Qt::Key_Space);
        QVERIFY(!w->powerItem->isSwitchOn());
    }

    void keyFilter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("arrives");
        QTest::addColumn<bool>("togglesPower");
        // Space, keypad Enter and Escape are swallowed before they reach the field, and only Space
        // flips power. Return and letters pass through untouched.
        QTest::newRow("space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << false << true;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << false << false;
        QTest::newRow("escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << false << false;
        QTest::newRow("return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true << false;
        QTest::newRow("letter") << int(Qt::Key_A) << Qt::KeyboardModifiers() << true << false;
    }
    void keyFilter()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, arrives);
        QFETCH(bool, togglesPower);

        // A line edit on the window, destroyed at the end of the row. keyClick sends the key
        // straight to it, so only filters on the application or the widget can stop it.
        KeyRecorder field(w);
        field.show();
        const bool before = w->powerItem->isSwitchOn();
        QTest::keyClick(&field, Qt::Key(key), modifiers);
        QCOMPARE(field.keys.contains(key), arrives);
        QCOMPARE(w->powerItem->isSwitchOn() != before, togglesPower);
        // No key, Escape included, may hide the window.
        QVERIFY(w->isVisible());
    }

    void spaceInDialogFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("inDialog");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("arrives");
        QTest::addColumn<bool>("togglesPower");
        // Names hold blanks: a running dialog's text fields take the space.
        QTest::newRow("line edit of a running dialog") << "line" << true << true << true << false;
        QTest::newRow("text box of a running dialog") << "text" << true << true << true << false;
        // A read-only field stays empty whatever happens to the keys, so this row checks only the
        // power state.
        QTest::newRow("read-only line edit of a running dialog") << "readonly" << true << true << false << false;
        QTest::newRow("line edit outside it while it runs") << "line" << false << true << false << false;
        // A dialog shown with show() rather than exec() does not count as running, so Space flips
        // power here just as it does elsewhere.
        QTest::newRow("line edit of a dialog shown without waiting") << "line" << true << false << false << true;
    }
    void spaceInDialogFields()
    {
        QFETCH(QString, field);
        QFETCH(bool, inDialog);
        QFETCH(bool, running);
        QFETCH(bool, arrives);
        QFETCH(bool, togglesPower);

        // Sized like the window so that it covers it. Fields created with the dialog as parent die
        // with it.
        AbstractDialog dialog(w);
        dialog.resize(w->size());
        QWidget* target = nullptr;
        // Chooses whether the field lives in the dialog or on the window behind it.
        QWidget* owner = inDialog ? static_cast<QWidget*>(&dialog) : w;
        if (field == "text") {
            target = new QTextEdit(owner);
        } else {
            auto* line = new KeyRecorder(owner);
            line->setReadOnly(field == "readonly");
            target = line;
        }
        target->setGeometry(10, 10, 120, 20);
        target->show();

        const bool before = w->powerItem->isSwitchOn();
        auto typeSpace = [&]() {
            target->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(target, "a b");
        };
        // exec() blocks in its own event loop, so the typing is queued with a zero timer to run
        // inside that loop, and reject() then ends it.
        if (running) {
            QTimer::singleShot(0, &dialog, [&]() {
                typeSpace();
                dialog.reject();
            });
            dialog.exec();
        } else {
            dialog.show();
            typeSpace();
        }
        const QString typed = field == "text" ? static_cast<QTextEdit*>(target)->toPlainText()
                                              : static_cast<QLineEdit*>(target)->text();
        // The text shows whether the space got through. An editable field of a running dialog
        // reads "a b"; otherwise the space is dropped and the field reads "ab". A read-only field
        // reads empty.
        const QString expected = field == "readonly" ? QString() : arrives ? QStringLiteral("a b") : QStringLiteral("ab");
        QCOMPARE(typed, expected);
        QCOMPARE(w->powerItem->isSwitchOn() != before, togglesPower);
        // A field parented to the window is not freed with the dialog, so it is deleted here.
        if (!inDialog)
            delete target;
    }

    // Keys as a real keyboard gives them: the window's own QWindow sees each
    // one before the widget with the focus does.
    void keysThroughTheWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("focus");  // what has the focus; "outside" is a line edit of the window
        QTest::addColumn<QString>("dialog"); // "none", "running", "shown" (without waiting)
        QTest::addColumn<bool>("arrives");
        QTest::addColumn<bool>("togglesPower");

        const int space = Qt::Key_Space;
        const int escape = Qt::Key_Escape;
        const int enter = Qt::Key_Enter;
        const Qt::KeyboardModifiers none;
        const Qt::KeyboardModifiers keypad(Qt::KeypadModifier);
        // Same rules as spaceInDialogFields, but the keys enter through the window. Space flips
        // power unless a dialog is running; in that case editable fields receive it, while
        // read-only fields, buttons and fields outside the dialog get nothing.
        QTest::newRow("space on the keyboard view") << space << none << "view" << "none" << false << true;
        QTest::newRow("space in a line edit, no dialog") << space << none << "outside" << "none" << false << true;
        QTest::newRow("space in a running dialog's line edit")
            << space << none << "line" << "running" << true << false;
        QTest::newRow("space in a running dialog's text box")
            << space << none << "text" << "running" << true << false;
        QTest::newRow("space in a running dialog's read-only line edit")
            << space << none << "readonly" << "running" << false << false;
        // A focused button must never take Space or keypad Enter as a click; the test expects zero
        // clicks in every row.
        QTest::newRow("space on a running dialog's button")
            << space << none << "button" << "running" << false << false;
        QTest::newRow("space in a line edit outside the running dialog")
            << space << none << "outside" << "running" << false << false;
        QTest::newRow("space in the line edit of a dialog shown without waiting")
            << space << none << "line" << "shown" << false << true;
        QTest::newRow("escape on the keyboard view") << escape << none << "view" << "none" << false << false;
        QTest::newRow("escape in a running dialog's line edit")
            << escape << none << "line" << "running" << false << false;
        QTest::newRow("keypad enter on the keyboard view") << enter << keypad << "view" << "none" << false << false;
        QTest::newRow("keypad enter on a running dialog's button")
            << enter << keypad << "button" << "running" << false << false;
        QTest::newRow("return in a running dialog's line edit")
            << int(Qt::Key_Return) << none << "line" << "running" << true << false;
        QTest::newRow("a letter in a running dialog's line edit")
            << int(Qt::Key_A) << none << "line" << "running" << true << false;
    }
    void keysThroughTheWindow()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, focus);
        QFETCH(QString, dialog);
        QFETCH(bool, arrives);
        QFETCH(bool, togglesPower);

        AbstractDialog overlay(w);
        overlay.resize(w->size());
        // The outside line edit belongs to the window, so the scoped pointer deletes it at the end
        // of the row. Targets parented to overlay die with it.
        QScopedPointer<QWidget> outside;
        QWidget* target = nullptr;
        if (focus == "view") {
            target = w->ui.inKeyboardGraphicsView;
        } else if (focus == "outside") {
            outside.reset(new QLineEdit(w));
            target = outside.data();
        } else if (focus == "text") {
            target = new QTextEdit(&overlay);
        } else if (focus == "button") {
            target = new QPushButton(QStringLiteral("OK"), &overlay);
        } else {
            auto* line = new QLineEdit(&overlay);
            line->setReadOnly(focus == "readonly");
            target = line;
        }
        target->setGeometry(10, 10, 120, 24);
        target->show();
        // Counts the keys that reach the target after any application-wide filter has run.
        KeyCounter counter(target);
        int clicks = 0;
        // Only buttons are connected, and clicks must stay 0 afterwards.
        if (auto* button = qobject_cast<QPushButton*>(target))
            connect(button, &QPushButton::clicked, this, [&clicks]() { ++clicks; });

        const bool before = w->powerItem->isSwitchOn();
        bool focused = false;
        bool stillRunning = false;
        // Records whether focus really landed, so a failed focus change cannot pass as a filtered
        // key. It also records whether the dialog was still running after the key, so a key that
        // ends the dialog fails the row.
        auto press = [&]() {
            target->setFocus(Qt::OtherFocusReason);
            focused = QApplication::focusWidget() == target;
            windowinput::key(w, Qt::Key(key), modifiers);
            stillRunning = overlay.isRunning() && overlay.isVisible();
        };
        if (dialog == "running") {
            QTimer::singleShot(0, &overlay, [&]() {
                press();
                overlay.reject();
            });
            overlay.exec();
            // Each running row checks that the key itself left the dialog open; only the queued
            // reject() closes it.
            QVERIFY(stillRunning);
        } else {
            if (dialog == "shown")
                overlay.show();
            press();
        }
        QVERIFY(focused);
        QCOMPARE(counter.keys.contains(key), arrives);
        QCOMPARE(w->powerItem->isSwitchOn() != before, togglesPower);
        QCOMPARE(clicks, 0);
        QVERIFY(w->isVisible());
    }

    void touchIsFilteredAndNotAccepted()
    {
        // The accepted flag is set beforehand so the check can see the filter clear it. The filter
        // consumes the TouchBegin at the keyboard view yet leaves it unaccepted.
        QTouchEvent touch(QEvent::TouchBegin);
        touch.setAccepted(true);
        QVERIFY(w->eventFilter(w->ui.inKeyboardGraphicsView, &touch));
        QVERIFY(!touch.isAccepted());
    }

    void pressOnListWithPickedUpScaleBecomesDrop()
    {
        DropRecorder list(w);
        list.setGeometry(0, 0, 100, 100);
        list.show();

        // With an empty clipboard, a click on the list is not a drop.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, 20));
        QCOMPARE(list.drops.size(), 0);

        pickUpScale();
        // Once a scale is picked up, a press on the list becomes a drop at the rounded point, so
        // (10.5, 20.4) is expected to arrive as (11, 20). The filter reports the event as handled.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10.5, 20.4), Qt::LeftButton, Qt::LeftButton, {});
        QVERIFY(w->eventFilter(&list, &press));
        QCOMPARE(list.drops, QList<QPoint>({QPoint(11, 20)}));

        // A double-click does not add a second drop.
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton, {});
        w->eventFilter(&list, &doubleClick);
        QCOMPARE(list.drops.size(), 1);
    }

    void setPowerSetsLibraryButtons_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void setPowerSetsLibraryButtons()
    {
        QFETCH(bool, on);
        // The label is enabled first, so the check shows that setPower disables the scale label
        // both when powering on and when powering off.
        w->centerScreen->scaleLabel->setEnabled(true);
        w->setPower(on);
        QVERIFY(!w->centerScreen->scaleLabel->enabled);
        // accessOpen and the two backgrounds follow the power state. Header 63 is shown only when
        // powered on; header 49 stays hidden either way.
        QCOMPARE(w->centerScreen->accessOpen->enabled, on);
        QCOMPARE(w->backgroundOn->isVisible(), on);
        QCOMPARE(w->backgroundOff->isVisible(), !on);
        QCOMPARE(w->headerController->findHeader(63)->isVisible(), on);
        QVERIFY(!w->headerController->findHeader(49)->isVisible());
    }

    void libraryOverlayFollowsPower()
    {
        // Open while the remembered state is closed: power on closes it.
        w->setPower(true);
        w->showLibraryScreen(true);
        // Powering on while already on still applies the remembered closed state.
        w->setPower(true);
        QVERIFY(!w->centerScreen->libraryShown);

        // Power off while open, then on: it opens again.
        w->showLibraryScreen(true);
        w->setPower(false);
        QVERIFY(!w->centerScreen->libraryShown);
        w->setPower(true);
        QVERIFY(w->centerScreen->libraryShown);

        // Two power-offs in a row forget it.
        w->setPower(false);
        w->setPower(false);
        w->setPower(true);
        QVERIFY(!w->centerScreen->libraryShown);
    }

    void backgroundViewTakesNoClick()
    {
        // Mouse events pass through the background view to whatever lies beneath it.
        QVERIFY(w->ui.backgroundGraphicsView->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void backgroundSwitchesOff()
    {
        // Starts the scale controller from a known off state; setSwitchOff at the end restores it.
        scales()->setSwitchOn(false);
        // With the background switches on, the scale switch shows on. Switching them off returns
        // both switches to neutral and hides every tonic key.
        w->setBackgroundSwitches(true);
        QCOMPARE(w->scaleSwitch->status, SwitchItem::switch_on);
        w->setBackgroundSwitches(false);
        QCOMPARE(w->tonicSwitch->status, SwitchItem::switch_neutral);
        QCOMPARE(w->scaleSwitch->status, SwitchItem::switch_neutral);
        for (TonicKeyItem* key : w->tonicKeyItems)
            QVERIFY(!key->isVisible());
        scales()->setSwitchOff(false);
    }

    void scaleMatchSelectsInLibrary()
    {
        DatabaseLibrary& lib = w->library;
        const QString major = QStringLiteral("xoxoxxoxoxox");
        const QString modes = QStringLiteral("1 - Major Scale Modes");
        const QString exotic = QStringLiteral("8 - Exotic Scales");
        scales()->setScaleModifier(major, true);

        // Listed in the current category: it stays current.
        lib.setCurrentCategory(modes);
        // The matched scale is in the current category, so the match mark is set, the category is
        // unchanged and the scale is selected at index 1.
        w->checkScaleMatches(true);
        QVERIFY(w->centerScreen->matches);
        QCOMPARE(lib.currentCategory(), modes);
        QCOMPARE(lib.currentScaleIndex(modes), 1);

        // Listed in several categories but not the current one: the most
        // recently selected of them becomes current.
        const QString misc = QStringLiteral("9 - Miscellaneous");
        // Adds major to exotic so it is listed in more than one category. The returned index is
        // only checked to be valid, and the entry is removed after the checks.
        QVERIFY(lib.appendScaleToCategory(exotic, major) >= 0);
        lib.setCurrentCategory(exotic);
        // Selecting exotic and then misc makes exotic the most recently selected category holding
        // major, while misc stays current.
        lib.setCurrentCategory(misc);
        w->checkScaleMatches(true);
        QCOMPARE(lib.currentCategory(), exotic);
        QCOMPARE(lib.currentScale(), major);
        QCOMPARE(lib.findCategoriesWithScale(major).first(), exotic);
        // Searching from position 0 finds the appended entry, which is then removed so later tests
        // see the library as it was.
        lib.removeScaleFromCategory(exotic, lib.indexOfScaleFromCategory(exotic, major, 0));

        // A temporary user scale: no mark, selection cleared.
        const QString odd = QStringLiteral("xxoxxoxoxxxo");
        lib.setCurrentCategory(exotic);
        scales()->setScaleModifier(odd, true);
        // odd matches no library scale, so the match mark clears and exotic stays current with no
        // scale selected (-1).
        w->checkScaleMatches(true);
        QVERIFY(!w->centerScreen->matches);
        QCOMPARE(lib.currentCategory(), exotic);
        QCOMPARE(lib.currentScaleIndex(exotic), -1);
        // Restores major as the current modifier for later tests.
        scales()->setScaleModifier(major, true);
    }

    void centreModesRestackClickAreas()
    {
        // Gives the difference between the two buttons' positions in the child list, which follows
        // their stacking order. A negative value means scene1Button lies under scene2Button.
        auto order = [this] { return w->children().indexOf(w->ui.scene1Button) - w->children().indexOf(w->ui.scene2Button); };
        // SceneNone leaves the order as it is. SceneClean puts scene1Button under scene2Button,
        // and SceneDefault does the reverse.
        w->centerScreen->sceneType = CenterScreen::SceneNone;
        const int before = order();
        w->didCenterSceneChange();
        QCOMPARE(order(), before);
        w->centerScreen->sceneType = CenterScreen::SceneClean;
        w->didCenterSceneChange();
        QVERIFY(order() < 0);
        w->centerScreen->sceneType = CenterScreen::SceneDefault;
        w->didCenterSceneChange();
        QVERIFY(order() > 0);
    }

    void powerPositionFallsBackHome()
    {
        // For a point far off the window the search returns false, and the power item stays at its
        // home (288, 28).
        QVERIFY(!w->findPowerItemPosition(QPointF(-500, 600)));
        QCOMPARE(w->powerItem->pos(), QPointF(288, 28));
    }

    void closingRejectsThenDones()
    {
        // Closing the window emits rejected and finished(Rejected) once each, then hides it. The
        // window is shown again so later tests have a visible target.
        QSignalSpy rejected(w, &QDialog::rejected);
        QSignalSpy finished(w, &QDialog::finished);
        w->close();
        QCOMPARE(rejected.count(), 1);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
        QVERIFY(!w->isVisible());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
};

// Creates the application object and runs the private slots of TestWindow in declaration order.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
