/*
 * Drives the tonic and scale keyboards of the main window through their controllers, switch items,
 * scene and view. initTestCase creates one MainWnd, reached through the global mainWnd, and every
 * slot works on that shared window. After each slot, cleanup puts the power-off start-up state
 * back directly. HeaderProbe swaps a local HeaderItem in as the active header, so the tests can
 * read every header write. DebugCapture records debug lines, so the tests can compare exactly
 * which controller paths ran. The other helpers find keys by name, build expected pictures, find
 * click points and take snapshots of the window's state.
 */
#include <QtTest>

#include "engine/floatingbutton.h"
#include "engine/itemroles.h"
#include "engine/scalekeycontroller.h"
#include "engine/switchitem.h"
#include "engine/tonickeycontroller.h"
#include "engine/tonickeyitem.h"
#include "engine/tonicscene.h"
#include "headers/headercontroller.h"
#include "headers/headeritem.h"
#include "window/mainwnd.h"

#include <QGraphicsView>
#include <QScopeGuard>
#include <QGraphicsSceneMouseEvent>

namespace {

// Character i stands for the scale key with index i, and 'x' means lit. Keys are named from C, so
// "F#" is position 6. For example, toggling F# turns this into "xoxoxxxxoxox".
const QString major = QStringLiteral("xoxoxxoxoxox");

// Collects the debug lines of the tonic and scale classes while it lives.
class DebugCapture
{
public:
    // Captures are used one at a time: the scoped "quiet" ones close before a measured one opens,
    // because each constructor replaces the saved previous handler.
    DebugCapture()
    {
        lines().clear();
        previous() = qInstallMessageHandler(&DebugCapture::handler);
    }
    // Puts back the handler that was installed before this capture.
    ~DebugCapture() { qInstallMessageHandler(previous()); }

    // Keeps only lines that start with one of the listed prefixes, in the order they arrived. The
    // break adds a line at most once even if it matches two prefixes.
    QStringList ours() const
    {
        static const char* const prefixes[] = {"Scale modifier", "incorrect Scale", "ScaleKeyController",
                                               "ScaelKeyController", "SwitchItem", "cannot create TonicKeyItem"};
        QStringList result;
        for (const QString& line : lines())
            for (const char* prefix : prefixes)
                if (line.startsWith(QLatin1String(prefix))) {
                    result.append(line);
                    break;
                }
        return result;
    }

private:
    // Function-local statics, because the handler is a plain function with no object to reach.
    static QStringList& lines()
    {
        static QStringList list;
        return list;
    }
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    // Debug messages are recorded and not passed on. Messages of every other type go to the
    // previous handler, if there is one.
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtDebugMsg)
            lines().append(message);
        else if (previous())
            previous()(type, context, message);
    }
};

// Stands in for the active header while it lives, so that every write of the
// controllers lands in a record whose starting values the test knows.
class HeaderProbe
{
public:
    HeaderProbe()
        : header(mainWnd->headerController, header_cs, header_data())
        , previous(mainWnd->headerController->activeHeader)
    {
        // The record starts with TonicOn false and ScaleOn true, and the string "untouched" lets a
        // test tell a written mask from no write at all.
        header.data.TonicOn = false;
        header.data.ScaleOn = true;
        header.data.ScaleData = QStringLiteral("untouched");
        mainWnd->headerController->activeHeader = &header;
    }
    // Puts the previous active header back, so the window never keeps a pointer to this local
    // item.
    ~HeaderProbe() { mainWnd->headerController->activeHeader = previous; }

    HeaderItem header;
    HeaderItem* previous;
};

TonicKeyController* tonics()
{
    return mainWnd->tonicKeyController();
}

ScaleKeyController* scales()
{
    return mainWnd->scaleKeyController();
}

TonicScene* tonicScene()
{
    // The dynamic_cast gives null if the view's scene is not a TonicScene; initTestCase checks
    // this once.
    return dynamic_cast<TonicScene*>(mainWnd->ui.centerGraphicsView->scene());
}

// Searches the 12 tonic keys by name and returns nullptr for any other name, for example "Db".
TonicKeyItem* tonicKey(const QString& name)
{
    for (TonicKeyItem* key : tonics()->keys)
        if (key->name() == name)
            return key;
    return nullptr;
}

// Lit tonic keys by name, in keyboard order.
QStringList litTonics()
{
    QStringList lit;
    for (TonicKeyItem* key : tonics()->keys)
        if (key->on)
            lit.append(key->name());
    return lit;
}

// Scale keys 1 to 11 shown as a mask, written without the controller.
void showMask(const QString& mask)
{
    for (int i = 1; i <= 11; ++i) {
        TonicKeyItem* key = scales()->findKey(i);
        if (mask.at(i) == QLatin1Char('x'))
            key->setOn();
        else
            key->setOff();
    }
}

// A switch picture: the neutral one of `kind` ("Tonic" or "Scale"), with the
// "On" or "Off" picture painted over it when `overlay` names one.
QImage switchPicture(const QString& kind, const QString& overlay = QString())
{
    // For example, ("Scale", "Off") draws ScaleSwitchOff.png over ScaleSwitchNeutral.png. The
    // premultiplied format is for the painter to blend in. The result is converted to ARGB32 so it
    // compares with shown().
    const QString base = QStringLiteral(":/Resources/Switch/") + kind + QStringLiteral("Switch");
    QImage picture = QImage(base + QStringLiteral("Neutral.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!overlay.isEmpty()) {
        QPainter painter(&picture);
        painter.drawImage(0, 0, QImage(base + overlay + QStringLiteral(".png")));
    }
    return picture.convertToFormat(QImage::Format_ARGB32);
}

// Converted to the same format as switchPicture, so QImage equality compares pixels.
QImage shown(const SwitchItem* item)
{
    return item->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Maps a scene point to coordinates in the centre view's viewport.
QPoint viewPos(const QPointF& scenePos)
{
    return mainWnd->ui.centerGraphicsView->mapFromScene(scenePos);
}

// A point of the centre view at which `item` is the topmost item, the one
// that a click there reaches; a null point when there is none.
QPoint hitPoint(const QGraphicsItem* item)
{
    const QGraphicsView* view = mainWnd->ui.centerGraphicsView;
    const QRect area = item->boundingRect().toAlignedRect();
    // Scans every pixel of the item's bounding rectangle row by row, so the first point found is
    // the topmost, then leftmost.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QPoint pos = viewPos(item->mapToScene(QPointF(x, y)));
            // A hit at the viewport origin is skipped, because that point is also the null point
            // that means "none found".
            if (!pos.isNull() && view->itemAt(pos) == item)
                return pos;
        }
    return QPoint();
}

// The window's state that a display-only click must leave alone.
struct Snapshot
{
    QString mask;
    QStringList lit;
    TonicKeyItem* activeKey;
    bool tonicOn;
    bool scaleOn;
    int tonicStatus;
    int scaleStatus;
    // Compares field by field. activeKey is compared by pointer, so it must be the same key item.
    bool operator==(const Snapshot& o) const
    {
        return mask == o.mask && lit == o.lit && activeKey == o.activeKey && tonicOn == o.tonicOn
            && scaleOn == o.scaleOn && tonicStatus == o.tonicStatus && scaleStatus == o.scaleStatus;
    }
};

Snapshot snapshot()
{
    return {scales()->scaleModifier(),  litTonics(),
            tonics()->activeKey,        tonics()->switchOn,
            scales()->switchOn,         mainWnd->tonicSwitch->status,
            mainWnd->scaleSwitch->status};
}

} // namespace

class TestTonic : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs after every test function, and QtTest calls it for each data row as well.
    void cleanup();

    void startUpState();
    void keyCanvas_data();
    void keyCanvas();
    void setScaleModifier_data();
    void setScaleModifier();
    void presetScales_data();
    void presetScales();
    void setTonicModifier_data();
    void setTonicModifier();
    void scaleKeyChangeWritesHeader();
    void tonicSwitchWritesHeader();
    void scaleSwitchHandshake_data();
    void scaleSwitchHandshake();
    void switchesFollowPower();
    void sameStatusDoesNothing();
    void switchStatusFlips();
    void toggleKey_data();
    void toggleKey();
    void sweepMachinery();
    void clickChangesNothing_data();
    void clickChangesNothing();
    void heldButtonReportsKeysUnderPointer();
    void floatingButtonShowsItsPress();
};

void TestTonic::initTestCase()
{
    // The window is not stored here. The verify that follows checks that constructing it set the
    // global mainWnd, and the window stays alive for the whole run.
    new MainWnd();
    QVERIFY(mainWnd);
    QVERIFY(tonics());
    QVERIFY(scales());
    QVERIFY(tonicScene());
}

// Back to the power-off start-up state, written directly so that no header is touched.
void TestTonic::cleanup()
{
    // Showing the major mask brings the scale keys back; the first degree is not touched.
    showMask(major);
    for (TonicKeyItem* key : tonics()->keys)
        key->setOff();
    tonics()->keys.first()->setOn();
    tonics()->activeKey = tonics()->keys.first();
    // Both controllers lose their switch state, their pressed key and the keys touched during a
    // sweep, so a sweep left over from one slot cannot carry into the next.
    for (KeyControllerBase* ctrl : {mainWnd->tonicController, mainWnd->scaleController}) {
        ctrl->switchOn = false;
        ctrl->pressedKey = nullptr;
        ctrl->touched.clear();
    }
    mainWnd->tonicSwitch->setStatus(SwitchItem::switch_neutral, false);
    mainWnd->scaleSwitch->setStatus(SwitchItem::switch_neutral, false);
    // Hiding the keys matches power off, which startUpState expects.
    for (TonicKeyItem* key : mainWnd->tonicKeyItems)
        key->setVisible(false);
    tonicScene()->mouseDown = false;
}

void TestTonic::startUpState()
{
    const QList<TonicKeyItem*>& items = mainWnd->tonicKeyItems;
    // 23 items: the 12 tonic keys, then the 11 drawn scale keys.
    QCOMPARE(items.size(), 23);
    for (int i = 0; i < 23; ++i) {
        const bool tonic = i < 12;
        // Scale items start at index 1, so item 12 has index 1 and item 22 has index 11.
        const int index = tonic ? i : i - 11;
        QCOMPARE(items[i]->type, tonic ? tonic_key : scale_key);
        QCOMPARE(items[i]->index, index);
        QCOMPARE(items[i]->data(roleNote).toInt(), index);
        QCOMPARE(items[i]->data(roleKind).toString(), tonic ? QString("tonic") : QString("scale"));
        QCOMPARE(items[i]->data(roleName).toString(), items[i]->name());
        QCOMPARE(items[i]->data(roleSelected).toString(), items[i]->on ? QString("on") : QString("off"));
        // Unlit keys are not hidden but drawn at 0.01 opacity.
        QCOMPARE(items[i]->opacity(), items[i]->on ? 1.0 : 0.01);
        QCOMPARE(items[i]->parentCtrl, tonic ? mainWnd->tonicController : mainWnd->scaleController);
        QVERIFY(!items[i]->isVisible()); // power off
    }
    // The tonic controller holds the first 12 items in the same order.
    QCOMPARE(tonics()->keys, items.mid(0, 12));

    QCOMPARE(litTonics(), QStringList{"C"});
    QCOMPARE(tonics()->activeKey, items[0]);
    QCOMPARE(tonics()->tonicModifier(), QString());
    QCOMPARE(tonics()->tonicModifierIndex(), 0);
    QCOMPARE(scales()->scaleModifier(), major);

    // The hidden first degree comes last, lit, and belongs to no drawn keyboard.
    QCOMPARE(scales()->keys.size(), 12);
    QCOMPARE(scales()->keys.mid(0, 11), items.mid(12));
    TonicKeyItem* first = scales()->keys.last();
    QCOMPARE(first->index, 0);
    QVERIFY(first->on);
    QVERIFY(!items.contains(first));
    QCOMPARE(scales()->findKey(0), first);

    for (SwitchItem* sw : {mainWnd->tonicSwitch, mainWnd->scaleSwitch}) {
        QCOMPARE(sw->status, SwitchItem::switch_neutral);
        QCOMPARE(sw->ctrl->switchItem, sw);
        QVERIFY(!sw->ctrl->switchOn);
        QVERIFY(!sw->ctrl->pressedKey);
    }
    QCOMPARE(mainWnd->tonicSwitch->ctrl, mainWnd->tonicController);
    QCOMPARE(mainWnd->scaleSwitch->ctrl, mainWnd->scaleController);
    QVERIFY(!tonicScene()->mouseDown);
}

void TestTonic::keyCanvas_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QRect>("picture");
    QTest::addColumn<QSize>("canvas");
    // Each row gives the item index, its sprite sheet, the source rectangle in that sheet, and the
    // expected canvas size. The canvas is 9 pixels larger each way, for example 16x50 becomes
    // 25x59.
    QTest::newRow("white tonic key") << 0 << ":/Resources/KeyboardTonic.png" << QRect(1, 0, 16, 50) << QSize(25, 59);
    QTest::newRow("black tonic key") << 10 << ":/Resources/KeyboardTonic.png" << QRect(135, 0, 7, 26) << QSize(16, 35);
    QTest::newRow("upper scale key") << 12 << ":/Resources/SquareButton.png" << QRect(0, 0, 19, 19) << QSize(28, 28);
}

void TestTonic::keyCanvas()
{
    QFETCH(int, item);
    QFETCH(QString, sheet);
    QFETCH(QRect, picture);
    QFETCH(QSize, canvas);

    // The picture should sit at (1, 1), with row 0 and column 0 fully transparent.
    const QImage image = mainWnd->tonicKeyItems[item]->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), canvas);
    const QImage expected = QPixmap(sheet).copy(picture).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.copy(QRect(QPoint(1, 1), picture.size())), expected);
    for (int x = 0; x < canvas.width(); ++x)
        QCOMPARE(image.pixelColor(x, 0).alpha(), 0);
    for (int y = 0; y < canvas.height(); ++y)
        QCOMPARE(image.pixelColor(0, y).alpha(), 0);
}

void TestTonic::setScaleModifier_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("switchOn");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("scaleData");
    QTest::addColumn<QStringList>("debug");

    const QString none = QStringLiteral("untouched");
    const QString all = QStringLiteral("xxxxxxxxxxxx");
    const QString tonicOnly = QStringLiteral("xooooooooooo");
    // Unless forced, a mask is applied only while the switch is on. When it is not applied, the
    // call returns false and writes nothing.
    QTest::newRow("switch off, not forced") << major << tonicOnly << false << false << false << major << none
                                            << QStringList();
    QTest::newRow("switch on") << major << tonicOnly << false << true << true << tonicOnly << tonicOnly
                               << QStringList{R"(ScaleKeyController::setScaleModifier "xooooooooooo" false)"};
    QTest::newRow("forced") << all << major << true << false << true << major << major
                            << QStringList{R"(ScaleKeyController::setScaleModifier "xoxoxxoxoxox" true)"};
    // Every rejected row leaves all keys as they were and writes no ScaleData, even when forced.
    QTest::newRow("empty") << all << QString() << true << true << false << all << none << QStringList();
    QTest::newRow("too short") << all << "xoxo" << true << false << false << all << none
                               << QStringList{R"(Scale modifier is too short, must be 12 chars:  "xoxo")"};
    // The whole mask is checked before any key changes, so a bad character anywhere, even the
    // last, leaves the keys as they were.
    QTest::newRow("bad character changes no key")
        << all << "xoxoQxoxoxox" << true << false << false << all << none
        << QStringList{R"(incorrect Scale modifier:  "xoxoQxoxoxox"  at position:  4  char:  'Q')"};
    QTest::newRow("bad last character changes no key")
        << all << "xoxoxxoxoxo-" << true << true << false << all << none
        << QStringList{R"(incorrect Scale modifier:  "xoxoxxoxoxo-"  at position:  11  char:  '-')"};
    // Position 0 is not read, so keys 1 to 11 come out as in major while ScaleData keeps the given
    // text as it was passed.
    QTest::newRow("position 0 not read") << all << "ooxoxxoxoxox" << true << false << true << major << "ooxoxxoxoxox"
                                         << QStringList{R"(ScaleKeyController::setScaleModifier "ooxoxxoxoxox" true)"};
    // Keys are set from the first 12 characters, but ScaleData stores all 15.
    QTest::newRow("extra characters kept") << all << "xoxoxxoxoxoxxox" << true << false << true << major
                                           << "xoxoxxoxoxoxxox"
                                           << QStringList{R"(ScaleKeyController::setScaleModifier "xoxoxxoxoxoxxox" true)"};
}

void TestTonic::setScaleModifier()
{
    QFETCH(QString, start);
    QFETCH(QString, mask);
    QFETCH(bool, force);
    QFETCH(bool, switchOn);
    QFETCH(bool, result);
    QFETCH(QString, shown);
    QFETCH(QString, scaleData);
    QFETCH(QStringList, debug);

    // The probe is created first, so it outlives the capture and the header is restored last.
    HeaderProbe probe;
    showMask(start);
    // Set directly, so that no switch or header code runs before the call being tested.
    scales()->switchOn = switchOn;
    DebugCapture capture;
    QCOMPARE(scales()->setScaleModifier(mask, force), result);
    QCOMPARE(capture.ours(), debug);
    QCOMPARE(scales()->scaleModifier(), shown);
    QCOMPARE(probe.header.data.ScaleData, scaleData);
    QCOMPARE(probe.header.data.ScaleOn, true); // the callers decide about the switch
    QCOMPARE(scales()->switchOn, switchOn);
    // Each scale key's roleSelected data must follow its on state, including the first degree.
    for (TonicKeyItem* key : scales()->keys)
        QCOMPARE(key->data(roleSelected).toString(), key->on ? QString("on") : QString("off"));
}

void TestTonic::presetScales_data()
{
    QTest::addColumn<bool>("major");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("debug");
    // setAllOff leaves only the first degree lit.
    QTest::newRow("all off") << false << "xooooooooooo"
                             << QStringList{R"(ScaleKeyController::setScaleModifier "xooooooooooo" true)"};
    // setIonicMajor logs its own line, then goes through setScaleModifier with force set to true.
    QTest::newRow("ionic major") << true << major
                                 << QStringList{"ScaelKeyController::setIonicMajor",
                                                R"(ScaleKeyController::setScaleModifier "xoxoxxoxoxox" true)"};
}

void TestTonic::presetScales()
{
    QFETCH(bool, major);
    QFETCH(QString, mask);
    QFETCH(QStringList, debug);

    HeaderProbe probe;
    showMask("xxxxxxxxxxxx");
    DebugCapture capture;
    QVERIFY(major ? scales()->setIonicMajor() : scales()->setAllOff()); // switch off: forced
    QCOMPARE(capture.ours(), debug);
    QCOMPARE(scales()->scaleModifier(), mask);
    QCOMPARE(probe.header.data.ScaleData, mask);
    QVERIFY(!scales()->switchOn);
}

// The lit column names the single key expected to be lit afterwards, and tonicOn is the expected
// header value. On success, TonicOn follows the switch state. A failed call writes false to
// TonicOn and leaves C lit.
void TestTonic::setTonicModifier_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("switchOn");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("lit");
    QTest::addColumn<bool>("tonicOn");

    QTest::newRow("forced, switch off") << "G" << true << false << true << "G" << false;
    QTest::newRow("forced, switch on") << "G" << true << true << true << "G" << true;
    QTest::newRow("switch on") << "A#" << false << true << true << "A#" << true;
    QTest::newRow("switch off, not forced") << "G" << false << false << false << "C" << false;
    QTest::newRow("lit tonic again") << "C" << false << true << true << "C" << true;
    // Only the sharp spellings, in upper case, are accepted, so "Db", "g" and an empty name are
    // refused even when forced.
    QTest::newRow("flat") << "Db" << true << true << false << "C" << false;
    QTest::newRow("lower case") << "g" << true << true << false << "C" << false;
    QTest::newRow("empty") << "" << true << true << false << "C" << false;
}

void TestTonic::setTonicModifier()
{
    QFETCH(QString, name);
    QFETCH(bool, force);
    QFETCH(bool, switchOn);
    QFETCH(bool, result);
    QFETCH(QString, lit);
    QFETCH(bool, tonicOn);

    HeaderProbe probe;
    // Set directly, so the switch item and the header are not involved.
    tonics()->switchOn = switchOn;
    QCOMPARE(tonics()->setTonicModifier(name, false, force), result);
    QCOMPARE(litTonics(), QStringList{lit});
    QCOMPARE(tonics()->activeKey, tonicKey(lit));
    QCOMPARE(tonics()->activeKey->data(roleSelected).toString(), QString("on"));
    QCOMPARE(tonics()->activeKey->opacity(), 1.0);
    // The modifier name is reported only while the switch is on. With the switch off it reads as
    // empty even though a key is lit.
    QCOMPARE(tonics()->tonicModifier(), switchOn ? lit : QString());
    QCOMPARE(tonics()->tonicModifierIndex(), tonics()->activeKey->index);
    QCOMPARE(probe.header.data.TonicOn, tonicOn);
    QCOMPARE(scales()->scaleModifier(), major);
}

// changeState(false) flips scale key 1. Major has 'o' at position 1, so the first call gives
// "xxxoxxoxoxox" and the second flips it back to major.
void TestTonic::scaleKeyChangeWritesHeader()
{
    HeaderProbe probe;
    QVERIFY(!scales()->switchOn);
    scales()->findKey(1)->changeState(false);
    QCOMPARE(scales()->scaleModifier(), QString("xxxoxxoxoxox"));
    // Written although the switch is off, together with that off state.
    QCOMPARE(probe.header.data.ScaleOn, false);
    QCOMPARE(probe.header.data.ScaleData, QString("xxxoxxoxoxox"));

    scales()->switchOn = true;
    scales()->findKey(1)->changeState(false);
    QCOMPARE(probe.header.data.ScaleOn, true);
    QCOMPARE(probe.header.data.ScaleData, major);
}

void TestTonic::tonicSwitchWritesHeader()
{
    HeaderProbe probe;
    probe.header.data.TonicOn = true;
    // The bool decides whether the header's TonicOn is written. The switch picture follows either
    // way.
    tonics()->setSwitchOff(true);
    QVERIFY(!tonics()->switchOn);
    QCOMPARE(mainWnd->tonicSwitch->status, SwitchItem::switch_off);
    QCOMPARE(probe.header.data.TonicOn, false);
    QCOMPARE(tonics()->tonicModifier(), QString());

    // Turning the switch on makes the lit C the reported modifier.
    tonics()->setSwitchOn(false);
    QCOMPARE(mainWnd->tonicSwitch->status, SwitchItem::switch_on);
    QCOMPARE(probe.header.data.TonicOn, false); // not asked to write
    QCOMPARE(tonics()->tonicModifier(), QString("C"));

    tonics()->setSwitchOn(true);
    QCOMPARE(probe.header.data.TonicOn, true);

    // With no header write requested, the TonicOn written just before stays true.
    tonics()->setSwitchOff(false);
    QCOMPARE(mainWnd->tonicSwitch->status, SwitchItem::switch_off);
    QCOMPARE(probe.header.data.TonicOn, true);
}

void TestTonic::scaleSwitchHandshake_data()
{
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("writeHeader");
    QTest::addColumn<QStringList>("debug");
    const QString t = QStringLiteral("ScaleKeyController::setSwitchOff true");
    const QString f = QStringLiteral("ScaleKeyController::setSwitchOff false");
    // Another status shown: the switch reports back once, one level deep.
    QTest::newRow("shows on") << int(SwitchItem::switch_on) << true << QStringList{t, f};
    QTest::newRow("shows neutral") << int(SwitchItem::switch_neutral) << true << QStringList{t, f};
    // A switch that already shows off does not call back, so only the direct call's line is
    // logged.
    QTest::newRow("shows off") << int(SwitchItem::switch_off) << true << QStringList{t};
    QTest::newRow("shows off, no header write") << int(SwitchItem::switch_off) << false << QStringList{f};
}

void TestTonic::scaleSwitchHandshake()
{
    QFETCH(int, shown);
    QFETCH(bool, writeHeader);
    QFETCH(QStringList, debug);

    HeaderProbe probe;
    {
        // The quiet capture sits in its own block, so the debug lines from setStatus are dropped
        // and it closes before the measured capture opens.
        DebugCapture quiet;
        mainWnd->scaleSwitch->setStatus(SwitchItem::switch_status(shown), false);
    }
    QCOMPARE(int(mainWnd->scaleSwitch->status), shown);
    // Set after the switch is prepared, so clearing it can only come from the call being measured.
    probe.header.data.ScaleOn = true;

    DebugCapture capture;
    // The header's ScaleData is not written by switching off.
    scales()->setSwitchOff(writeHeader);
    QCOMPARE(capture.ours(), debug);
    QVERIFY(!scales()->switchOn);
    QCOMPARE(mainWnd->scaleSwitch->status, SwitchItem::switch_off);
    QCOMPARE(probe.header.data.ScaleOn, false); // whatever the flag
    QCOMPARE(probe.header.data.ScaleData, QString("untouched"));
}

void TestTonic::switchesFollowPower()
{
    HeaderProbe probe;
    probe.header.data.TonicOn = true;
    tonics()->switchOn = true;

    DebugCapture capture;
    // Power on shows all keys. The tonic switch follows its controller, which is on here, and the
    // scale switch shows off.
    mainWnd->setBackgroundSwitches(true);
    QCOMPARE(mainWnd->tonicSwitch->status, SwitchItem::switch_on);
    QCOMPARE(mainWnd->scaleSwitch->status, SwitchItem::switch_off);
    QCOMPARE(shown(mainWnd->tonicSwitch), switchPicture("Tonic", "On"));
    QCOMPARE(shown(mainWnd->scaleSwitch), switchPicture("Scale", "Off"));
    // The scale switch drives its controller once, without the header flag,
    // and that still clears the header's ScaleOn.
    QCOMPARE(capture.ours(), QStringList{"ScaleKeyController::setSwitchOff false"});
    QCOMPARE(probe.header.data.ScaleOn, false);
    QCOMPARE(probe.header.data.TonicOn, true);
    for (TonicKeyItem* key : mainWnd->tonicKeyItems)
        QVERIFY(key->isVisible());

    // Power off sets both switches to neutral and hides the keys. It leaves the controllers'
    // switchOn values as they were.
    mainWnd->setBackgroundSwitches(false);
    QCOMPARE(mainWnd->tonicSwitch->status, SwitchItem::switch_neutral);
    QCOMPARE(mainWnd->scaleSwitch->status, SwitchItem::switch_neutral);
    QCOMPARE(shown(mainWnd->tonicSwitch), switchPicture("Tonic"));
    QCOMPARE(shown(mainWnd->scaleSwitch), switchPicture("Scale"));
    QCOMPARE(capture.ours().size(), 1); // neutral never calls the controller
    QVERIFY(tonics()->switchOn);
    QVERIFY(!scales()->switchOn);
    for (TonicKeyItem* key : mainWnd->tonicKeyItems)
        QVERIFY(!key->isVisible());
}

void TestTonic::sameStatusDoesNothing()
{
    HeaderProbe probe;
    {
        DebugCapture quiet;
        // Puts the switch in the off state before the test, without calling the controller.
        mainWnd->scaleSwitch->setStatus(SwitchItem::switch_off, false);
    }
    scales()->switchOn = true;
    probe.header.data.ScaleOn = true;

    DebugCapture capture;
    // Setting the status the switch already shows returns early, even with the bool set to true.
    // So the controller stays on while the switch shows off.
    mainWnd->scaleSwitch->setStatus(SwitchItem::switch_off, true);
    QCOMPARE(capture.ours(), QStringList());
    QVERIFY(scales()->switchOn);
    QVERIFY(probe.header.data.ScaleOn);
}

void TestTonic::switchStatusFlips()
{
    // Built with no parent and no controller, so every status change here touches only the item
    // itself.
    SwitchItem loose(nullptr, SwitchItem::switch_tonic);
    QCOMPARE(loose.status, SwitchItem::switch_neutral);
    // From neutral, switchStatus refuses and returns false. Only off and on flip into each other.
    QVERIFY(!loose.switchStatus(false));
    loose.setStatusCtrl(); // no controller: nothing
    QCOMPARE(loose.status, SwitchItem::switch_neutral);
    loose.setStatus(SwitchItem::switch_off, false);
    QVERIFY(loose.switchStatus(false));
    QCOMPARE(loose.status, SwitchItem::switch_on);
    QVERIFY(loose.switchStatus(false));
    QCOMPARE(loose.status, SwitchItem::switch_off);

    DebugCapture capture;
    // The "must be initialized" line is expected twice across these two calls.
    loose.setStatus(SwitchItem::switch_uninitialized, false);
    QCOMPARE(loose.status, SwitchItem::switch_uninitialized);
    QVERIFY(!loose.switchStatus(false));
    QCOMPARE(capture.ours(), (QStringList{"SwitchItem status must be initialized before use",
                                                "SwitchItem status must be initialized before use"}));
}

void TestTonic::toggleKey_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("shown");
    // Position 0 is the tonic itself and cannot be toggled. Flat spellings, interval names and an
    // empty name are refused too.
    QTest::newRow("tonic itself") << "C" << false << major;
    // F# is position 6, which is 'o' in major, so it turns on. B is position 11, which is 'x', so
    // it turns off.
    QTest::newRow("F sharp") << "F#" << true << "xoxoxxxxoxox";
    QTest::newRow("B") << "B" << true << "xoxoxxoxoxoo";
    QTest::newRow("flat") << "Gb" << false << major;
    QTest::newRow("interval name") << "M3" << false << major;
    QTest::newRow("empty") << "" << false << major;
}

void TestTonic::toggleKey()
{
    QFETCH(QString, name);
    QFETCH(bool, result);
    QFETCH(QString, shown);

    HeaderProbe probe;
    // Toggling never writes the header, whatever the switch or the result.
    QCOMPARE(scales()->toggleKey(name), result);
    QCOMPARE(scales()->scaleModifier(), shown);
    QCOMPARE(probe.header.data.ScaleData, QString("untouched"));
    QVERIFY(probe.header.data.ScaleOn);
    // A second toggle of the same key brings the mask back to major.
    if (result) {
        QVERIFY(scales()->toggleKey(name));
        QCOMPARE(scales()->scaleModifier(), major);
    }
}

// Nothing reports a press in the program; the sweep still has to work once one is.
void TestTonic::sweepMachinery()
{
    HeaderProbe probe;
    TonicKeyItem* m2 = scales()->findKey(1);
    TonicKeyItem* m3 = scales()->findKey(3);
    TonicKeyItem* m7 = scales()->findKey(10);

    // A hover before any press is ignored.
    emit m3->mouseHoverEntered(m3);
    QCOMPARE(scales()->scaleModifier(), major); // no press recorded

    emit m2->mousePressed(m2);
    QCOMPARE(scales()->pressedKey, m2);
    QCOMPARE(scales()->scaleModifier(), major); // the press itself changes nothing
    // The pressed key itself does not flip, and entering m3 twice flips it only once. Only m3 and
    // m7, at positions 3 and 10, change, giving "xoxxxxoxoxxx".
    emit m2->mouseHoverEntered(m2);
    emit m3->mouseHoverEntered(m3);
    emit m3->mouseHoverEntered(m3);
    emit m7->mouseHoverEntered(m7);
    QCOMPARE(scales()->scaleModifier(), QString("xoxxxxoxoxxx"));
    // Releasing ends the sweep, so the later hover over m3 changes nothing.
    emit m2->mouseReleased(m2);
    QVERIFY(!scales()->pressedKey);
    QVERIFY(scales()->touched.isEmpty());
    emit m3->mouseHoverEntered(m3);
    QCOMPARE(scales()->scaleModifier(), QString("xoxxxxoxoxxx"));

    // The hidden first degree is kept but never connected.
    TonicKeyItem* first = scales()->findKey(0);
    // The first degree's signals reach no controller, so no press is recorded.
    emit first->mousePressed(first);
    QVERIFY(!scales()->pressedKey);

    TonicKeyItem* c = tonicKey("C");
    TonicKeyItem* g = tonicKey("G");
    // On the tonic keyboard, the sweep moves the single lit key: entering G makes it the active
    // and only lit key.
    emit c->mousePressed(c);
    emit g->mouseHoverEntered(g);
    QCOMPARE(tonics()->activeKey, g);
    QCOMPARE(litTonics(), QStringList{"G"});
    emit c->mouseReleased(c);
    QVERIFY(!tonics()->pressedKey);
}

void TestTonic::clickChangesNothing_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("tonic switch") << 0;
    QTest::newRow("scale switch") << 1;
    QTest::newRow("lit tonic key") << 2;
    QTest::newRow("unlit tonic key") << 3;
}

// Turns the power on, then sends a press, a release and a full click at a point where the target
// is topmost. It then checks that the window's state, the header and both pressed keys are
// unchanged.
void TestTonic::clickChangesNothing()
{
    QFETCH(int, which);
    HeaderProbe probe;
    {
        DebugCapture quiet;
        mainWnd->setBackgroundSwitches(true); // power on: keys shown, switches off
    }
    // The which column indexes this array: the two switches, the lit C and the unlit D#.
    QGraphicsItem* const targets[] = {mainWnd->tonicSwitch, mainWnd->scaleSwitch, tonicKey("C"), tonicKey("D#")};
    QGraphicsItem* target = targets[which];
    const QPoint pos = hitPoint(target);
    QVERIFY2(!pos.isNull(), "no visible part of the item to click on");

    const Snapshot before = snapshot();
    // Copied after the power is turned on, because that step already clears ScaleOn in the probe's
    // header.
    const header_data headerBefore = probe.header.data;
    QWidget* viewport = mainWnd->ui.centerGraphicsView->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, pos);
    QVERIFY(tonicScene()->mouseDown); // the press did reach the scene
    // The target grabs the mouse, which shows the press landed on it and not on an item beneath.
    QCOMPARE(tonicScene()->mouseGrabberItem(), target);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pos);
    QVERIFY(!tonicScene()->mouseDown);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pos);

    QVERIFY(snapshot() == before);
    QVERIFY(!tonics()->pressedKey);
    QVERIFY(!scales()->pressedKey);
    QCOMPARE(probe.header.data.ScaleOn, headerBefore.ScaleOn);
    QCOMPARE(probe.header.data.ScaleData, headerBefore.ScaleData);
    QCOMPARE(probe.header.data.TonicOn, headerBefore.TonicOn);
}

void TestTonic::heldButtonReportsKeysUnderPointer()
{
    TonicKeyItem* c = tonicKey("C");
    TonicKeyItem* cSharp = tonicKey("C#");
    // The drawn keys meet without overlapping; full-canvas stand-ins put C#
    // over C, as keys with other pictures could lie.
    const QPixmap savedC = c->pixmap();
    const QPixmap savedCSharp = cSharp->pixmap();
    // The guard also runs when a failed check returns early, so the real key pictures come back
    // for the slots that follow.
    const auto restore = qScopeGuard([&] {
        c->setPixmap(savedC);
        cSharp->setPixmap(savedCSharp);
    });
    QPixmap white(25, 59);
    white.fill(Qt::white);
    QPixmap black(16, 35);
    black.fill(Qt::black);
    c->setPixmap(white);
    cSharp->setPixmap(black);

    QList<TonicKeyItem*> reported;
    QObject listener; // goes before `reported`, taking its connections along
    for (TonicKeyItem* key : mainWnd->tonicKeyItems) {
        key->setVisible(true); // as with the power on
        connect(key, &TonicKeyItem::mouseHoverEntered, &listener, [&reported](TonicKeyItem* k) { reported.append(k); });
    }

    QWidget* viewport = mainWnd->ui.centerGraphicsView->viewport();
    const QPointF overlap = cSharp->mapToScene(QPointF(4, 20)); // C# lies over C here
    // Confirms the point is inside C as well, so two keys lie under it.
    QVERIFY(c->contains(c->mapFromScene(overlap)));

    // The press is made at a scene point away from the keys.
    const QPointF away(500, 100);
    // Straight to the scene: the view passes on moves without a held button
    // only while it tracks the mouse.
    auto move = [](const QPointF& scenePos, Qt::MouseButtons held) {
        // The event is sent straight to the scene, with only a scene position and the held buttons
        // set.
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseMove);
        event.setScenePos(scenePos);
        event.setButtons(held);
        QApplication::sendEvent(tonicScene(), &event);
    };

    // With no button held, a move reports nothing.
    move(overlap, Qt::NoButton);
    QVERIFY(reported.isEmpty());

    // Any button, pressed anywhere in the scene.
    QTest::mousePress(viewport, Qt::RightButton, {}, viewPos(away));
    QVERIFY(tonicScene()->mouseDown);
    move(overlap, Qt::RightButton);
    QCOMPARE(reported, (QList<TonicKeyItem*>{cSharp, c})); // topmost first, unlit C# included
    reported.clear();
    // The release clears mouseDown, so later moves report nothing again.
    QTest::mouseRelease(viewport, Qt::RightButton, {}, viewPos(away));
    QVERIFY(!tonicScene()->mouseDown);
    move(overlap, Qt::NoButton);
    QVERIFY(reported.isEmpty());

    // Reported, but no press was recorded, so no controller acted on it.
    QCOMPARE(litTonics(), QStringList{"C"});
    QCOMPARE(scales()->scaleModifier(), major);
}

void TestTonic::floatingButtonShowsItsPress()
{
    const QImage released = QImage(":/Resources/Switch/OpenWnd.png").convertToFormat(QImage::Format_ARGB32);
    const QImage pressed = QImage(":/Resources/Switch/OpenWnd_active.png").convertToFormat(QImage::Format_ARGB32);
    QVERIFY(released != pressed);
    // Converted to ARGB32 so it compares pixel by pixel with the two reference pictures.
    auto picture = [](const FloatingButton& b) { return b.pixmap().toImage().convertToFormat(QImage::Format_ARGB32); };

    QGraphicsScene scene;
    // The scene takes ownership of the button once it is added.
    auto* button = new FloatingButton;
    scene.addItem(button);
    QCOMPARE(picture(*button), released);
    auto send = [&scene](QEvent::Type type, Qt::MouseButton which) {
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(QPointF(10, 10));
        event.setButton(which);
        // The buttons are held only during a press, so a release reports no held button.
        event.setButtons(type == QEvent::GraphicsSceneMousePress ? Qt::MouseButtons(which) : Qt::NoButton);
        QApplication::sendEvent(&scene, &event);
    };
    // A right press leaves the picture unchanged. Only a left press shows the active picture, and
    // its release brings the normal picture back.
    send(QEvent::GraphicsSceneMousePress, Qt::RightButton);
    QCOMPARE(picture(*button), released);
    send(QEvent::GraphicsSceneMousePress, Qt::LeftButton);
    QCOMPARE(picture(*button), pressed);
    send(QEvent::GraphicsSceneMouseRelease, Qt::LeftButton);
    QCOMPARE(picture(*button), released);
}

// Creates a QApplication, which the main window, the views and the pixmaps need.
QTEST_MAIN(TestTonic)
#include "tst_tonic.moc"
