/*
 * Drives the main window's header keys end to end through Qt Test. One MainWnd is built in
 * initTestCase and shared by every test function, and cleanup returns it to its start-up presets,
 * live tonic, scale, axis and power item after each function. Tests reach the header controller,
 * the tonic and scale key controllers, the anchor group and the keyboard scene through small
 * accessors. They change state either in process (setLive, or controller slots invoked by name) or
 * through synthesized mouse, key and MIDI events. Session helpers run scripted or seeded random
 * steps and, after each step, check that every header shows what it would bring back.
 */
#include <QtTest>

#include "dialogs/alertwidget.h"
#include "engine/itemroles.h"
#include "engine/poweritem.h"
#include "engine/roaddrawing.h"
#include "engine/scalekeycontroller.h"
#include "engine/tonickeycontroller.h"
#include "headers/anchoritem.h"
#include "headers/anchorsgroup.h"
#include "headers/diagramscene.h"
#include "headers/headercontroller.h"
#include "headers/headeritem.h"
#include "records/tonickeydata.h"
#include "window/mainwnd.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyleOptionGraphicsItem>

#include <functional>

namespace {

// Twelve-character scale masks for three scales the library holds; aeolian is checked to exist as
// a library record in initTestCase.
const QString ionian = QStringLiteral("xoxoxxoxoxox");
const QString aeolian = QStringLiteral("xoxxoxoxxoxo");
const QString lydian = QStringLiteral("xoxoxoxxoxox");
// Masks that no built-in scale has.
const QString oddMask1 = QStringLiteral("xxxxxxxxxxxo");
// initTestCase checks that no library role holds any of these four masks, so each one forces a
// temporary user record.
const QString oddMask2 = QStringLiteral("xxxxxxxxxxox");
const QString oddMask3 = QStringLiteral("xxxxxxxxxoxx");
const QString oddMask4 = QStringLiteral("xxxxxxxxoxxx");

// Shared with captureDebug, because a plain function pointer installed as the message handler
// cannot carry state; null means no capture is running.
QStringList* capturedLines = nullptr;

// Message handler that keeps only qDebug lines, and only while a DebugCapture has pointed
// capturedLines at its list.
void captureDebug(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Warnings and other message types are dropped and never reach the previous handler.
    if (capturedLines && type == QtDebugMsg)
        capturedLines->append(message);
}

// Collects the debug stream while it lives.
struct DebugCapture
{
    // Debug lines captured in the order they were logged.
    QStringList lines;
    // The handler that was installed before this capture, put back by the destructor.
    QtMessageHandler previous;
    // Only one capture may live at a time: the destructor of any capture clears the shared
    // pointer, which would also silence an outer one.
    DebugCapture()
    {
        capturedLines = &lines;
        // The handler goes in after the pointer is set, so no message arrives while capturedLines
        // is still null.
        previous = qInstallMessageHandler(captureDebug);
    }
    ~DebugCapture()
    {
        // Restores the handler first and then drops the pointer, so a late message cannot reach a
        // list that is going away.
        qInstallMessageHandler(previous);
        capturedLines = nullptr;
    }
    // Counts exact, whole-line matches, so a message with extra text around it is not counted.
    int count(const QString& line) const { return lines.count(line); }
};

// Builds a preset with both scenic names empty. The tonic is passed as the third argument only
// when tonicOn, and always as the fifth, so a tonic-off preset still stores its tonic data. Anchor
// validity and position default to invalid and 0.
header_data preset(const QString& tonic, bool tonicOn, const QString& mask, bool scaleOn, bool anchorValid = false,
                   int anchorPos = 0)
{
    header_data d(QString(), QString(), tonicOn ? tonic : QString(), tonicOn, tonic, scaleOn, mask);
    d.AnchorValid = anchorValid;
    d.AnchorPos = anchorPos;
    return d;
}

// Flattens a preset into strings so that QCOMPARE of two presets prints which field differs. The
// order is NameScenic1, NameScenic2, NameTonic, tonic switch, TonicData, scale switch, ScaleData,
// anchor validity, AnchorPos.
QStringList fields(const header_data& d)
{
    return {d.NameScenic1, d.NameScenic2, d.NameTonic, d.TonicOn ? "on" : "off", d.TonicData,
            d.ScaleOn ? "on" : "off", d.ScaleData, d.AnchorValid ? "valid" : "invalid", QString::number(d.AnchorPos)};
}

} // namespace

// Qt Test class whose private slots run in declaration order, each followed by cleanup. The
// accessors always read through the shared window, so they see objects the window replaces.
class TestHeaders : public QObject
{
    Q_OBJECT

private slots:
    // initTestCase runs once before every other slot and records the start-up state that cleanup
    // restores; cleanup runs after each test function and after each data row.
    void initTestCase();
    void cleanup();

    void startUp_data();
    void startUp();
    void visibilityFollowsPowerAndPowerKey();

    void activationWritesBackAndLoads();
    void activationWithPowerOffOnlyWritesBack();
    void headerMadeActiveWithPowerOffKeepsItsPreset();
    void headerBringsBackWhatItShows_data();
    void headerBringsBackWhatItShows();
    void presetsStayWholeInAnySession_data();
    void presetsStayWholeInAnySession();
    void formerHeaderWithTonicOffKeepsItsAxis();
    void axisFollowsNewHeader_data();
    void axisFollowsNewHeader();
    void reactivationAndOpenDialogWriteNothing();
    void clickOnHeaderActivatesIt();
    void prevAndNextSkipThePowerKey();

    void temporaryRecordsAreSharedAndRemoved();
    void ownNumberIsFreedWhenMaskChanges();
    void findMinUserNum_data();
    void findMinUserNum();

    void setStatusLoadsPictureOfTypeAndStatus_data();
    void setStatusLoadsPictureOfTypeAndStatus();
    void setStatusReloadsOnlyOnChange();
    void paintShowsTonicOnlyWhenOn_data();
    void paintShowsTonicOnlyWhenOn();
    void itemOperations();
    void bulkAccess();

    void menuEntriesAndPasteEnabling();
    void copyAndPaste();
    void lockAndUnlockInactive();
    void lockAndUnlockActive();
    void resetAndEmpty();
    void eraseAll_data();
    void eraseAll();
    void resetAllRestoresBuiltIns();

    void sceneWritesOneLinePerLeftClick_data();
    void sceneWritesOneLinePerLeftClick();
    void swapHeaderWithPowerItem();

    void anchorPressTakenOnlyOverTheBar_data();
    void anchorPressTakenOnlyOverTheBar();
    void anchorReleaseStoresTruncatedAxis_data();
    void anchorReleaseStoresTruncatedAxis();
    void anchorRefreshFadesOffKeyboardMarks_data();
    void anchorRefreshFadesOffKeyboardMarks();
    void findAnchorByName_data();
    void findAnchorByName();

private:
    // The header controller is a public member of the window, while the key controllers come from
    // getters.
    HeaderController* hc() const { return window->headerController; }
    // Looks a header up by its MIDI key number, for example 63 for D#4. The call dereferences the
    // result unchecked, so only the 36 black keys from 22 to 106 may be passed.
    HeaderItem* header(int key) const { return hc()->findHeader(key); }
    TonicKeyController* tonic() const { return window->tonicKeyController(); }
    ScaleKeyController* scale() const { return window->scaleKeyController(); }
    AnchorsGroup* group() const { return window->powerItem->anchorsGroup; }
    // A null result means the in-keyboard view's scene is not a DiagramScene; initTestCase refuses
    // to run in that case.
    DiagramScene* inScene() const { return qobject_cast<DiagramScene*>(window->ui.inKeyboardGraphicsView->scene()); }
    void setLive(const QString& tonicName, bool tonicOn, const QString& mask, bool scaleOn, int axis);
    // Calls a controller slot by name on a header, the way the context menu does.
    void invoke(const char* slot, HeaderItem* target);
    int eraseAllAnswered(const QString& button);
    // Sends one synthesized mouse event straight to the in-keyboard scene and reports whether any
    // item accepted it.
    bool sceneMouse(QEvent::Type type, QPointF scenePos, Qt::MouseButton button, Qt::MouseButtons buttons);
    QPoint windowPointOf(HeaderItem* h) const;
    void pickFromMenu(HeaderItem* h, const QString& entry, bool powerKeyFirst);
    void runStep(const QString& step);
    QString presetFault() const;
    // Runs the step of a session; what went wrong, with the steps so far.
    QString sessionStep(QStringList& done, const QString& step);

    // Built once in initTestCase and shared by every test.
    MainWnd* window = nullptr;
    // Presets of all 36 headers at start-up, in headerItems order; cleanup and
    // resetAllRestoresBuiltIns compare against them.
    QList<header_data> startPresets;
    QString startTonic;
    QString startMask;
    // Start-up position of the power item, which swapHeaderWithPowerItem moves.
    QPointF startPowerPos;
};

void TestHeaders::initTestCase()
{
    // Shown and exposed before any test, because several tests click through the real window and
    // its views.
    window = new MainWnd();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(tonic() && scale() && group() && inScene());
    // The temporary-record tests rely on the four odd masks being unknown to every role of the
    // library.
    for (const QString& mask : {oddMask1, oddMask2, oddMask3, oddMask4})
        QVERIFY(!window->library.containsScale(mask, DatabaseLibrary::AnyRole));
    QVERIFY(window->library.containsScale(aeolian, DatabaseLibrary::LibraryRole));
    // Captured before any test changes a header, so every later cleanup restores exactly these
    // presets.
    hc()->getHeadersData(startPresets);
    startTonic = tonic()->activeKey->name();
    startMask = scale()->scaleModifier();
    startPowerPos = window->powerItem->pos();
}

// Puts the window back into its start-up state.
void TestHeaders::cleanup()
{
    // Cleared first because setActiveHeader leaves the active header as it is while a dialog is
    // open, which would block the reset below.
    window->dialogOpen = false;
    // The power goes off before presets change, so the remaining steps act with the power off.
    if (window->powerItem->isSwitchOn())
        window->setPower(false);
    window->powerItem->setLastPos(startPowerPos);
    // Puts the power item back over key 49 and switched off, so header 49 is the hidden one again.
    window->powerItem->setCoveredNote(49);
    window->powerItem->setSwithOn(false);
    // Header 63 becomes active again; every other header is then forced to the inactive status so
    // that no highlight survives.
    hc()->setActiveHeader(header(63), false);
    for (HeaderItem* h : hc()->headerItems)
        if (h != header(63))
            h->setStatus(HeaderItem::status_deactive);
    // Live scale and tonic go back to their start-up values, and both switches go off.
    scale()->setScaleModifier(startMask, true);
    tonic()->setTonicModifier(startTonic, false, true);
    tonic()->setSwitchOff(false);
    scale()->setSwitchOff(false);
    group()->setPos(0, 0);
    // Restoring presets after the live state means the start-up presets overwrite anything a
    // write-back put into header 63.
    hc()->reloadHeaders(startPresets);
    // An empty position list is passed and then every header is put back on its home position,
    // undoing moves and updatePostions tests.
    hc()->updatePostions(QList<QPointF>());
    for (HeaderItem* h : hc()->headerItems)
        h->setPos(h->homePos);
    // Hides every header again, as at start-up with the power off.
    hc()->setHeadersStatus(false);
    // The clipboard and the header of the last context menu are cleared so that paste enabling
    // starts from an empty clipboard.
    hc()->clipboard = header_data();
    hc()->clipboardValid = false;
    hc()->contextHeader = nullptr;
    window->powerItem->changeScaleByTonic();
}

// Sets the live tonic, the scale mask, their two switches and the axis in process. The axis is the
// anchor group's x; y is kept.
void TestHeaders::setLive(const QString& tonicName, bool tonicOn, const QString& mask, bool scaleOn, int axis)
{
    tonic()->setTonicModifier(tonicName, false, true);
    if (tonicOn)
        tonic()->setSwitchOn(false);
    else
        tonic()->setSwitchOff(false);
    scale()->setScaleModifier(mask, true);
    if (scaleOn)
        scale()->setSwitchOn(false);
    else
        scale()->setSwitchOff(false);
    group()->setPos(axis, group()->y());
}

// Menu slots act on contextHeader, so it is set before the slot runs. A QVERIFY that fails here
// returns only from this helper; the caller keeps going with the test already marked failed.
void TestHeaders::invoke(const char* slot, HeaderItem* target)
{
    hc()->contextHeader = target;
    QVERIFY(QMetaObject::invokeMethod(hc(), slot));
}

// Runs "Erase all" and answers its alert with the button of that caption.
int TestHeaders::eraseAllAnswered(const QString& button)
{
    // Read by the caller after invoke returns, so the count is only right if the timer fires
    // inside the loop the alert runs while eraseAll is blocked.
    int alerts = 0;
    QTimer::singleShot(0, this, [&] {
        // Only alerts that are running count; a closed alert left among the window's children is
        // skipped.
        const QList<AlertWidget*> open = window->findChildren<AlertWidget*>();
        for (AlertWidget* alert : open) {
            if (!alert->isRunning())
                continue;
            ++alerts;
            // Clicks every button whose text matches the caption exactly; an unknown caption
            // clicks nothing and the alert stays open.
            for (QPushButton* b : alert->findChildren<QPushButton*>())
                if (b->text() == button)
                    b->click();
        }
    });
    // The alert is raised through the menu slot for header 63; eraseAll is expected to act on all
    // headers, whichever header is passed.
    invoke("eraseAll", header(63));
    return alerts;
}

bool TestHeaders::sceneMouse(QEvent::Type type, QPointF scenePos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // Without a widget the scene hit-tests the exact scene point.
    QGraphicsSceneMouseEvent event(type);
    // The button-down position matches the event position, so a move event afterwards measures its
    // drag from this point.
    event.setScenePos(scenePos);
    event.setButtonDownScenePos(button, scenePos);
    event.setButton(button);
    event.setButtons(buttons);
    // Starts unaccepted, so the return value reports only what the receiving item did.
    event.setAccepted(false);
    QApplication::sendEvent(inScene(), &event);
    return event.isAccepted();
}

// Where a user clicks a header: on its names, which no neighbour covers.
QPoint TestHeaders::windowPointOf(HeaderItem* h) const
{
    QGraphicsView* view = window->ui.inKeyboardGraphicsView;
    // Takes the centre of the union of both name rectangles in item coordinates, maps it to scene
    // and then view coordinates.
    const QPoint inView = view->mapFromScene(h->mapToScene(QRectF(h->name1Rect).united(h->name2Rect).center()));
    // Aborts the whole run rather than failing one test, because a click on a covered point would
    // reach another item and make the results meaningless.
    if (view->itemAt(inView) != h)
        qFatal("header %d is covered where it is clicked", h->key);
    // Converts to window coordinates, since the click is later sent to the window's own native
    // handle.
    const QPoint at = view->viewport()->mapTo(window, inView);
    if (window->childAt(at) != view->viewport())
        qFatal("header %d lies outside the window's part of the keyboard", h->key);
    return at;
}

// A right click on the header through the window opens its menu; the entry
// is clicked in the menu's own window, after the Space key when asked.
void TestHeaders::pickFromMenu(HeaderItem* h, const QString& entry, bool powerKeyFirst)
{
    // The last action with that exact text wins; separators have no text and never match.
    QAction* action = nullptr;
    for (QAction* a : hc()->menu->actions())
        if (a->text() == entry)
            action = a;
    QVERIFY2(action, qPrintable(entry));
    bool opened = false;
    bool picked = false;
    // Queued with a zero timeout so that it runs inside the menu's modal loop, started by the
    // right click below.
    QTimer::singleShot(0, this, [&] {
        QMenu* menu = hc()->menu;
        // If the menu did not open, nothing is clicked and the QVERIFY on opened reports it.
        opened = menu->isVisible();
        if (!opened)
            return;
        // The Space key goes to the main window while the menu is open, toggling the power under
        // the open menu.
        if (powerKeyFirst)
            QTest::keyClick(window->windowHandle(), Qt::Key_Space);
        // The connection exists only for this one click and is removed again before the lambda
        // returns.
        connect(action, &QAction::triggered, this, [&picked] { picked = true; });
        // Clicks the middle of the entry inside the menu's own window, so the menu takes the click
        // as a user's choice.
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(action).center());
        disconnect(action, &QAction::triggered, this, nullptr);
        // Never leave the test waiting in the menu's loop.
        if (menu->isVisible())
            menu->close();
    });
    // Blocks until the menu's loop ends, so opened and picked are set once this returns.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, windowPointOf(h));
    QVERIFY(opened);
    QVERIFY(picked);
}

// One step of a session: "power" (the Space key), "key N" (a MIDI note on
// and off of key N), "activate N" (in process), "menu N Entry" and
// "menu-space N Entry" (the menu of header N, with the Space key pressed
// while it is open), "tonic X" and "axis X" (live edits, in process).
// A header made active with the power on must bring back what it showed.
void TestHeaders::runStep(const QString& step)
{
    // Steps are split on single spaces; menu entries with spaces are joined back from the third
    // word on.
    const QStringList words = step.split(' ');
    const QString kind = words.first();
    // Power before the step, used both to check the toggle and to choose what a key step must have
    // done.
    const bool power = window->powerItem->isSwitchOn();
    if (kind == "power") {
        // Space toggles the power, and the check demands that it actually flipped.
        QTest::keyClick(window->windowHandle(), Qt::Key_Space);
        QCOMPARE(window->powerItem->isSwitchOn(), !power);
        RoadDrawing::flush();
    } else if (kind == "key" || kind == "activate") {
        const int note = words.at(1).toInt();
        HeaderItem* target = header(note);
        // The header's preset and the axis are captured before the step, because activation may
        // write back over them.
        const bool wasActive = hc()->activeHeader == target;
        const header_data shown = target->data;
        const qreal axisBefore = group()->x();
        if (kind == "key") {
            // A MIDI note-on with velocity 100, then a note-off, for the header's key number.
            window->pushKeySlot({0x90, note, 100});
            window->pushKeySlot({0x80, note, 0});
        } else {
            hc()->setActiveHeader(target, true);
        }
        RoadDrawing::flush();
        // Reactivating the active header is expected to change nothing, so there is nothing more
        // to check.
        if (wasActive)
            return;
        // With the power off a key only plays its note, while an in-process activation always
        // takes effect.
        QCOMPARE(hc()->activeHeader == target, power || kind == "activate");
        if (power) {
            // A preset with its tonic on sets the live tonic and moves the axis to its stored
            // position, or to 0 when the stored one is invalid. With its tonic off the axis stays
            // where it was.
            if (shown.TonicOn) {
                QCOMPARE(tonic()->tonicModifier(), shown.NameTonic);
                QCOMPARE(group()->x(), qreal(shown.AnchorValid ? shown.AnchorPos : 0));
            } else {
                QCOMPARE(group()->x(), axisBefore);
            }
            if (shown.ScaleOn)
                QCOMPARE(scale()->scaleModifier(), shown.ScaleData);
        }
    } else if (kind == "menu" || kind == "menu-space") {
        // Menu steps need the power on, since headers are hidden while it is off.
        QVERIFY(power);
        pickFromMenu(header(words.at(1).toInt()), words.mid(2).join(' '), kind == "menu-space");
        // A plain menu step leaves the power on; menu-space pressed Space once while the menu was
        // open, so the power ends off.
        QCOMPARE(window->powerItem->isSwitchOn(), kind == "menu");
        RoadDrawing::flush();
    } else if (kind == "tonic") {
        QVERIFY(power);
        // The tonic switch is put on first so that the edit is a live, sounding tonic.
        tonic()->setSwitchOn(true);
        QVERIFY(tonic()->setTonicModifier(words.at(1), true, true));
    } else if (kind == "axis") {
        QVERIFY(power);
        // Moves the anchor group and refreshes its marks, as a user drag would.
        group()->setPos(words.at(1).toInt(), group()->y());
        group()->refresh();
    } else {
        QFAIL(qPrintable("unknown step " + step));
    }
}

// What a header shows is what it brings back: the active header whose preset
// the keys play shows the live tonic and scale; every other header shows the
// tonic it stores.
QString TestHeaders::presetFault() const
{
    for (HeaderItem* h : hc()->headerItems) {
        const header_data& d = h->data;
        const QString name = QString("header %1 (%2): ").arg(h->key).arg(fields(d).join(' '));
        // The active header counts as live only once its preset was loaded; an active header
        // chosen with the power off falls under the other branch.
        if (h == hc()->activeHeader && hc()->activePresetLoaded()) {
            // Compares the switches first and the names only where the switch is on, so a
            // tonic-off header may keep any name.
            if (d.TonicOn != tonic()->switchOn || (d.TonicOn && d.NameTonic != tonic()->tonicModifier()))
                return name + "shows a tonic other than the live " + tonic()->tonicModifier();
            if (d.ScaleOn != scale()->switchOn || (d.ScaleOn && d.ScaleData != scale()->scaleModifier()))
                return name + "stores a scale other than the live " + scale()->scaleModifier();
        } else if (d.TonicOn && (d.TonicData.isEmpty() || d.NameTonic != d.TonicData)) {
            return name + "shows a tonic it does not bring back";
        }
    }
    // An empty string means every header passed, since each check returns at its first fault.
    return QString();
}

QString TestHeaders::sessionStep(QStringList& done, const QString& step)
{
    // The step is recorded before it runs, so a failure message names the step that failed.
    done << step;
    runStep(step);
    // QTest::currentTestFailed catches a QVERIFY or QCOMPARE that failed inside runStep and only
    // returned from it, and then the preset check is skipped.
    const QString fault = QTest::currentTestFailed() ? QString("the step failed") : presetFault();
    return fault.isEmpty() ? fault : "after " + done.join(", ") + ": " + fault;
}

// ---------------------------------------------------------------------------
// Creation and visibility

void TestHeaders::startUp_data()
{
    // Each row names a header by its place in headerItems and gives its key, picture type, home
    // position and the name stored under roleName.
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("note");
    QTest::addColumn<int>("type");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<QString>("name");

    // Every row but D#3 expects the same single-character name, so only D#3 shows a tonic name at
    // start-up.
    QTest::newRow("A#0") << 0 << 22 << 4 << QPointF(16, 1) << QString(QChar(0x2026));
    QTest::newRow("C#1") << 1 << 25 << 0 << QPointF(33, 28) << QString(QChar(0x2026));
    QTest::newRow("D#3") << 12 << 51 << 1 << QPointF(305, 28) << "D#";
    QTest::newRow("D#4") << 17 << 63 << 1 << QPointF(424, 28) << QString(QChar(0x2026));
    QTest::newRow("G#5") << 24 << 80 << 3 << QPointF(585, 1) << QString(QChar(0x2026));
    QTest::newRow("A#7") << 35 << 106 << 4 << QPointF(849, 1) << QString(QChar(0x2026));
}

void TestHeaders::startUp()
{
    QFETCH(int, slot);
    QFETCH(int, note);
    QFETCH(int, type);
    QFETCH(QPointF, pos);
    QFETCH(QString, name);

    // The 36 black keys of an 88-key range, from 22 to 106.
    QCOMPARE(hc()->headerItems.size(), 36);
    QList<int> keys;
    for (HeaderItem* h : hc()->headerItems) {
        keys.append(h->key);
        QVERIFY(!h->isVisible());
        // At start-up only header 63 is active, and every header is hidden because the power is
        // off.
        QCOMPARE(h->status, h->key == 63 ? HeaderItem::status_active : HeaderItem::status_deactive);
    }
    // The list starts with 22 and adds five black keys for each octave. For octave 1 the steps
    // give 25, 27, 30, 32 and 34; octave 7 ends on 106, for 1 + 7 × 5 = 36 keys in headerItems
    // order.
    QList<int> black = {22};
    for (int octave = 1; octave <= 7; ++octave)
        for (int step : {13, 15, 18, 20, 22})
            black.append(12 * octave + step);
    QCOMPARE(keys, black);
    QCOMPARE(hc()->activeHeader, header(63));

    HeaderItem* h = hc()->headerItems.at(slot);
    QCOMPARE(h->key, note);
    QCOMPARE(int(h->type), type);
    QCOMPARE(h->pos(), pos);
    QCOMPARE(h->homePos, pos);
    // Read through QGraphicsItem so that data() means the item's role data.
    const QGraphicsItem* item = h;
    QCOMPARE(item->data(roleKind).toString(), QStringLiteral("header"));
    QCOMPARE(item->data(roleHeaderKey).toInt(), note);
    QCOMPARE(item->data(roleName).toString(), name);
    QCOMPARE(item->data(roleInScale).toString(), QStringLiteral("off"));
    QCOMPARE(h->scene(), window->ui.inKeyboardGraphicsView->scene());
}

void TestHeaders::visibilityFollowsPowerAndPowerKey()
{
    // With the power on, every header shows except the one under the power item, which cleanup put
    // on key 49.
    window->setPower(true);
    int shown = 0;
    for (HeaderItem* h : hc()->headerItems)
        shown += h->isVisible() ? 1 : 0;
    QCOMPARE(shown, 35);
    QVERIFY(!header(49)->isVisible());

    // Moving the power item to key 63 and refreshing the statuses swaps which header is hidden.
    window->powerItem->setCoveredNote(63);
    hc()->setHeadersStatus(true);
    QVERIFY(header(49)->isVisible());
    QVERIFY(!header(63)->isVisible());

    // Hiding takes no notice of the power item; every header goes.
    hc()->setHeadersStatus(false);
    for (HeaderItem* h : hc()->headerItems)
        QVERIFY(!h->isVisible());
}

// ---------------------------------------------------------------------------
// Activation

void TestHeaders::activationWritesBackAndLoads()
{
    window->setPower(true);
    // Live state is E, Aeolian, both switched on, axis 34.
    setLive("E", true, aeolian, true, 34);
    HeaderItem* former = header(63);
    HeaderItem* next = header(58); // C Lydian, no stored axis

    // Activation first writes the live state back into the former header, then loads the new one.
    hc()->setActiveHeader(next, true);

    QCOMPARE(hc()->activeHeader, next);
    QCOMPARE(former->status, HeaderItem::status_deactive);
    QCOMPARE(next->status, HeaderItem::status_active);
    QCOMPARE(former->data.TonicData, QStringLiteral("E"));
    QVERIFY(former->data.TonicOn);
    QVERIFY(former->data.AnchorValid);
    QCOMPARE(former->data.AnchorPos, 34);
    QCOMPARE(former->data.ScaleData, aeolian);
    QVERIFY(former->data.ScaleOn);
    // The former header's scenic names are taken from the library record's two abbreviations for
    // the live mask.
    scale_data record;
    QVERIFY(window->library.getScaleData(aeolian, record, DatabaseLibrary::AnyRole));
    QCOMPARE(former->data.NameScenic1, record.Abbr1);
    QCOMPARE(former->data.NameScenic2, record.Abbr2);

    // Header 58 has no stored axis, so the axis goes home to 0.
    QCOMPARE(group()->x(), 0.0);
    QCOMPARE(tonic()->tonicModifier(), QStringLiteral("C"));
    QCOMPARE(scale()->scaleModifier(), lydian);
    QVERIFY(tonic()->switchOn && scale()->switchOn);

    // Back again: the stored state comes back live.
    hc()->setActiveHeader(former, true);
    QCOMPARE(group()->x(), 34.0);
    QCOMPARE(tonic()->tonicModifier(), QStringLiteral("E"));
    QCOMPARE(scale()->scaleModifier(), aeolian);
    // Leaving header 58 wrote its live state back, including the home axis as a valid 0.
    QCOMPARE(next->data.TonicData, QStringLiteral("C"));
    QCOMPARE(next->data.AnchorPos, 0);
    QVERIFY(next->data.AnchorValid);
}

void TestHeaders::activationWithPowerOffOnlyWritesBack()
{
    // The power stays off from cleanup.
    setLive("E", true, aeolian, true, 34);
    hc()->setActiveHeader(header(58), true);

    // The active header changes and 63 still takes the live state, but nothing is loaded, so the
    // live tonic, scale and axis stay on E, Aeolian and 34.
    QCOMPARE(hc()->activeHeader, header(58));
    QCOMPARE(header(63)->data.TonicData, QStringLiteral("E"));
    QCOMPARE(header(63)->data.ScaleData, aeolian);
    QCOMPARE(header(63)->data.AnchorPos, 34);
    QCOMPARE(group()->x(), 34.0);
    QCOMPARE(tonic()->tonicModifier(), QStringLiteral("E"));
    QCOMPARE(scale()->scaleModifier(), aeolian);
}

void TestHeaders::headerMadeActiveWithPowerOffKeepsItsPreset()
{
    HeaderItem* next = header(58); // C Lydian
    setLive("E", true, aeolian, true, 34);
    hc()->setActiveHeader(next, true);
    // With the power off the new active header's preset is not loaded yet.
    QVERIFY(!hc()->activePresetLoaded());

    // Leaving it before the power came on writes none of the other header's
    // live state over the preset that never got loaded.
    hc()->setActiveHeader(header(51), true);
    QCOMPARE(next->data.TonicData, QStringLiteral("C"));
    QCOMPARE(next->data.ScaleData, lydian);
    QVERIFY(!next->data.AnchorValid);
    QCOMPARE(header(63)->data.TonicData, QStringLiteral("E"));
    // Header 58 is made active again, still with the power off and nothing loaded.
    hc()->setActiveHeader(next, true);

    // With the power on the keys play its own preset, and it takes that back.
    window->setPower(true);
    // Turning the power on loads the active header's preset.
    QVERIFY(hc()->activePresetLoaded());
    QCOMPARE(tonic()->tonicModifier(), QStringLiteral("C"));
    QCOMPARE(scale()->scaleModifier(), lydian);
    QCOMPARE(group()->x(), 0.0);
    hc()->setActiveHeader(header(63), true);
    // Leaving the loaded header writes back state it had loaded itself, so its preset stays C
    // Lydian; header 63's stored axis of 34 comes back.
    QCOMPARE(next->data.TonicData, QStringLiteral("C"));
    QCOMPARE(next->data.ScaleData, lydian);
    QCOMPARE(group()->x(), 34.0);

    // Once loaded it takes the live state back.
    hc()->setActiveHeader(next, true);
    QCOMPARE(tonic()->tonicModifier(), QStringLiteral("C"));
    QCOMPARE(scale()->scaleModifier(), lydian);
    // A live axis change on the loaded header is what the next write-back stores.
    group()->setPos(51, group()->y());
    hc()->setActiveHeader(header(63), true);
    QCOMPARE(next->data.AnchorPos, 51);
}

void TestHeaders::headerBringsBackWhatItShows_data()
{
    // Each row is a scripted session, with the live tonic and axis expected at its end.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("liveTonic");
    QTest::addColumn<int>("axis");

    QTest::newRow("made active with the power off, then edited")
        << QStringList{"power", "key 73", "power", "activate 70", "power", "tonic F", "key 73", "key 70"} << "F" << 0;
    QTest::newRow("tonic locked after the power went off in the menu")
        << QStringList{"power", "menu-space 58 Lock: Tonic", "power", "tonic F", "axis 51", "key 73", "key 63"}
        << "F" << 51;
    QTest::newRow("the active header copied after its tonic was locked")
        << QStringList{"power", "key 73", "key 63", "menu 63 Lock: Tonic", "menu 63 Copy Header",
                       "menu 54 Paste Header", "key 58", "key 54"}
        << "C#" << 0;
}

void TestHeaders::headerBringsBackWhatItShows()
{
    // sessionStep checks after every step that each header still shows what it brings back.
    QFETCH(QStringList, steps);
    QFETCH(QString, liveTonic);
    QFETCH(int, axis);

    QStringList done;
    for (const QString& step : steps) {
        const QString fault = sessionStep(done, step);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    // The final live tonic and axis are compared on top of the per-step checks.
    QCOMPARE(tonic()->tonicModifier(), liveTonic);
    QCOMPARE(group()->x(), qreal(axis));
}

// Sessions of header keys, power changes, menu entries and live edits in
// random order, the same order on every run: after every step each header
// still shows what it brings back.
void TestHeaders::presetsStayWholeInAnySession_data()
{
    // Each seed fixes the random order of steps, so a failing session repeats exactly.
    QTest::addColumn<quint32>("seed");
    QTest::newRow("session 1") << 1u;
    QTest::newRow("session 2") << 2u;
    QTest::newRow("session 3") << 3u;
}

void TestHeaders::presetsStayWholeInAnySession()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    // Eight black keys, chosen to include 63, the header active at start-up.
    const QList<int> keys{51, 54, 58, 63, 70, 73, 80, 87};
    const QStringList entries{"Copy Header",   "Lock: Tonic",   "Lock: Scale",  "Unlock: Tonic",
                              "Unlock: Scale", "Lock: Both",    "Unlock: Both", "Reset: C/Ionian",
                              "Empty: Intervals"};
    // Picks a uniformly random element of any list that has at() and size().
    auto any = [&random](const auto& list) { return list.at(random.bounded(list.size())); };

    QStringList done;
    // 200 steps per session, each followed by the header check.
    for (int i = 0; i < 200; ++i) {
        // roll is 0 to 99 and sets the step's odds.
        const int roll = random.bounded(100);
        QString step;
        // With the power off: 35% power, 40% key and 25% activate, since a key then only plays its
        // note.
        if (!window->powerItem->isSwitchOn()) {
            // A black key plays its note; only code makes a header active.
            if (roll < 35)
                step = "power";
            else
                step = QString(roll < 75 ? "key %1" : "activate %1").arg(any(keys));
        } else if (roll < 10) {
            // With the power on: 10% power, 30% key, 30% menu entry (20% plain, 10% with Space),
            // 15% tonic edit and 15% axis move.
            step = "power";
        } else if (roll < 40) {
            step = QString("key %1").arg(any(keys));
        } else if (roll < 70) {
            QStringList choice = entries;
            // Paste is offered only once something was copied.
            if (hc()->clipboardValid)
                choice << "Paste Header";
            step = QString("%1 %2 %3").arg(roll < 60 ? "menu" : "menu-space").arg(any(keys)).arg(any(choice));
        } else if (roll < 85) {
            // Uses one of the first twelve entries of tonicModifierName.
            step = "tonic " + tonicModifierName[random.bounded(12)];
        } else {
            // bounded(-150, 150) yields -150 through 149.
            step = QString("axis %1").arg(random.bounded(-150, 150));
        }
        const QString fault = sessionStep(done, step);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
}

void TestHeaders::formerHeaderWithTonicOffKeepsItsAxis()
{
    window->setPower(true);
    // Header 63 starts with a valid stored axis of 51, while the live tonic and scale are off and
    // the axis is at 17.
    header(63)->data.AnchorPos = 51;
    header(63)->data.AnchorValid = true;
    setLive("E", false, aeolian, false, 17);

    // Write-back from a header whose tonic is off clears its tonic and marks its axis invalid,
    // while the old AnchorPos of 51 stays. With the scale off the mask is kept and the scenic name
    // is cleared.
    hc()->setActiveHeader(header(58), true);
    QVERIFY(!header(63)->data.TonicOn);
    QCOMPARE(header(63)->data.TonicData, QString());
    QVERIFY(!header(63)->data.AnchorValid);
    QCOMPARE(header(63)->data.AnchorPos, 51);
    QVERIFY(!header(63)->data.ScaleOn);
    QCOMPARE(header(63)->data.ScaleData, aeolian);
    QCOMPARE(header(63)->data.NameScenic1, QString());

    // Its axis is not restored when it comes back.
    group()->setPos(68, 0);
    hc()->setActiveHeader(header(63), true);
    QCOMPARE(group()->x(), 68.0);
}

void TestHeaders::axisFollowsNewHeader_data()
{
    // Each row sets header 22's tonic switch, anchor validity and tonic, and gives the axis and
    // live tonic expected after activation.
    QTest::addColumn<bool>("tonicOn");
    QTest::addColumn<bool>("anchorValid");
    QTest::addColumn<QString>("tonicData");
    QTest::addColumn<qreal>("axis");
    QTest::addColumn<QString>("liveTonic");

    // Stored axis 51 is valid and used; without a valid axis a tonic-on preset goes to 0. An empty
    // tonic keeps the live E, and a tonic-off preset leaves the axis at the live 34.
    QTest::newRow("stored axis") << true << true << "G" << 51.0 << "G";
    QTest::newRow("tonic without axis goes home") << true << false << "G" << 0.0 << "G";
    QTest::newRow("empty tonic keeps the key") << true << false << "" << 0.0 << "E";
    QTest::newRow("no tonic leaves the axis") << false << true << "G" << 34.0 << "";
}

void TestHeaders::axisFollowsNewHeader()
{
    QFETCH(bool, tonicOn);
    QFETCH(bool, anchorValid);
    QFETCH(QString, tonicData);
    QFETCH(qreal, axis);
    QFETCH(QString, liveTonic);

    window->setPower(true);
    setLive("E", true, aeolian, true, 34);
    // The stored position is always 51, so only validity and the tonic switch decide the result.
    header(22)->data = preset(tonicData, tonicOn, lydian, true, anchorValid, 51);
    hc()->setActiveHeader(header(22), true);

    QCOMPARE(group()->x(), axis);
    QCOMPARE(tonic()->switchOn, tonicOn);
    // With the tonic switched off the live tonic name reads as empty.
    QCOMPARE(tonic()->tonicModifier(), liveTonic);
    QCOMPARE(scale()->scaleModifier(), lydian);
}

void TestHeaders::reactivationAndOpenDialogWriteNothing()
{
    window->setPower(true);
    HeaderItem* active = header(63);
    setLive("E", true, aeolian, false, 34);
    // A preset that differs from the live state, so any write-back would show in its fields.
    active->data = preset("D", true, lydian, true, true, 17);
    active->updateScenic();
    const QStringList before = fields(active->data);

    // Activating the header that is already active writes nothing back and leaves the axis alone.
    hc()->setActiveHeader(active, true);
    QCOMPARE(fields(active->data), before);
    QCOMPARE(hc()->activeHeader, active);
    QCOMPARE(group()->x(), 34.0);

    // While a dialog is open, activation of another header is ignored and no status changes.
    window->dialogOpen = true;
    hc()->setActiveHeader(header(58), true);
    QCOMPARE(hc()->activeHeader, active);
    QCOMPARE(fields(active->data), before);
    QCOMPARE(header(58)->status, HeaderItem::status_deactive);
    window->dialogOpen = false;

    // A null target is ignored.
    hc()->setActiveHeader(nullptr, true);
    QCOMPARE(hc()->activeHeader, active);
}

void TestHeaders::clickOnHeaderActivatesIt()
{
    window->setPower(true);
    setLive("E", true, aeolian, true, 34);
    HeaderItem* target = header(58);
    QGraphicsView* view = window->ui.inKeyboardGraphicsView;
    // Left part: the next C# header covers its right edge.
    const QPoint at = view->mapFromScene(target->scenePos() + QPointF(5, 40));

    // A real click through the view's viewport.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);

    QCOMPARE(hc()->activeHeader, target);
    QCOMPARE(header(63)->data.ScaleData, aeolian);
    QCOMPARE(scale()->scaleModifier(), lydian);
    // The header returns to its home position after the click.
    QCOMPARE(target->pos(), target->homePos);
}

void TestHeaders::prevAndNextSkipThePowerKey()
{
    window->setPower(true);
    // Prev from 51 lands on 46, skipping 49, the key under the power item.
    hc()->setActiveHeader(header(51), true);
    hc()->setActiveHeaderPrev();
    QCOMPARE(hc()->activeHeader, header(46));
    hc()->setActiveHeaderNext();
    QCOMPARE(hc()->activeHeader, header(51));

    // The first and the last header stay put when Prev or Next would go past them.
    hc()->setActiveHeader(header(22), true);
    hc()->setActiveHeaderPrev();
    QCOMPARE(hc()->activeHeader, header(22));
    hc()->setActiveHeader(header(106), true);
    hc()->setActiveHeaderNext();
    QCOMPARE(hc()->activeHeader, header(106));
}

// ---------------------------------------------------------------------------
// Temporary user records

void TestHeaders::temporaryRecordsAreSharedAndRemoved()
{
    // Five headers on the first black keys; twin is given the same mask as a.
    DatabaseLibrary& lib = window->library;
    HeaderItem* a = header(22);
    HeaderItem* b = header(25);
    HeaderItem* c = header(27);
    HeaderItem* d = header(30);
    HeaderItem* twin = header(32);

    // Only the scale is on, and the masks are unknown to the library, so each distinct mask gets a
    // temporary user record.
    a->data = preset("C", false, oddMask1, true);
    a->updateScenic();
    twin->data = preset("C", false, oddMask1, true);
    twin->updateScenic();
    b->data = preset("C", false, oddMask2, true);
    b->updateScenic();
    c->data = preset("C", false, oddMask3, true);
    c->updateScenic();

    // Equal masks share one record and number; each new mask takes the next number.
    QCOMPARE(QStringList({a->data.NameScenic1, a->data.NameScenic2}), QStringList({"User", "1"}));
    QCOMPARE(QStringList({twin->data.NameScenic1, twin->data.NameScenic2}), QStringList({"User", "1"}));
    QCOMPARE(b->data.NameScenic2, QStringLiteral("2"));
    QCOMPARE(c->data.NameScenic2, QStringLiteral("3"));
    scale_data record;
    QVERIFY(lib.getScaleData(oddMask1, record, DatabaseLibrary::CustomRole));
    // A temporary record stores the mask, "User" and its number as abbreviations, the title "User
    // N" and an empty body.
    QCOMPARE(QStringList({record.Scale, record.Abbr1, record.Abbr2, record.Title, record.LibBody}),
             QStringList({oddMask1, "User", "1", "User 1", ""}));

    // Header b leaves its record: the record goes, and its number is next.
    b->data.ScaleOn = false;
    b->updateScenic();
    QCOMPARE(b->data.NameScenic1, QString());
    QVERIFY(!lib.containsScale(oddMask2, DatabaseLibrary::AnyRole));
    d->data = preset("C", false, oddMask4, true);
    d->updateScenic();
    QCOMPARE(d->data.NameScenic2, QStringLiteral("2"));

    // A shared record lives while any header holds it.
    a->data.ScaleData = lydian;
    a->updateScenic();
    QVERIFY(lib.isCustomScale(oddMask1));
    twin->data.ScaleData = lydian;
    twin->updateScenic();
    // With no holder left the record goes, while Lydian stays a library record and gets no
    // temporary one.
    QVERIFY(!lib.containsScale(oddMask1, DatabaseLibrary::AnyRole));
    QVERIFY(lib.containsScale(lydian, DatabaseLibrary::LibraryRole));
}

void TestHeaders::ownNumberIsFreedWhenMaskChanges()
{
    HeaderItem* a = header(22);
    HeaderItem* active = header(63);
    a->data = preset("C", false, oddMask1, true);
    a->updateScenic();
    active->data = preset("C", false, oddMask2, true);
    active->updateScenic();
    QCOMPARE(active->data.NameScenic2, QStringLiteral("2"));

    // A new mask: its own number is free again, the one of header a is not.
    active->data.ScaleData = oddMask3;
    active->updateScenic();
    QCOMPARE(QStringList({active->data.NameScenic1, active->data.NameScenic2}), QStringList({"User", "2"}));
    QVERIFY(!window->library.containsScale(oddMask2, DatabaseLibrary::AnyRole));

    // Alone with 2 it keeps 2 while its mask stays, and takes 1 for a new one.
    a->data.ScaleOn = false;
    a->updateScenic();
    active->updateScenic();
    QCOMPARE(active->data.NameScenic2, QStringLiteral("2"));
    active->data.ScaleData = oddMask4;
    active->updateScenic();
    QCOMPARE(QStringList({active->data.NameScenic1, active->data.NameScenic2}), QStringList({"User", "1"}));
    scale_data record;
    QVERIFY(window->library.getScaleData(oddMask4, record, DatabaseLibrary::CustomRole));
    QCOMPARE(record.Title, QStringLiteral("User 1"));
}

void TestHeaders::findMinUserNum_data()
{
    // Name pairs go into the headers at headerItems slots 0, 2 and 4; every other header keeps its
    // start-up names.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("expected");

    // The result is the smallest positive number not used by a header named exactly "User". "user"
    // and "MAJOR" do not count, nor does a second name that is not a number. So 1 and 3 give 2,
    // and 1, 2 and 3 give 4.
    QTest::newRow("none taken") << QStringList() << 1;
    QTest::newRow("gap") << QStringList({"User", "1", "User", "3"}) << 2;
    QTest::newRow("run") << QStringList({"User", "2", "User", "1", "User", "3"}) << 4;
    QTest::newRow("other first names") << QStringList({"user", "1", "MAJOR", "1"}) << 1;
    QTest::newRow("not a number") << QStringList({"User", "one", "User", "1"}) << 2;
}

void TestHeaders::findMinUserNum()
{
    QFETCH(QStringList, names);
    QFETCH(int, expected);

    // Pairs are read two at a time, so a trailing odd name would be ignored.
    for (int i = 0; i + 1 < names.size(); i += 2) {
        HeaderItem* h = hc()->headerItems.at(i);
        h->data.NameScenic1 = names[i];
        h->data.NameScenic2 = names[i + 1];
    }
    QCOMPARE(hc()->findMinUserNum(), expected);
}

// ---------------------------------------------------------------------------
// The header item

void TestHeaders::setStatusLoadsPictureOfTypeAndStatus_data()
{
    // The picture depends on the key's type and on the status; each row gives the expected pixmap
    // size.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("status");
    QTest::addColumn<QSize>("size");

    QTest::newRow("C# inactive") << 61 << int(HeaderItem::status_deactive) << QSize(35, 63);
    QTest::newRow("D# switch") << 51 << int(HeaderItem::status_switch) << QSize(35, 63);
    QTest::newRow("F# lifted") << 54 << int(HeaderItem::status_drop_shadow) << QSize(53, 97);
    QTest::newRow("G# lifted") << 56 << int(HeaderItem::status_drop_shadow) << QSize(42, 97);
    QTest::newRow("A# active switch") << 58 << int(HeaderItem::status_switch_active) << QSize(45, 89);
}

void TestHeaders::setStatusLoadsPictureOfTypeAndStatus()
{
    QFETCH(int, key);
    QFETCH(int, status);
    QFETCH(QSize, size);

    HeaderItem* h = header(key);
    // Setting the unset status first makes the wanted status a change, so the picture is always
    // reloaded.
    h->setStatus(HeaderItem::status_unset);
    h->setStatus(HeaderItem::header_status(status));
    QCOMPARE(h->pixmap().size(), size);
    // Picture changes leave the active header alone.
    QCOMPARE(hc()->activeHeader, header(63));
}

void TestHeaders::setStatusReloadsOnlyOnChange()
{
    // Cleanup already set F# to the inactive status.
    HeaderItem* h = header(54); // F#
    QPixmap marker(7, 7);
    marker.fill(Qt::red);
    h->setPixmap(marker);
    // Setting the same status again does not reload, so the marker pixmap stays.
    h->setStatus(HeaderItem::status_deactive);
    QCOMPARE(h->pixmap().cacheKey(), marker.cacheKey());

    // A changed status loads the picture again and sets the rectangles for the tonic and the first
    // name.
    h->setStatus(HeaderItem::status_switch);
    QVERIFY(h->pixmap().cacheKey() != marker.cacheKey());
    QCOMPARE(h->tonicRect, QRect(29, 67, 14, 14));
    QCOMPARE(h->name1Rect, QRect(2, 3, 32, 11));
    QCOMPARE(hc()->activeHeader, header(63));
}

void TestHeaders::paintShowsTonicOnlyWhenOn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("tonicOn");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QRgb>("colour");

    // Inactive headers paint the tonic in blue and the active one in yellow; a tonic that is off
    // or an empty name paints nothing.
    QTest::newRow("inactive shows blue") << "C" << true << false << qRgb(0x00, 0xC9, 0xFF);
    QTest::newRow("active shows yellow") << "C" << true << true << qRgb(0xFF, 0xFF, 0x00);
    QTest::newRow("tonic off shows nothing") << "C" << false << false << QRgb(0);
    QTest::newRow("no name shows nothing") << "" << true << true << QRgb(0);
}

void TestHeaders::paintShowsTonicOnlyWhenOn()
{
    QFETCH(QString, name);
    QFETCH(bool, tonicOn);
    QFETCH(bool, active);
    QFETCH(QRgb, colour);

    // Header 63 is the active one after cleanup, and 58 is inactive.
    HeaderItem* h = header(active ? 63 : 58);
    // The picture is replaced by a transparent one, so only the painted tonic name leaves ink.
    QPixmap clear(h->pixmap().size());
    clear.fill(Qt::transparent);
    h->setPixmap(clear);
    h->data.TonicOn = tonicOn;
    h->data.NameTonic = name;

    QImage image(clear.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    // Paints onto an image of the pixmap's size, with a default style option and no widget.
    h->paint(&painter, &option, nullptr);
    painter.end();

    QRgb strongest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0)
                continue;
            // Any visible pixel outside the tonic rectangle fails the check.
            QVERIFY2(h->tonicRect.contains(x, y), "ink outside the tonic rectangle");
            if (qAlpha(pixel) > qAlpha(strongest))
                strongest = pixel;
        }
    }
    // A colour of 0 means no pixel may have any alpha at all.
    if (colour == 0) {
        QCOMPARE(qAlpha(strongest), 0);
    } else {
        // Glyphs are antialiased: judge the hue of the most opaque pixel.
        const QRgb ink = qUnpremultiply(strongest);
        QVERIFY(qAbs(qRed(ink) - qRed(colour)) <= 3);
        QVERIFY(qAbs(qGreen(ink) - qGreen(colour)) <= 3);
        QVERIFY(qAbs(qBlue(ink) - qBlue(colour)) <= 3);
    }
}

void TestHeaders::itemOperations()
{
    // Swapping with itself names nothing again.
    HeaderItem* h = header(22);
    h->data.NameScenic1 = "A";
    h->data.NameScenic2 = "B";
    // Swapping with itself keeps the scenic names exactly as set.
    h->swapHeadersData(h);
    QCOMPARE(h->data.NameScenic1, QStringLiteral("A"));

    HeaderItem* other = header(58);
    const QStringList lydianFields = fields(other->data);
    h->data = preset("E", true, aeolian, true, true, 34);
    // Swapping exchanges whole presets; header 58's fields move to 22, and E Aeolian with axis 34
    // moves to 58, which gets a scenic name again.
    h->swapHeadersData(other);
    QCOMPARE(fields(h->data), lydianFields);
    QCOMPARE(other->data.TonicData, QStringLiteral("E"));
    QCOMPARE(other->data.AnchorPos, 34);
    QVERIFY(!other->data.NameScenic1.isEmpty());
    // Swapping presets leaves the status unchanged.
    QCOMPARE(h->status, HeaderItem::status_deactive);

    // Copy takes the names, and the tonic and scale parts only where switched on.
    HeaderItem* copy = header(25);
    copy->data = preset("G", true, ionian, true, true, 17);
    other->data = preset("D", false, aeolian, true, true, 51);
    other->data.NameScenic1 = "N1";
    // The source has its tonic off and its scale on, so only the names and the scale come across.
    // Header 25 keeps its tonic G and anchor 17 and takes the mask Aeolian.
    copy->copyHeadersData(other);
    QCOMPARE(copy->data.NameScenic1, QStringLiteral("N1"));
    QCOMPARE(copy->data.TonicData, QStringLiteral("G"));
    QCOMPARE(copy->data.AnchorPos, 17);
    QCOMPARE(copy->data.ScaleData, aeolian);

    // Header 25 and header 63 trade statuses here; the call returns status_deactive.
    QCOMPARE(copy->swapHeadersStatus(header(63)), HeaderItem::status_deactive);
    QCOMPARE(copy->status, HeaderItem::status_active);
    QCOMPARE(header(63)->status, HeaderItem::status_deactive);
    QCOMPARE(hc()->findHeader(HeaderItem::status_active), copy);
    // A second swap gives header 63 its active status back.
    copy->swapHeadersStatus(header(63));

    DebugCapture capture;
    // restorePos logs the home position it returns to, (33, 28) for header 25.
    copy->setPos(3, 3);
    copy->restorePos();
    QCOMPARE(copy->pos(), copy->homePos);
    QCOMPARE(capture.count("Headeritem :: restorePos QPointF(33,28)"), 1);
}

void TestHeaders::bulkAccess()
{
    QList<header_data> presets;
    // Presets and positions come in headerItems order, so slot 17 is header 63 at its home
    // position.
    hc()->getHeadersData(presets);
    QCOMPARE(presets.size(), 36);
    QList<QPointF> positions;
    hc()->getHeadersPosition(positions);
    QCOMPARE(positions.at(17), QPointF(424, 28));

    // A round trip keeps every preset and names every header again.
    header(58)->data.NameScenic1 = "stale";
    // Slot 15 is header 58, so the stale name goes in both the live header and the list.
    presets[15].NameScenic1 = "stale";
    hc()->reloadHeaders(presets);
    // Reloading names every header again from its own data, so the stale name is gone and header
    // 58 matches header 70.
    QCOMPARE(header(58)->data.NameScenic1, header(70)->data.NameScenic1);
    QCOMPARE(header(58)->data.ScaleData, lydian);

    // An empty list gives every header a default preset, and header 63 stays the active one.
    hc()->reloadHeaders(QList<header_data>());
    for (HeaderItem* h : hc()->headerItems)
        QCOMPARE(fields(h->data), fields(header_data()));
    QCOMPARE(hc()->activeHeader, header(63));
    QCOMPARE(header(63)->status, HeaderItem::status_active);

    QList<QPointF> moved;
    for (int i = 0; i < 40; ++i)
        moved.append(QPointF(i, 2 * i));
    // Positions are given out by index; entries past the 36th are ignored, so the last header gets
    // (35, 70) and its home position stays.
    hc()->updatePostions(moved);
    QCOMPARE(hc()->headerItems.last()->pos(), QPointF(35, 70));
    QCOMPARE(hc()->headerItems.last()->homePos, QPointF(849, 1));

    header_data stored;
    group()->setPos(37.8, 0);
    // storePitchPosition truncates the axis: 37.8 is stored as 37 and marked valid.
    QCOMPARE(hc()->storePitchPosition(stored, true), 37);
    QCOMPARE(stored.AnchorPos, 37);
    QVERIFY(stored.AnchorValid);
    group()->setPos(10, 0);
    // From an axis of 10, restoring gives 47, the starting 10 plus the stored 37; an invalid
    // anchor leaves the axis as it is.
    hc()->restorePitchPosition(stored);
    QCOMPARE(group()->x(), 47.0);
    stored.AnchorValid = false;
    hc()->restorePitchPosition(stored);
    QCOMPARE(group()->x(), 47.0);
}

// ---------------------------------------------------------------------------
// The context menu and its actions

void TestHeaders::menuEntriesAndPasteEnabling()
{
    QStringList entries;
    // Separators are listed as "-" so that the grouping of entries is compared too.
    for (QAction* action : hc()->menu->actions())
        entries.append(action->isSeparator() ? "-" : action->text());
    QCOMPARE(entries, QStringList({"Copy Header", "Paste Header", "-", "Lock: Tonic", "Lock: Scale", "Unlock: Tonic",
                                   "Unlock: Scale", "-", "Lock: Both", "Unlock: Both", "-", "Reset: C/Ionian",
                                   "Empty: Intervals", "-", "Erase all"}));
    // The menu's style sheet refers to the picture of its active bar.
    QVERIFY(hc()->menu->styleSheet().contains("Context_Menu_ActiveBar.png"));

    window->setPower(true);
    HeaderItem* h = header(58);
    const QPixmap before = h->pixmap();
    const QStringList presetBefore = fields(h->data);

    // Open the menu, look at it, and pick the given entry (or none).
    auto openMenu = [&](QAction* pick, bool& pasteEnabled, bool& highlighted) {
        // Runs inside the menu's loop started by contextMenuEvent; it reads the paste state and
        // the header's picture while the menu is open, then triggers the chosen action and closes
        // the menu. pick is captured by value.
        QTimer::singleShot(0, this, [&, pick] {
            pasteEnabled = hc()->pasteAction->isEnabled();
            highlighted = h->pixmap().cacheKey() != before.cacheKey();
            if (pick)
                pick->trigger();
            hc()->menu->close();
        });
        QGraphicsSceneContextMenuEvent event(QEvent::GraphicsSceneContextMenu);
        event.setScreenPos(QPoint(100, 100));
        // Calls the controller's handler directly, with a fixed screen position for the menu.
        hc()->contextMenuEvent(h, &event);
    };

    bool pasteEnabled = true;
    bool highlighted = false;
    openMenu(nullptr, pasteEnabled, highlighted);
    // With an empty clipboard Paste is disabled; the header is highlighted while its menu is open
    // and gets its former picture back afterwards.
    QVERIFY(!pasteEnabled);
    QVERIFY(highlighted);
    QCOMPARE(h->pixmap().cacheKey(), before.cacheKey());
    QVERIFY(!hc()->clipboardValid);
    QCOMPARE(fields(h->data), presetBefore);
    // The header whose menu opened stays the context header after the menu closes.
    QCOMPARE(hc()->contextHeader, h);

    openMenu(hc()->copyAction, pasteEnabled, highlighted);
    QVERIFY(hc()->clipboardValid);
    QCOMPARE(h->pixmap().cacheKey(), before.cacheKey());

    // A picked action that changes the status still ends on the former picture.
    openMenu(hc()->lockTonicAction, pasteEnabled, highlighted);
    QVERIFY(pasteEnabled);
    QCOMPARE(h->pixmap().cacheKey(), before.cacheKey());
}

void TestHeaders::copyAndPaste()
{
    window->setPower(true);
    HeaderItem* source = header(22);
    // The odd mask gives the source a temporary User record name; its anchor is invalid, with
    // position 51.
    source->data = preset("F", true, oddMask1, true, false, 51);
    source->updateScenic();
    QCOMPARE(source->data.NameScenic1, QStringLiteral("User"));
    invoke("copyHdr", source);
    const QStringList copied = fields(source->data);

    // Paste into an inactive header copies every field and leaves the active header as it is.
    invoke("pasteHdr", header(58));
    QCOMPARE(fields(header(58)->data), copied);
    QCOMPARE(header(63)->status, HeaderItem::status_active);

    setLive("E", true, aeolian, true, 0);
    // Paste into the active header loads it live: tonic F, mask oddMask1, both switches on, and
    // the pasted position 51 as the axis.
    invoke("pasteHdr", header(63));
    QCOMPARE(group()->x(), 51.0);
    QCOMPARE(tonic()->tonicModifier(), QStringLiteral("F"));
    QCOMPARE(scale()->scaleModifier(), oddMask1);
    QCOMPARE(header(63)->data.ScaleData, oddMask1);
    QVERIFY(tonic()->switchOn && scale()->switchOn);

    // The scale keys take the pasted mask even when the preset has its scale off.
    source->data = preset("G", false, lydian, false);
    invoke("copyHdr", source);
    invoke("pasteHdr", header(63));
    QCOMPARE(scale()->scaleModifier(), lydian);
    QVERIFY(!scale()->switchOn);
    QVERIFY(!tonic()->switchOn);
    QCOMPARE(group()->x(), 0.0);
}

void TestHeaders::lockAndUnlockInactive()
{
    window->setPower(true);
    setLive("E", true, aeolian, true, 34);

    // No stored axis: it keeps the axis it was loaded with.
    HeaderItem* target = header(51); // D#, tonic only
    invoke("lockTonic", target);
    QVERIFY(target->data.TonicOn);
    // A header without a stored axis gets a valid anchor at position 0.
    QVERIFY(target->data.AnchorValid);
    QCOMPARE(target->data.AnchorPos, 0);
    QCOMPARE(target->data.NameTonic, QStringLiteral("D#"));
    QCOMPARE(target->status, HeaderItem::status_deactive);
    QCOMPARE(hc()->activeHeader, header(63));
    QCOMPARE(group()->x(), 34.0);
    QCOMPARE(tonic()->tonicModifier(), QStringLiteral("E"));
    QCOMPARE(scale()->scaleModifier(), aeolian);

    // An empty tonic takes the one that was live.
    HeaderItem* empty = header(22);
    invoke("lockTonic", empty);
    QCOMPARE(empty->data.TonicData, QStringLiteral("E"));
    QCOMPARE(empty->data.NameTonic, QStringLiteral("E"));

    HeaderItem* lyd = header(58);
    // Unlocking the tonic clears it and invalidates the anchor.
    invoke("unlockTonic", lyd);
    QVERIFY(!lyd->data.TonicOn);
    QCOMPARE(lyd->data.TonicData, QString());
    QVERIFY(!lyd->data.AnchorValid);

    // A header whose scale is off loads no mask: it stores the previous one.
    invoke("unlockScale", lyd);
    QVERIFY(!lyd->data.ScaleOn);
    QCOMPARE(lyd->data.ScaleData, aeolian);
    QCOMPARE(lyd->data.NameScenic1, QString());

    HeaderItem* noScale = header(25);
    // Locking the scale of a header without one stores the live Aeolian and names it.
    invoke("lockScale", noScale);
    QVERIFY(noScale->data.ScaleOn);
    QCOMPARE(noScale->data.ScaleData, aeolian);
    QVERIFY(!noScale->data.NameScenic1.isEmpty());

    HeaderItem* both = header(27);
    // Lock Both and Unlock Both switch the tonic and the scale together, and the active header
    // does not change.
    invoke("lockBoth", both);
    QVERIFY(both->data.TonicOn && both->data.ScaleOn);
    invoke("unlockBoth", both);
    QVERIFY(!both->data.TonicOn && !both->data.ScaleOn);
    QCOMPARE(hc()->activeHeader, header(63));
    QCOMPARE(header(63)->status, HeaderItem::status_active);
}

void TestHeaders::lockAndUnlockActive()
{
    window->setPower(true);
    // Live tonic and scale are off, so locking on the active header must switch the live keys on.
    setLive("E", false, aeolian, false, 34);
    HeaderItem* active = header(63);

    invoke("lockTonic", active);
    QVERIFY(tonic()->switchOn);
    QVERIFY(active->data.TonicOn);
    QCOMPARE(active->data.NameTonic, QStringLiteral("E"));

    invoke("lockScale", active);
    QVERIFY(scale()->switchOn);
    QVERIFY(active->data.ScaleOn);
    QCOMPARE(active->data.ScaleData, aeolian);
    scale_data record;
    // The scenic name after locking comes from the library record for Aeolian.
    window->library.getScaleData(aeolian, record, DatabaseLibrary::AnyRole);
    QCOMPARE(active->data.NameScenic2, record.Abbr2);

    // Unlocking both switches the live keys off and clears both names, while the axis stays.
    invoke("unlockBoth", active);
    QVERIFY(!tonic()->switchOn && !scale()->switchOn);
    QVERIFY(!active->data.TonicOn && !active->data.ScaleOn);
    QCOMPARE(active->data.NameTonic, QString());
    QCOMPARE(active->data.NameScenic1, QString());
    QCOMPARE(group()->x(), 34.0);
}

void TestHeaders::resetAndEmpty()
{
    window->setPower(true);
    setLive("E", true, aeolian, true, 34);

    // Reset of an inactive header: its preset, and the live axis goes home.
    HeaderItem* target = header(22);
    invoke("resetHdr", target);
    header_data expected;
    expected.reset();
    expected.NameScenic1 = "MAJOR";
    expected.NameScenic2 = "Ionian";
    QCOMPARE(fields(target->data), fields(expected));
    QCOMPARE(group()->x(), 0.0);
    QCOMPARE(tonic()->tonicModifier(), QStringLiteral("E"));
    QCOMPARE(scale()->scaleModifier(), aeolian);

    // Empty of an inactive header changes nothing live.
    group()->setPos(34, 0);
    invoke("eraseHdr", target);
    expected.erase();
    QCOMPARE(fields(target->data), fields(expected));
    QCOMPARE(scale()->scaleModifier(), aeolian);

    // Empty of the active header keeps the axis.
    setLive("E", false, aeolian, false, 34);
    HeaderItem* active = header(63);
    invoke("eraseHdr", active);
    QCOMPARE(group()->x(), 34.0);
    QCOMPARE(scale()->scaleModifier(), QStringLiteral("xooooooooooo"));
    QCOMPARE(tonic()->tonicModifier(), QStringLiteral("C"));
    QVERIFY(active->data.TonicOn && active->data.ScaleOn);
    QCOMPARE(active->data.ScaleData, QStringLiteral("xooooooooooo"));

    // Reset of the active header puts everything to C Ionian, axis home.
    setLive("E", false, aeolian, false, 34);
    invoke("resetHdr", active);
    QCOMPARE(group()->x(), 0.0);
    QCOMPARE(scale()->scaleModifier(), ionian);
    QCOMPARE(tonic()->tonicModifier(), QStringLiteral("C"));
    QVERIFY(active->data.TonicOn && active->data.ScaleOn);
    QCOMPARE(active->data.ScaleData, ionian);
    QCOMPARE(active->data.NameScenic1, QStringLiteral("MAJOR"));
    QCOMPARE(active->data.NameTonic, QStringLiteral("C"));
}

void TestHeaders::eraseAll_data()
{
    // Each row gives the alert button to press.
    QTest::addColumn<QString>("answer");
    QTest::newRow("cancel") << "Cancel";
    QTest::newRow("erase") << "Erase All";
}

void TestHeaders::eraseAll()
{
    QFETCH(QString, answer);
    window->setPower(true);
    setLive("E", true, aeolian, true, 34);
    // Copies header 58 first, so the check can show that Erase all keeps the clipboard.
    invoke("copyHdr", header(58));
    QList<header_data> before;
    hc()->getHeadersData(before);

    // Exactly one running alert is expected, and after it closes no dialog counts as open.
    QCOMPARE(eraseAllAnswered(answer), 1);
    QVERIFY(!window->dialogOpen);
    QVERIFY(hc()->clipboardValid);
    // The live axis and mask survive both answers.
    QCOMPARE(group()->x(), 34.0);
    QCOMPARE(scale()->scaleModifier(), aeolian);

    QList<header_data> after;
    hc()->getHeadersData(after);
    // Cancel keeps every preset and both live switches.
    if (answer == "Cancel") {
        for (int i = 0; i < 36; ++i)
            QCOMPARE(fields(after[i]), fields(before[i]));
        QVERIFY(tonic()->switchOn && scale()->switchOn);
    } else {
        // Erase sets every preset to header_data with clearNames applied and switches both live
        // keys off.
        header_data cleared;
        cleared.clearNames();
        for (int i = 0; i < 36; ++i)
            QCOMPARE(fields(after[i]), fields(cleared));
        QVERIFY(!tonic()->switchOn && !scale()->switchOn);
    }
}

void TestHeaders::resetAllRestoresBuiltIns()
{
    window->setPower(true);
    DatabaseLibrary& lib = window->library;
    // Lydian is removed from the library first, and header 58 gets a temporary record, so resetAll
    // has both to restore.
    lib.removeScale(lydian);
    header(58)->data = preset("E", true, oddMask1, true, true, 34);
    header(58)->updateScenic();
    header(22)->data = preset("F", true, aeolian, true);

    QVERIFY(QMetaObject::invokeMethod(hc(), "resetAll"));

    // resetAll brings Lydian back as a library record and removes every temporary one.
    QVERIFY(lib.containsScale(lydian, DatabaseLibrary::LibraryRole));
    QVERIFY(lib.customScales().isEmpty());
    QList<header_data> presets;
    hc()->getHeadersData(presets);
    // Every preset matches start-up again and header 63 is active.
    for (int i = 0; i < 36; ++i)
        QCOMPARE(fields(presets[i]), fields(startPresets[i]));
    QCOMPARE(hc()->activeHeader, header(63));
}

// ---------------------------------------------------------------------------
// The keyboard scene

void TestHeaders::sceneWritesOneLinePerLeftClick_data()
{
    // Each row gives a mouse gesture and how many "DiagramScene::swapHeader" lines it should log.
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("lines");

    // A left click logs once; a right click logs nothing. A left double click logs once in all,
    // and a right release during a left press logs nothing.
    QTest::newRow("left click") << "left" << 1;
    QTest::newRow("right click") << "right" << 0;
    QTest::newRow("double click") << "double" << 1;
    QTest::newRow("right release during a left press") << "mixed" << 0;
    // The output keyboard's scene logs the same line on a left click.
    QTest::newRow("output keyboard") << "out" << 1;
}

void TestHeaders::sceneWritesOneLinePerLeftClick()
{
    QFETCH(QString, gesture);
    QFETCH(int, lines);

    QGraphicsView* view = gesture == "out" ? window->ui.outKeyboardGraphicsView : window->ui.inKeyboardGraphicsView;
    QWidget* port = view->viewport();
    // The top left corner, away from the power switch.
    const QPoint at(3, 3);

    DebugCapture capture;
    if (gesture == "left" || gesture == "out") {
        QTest::mouseClick(port, Qt::LeftButton, {}, at);
    } else if (gesture == "right") {
        QTest::mouseClick(port, Qt::RightButton, {}, at);
    } else if (gesture == "double") {
        // A click, then a double click, then an extra release, all with the left button.
        QTest::mouseClick(port, Qt::LeftButton, {}, at);
        QTest::mouseDClick(port, Qt::LeftButton, {}, at);
        QTest::mouseRelease(port, Qt::LeftButton, {}, at);
    } else {
        QTest::mousePress(port, Qt::LeftButton, {}, at);
        QTest::mouseRelease(port, Qt::RightButton, {}, at);
        QTest::mouseRelease(port, Qt::LeftButton, {}, at);
    }
    // Counts whole lines, so other debug output does not matter.
    QCOMPARE(capture.count("DiagramScene::swapHeader"), lines);
}

void TestHeaders::swapHeaderWithPowerItem()
{
    PowerItem* power = window->powerItem;
    const QPointF home = power->pos();
    // Header 49 is under the power item after cleanup and header 63 is active.
    header(49)->data = preset("A", true, lydian, true, true, 17);
    header(63)->data = preset("E", true, aeolian, true, true, 34);
    const QStringList on49 = fields(header(49)->data);

    {
        DebugCapture capture;
        // Swapping onto header 49 fails, as does swapping with null arguments; each call still
        // logs the line.
        QVERIFY(!inScene()->swapHeader(power, header(49)));
        QVERIFY(!inScene()->swapHeader(nullptr, nullptr));
        QCOMPARE(capture.count("DiagramScene::swapHeader"), 2);
    }
    // A failed swap moves nothing and leaves the power off.
    QCOMPARE(power->pos(), home);
    QCOMPARE(fields(header(49)->data), on49);
    QVERIFY(!power->isSwitchOn());

    // A swap onto header 63 exchanges the two presets, makes header 49 active and moves the power
    // item onto key 63.
    QVERIFY(inScene()->swapHeader(power, header(63)));
    QCOMPARE(header(49)->data.TonicData, QStringLiteral("E"));
    QCOMPARE(header(49)->data.AnchorPos, 34);
    QCOMPARE(header(63)->data.ScaleData, lydian);
    QCOMPARE(hc()->activeHeader, header(49));
    QCOMPARE(header(49)->status, HeaderItem::status_active);
    QCOMPARE(header(63)->status, HeaderItem::status_deactive);
    // The power item sits at note 63's scene position plus (-4, -18), remembers that spot as its
    // last position and is switched on.
    QCOMPARE(power->pos(), window->findInNote(63)->scenePos() + QPointF(-4, -18));
    QCOMPARE(power->lastPos, power->pos());
    QCOMPARE(power->data(roleNote).toInt(), 63);
    QVERIFY(power->isSwitchOn());
    // Swapping presets does not apply them.
    QCOMPARE(tonic()->tonicModifier(), QString());

    // findInNote has no key for notes 20 and 109; note 60 is the key named C4.
    QVERIFY(!window->findInNote(20));
    QVERIFY(!window->findInNote(109));
    QCOMPARE(window->findInNote(60)->data(roleName).toString(), QStringLiteral("C4"));
}

// ---------------------------------------------------------------------------
// Anchor groups

void TestHeaders::anchorPressTakenOnlyOverTheBar_data()
{
    // The bar starts at y 145; a press at 144.9 misses and the label below is part of the target.
    QTest::addColumn<qreal>("y");
    QTest::addColumn<bool>("taken");
    QTest::newRow("above the bar") << 144.9 << false;
    QTest::newRow("top of the bar") << 145.0 << true;
    QTest::newRow("label") << 170.0 << true;
}

void TestHeaders::anchorPressTakenOnlyOverTheBar()
{
    QFETCH(qreal, y);
    QFETCH(bool, taken);

    window->setPower(true);
    // A faded mark still takes presses.
    group()->setPos(-500, 0);
    group()->refresh();
    QCOMPARE(window->powerItem->mainInAnchor->opacity(), 0.01);

    // 399 is the main mark's x in the scene at axis 0, so this is its x after the shift.
    const QPointF at(399 - 500, y);
    sceneMouse(QEvent::GraphicsSceneMousePress, at, Qt::LeftButton, Qt::LeftButton);
    QGraphicsItem* grabber = inScene()->mouseGrabberItem();
    // A press counts as taken when the mouse grabber belongs to the anchor group.
    QCOMPARE(grabber && grabber->topLevelItem() == group(), taken);
    sceneMouse(QEvent::GraphicsSceneMouseRelease, at, Qt::LeftButton, Qt::NoButton);
    QVERIFY(!inScene()->mouseGrabberItem());
    // Releasing a taken press stores the axis, -500, in the active header; a missed press leaves
    // 0.
    QCOMPARE(header(63)->data.AnchorPos, taken ? -500 : 0);
}

void TestHeaders::anchorReleaseStoresTruncatedAxis_data()
{
    QTest::addColumn<qreal>("x");
    QTest::addColumn<int>("stored");
    // The stored position is truncated toward zero: 37.8 gives 37 and -37.8 gives -37.
    QTest::newRow("home") << 0.0 << 0;
    QTest::newRow("right") << 37.8 << 37;
    QTest::newRow("left") << -37.8 << -37;
}

void TestHeaders::anchorReleaseStoresTruncatedAxis()
{
    QFETCH(qreal, x);
    QFETCH(int, stored);

    window->setPower(true);
    // Starts with an invalid anchor at 99, so the release must overwrite the position and leave
    // validity alone.
    header(63)->data.AnchorPos = 99;
    header(63)->data.AnchorValid = false;
    group()->setPos(x, 0);

    // y 150 is on the bar, so the press is taken.
    const QPointF at(399 + x, 150);
    QVERIFY(sceneMouse(QEvent::GraphicsSceneMousePress, at, Qt::LeftButton, Qt::LeftButton));
    // Moves never reach the group.
    sceneMouse(QEvent::GraphicsSceneMouseMove, at + QPointF(40, 0), Qt::NoButton, Qt::LeftButton);
    sceneMouse(QEvent::GraphicsSceneMouseRelease, at + QPointF(40, 0), Qt::LeftButton, Qt::NoButton);

    // A move of 40 does not shift the group, and the release stores the axis the press began on.
    QCOMPARE(group()->x(), x);
    QCOMPARE(header(63)->data.AnchorPos, stored);
    QVERIFY(!header(63)->data.AnchorValid);
}

void TestHeaders::anchorRefreshFadesOffKeyboardMarks_data()
{
    // The main mark keeps full opacity at scene x from -374 to 476, edges included, and fades to
    // 0.01 past them.
    QTest::addColumn<qreal>("x");
    QTest::addColumn<qreal>("opacity");
    QTest::newRow("right edge") << 476.0 << 1.0;
    QTest::newRow("past the right edge") << 476.5 << 0.01;
    QTest::newRow("left edge") << -374.0 << 1.0;
    QTest::newRow("past the left edge") << -374.5 << 0.01;
    QTest::newRow("middle") << 0.0 << 1.0;
}

void TestHeaders::anchorRefreshFadesOffKeyboardMarks()
{
    QFETCH(qreal, x);
    QFETCH(qreal, opacity);

    AnchorItem* mainMark = window->powerItem->mainInAnchor;
    // Set to 0.5 first so refresh has to write the opacity in every row.
    mainMark->setOpacity(0.5);
    // The group is placed so that the main mark lands exactly on x in the scene.
    group()->setPos(x - mainMark->x(), 0);
    group()->refresh();
    QCOMPARE(mainMark->scenePos().x(), x);
    QCOMPARE(mainMark->opacity(), opacity);
    // The mark is visible, or else the power is off.
    QVERIFY(mainMark->isVisible() || !window->powerItem->isSwitchOn());
}

void TestHeaders::findAnchorByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    // "main", "-3" and "4" exist; "5", "+1" and "MAIN" do not, since lookup is exact and
    // case-sensitive.
    QTest::newRow("main") << "main" << true;
    QTest::newRow("-3") << "-3" << true;
    QTest::newRow("4") << "4" << true;
    QTest::newRow("5") << "5" << false;
    QTest::newRow("+1") << "+1" << false;
    QTest::newRow("MAIN") << "MAIN" << false;
}

void TestHeaders::findAnchorByName()
{
    QFETCH(QString, name);
    QFETCH(bool, found);

    // A found mark's roleMapping data is its name, and its parent is the anchor group itself.
    QGraphicsItem* mark = group()->findAnchorByName(name);
    QCOMPARE(mark != nullptr, found);
    if (found) {
        QCOMPARE(mark->data(roleMapping).toString(), name);
        QCOMPARE(mark->parentItem(), group());
    }
    // "main" resolves to the power item's main in-keyboard mark.
    if (name == "main")
        QCOMPARE(mark, static_cast<QGraphicsItem*>(window->powerItem->mainInAnchor));
}

// QTEST_MAIN creates the application object the widgets need and runs every private slot; the moc
// include supplies the meta-object for Q_OBJECT in this source file.
QTEST_MAIN(TestHeaders)
#include "tst_headers.moc"
