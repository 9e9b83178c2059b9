/*
 * Drives the one main window through its public members to check how input keys map to output
 * notes, what MIDI goes out on press and release, how the power button and the anchor marks
 * behave, and how the road drawing yields to incoming messages. A fake MIDI layer is installed
 * once before the window is built, and every test reaches the window through the global mainWnd.
 * Each message sent lands in the shared list sent, which init clears after selecting the window's
 * own output port again. Most tests first call setState, which sets power, axis, tonic and scale
 * mask and then recomputes the mappings. Expected white-key mappings come from a text table whose
 * eight columns line up with eight stored states, and cleanup ends every test with the power off
 * in C major on tonic 0.
 */
#include "centre/centerscreen.h"
#include "centre/librarybutton.h"
#include "engine/itemroles.h"
#include "engine/poweritem.h"
#include "engine/resizableitem.h"
#include "engine/roaddrawing.h"
#include "engine/scalekeycontroller.h"
#include "engine/switchitem.h"
#include "engine/tonickeycontroller.h"
#include "engine/tonickeyitem.h"
#include "headers/anchoritem.h"
#include "headers/anchorsgroup.h"
#include "headers/headercontroller.h"
#include "headers/headeritem.h"
#include "library/databaselibrary.h"
#include "records/headerdata.h"
#include "window/mainwnd.h"
#include "window/roadinlet.h"

#include "fakemidiport.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QListWidget>
#include <QPainter>
#include <QtTest>

using Message = QList<int>;
using Messages = QList<Message>;
using Places = QMap<int, int>;

namespace {

// Output notes of the 52 white input keys, A0 to C8, in eight states of the
// keyboard (columns). A value in stars is stored as text, the others as
// integers.
const char* const whiteKeyTable[52] = {
    "   21    23    -1    37  *23*  *-1*  *25*  *-1*",  // A0 21
    "   23    25    -1    38  *24*  *21*  *26*    21",  // B0 23
    "   24    26    -1    39  *26*  *23*  *28*  *23*",  // C1 24
    "   26    28    -1    40  *28*  *24*  *30*  *25*",  // D1 26
    "   28    30    -1    41  *29*  *26*  *31*  *26*",  // E1 28
    "   29    31    -1    42  *31*  *28*  *33*  *28*",  // F1 29
    "   31    33    -1    43  *33*  *29*  *35*  *30*",  // G1 31
    "   33    35    21    44  *35*  *31*  *37*  *31*",  // A1 33
    "   35    37    24    45  *36*  *33*  *38*  *33*",  // B1 35
    "   36    38    26    46  *38*  *35*  *40*  *35*",  // C2 36
    "   38    40    28    47  *40*  *36*  *42*  *37*",  // D2 38
    "   40    42    31    48  *41*  *38*  *43*  *38*",  // E2 40
    "   41    43    33    49  *43*  *40*  *45*  *40*",  // F2 41
    "   43    45    36    50  *45*  *41*  *47*  *42*",  // G2 43
    "   45    47    38    51  *47*  *43*  *49*  *43*",  // A2 45
    "   47    49    40    52  *48*  *45*  *50*  *45*",  // B2 47
    "   48    50    43    53  *50*  *47*  *52*  *47*",  // C3 48
    "   50    52    45    54  *52*  *48*  *54*  *49*",  // D3 50
    "   52    54    48    55  *53*  *50*  *55*  *50*",  // E3 52
    "   53    55    50    56  *55*  *52*  *57*  *52*",  // F3 53
    "   55    57    52    57  *57*  *53*  *59*  *54*",  // G3 55
    "   57    59    55    58  *59*  *55*  *61*  *55*",  // A3 57
    "   59    61    57    59  *60*  *57*  *62*  *57*",  // B3 59
    "   60    62    60    60  *62*  *59*  *64*  *59*",  // C4 60
    "   62    64    62    61  *64*  *60*  *66*  *61*",  // D4 62
    "   64    66    64    62  *65*  *62*  *67*  *62*",  // E4 64
    "   65    67    67    63  *67*  *64*  *69*  *64*",  // F4 65
    "   67    69    69    64  *69*  *65*  *71*  *66*",  // G4 67
    "   69    71    72    65  *71*  *67*  *73*  *67*",  // A4 69
    "   71    73    74    66  *72*  *69*  *74*  *69*",  // B4 71
    "   72    74    76    67  *74*  *71*  *76*  *71*",  // C5 72
    "   74    76    79    68  *76*  *72*  *78*  *73*",  // D5 74
    "   76    78    81    69  *77*  *74*  *79*  *74*",  // E5 76
    "   77    79    84    70  *79*  *76*  *81*  *76*",  // F5 77
    "   79    81    86    71  *81*  *77*  *83*  *78*",  // G5 79
    "   81    83    88    72  *83*  *79*  *85*  *79*",  // A5 81
    "   83    85    91    73  *84*  *81*  *86*  *81*",  // B5 83
    "   84    86    93    74  *86*  *83*  *88*  *83*",  // C6 84
    "   86    88    96    75  *88*  *84*  *90*  *85*",  // D6 86
    "   88    90    98    76  *89*  *86*  *91*  *86*",  // E6 88
    "   89    91   100    77  *91*  *88*  *93*  *88*",  // F6 89
    "   91    93   103    78  *93*  *89*  *95*  *90*",  // G6 91
    "   93    95   105    79  *95*  *91*  *97*  *91*",  // A6 93
    "   95    97   108    80  *96*  *93*  *98*  *93*",  // B6 95
    "   96    98    -1    81  *98*  *95* *100*  *95*",  // C7 96
    "   98   100    -1    82 *100*  *96* *102*  *97*",  // D7 98
    "  100   102    -1    83 *101*  *98* *103*  *98*",  // E7 100
    "  101   103    -1    84 *103* *100* *105* *100*",  // F7 101
    "  103   105    -1    85 *105* *101* *107* *102*",  // G7 103
    "  105   107    -1    86 *107* *103*  *-1* *103*",  // A7 105
    "  107    -1    -1    87 *108* *105*  *-1* *105*",  // B7 107
    "  108    -1    -1    88  *-1* *107*  *-1* *107*",  // C8 108
};

// Settings for one column of whiteKeyTable, handed to setState in this order: the twelve-character
// mask for setScaleModifier, the tonic key to find, and the x the anchors group is moved to. The
// row names in mapping_data give 17 as one white key of axis shift, so -17 moves the axis one key
// left and 34 two keys right.
struct State {
    const char* mask;
    int tonic;
    qreal axisX;
};

// The eight states of the columns above.
const State tableStates[8] = {
    {"xoxoxxoxoxox", 0, 0},   {"xoxoxxoxoxox", 2, 0}, {"xoxoxooxoxoo", 0, 0},  {"xxxxxxxxxxxx", 0, 0},
    {"xoxoxxoxoxox", 0, -17}, {"xoxoxxoxoxox", 0, 17}, {"xoxoxxoxoxox", 2, -17}, {"xoxoxxoxoxox", 2, 34}};

// Returns one column of the table as text with the stars kept, so callers can tell text mappings
// from integer ones. Each row is split on spaces with empty parts dropped, which ignores the
// padding: for column 4 the A0 row gives "*23*" and the C8 row "*-1*". column must be 0 to 7, the
// eight values each row holds.
QStringList tableColumn(int column)
{
    QStringList values;
    for (const char* row : whiteKeyTable)
        values.append(QString::fromLatin1(row).split(' ', Qt::SkipEmptyParts).at(column));
    return values;
}

// Lists the MIDI notes of the 52 white keys from A0 (21) up to C8 (108), in the order of
// whiteKeyTable's rows.
QList<int> whiteNotes()
{
    QList<int> notes;
    static const int steps[7] = {2, 1, 2, 2, 1, 2, 2}; // A B C D E F G
    // The steps are the semitones between neighbouring white letters, cycled from A: 21 plus 2
    // gives 23 (B0), plus 1 gives 24 (C1), plus 2 gives 26 (D1), and so on. After 108 (C8) the
    // next step reaches 110 and the loop stops, leaving the 52 notes that compareWhiteKeys checks
    // for.
    for (int note = 21, i = 0; note <= 108; note += steps[i++ % 7])
        notes.append(note);
    return notes;
}

} // namespace

// The test case that QTEST_MAIN runs. Its slots share the single window built in initTestCase and
// start from the state that init and cleanup leave. The private helpers wrap the window's members:
// setState, midi, click and sendMouse drive it, while inKey, outKey and inMark find the items to
// check. Tests that change the headers reload startPresets and make header 63 active again before
// they return.
class TestEngine : public QObject
{
    Q_OBJECT

    // What left through the open output port.
    Messages& sent = fakemidi::sentMessages();
    // The headers as the window had them right after start, read once in initTestCase. Reloading
    // these is how tests undo header changes.
    QList<header_data> startPresets;

    // Shortcuts to parts of the global window. They use nothing but mainWnd, so the static helpers
    // below can call them.
    static PowerItem* power() { return mainWnd->powerItem; }
    static ScaleKeyController* scales() { return mainWnd->scaleKeyController(); }
    static TonicKeyController* tonics() { return mainWnd->tonicKeyController(); }
    // Finds the input key item for a MIDI note through the window's own lookup. Tests pass white
    // notes from whiteNotes or black notes such as 61.
    static ResizableItem* inKey(int note) { return mainWnd->findInNote(note); }

    // Scans the output keys in order for the first whose roleNote matches. It returns nullptr when
    // no item carries that note, or when the matching item is not a ResizableItem.
    static ResizableItem* outKey(int note)
    {
        for (QGraphicsItem* item : qAsConst(mainWnd->outKeyItems))
            if (item->data(roleNote).toInt() == note)
                return dynamic_cast<ResizableItem*>(item);
        return nullptr;
    }

    // Looks up an input anchor mark by name: "main", "1" to "4" or "-1" to "-4", the names
    // anchorMarksAsBuilt finds in the marks' roleMapping.
    static QGraphicsItem* inMark(const QString& name) { return power()->anchorsGroup->findAnchorByName(name); }

    // Puts the keyboard into one state and recomputes the mappings. Power, axis position, tonic
    // key and scale mask are set first and changeScaleByTonic runs last, so the recompute sees all
    // four. Tests read roleMapping straight after this call, with no wait.
    static void setState(bool on, const QString& mask, int tonic, qreal axisX)
    {
        power()->setSwithOn(on);
        power()->anchorsGroup->setPos(axisX, 0);
        tonics()->findKey(tonic)->changeState(false);
        scales()->setScaleModifier(mask, true);
        power()->changeScaleByTonic();
    }

    // One message on the road, then the drawing it leaves for afterwards.
    static void midi(int status, int note, int velocity)
    {
        // pushKeySlot takes a three-number message of status, note and velocity. 0x90 and 0x80 are
        // the MIDI note-on and note-off status bytes of the first channel. flush then finishes any
        // drawing the message left for later, so the checks that follow see the final pictures.
        mainWnd->pushKeySlot({status, note, velocity});
        RoadDrawing::flush();
    }

    static void sendMouse(QGraphicsItem* item, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton)
    {
        // Builds a scene mouse event by hand and delivers it straight to the item, with no view in
        // between, so the item's own press, release and double-click handlers get it.
        QGraphicsSceneMouseEvent event(type);
        // The point (4, 60) lies inside a white key picture (17 by 99) and inside a black one (10
        // by 64), the cell sizes keyPictures cuts from the key sheets, so one point serves every
        // key.
        const QPointF local(4, 60);
        event.setPos(local);
        event.setScenePos(item->mapToScene(local));
        event.setButton(button);
        // A release carries no held buttons, as a real release of the only pressed button does. A
        // press or a double click holds just the given button.
        event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::MouseButtons(button));
        event.setAccepted(true);
        item->scene()->sendEvent(item, &event);
    }

    void resetToHeader63();
    static void compareWhiteKeys(const QStringList& expected);
    void endsAsDrawnAtOnce();
    static QList<QImage> headerKeyAndNoteDrawnAtOnce(QList<qreal>* opacities);
    static void comparePictures(const QList<QImage>& drawn, const QList<QImage>& expected);

    // A full left click: press, then release at the same point. For an input key this sounds its
    // mapped note at velocity 75, as mousePressVelocity shows, and then ends it.
    static void click(QGraphicsItem* item)
    {
        sendMouse(item, QEvent::GraphicsSceneMousePress);
        sendMouse(item, QEvent::GraphicsSceneMouseRelease);
    }

    // The power button takes presses only where its picture is opaque.
    static void givePowerButtonPicture()
    {
        // An 18 by 63 picture in one opaque colour, so opacity lets presses through at every point
        // and only the button's own rules decide whether a press is hot. powerButtonClick presses
        // at y 10 (hot) and at y 40 (not hot), both inside this picture.
        QPixmap picture(18, 63);
        picture.fill(Qt::darkRed);
        power()->setPixmap(picture);
    }

    static QPoint powerViewPoint(const QPointF& local)
    {
        // Maps a point from the power item's coordinates to the viewport coordinates of the input
        // keyboard view, which is where QTest mouse events sent to the viewport expect it. The
        // scene point is the step in between.
        return mainWnd->ui.inKeyboardGraphicsView->mapFromScene(power()->mapToScene(local));
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void mapping_data();
    void mapping();
    void powerOffPlaysOwnNotes();
    void switchesOffKeepMapping();
    void singleDegreeScale_data();
    void singleDegreeScale();
    void farAxisShifts_data();
    void farAxisShifts();
    void keyStateMatchesItemData_data();
    void keyStateMatchesItemData();

    void midiPressSoundsMappedNote();
    void textMappingSoundsItsNote();
    void mousePressVelocity();
    void outputKeyPlaysItsOwnNote_data();
    void outputKeyPlaysItsOwnNote();
    void nothingSentWithoutOutput();
    void sendOutMidiNotesAndVelocities();
    void deactiveKeyIsSilent();
    void blackKeys();
    void keyPictures();

    void queuedMessagesTakeEffectInOrder_data();
    void queuedMessagesTakeEffectInOrder();
    void roadDrawsAfterSending();
    void drawingGivesWayToQueuedMessages();
    void librarySelectionFollowsTheRoad();
    void mouseAndMidiOnOneKey_data();
    void mouseAndMidiOnOneKey();

    void releaseEndsNoteOfKeyTurnedDeactive();
    void releaseEndsBlackKeyNoteAfterPowerOn();
    void releaseSendsNoStaleNoteOff();

    void powerKeyToggles();
    void powerButtonClick_data();
    void powerButtonClick();
    void powerClickKeepsLibraryOverlay();
    void powerButtonPictures_data();
    void powerButtonPictures();
    void doubleClickPressesTwice();
    void doubleClickIgnoredWhileDialogOpen();
    void rightButtonIgnored();

    void anchorsHiddenWithPowerOff();
    void anchorAxisCMajor();
    void anchorAxisD();
    void inputBarDigits_data();
    void inputBarDigits();
    void outputDigitCorrection_data();
    void digitPictures_data();
    void digitPictures();
    void anchorMarksAsBuilt();
    void outputDigitCorrection();
};

void TestEngine::initTestCase()
{
    // The fake MIDI layer goes in before the window exists, so the window is built on the fake
    // ports and what it sends shows in sent.
    fakemidi::install();
    // The new window is not kept here. Every later use goes through the global mainWnd, which must
    // point at it from this line on.
    new MainWnd();
    mainWnd->show();
    // Waits until the window is shown on screen, so the view mappings and scene events used later
    // work on real geometry.
    QVERIFY(QTest::qWaitForWindowExposed(mainWnd));
    // Saves the headers before any test changes them. Later tests restore header contents by
    // reloading this list.
    mainWnd->headerController->getHeadersData(startPresets);
}

void TestEngine::init()
{
    // The window's own output port, open by default beside a system output.
    QListWidget* outputs = mainWnd->centerScreen->midiOutList;
    // Selecting the last entry is what opens the window's own port, as anyMidiOutOpen confirms
    // next. nothingSentWithoutOutput clears the selection, so it is set again before every test.
    outputs->item(outputs->count() - 1)->setSelected(true);
    QVERIFY(mainWnd->anyMidiOutOpen);
    sent.clear();
    // A dialog flag left set by a test would make the next one drop double clicks.
    mainWnd->dialogOpen = false;
}

void TestEngine::cleanup()
{
    // Finishes any drawing a test left pending before the state is reset below, so none of it
    // lands during the next test.
    RoadDrawing::flush();
    mainWnd->dialogOpen = false;
    // Power off in C major on tonic 0 with the axis at home. Several tests start from this state
    // without setting it themselves.
    setState(false, "xoxoxxoxoxox", 0, 0);
}

// ---------------------------------------------------------------- mapping

void TestEngine::mapping_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("tonic");
    QTest::addColumn<qreal>("axisX");
    QTest::addColumn<QStringList>("expected");

    const char* const names[8] = {"C major", "D major", "C pentatonic", "chromatic", "C major, axis one key left",
                                  "C major, axis one key right", "D major, axis one key left",
                                  "D major, axis two keys right"};
    // One row per stored state, named after the column it checks.
    for (int column = 0; column < 8; ++column) {
        const State& s = tableStates[column];
        QTest::newRow(names[column]) << s.mask << s.tonic << s.axisX << tableColumn(column);
    }
    // Only whole white keys move the axis.
    QTest::newRow("C major, axis at -16") << "xoxoxxoxoxox" << 0 << qreal(-16) << tableColumn(0);
    QTest::newRow("C major, axis at 16") << "xoxoxxoxoxox" << 0 << qreal(16) << tableColumn(0);
    // 25.5 is one and a half keys of 17, and these rows expect the one-key columns 4 and 5. In the
    // rows above, 16 falls just short of one key and leaves column 0.
    QTest::newRow("C major, axis at -25.5") << "xoxoxxoxoxox" << 0 << qreal(-25.5) << tableColumn(4);
    QTest::newRow("C major, axis at 25.5") << "xoxoxxoxoxox" << 0 << qreal(25.5) << tableColumn(5);
}

void TestEngine::mapping()
{
    QFETCH(QString, mask);
    QFETCH(int, tonic);
    QFETCH(qreal, axisX);
    QFETCH(QStringList, expected);

    // The power must be on here: with it off every key plays its own note, as
    // powerOffPlaysOwnNotes checks.
    setState(true, mask, tonic, axisX);
    compareWhiteKeys(expected);
}

// The white keys' mappings, in the table's form, and which of them are silent.
void TestEngine::compareWhiteKeys(const QStringList& expected)
{
    // The list must hold exactly the 52 table rows, or the indexes below would not line up with
    // it.
    const QList<int> white = whiteNotes();
    QCOMPARE(white.size(), 52);
    for (int i = 0; i < 52; ++i) {
        ResizableItem* key = inKey(white[i]);
        QString want = expected[i];
        // A starred entry means the mapping must be stored as a QString. The stars are removed
        // before the text comparison, so "*23*" expects the text "23", while "23" expects the
        // integer 23, compared as text.
        const bool wantText = want.startsWith('*');
        want.remove('*');
        const QVariant got = key->data(roleMapping);
        const QString where = key->data(roleName).toString();
        QVERIFY2(got.toString() == want, qPrintable(where + ": " + got.toString() + " instead of " + want));
        // The type is checked apart from the value, because the value check above compares text
        // and so cannot tell the integer 23 from the string "23".
        QVERIFY2((got.userType() == QMetaType::QString) == wantText, qPrintable(where + ": stored in the wrong form"));
        // Only "-1", starred or not, marks a silent key. Every other value must be active.
        QCOMPARE(key->data(roleActive).toString(), QString(want == "-1" ? "deactive" : "active"));
    }
    // Black keys have no row in the table. With the power on each one must hold the integer -1 and
    // still be active.
    for (QGraphicsItem* key : qAsConst(mainWnd->inKeyItems)) {
        if (!isBlack(key))
            continue;
        QCOMPARE(key->data(roleMapping), QVariant(-1));
        QCOMPARE(key->data(roleActive).toString(), QString("active"));
    }
}

void TestEngine::powerOffPlaysOwnNotes()
{
    // The first call lights a pentatonic scale on tonic 5. The second turns the power off with the
    // axis two keys left, and with the power off none of this may show in the mapping.
    setState(true, "xoxoxooxoxoo", 5, 0);
    setState(false, "xoxoxooxoxoo", 5, -34);

    // Every input key, white or black, must play its own note, count as in the scale and be
    // active.
    for (QGraphicsItem* key : qAsConst(mainWnd->inKeyItems)) {
        QCOMPARE(key->data(roleMapping), QVariant(key->data(roleNote).toInt()));
        QCOMPARE(key->data(roleInScale).toString(), QString("on"));
        QCOMPARE(key->data(roleActive).toString(), QString("active"));
    }
    // With the power off every output key is lit, whatever the mask.
    for (QGraphicsItem* key : qAsConst(mainWnd->outKeyItems))
        QCOMPARE(key->data(roleMapping).toString(), QString("on"));
}

void TestEngine::switchesOffKeepMapping()
{
    setState(true, "xoxoxxoxoxox", 2, 0);
    // After setSwitchOff on both controllers and a fresh recompute, the mapping must still be
    // column 1, D major.
    tonics()->setSwitchOff(false);
    scales()->setSwitchOff(false);
    power()->changeScaleByTonic();

    const QStringList expected = tableColumn(1);
    const QList<int> white = whiteNotes();
    for (int i = 0; i < 52; ++i)
        QCOMPARE(inKey(white[i])->data(roleMapping).toString(), expected[i]);
    // The scale's black pitch classes light up on the output keyboard as well.
    QCOMPARE(outKey(66)->data(roleMapping).toString(), QString("on"));
    QCOMPARE(outKey(73)->data(roleMapping).toString(), QString("on"));
    // Note 70, A sharp, is outside D major and stays off.
    QCOMPARE(outKey(70)->data(roleMapping).toString(), QString("off"));
}

void TestEngine::singleDegreeScale_data()
{
    QTest::addColumn<int>("tonic");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("notes");

    // With only the tonic in the scale, each white key one step up from C4 plays one octave
    // higher: D4 60+12=72, E4 84, F4 96, G4 108. A4 would need 120, past 108, so it and all keys
    // above are silent. Going down, B3 plays 48, A3 36 and G3 24, while F3 would need 12 and is
    // silent.
    QTest::newRow("C") << 0 << QList<int>{60, 62, 64, 65, 67, 59, 57, 55} << QList<int>{60, 72, 84, 96, 108, 48, 36, 24};
    // With tonic 11 the same pattern gives B notes: C4 plays 71 and B3 plays 59, F4 107 is the
    // highest (G4 would need 119), and F3 23 is the lowest (E3 would need 11).
    QTest::newRow("B") << 11 << QList<int>{60, 62, 64, 65, 59, 57, 55, 53} << QList<int>{71, 83, 95, 107, 59, 47, 35, 23};
}

void TestEngine::singleDegreeScale()
{
    QFETCH(int, tonic);
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, notes);

    // The mask holds only its first degree, the tonic itself.
    setState(true, "xooooooooooo", tonic, 0);
    for (int note : whiteNotes()) {
        ResizableItem* key = inKey(note);
        // A key missing from the row's list gets -1 from indexOf, so it must map to -1 and be
        // deactive. A listed key must map to the note at the same index.
        const int at = keys.indexOf(note);
        QCOMPARE(key->data(roleMapping).toInt(), at < 0 ? -1 : notes[at]);
        QCOMPARE(key->data(roleActive).toString(), QString(at < 0 ? "deactive" : "active"));
    }
}

void TestEngine::farAxisShifts_data()
{
    QTest::addColumn<qreal>("axisX");
    QTest::addColumn<int>("playingKey");
    QTest::addColumn<QString>("playedNote");

    // With 52 white keys of 17 each, moving the axis 51 keys left puts A0, the lowest key, where
    // C8 was, so A0 plays 108. One key further and no key keeps a note. playingKey 0 matches no
    // white key, so such rows expect every key to be silent.
    QTest::newRow("51 keys left: A0 plays what C8 played") << qreal(-51 * 17) << 21 << "108";
    QTest::newRow("52 keys left: nothing plays") << qreal(-52 * 17) << 0 << "";
    QTest::newRow("51 keys right: C8 plays what A0 played") << qreal(51 * 17) << 108 << "21";
    // Past the top of the keyboard as past its bottom: no key is left to play.
    QTest::newRow("52 keys right: nothing plays") << qreal(52 * 17) << 0 << "";
    // Sixty keys to the right is expected to leave every key silent as well, so shifts past the
    // keyboard do not wrap around.
    QTest::newRow("60 keys right: nothing plays") << qreal(60 * 17) << 0 << "";
}

void TestEngine::farAxisShifts()
{
    QFETCH(qreal, axisX);
    QFETCH(int, playingKey);
    QFETCH(QString, playedNote);

    setState(true, "xoxoxxoxoxox", 0, axisX);
    for (int note : whiteNotes()) {
        ResizableItem* key = inKey(note);
        const QVariant got = key->data(roleMapping);
        // With the axis shifted, every mapping, the silent ones included, is stored as text, like
        // the starred columns of the table.
        QCOMPARE(got.userType(), int(QMetaType::QString));
        QCOMPARE(got.toString(), note == playingKey ? playedNote : QString("-1"));
        QCOMPARE(key->data(roleActive).toString(), QString(note == playingKey ? "active" : "deactive"));
    }
}

void TestEngine::keyStateMatchesItemData_data()
{
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<Messages>("messages");
    // The table column the white keys end in; -1 for none.
    QTest::addColumn<int>("column");

    // Rows whose messages select a header or leave the power off give column -1, as no stored
    // column describes the keys then.
    QTest::newRow("header key on the road") << QList<int>{0} << Messages{{0x90, 61, 100}, {0x80, 61, 0}} << -1;
    QTest::newRow("header key and a note, axis shifted")
        << QList<int>{6} << Messages{{0x90, 61, 100}, {0x90, 64, 90}, {0x80, 64, 0}, {0x80, 61, 0}} << -1;
    // Key 49 is the power key: pressed twice it turns the power off and on again, so the white
    // keys must end in column 1, the state set first.
    QTest::newRow("power key off and on")
        << QList<int>{1} << Messages{{0x90, 49, 100}, {0x80, 49, 0}, {0x90, 49, 100}, {0x80, 49, 0}} << 1;
    QTest::newRow("power key off, axis shifted") << QList<int>{5} << Messages{{0x90, 49, 100}, {0x80, 49, 0}} << -1;
    // B7 and C8 stay silent while their mapping changes from number to text and back.
    QTest::newRow("axis moved away") << QList<int>{1, 6} << Messages{} << 6;
    QTest::newRow("axis moved back") << QList<int>{6, 1} << Messages{} << 1;
    QTest::newRow("chromatic, pentatonic, C major") << QList<int>{3, 2, 0} << Messages{} << 0;
}

// The keys' own state, which the road reads, and the item data that the rest
// of the window reads must tell the same after every change.
void TestEngine::keyStateMatchesItemData()
{
    QFETCH(QList<int>, states);
    QFETCH(Messages, messages);
    QFETCH(int, column);
    resetToHeader63();
    // The listed states are applied in turn, so some rows test moving from one state to another,
    // such as an axis shifted away and back.
    for (int column : qAsConst(states)) {
        const State& state = tableStates[column];
        setState(true, state.mask, state.tonic, state.axisX);
    }
    // These go through pushKeySlot without a flush, so the item data is checked while drawing
    // these messages left may still be waiting.
    for (const Message& message : qAsConst(messages))
        mainWnd->pushKeySlot(message);

    // On both keyboards every key's roleKind, roleNote and roleName must agree with what the key
    // itself reports.
    for (const QList<QGraphicsItem*>* keys : {&mainWnd->inKeyItems, &mainWnd->outKeyItems}) {
        for (QGraphicsItem* item : *keys) {
            const auto* key = dynamic_cast<ResizableItem*>(item);
            QVERIFY(key);
            const QString where = key->keyName() + ' ' + QString::number(key->keyNote());
            QCOMPARE(key->data(roleKind).toString(), QString(key->isInKey() ? "in" : "out"));
            QCOMPARE(key->data(roleNote), QVariant(key->keyNote()));
            QCOMPARE(key->data(roleName), QVariant(key->keyName()));

            // The expected roleMapping is built from the key's own fields: lit or not for an
            // output key, the mapping number as text when the key keeps it as text, and the plain
            // integer otherwise.
            QVariant mapping;
            if (key->isOutKey())
                mapping = key->isLit() ? "on" : "off";
            else if (key->mappingIsText())
                mapping = QString::number(key->mapping());
            else
                mapping = key->mapping();
            const QVariant stored = key->data(roleMapping);
            // Value and type are both compared, so an integer mapping stored as text, or the
            // reverse, fails even when the digits agree.
            QVERIFY2(stored == mapping && stored.userType() == mapping.userType(),
                     qPrintable(where + ": " + stored.toString() + " stored, " + mapping.toString() + " kept"));
            QCOMPARE(key->data(roleInScale).toString(), QString(key->isInScale() ? "on" : "off"));
            // A key that is neither active nor deactive must have no roleActive value at all, that
            // is, an invalid QVariant.
            const QVariant active = key->isActive() ? "active" : key->isDeactive() ? "deactive" : QVariant();
            QVERIFY2(key->data(roleActive) == active, qPrintable(where));
        }
    }
    if (column >= 0)
        compareWhiteKeys(tableColumn(column));
    // Puts header 63 and the start presets back, because the header-key rows change them.
    resetToHeader63();
}

// ------------------------------------------------------- press and release

void TestEngine::midiPressSoundsMappedNote()
{
    // D major on tonic 2: key C4 maps to 62, as in column 1 of the table.
    setState(true, "xoxoxxoxoxox", 2, 0);
    midi(0x90, 60, 100);
    QCOMPARE(sent, (Messages{{0x90, 62, 100}}));
    // The note sounded is kept on the key, and the release below ends that note.
    QCOMPARE(inKey(60)->data(roleSoundingNote).toInt(), 62);
    QVERIFY(inKey(60)->pushed);

    // A new mapping while the key is held does not change the note it ends.
    setState(true, "xoxoxxoxoxox", 0, 0);
    sent.clear();
    // The release velocity of 64 is not passed on: the note-off goes out with velocity 0.
    midi(0x80, 60, 64);
    QCOMPARE(sent, (Messages{{0x80, 62, 0}}));
    QVERIFY(!inKey(60)->pushed);
}

void TestEngine::textMappingSoundsItsNote()
{
    // With the axis one key left, column 4 stores B3's mapping as the text "60".
    setState(true, "xoxoxxoxoxox", 0, -17);
    QCOMPARE(inKey(59)->data(roleMapping).userType(), int(QMetaType::QString));
    midi(0x90, 59, 90);
    midi(0x80, 59, 0);
    // A text mapping sounds like an integer one: B3 plays 60 on press and ends 60 on release.
    QCOMPARE(sent, (Messages{{0x90, 60, 90}, {0x80, 60, 0}}));
}

void TestEngine::mousePressVelocity()
{
    setState(true, "xoxoxxoxoxox", 2, 0);
    // In D major E4 maps to 66 (column 1). A mouse press plays it at velocity 75, and the release
    // ends it at 0.
    click(inKey(64));
    QCOMPARE(sent, (Messages{{0x90, 66, 75}, {0x80, 66, 0}}));
}

void TestEngine::outputKeyPlaysItsOwnNote_data()
{
    QTest::addColumn<bool>("on");
    QTest::newRow("power off") << false;
    QTest::newRow("power on") << true;
}

void TestEngine::outputKeyPlaysItsOwnNote()
{
    QFETCH(bool, on);
    setState(on, "xoxoxxoxoxox", 2, 0);
    // Output key C4 plays note 60 itself, whether the power is on or off and whatever the scale.
    ResizableItem* key = outKey(60);

    sendMouse(key, QEvent::GraphicsSceneMousePress);
    // The press alone sends the note-on, and the play state follows each step of press and
    // release.
    QCOMPARE(sent, (Messages{{0x90, 60, 75}}));
    QCOMPARE(key->data(rolePlayState).toString(), QString("pushed"));
    sendMouse(key, QEvent::GraphicsSceneMouseRelease);
    QCOMPARE(sent, (Messages{{0x90, 60, 75}, {0x80, 60, 0}}));
    QCOMPARE(key->data(rolePlayState).toString(), QString("released"));
}

void TestEngine::nothingSentWithoutOutput()
{
    // With every output closed the window must still handle keys but send nothing. init selects
    // the port again for the next test.
    mainWnd->centerScreen->midiOutList->clearSelection();
    QVERIFY(!mainWnd->anyMidiOutOpen);
    setState(true, "xoxoxxoxoxox", 2, 0);

    midi(0x90, 62, 100);
    // In D major D4 maps to 64, and that note is still recorded as sounding although no port
    // received it.
    QCOMPARE(inKey(62)->data(roleSoundingNote).toInt(), 64);
    midi(0x80, 62, 0);
    // Output key 70 is clicked too, and it must still end in the released state.
    click(outKey(70));
    QCOMPARE(outKey(70)->data(rolePlayState).toString(), QString("released"));
    QVERIFY(sent.isEmpty());
}

void TestEngine::sendOutMidiNotesAndVelocities()
{
    ResizableItem* key = inKey(67);
    // A note of 0 sends nothing at all.
    key->sendOutMidi(0x90, 0);
    QVERIFY(sent.isEmpty());

    // -1 stands for the key's own note: G4 sounds 67 at velocity 75, before roleVelocity is set
    // here.
    key->sendOutMidi(0x90, -1);
    // A velocity stored on the item is used for the next note-on (33), while the note-off still
    // carries 0.
    key->setData(roleVelocity, 33);
    key->sendOutMidi(0x90, 70);
    key->sendOutMidi(0x80, 70);
    // Reset so later presses of this key do not carry 33.
    key->setData(roleVelocity, 0);
    QCOMPARE(sent, (Messages{{0x90, 67, 75}, {0x90, 70, 33}, {0x80, 70, 0}}));
}

void TestEngine::deactiveKeyIsSilent()
{
    setState(true, "xoxoxxoxoxox", 2, 0);
    // Column 1 gives C8 the value -1 in D major, and B7 as well.
    QCOMPARE(inKey(108)->data(roleActive).toString(), QString("deactive"));
    // Neither a MIDI press on C8 nor a click on B7 may send anything.
    midi(0x90, 108, 100);
    midi(0x80, 108, 0);
    click(inKey(107));
    QVERIFY(sent.isEmpty());
}

void TestEngine::blackKeys()
{
    // With the power off, black key 61 plays its own note like any other key.
    setState(false, "xoxoxxoxoxox", 0, 0);
    midi(0x90, 61, 80);
    midi(0x80, 61, 0);
    QCOMPARE(sent, (Messages{{0x90, 61, 80}, {0x80, 61, 0}}));

    sent.clear();
    // With the power on, the same key makes header 61 active and sounds nothing, on press or on
    // release.
    setState(true, "xoxoxxoxoxox", 0, 0);
    midi(0x90, 61, 80);
    QCOMPARE(mainWnd->headerController->activeHeader, mainWnd->headerController->findHeader(61));
    midi(0x80, 61, 0);
    QVERIFY(sent.isEmpty());
}

namespace {

// Cuts one cell out of a key sheet in the resources. A sheet missing from the build gives a null
// pixmap, which is why keyPictures checks for one before comparing.
QImage sheetCell(const char* sheet, const QRect& cell)
{
    return QPixmap(QStringLiteral(":/Resources/Keyboard/") + sheet).copy(cell).toImage();
}

// The picture an item shows at this moment, as an image to compare.
QImage shown(const QGraphicsPixmapItem* item)
{
    return item->pixmap().toImage();
}

// The window's blue shine over a picture, the look expected for input keys at rest.
QImage blue(const QImage& image)
{
    return mainWnd->addBlueShine(QPixmap::fromImage(image)).toImage();
}

// The window's yellow shine over a picture, the look expected for output keys at rest.
QImage yellow(const QImage& image)
{
    return mainWnd->addYellowShine(QPixmap::fromImage(image)).toImage();
}

} // namespace

void TestEngine::keyPictures()
{
    // Without the key sheets there is nothing to compare against, so the test is skipped.
    if (QPixmap(":/Resources/Keyboard/keyboardB_IN.png").isNull())
        QSKIP("key sheets are not in this build");
    // The white key cells in the sheets: pressed at x 104 and at rest at x 87, each 17 by 99.
    const QRect whitePressed(104, 0, 17, 99);
    const QRect whiteResting(87, 0, 17, 99);

    setState(true, "xoxoxxoxoxox", 0, 0);
    ResizableItem* out60 = outKey(60);
    // An output key pressed by mouse shows the pressed white cell of the IN sheet. Once released
    // it shows the resting cell of the OUT sheet under yellow shine.
    sendMouse(out60, QEvent::GraphicsSceneMousePress);
    QCOMPARE(shown(out60), sheetCell("keyboardB_IN.png", whitePressed));
    sendMouse(out60, QEvent::GraphicsSceneMouseRelease);
    QCOMPARE(shown(out60), yellow(sheetCell("keyboardB_OUT.png", whiteResting)));

    // With the power off, a MIDI press on A0 shows as pressed on output key A0. After the release
    // the output key goes back to yellow and the input key to blue, both over the plain sheet.
    setState(false, "xoxoxxoxoxox", 0, 0);
    midi(0x90, 21, 100);
    QCOMPARE(shown(outKey(21)), sheetCell("keyboardB_IN.png", whitePressed));
    midi(0x80, 21, 0);
    QCOMPARE(shown(outKey(21)), yellow(sheetCell("keyboardB.png", whiteResting)));
    QCOMPARE(shown(inKey(21)), blue(sheetCell("keyboardB.png", whiteResting)));

    // A silent key is drawn from the pale sheet, pressed and released.
    setState(true, "xoxoxxoxoxox", 2, 0);
    midi(0x90, 108, 100);
    // C8 uses other cells of the pale sheet: x 36 when pressed and x 19 at rest.
    QCOMPARE(shown(inKey(108)), sheetCell("keyboardB_deactive.png", QRect(36, 0, 17, 99)));
    midi(0x80, 108, 0);
    QCOMPARE(shown(inKey(108)), blue(sheetCell("keyboardB_deactive.png", QRect(19, 0, 17, 99))));

    // Black keys are blue while the power is on, also after a release.
    midi(0x90, 70, 100);
    // Black key cells are 10 by 64: pressed at x 10 and at rest at x 0.
    QCOMPARE(shown(inKey(70)), sheetCell("keyboardB_IN.png", QRect(10, 0, 10, 64)));
    midi(0x80, 70, 0);
    QCOMPARE(shown(inKey(70)), blue(sheetCell("keyboardB_IN.png", QRect(0, 0, 10, 64))));
    // Key 22 is never touched here, yet it also shows the blue resting black cell.
    QCOMPARE(shown(inKey(22)), blue(sheetCell("keyboardB_IN.png", QRect(0, 0, 10, 64))));
}

// A release ends exactly the note its press sounded.

void TestEngine::queuedMessagesTakeEffectInOrder_data()
{
    QTest::addColumn<Messages>("messages");
    QTest::addColumn<Messages>("expected");
    QTest::addColumn<int>("activeKey");

    // Header 61 holds G with four degrees: E4 then plays the C above G4.
    QTest::newRow("note right after a header key")
        << Messages{{0x90, 61, 100}, {0x90, 64, 90}, {0x80, 64, 0}, {0x80, 61, 0}}
        << Messages{{0x90, 72, 90}, {0x80, 72, 0}} << 61;
    // Headers 61, 66 and 61 are each tapped and released in turn: the last header key pressed
    // wins, and no note sounds.
    QTest::newRow("quick header taps")
        << Messages{{0x90, 61, 100}, {0x80, 61, 0}, {0x90, 66, 100}, {0x80, 66, 0}, {0x90, 61, 100}, {0x80, 61, 0}}
        << Messages{} << 61;
    // Two header keys are held together: 66, pressed later, stays active even though 61 is
    // released first.
    QTest::newRow("two header keys, the last wins")
        << Messages{{0x90, 61, 100}, {0x90, 66, 100}, {0x80, 61, 0}, {0x80, 66, 0}} << Messages{} << 66;
}

void TestEngine::queuedMessagesTakeEffectInOrder()
{
    QFETCH(Messages, messages);
    QFETCH(Messages, expected);
    QFETCH(int, activeKey);
    HeaderController* headers = mainWnd->headerController;
    // Fresh presets and header 63 before the messages, so every row starts from the same header.
    headers->reloadHeaders(startPresets);
    headers->setActiveHeader(headers->findHeader(63), false);
    setState(true, "xoxoxxoxoxox", 0, 0);

    // Queued as the MIDI thread queues them: all of them wait before the first runs.
    for (const Message& message : qAsConst(messages))
        QMetaObject::invokeMethod(mainWnd, "pushKeySlot", Qt::QueuedConnection, Q_ARG(QList<int>, message));
    // Delivers the window's queued calls in the order they were posted, without running the rest
    // of the event loop.
    QCoreApplication::sendPostedEvents(mainWnd, QEvent::MetaCall);

    QCOMPARE(sent, expected);
    QCOMPARE(headers->activeHeader, headers->findHeader(activeKey));
    // Every note pressed must be back at 0 in the window's own note state, that is, released.
    for (const Message& message : qAsConst(messages))
        QVERIFY2(mainWnd->noteState.value(message[1]) == 0, qPrintable(QString::number(message[1])));
    // Header 63 first, then the presets, the same order resetToHeader63 uses.
    headers->setActiveHeader(headers->findHeader(63), false);
    headers->reloadHeaders(startPresets);
}

// Every picture that a header change or a key press may touch.
static QList<QImage> keyboardPictures()
{
    QList<QImage> pictures;
    // The order is fixed: input keys, output keys, both anchor bars, the tonic items that are
    // pictures, the headers, then the two switches. Two lists can therefore be compared picture by
    // picture. Key items are cast to pixmap items without a check, while tonic items that are not
    // pictures are skipped.
    for (const QList<QGraphicsItem*>* keys : {&mainWnd->inKeyItems, &mainWnd->outKeyItems})
        for (QGraphicsItem* item : *keys)
            pictures.append(static_cast<QGraphicsPixmapItem*>(item)->pixmap().toImage());
    PowerItem* power = mainWnd->powerItem;
    pictures.append(power->inAnchorBar->pixmap().toImage());
    pictures.append(power->outAnchorBar->pixmap().toImage());
    for (QGraphicsItem* item : qAsConst(power->tonicItems))
        if (auto* picture = dynamic_cast<QGraphicsPixmapItem*>(item))
            pictures.append(picture->pixmap().toImage());
    for (HeaderItem* header : qAsConst(mainWnd->headerController->headerItems))
        pictures.append(header->pixmap().toImage());
    pictures.append(mainWnd->tonicSwitch->pixmap().toImage());
    pictures.append(mainWnd->scaleSwitch->pixmap().toImage());
    return pictures;
}

// How far each tonic and scale key shows: lit ones fully, the others barely.
static QList<qreal> tonicKeyOpacities()
{
    QList<qreal> opacities;
    for (TonicKeyItem* key : qAsConst(mainWnd->tonicKeyItems))
        opacities.append(key->opacity());
    return opacities;
}

void TestEngine::roadDrawsAfterSending()
{
    resetToHeader63();
    // cacheKey changes whenever the bar gets a new or changed pixmap, so an equal key means the
    // bar has not been redrawn.
    const qint64 barBefore = power()->inAnchorBar->pixmap().cacheKey();
    // Header key 61, then E4 at velocity 90, both before any drawing runs.
    mainWnd->pushKeySlot({0x90, 61, 100});
    mainWnd->pushKeySlot({0x90, 64, 90});
    // The note has the new header's mapping while the digits still wait.
    QCOMPARE(sent, (Messages{{0x90, 72, 90}}));
    // The bar is still the old one: the drawing has not run yet.
    QCOMPARE(power()->inAnchorBar->pixmap().cacheKey(), barBefore);
    // QTRY_VERIFY runs the event loop until the drawing is done, and fails if its timeout passes
    // first.
    QTRY_VERIFY(!RoadDrawing::pending());
    QVERIFY(power()->inAnchorBar->pixmap().cacheKey() != barBefore);
    // The pictures the road left must match the ones left by the same presses drawn at once.
    endsAsDrawnAtOnce();
}

// After header key 61 and E4 have been drawn on the road: the same presses
// off the road draw at once, and the window must end up the same.
void TestEngine::endsAsDrawnAtOnce()
{
    // Taken while header key 61 and E4 are still held, the same moment at which
    // headerKeyAndNoteDrawnAtOnce takes its snapshot.
    const QList<QImage> drawnAfter = keyboardPictures();
    const QList<qreal> opacitiesAfter = tonicKeyOpacities();
    mainWnd->pushKeySlot({0x80, 64, 0});
    mainWnd->pushKeySlot({0x80, 61, 0});
    // The releases may leave drawing behind too. Flushing it before the reset keeps it from
    // landing on the pictures drawn next.
    RoadDrawing::flush();
    resetToHeader63();
    QList<qreal> opacitiesAtOnce;
    // The reset above restores the same starting state before the presses drawn at once.
    comparePictures(drawnAfter, headerKeyAndNoteDrawnAtOnce(&opacitiesAtOnce));
    QCOMPARE(opacitiesAfter, opacitiesAtOnce);
    // Reset again, because the presses drawn at once changed the active header.
    resetToHeader63();
}

// Power on, header 63 active with the start presets, C major on C.
void TestEngine::resetToHeader63()
{
    HeaderController* headers = mainWnd->headerController;
    headers->setActiveHeader(headers->findHeader(63), false);
    headers->reloadHeaders(startPresets);
    setState(true, "xoxoxxoxoxox", 0, 0);
}

// Header key 61, then E4 at velocity 90, pressed off the road; the pictures
// they leave, then both released.
QList<QImage> TestEngine::headerKeyAndNoteDrawnAtOnce(QList<qreal>* opacities)
{
    // pushKey and releaseKey act on the items directly, not through pushKeySlot, so the pictures
    // are drawn at once rather than on the road.
    inKey(61)->pushKey();
    // The velocity is set before the press so that E4 sounds at 90, as the road's message did, and
    // is reset afterwards so later presses do not carry it.
    inKey(64)->setData(roleVelocity, 90);
    inKey(64)->pushKey();
    inKey(64)->setData(roleVelocity, 0);
    // Taken while both keys are held, the same moment endsAsDrawnAtOnce uses for its snapshot.
    const QList<QImage> drawn = keyboardPictures();
    *opacities = tonicKeyOpacities();
    inKey(64)->releaseKey();
    inKey(61)->releaseKey();
    return drawn;
}

void TestEngine::comparePictures(const QList<QImage>& drawn, const QList<QImage>& expected)
{
    QCOMPARE(drawn.size(), expected.size());
    // The index in the failure message locates the picture in keyboardPictures' order.
    for (int i = 0; i < drawn.size(); ++i)
        QVERIFY2(drawn[i] == expected[i], qPrintable(QStringLiteral("picture %1").arg(i)));
}

void TestEngine::drawingGivesWayToQueuedMessages()
{
    resetToHeader63();
    mainWnd->pushKeySlot({0x90, 61, 100}); // every key's picture waits
    // Read after the header press: that press only queued its drawing, so the bar is still the one
    // from before.
    const qint64 barBefore = power()->inAnchorBar->pixmap().cacheKey();

    // A note comes in as the drawing starts: it is handled before the rest.
    mainWnd->ownInlet->handOver({0x90, 64, 90});
    // One slice of drawing runs, finds a message waiting and stops: the drawing stays pending, the
    // bar is unchanged and nothing has been sent.
    RoadDrawing::drawSlices();
    QVERIFY(RoadDrawing::pending());
    QCOMPARE(power()->inAnchorBar->pixmap().cacheKey(), barBefore);
    QVERIFY(sent.isEmpty());
    // Taking the handed-over note plays E4 with header 61's mapping, 72, and empties the waiting
    // queue.
    mainWnd->takeHandedOver();
    QCOMPARE(sent, (Messages{{0x90, 72, 90}}));
    QVERIFY(!RoadDrawing::messagesWaiting());

    // The rest follows by itself, and ends as drawing at once does.
    QTRY_VERIFY(!RoadDrawing::pending());
    endsAsDrawnAtOnce();
}

void TestEngine::librarySelectionFollowsTheRoad()
{
    HeaderController* headers = mainWnd->headerController;
    headers->reloadHeaders(startPresets);
    headers->setActiveHeader(headers->findHeader(63), false);
    setState(true, "xoxoxxoxoxox", 0, 0);
    DatabaseLibrary& library = mainWnd->library;
    const QString aeolian = QStringLiteral("xoxxoxoxxoxo");
    // True only when the selected scale of the current category is the Aeolian mask. The second
    // check stops a match in which the mask is not found and no scale is selected, since both
    // would be -1.
    const auto selected = [&] {
        const QString category = library.currentCategory();
        return library.currentScaleIndex(category) == library.indexOfScaleFromCategory(category, aeolian, 0)
               && library.currentScaleIndex(category) >= 0;
    };

    midi(0x90, 66, 100); // header 66 holds the Aeolian scale
    midi(0x80, 66, 0);
    QVERIFY(selected());

    // Browsed away, the next key press brings the selection back, as at once.
    library.setCurrentScaleIndex(library.currentCategory(), -1);
    // E4 alone, not a header key, must bring the Aeolian selection back.
    midi(0x90, 64, 90);
    midi(0x80, 64, 0);
    QVERIFY(selected());
    headers->setActiveHeader(headers->findHeader(63), false);
    headers->reloadHeaders(startPresets);
}

void TestEngine::mouseAndMidiOnOneKey_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<Messages>("expected");

    // "retune" moves the tonic to D, so E4 plays 66 instead of 64.
    QTest::newRow("MIDI holds, retune, click")
        << QStringList{"midi on", "retune", "mouse press", "mouse release", "midi off"}
        << Messages{{0x90, 64, 100}, {0x90, 66, 75}, {0x80, 66, 0}, {0x80, 64, 0}};
    // Here the mouse sounds E4 as 64 before the retune and MIDI sounds it as 66 after, and each
    // release ends the note its own press sounded.
    QTest::newRow("mouse holds, retune, MIDI plays")
        << QStringList{"mouse press", "retune", "midi on", "mouse release", "midi off"}
        << Messages{{0x90, 64, 75}, {0x90, 66, 100}, {0x80, 64, 0}, {0x80, 66, 0}};
    // Both on one note: each press sends a note-on and each release a note-off, though the key
    // stays down until the mouse lets go.
    QTest::newRow("both on one note, MIDI lets go first")
        << QStringList{"midi on", "mouse press", "midi off", "mouse release"}
        << Messages{{0x90, 64, 100}, {0x90, 64, 75}, {0x80, 64, 0}, {0x80, 64, 0}};
}

void TestEngine::mouseAndMidiOnOneKey()
{
    QFETCH(QStringList, steps);
    QFETCH(Messages, expected);
    setState(true, "xoxoxxoxoxox", 0, 0);
    ResizableItem* key = inKey(64);
    // Counts how many of mouse and MIDI hold the key at each step.
    int holders = 0;
    for (const QString& step : qAsConst(steps)) {
        // Each step is matched by name. Anything else is the retune to D major on tonic 2.
        if (step == QLatin1String("midi on"))
            midi(0x90, 64, 100);
        else if (step == QLatin1String("midi off"))
            midi(0x80, 64, 0);
        else if (step == QLatin1String("mouse press"))
            sendMouse(key, QEvent::GraphicsSceneMousePress);
        else if (step == QLatin1String("mouse release"))
            sendMouse(key, QEvent::GraphicsSceneMouseRelease);
        else
            setState(true, "xoxoxxoxoxox", 2, 0);
        // Each bool adds 0 or 1: "midi on" and "mouse press" raise the count, "midi off" and
        // "mouse release" lower it, and "retune" leaves it. In the first row it runs 1, 1, 2, 1,
        // 0.
        holders += step.endsWith(QLatin1String(" on")) || step.endsWith(QLatin1String("press"));
        holders -= step.endsWith(QLatin1String("off")) || step.endsWith(QLatin1String("release"));
        // The key stays down while either hand still holds it.
        QCOMPARE(key->pushed, holders > 0);
    }
    // The whole sent list is compared at the end, so the order matters as much as the content.
    QCOMPARE(sent, expected);
}

void TestEngine::releaseEndsNoteOfKeyTurnedDeactive()
{
    setState(true, "xoxoxxoxoxox", 0, 0);
    // In C major C8 sounds 108.
    midi(0x90, 108, 100);
    // Retuned to D while held, C8 becomes silent, yet its release must still end 108.
    setState(true, "xoxoxxoxoxox", 2, 0);
    QCOMPARE(inKey(108)->data(roleActive).toString(), QString("deactive"));
    midi(0x80, 108, 0);
    QCOMPARE(sent, (Messages{{0x90, 108, 100}, {0x80, 108, 0}}));
}

void TestEngine::releaseEndsBlackKeyNoteAfterPowerOn()
{
    setState(false, "xoxoxxoxoxox", 0, 0);
    // With the power off, black key 63 plays 63.
    midi(0x90, 63, 100);
    setState(true, "xoxoxxoxoxox", 0, 0);
    // With the power on, 63 would be a header key, yet the release still ends the 63 its press
    // sounded.
    midi(0x80, 63, 0);
    QCOMPARE(sent, (Messages{{0x90, 63, 100}, {0x80, 63, 0}}));
}

void TestEngine::releaseSendsNoStaleNoteOff()
{
    // A black key that selected a header, released with the power off.
    setState(false, "xoxoxxoxoxox", 0, 0);
    // The clicks before each press are not checked. sent is cleared after them, so only the press
    // and release below count.
    click(inKey(66));
    setState(true, "xoxoxxoxoxox", 0, 0);
    sent.clear();
    // With the power on, key 66 selects header 66 and sounds nothing, so its release under power
    // off must send no note-off for 66.
    midi(0x90, 66, 100);
    setState(false, "xoxoxxoxoxox", 0, 0);
    midi(0x80, 66, 0);
    QVERIFY(sent.isEmpty());

    // A white key pressed while silent, released after it got a note again.
    setState(true, "xoxoxxoxoxox", 0, 0);
    click(inKey(108));
    setState(true, "xoxoxxoxoxox", 2, 0);
    sent.clear();
    // In D major C8 is silent, so this press sounds nothing. Back in C major it maps to 108 again,
    // but the release may not end a note that never started.
    midi(0x90, 108, 100);
    setState(true, "xoxoxxoxoxox", 0, 0);
    midi(0x80, 108, 0);
    QVERIFY(sent.isEmpty());
}

// --------------------------------------------------------------- the power

void TestEngine::powerKeyToggles()
{
    // Key 49 toggles the power. D major on tonic 2 is set so that the mapping shows the change.
    setState(false, "xoxoxxoxoxox", 2, 0);
    HeaderController* headers = mainWnd->headerController;
    ResizableItem* key = inKey(49);

    click(key);
    QVERIFY(power()->isSwitchOn());
    // With the power on, header 49 hides, 51 shows, and C4 plays D major's 62.
    QVERIFY(!headers->findHeader(49)->isVisible());
    QVERIFY(headers->findHeader(51)->isVisible());
    QCOMPARE(inKey(60)->data(roleMapping).toInt(), 62);

    click(key);
    QVERIFY(!power()->isSwitchOn());
    QVERIFY(!headers->findHeader(51)->isVisible());
    // With the power off again, header 51 hides and C4 plays its own note. The power key sounds
    // nothing either way.
    QCOMPARE(inKey(60)->data(roleMapping).toInt(), 60);
    QVERIFY(sent.isEmpty());
}

void TestEngine::powerButtonClick_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QPointF>("release");
    QTest::addColumn<bool>("hot");
    QTest::addColumn<bool>("after");

    // A hot press switches the power on release, wherever the release lands, and never on the
    // press itself.
    QTest::newRow("hot press, release on the switch") << false << QPointF(8, 10) << QPointF(8, 10) << true << true;
    QTest::newRow("hot press, release off the switch") << false << QPointF(8, 10) << QPointF(8, 50) << true << true;
    QTest::newRow("hot press switches off") << true << QPointF(8, 10) << QPointF(8, 10) << true << false;
    // A press at y 40 is not hot, and its release changes nothing, whatever the power was.
    QTest::newRow("press off the switch, power off") << false << QPointF(8, 40) << QPointF(8, 40) << false << false;
    QTest::newRow("press off the switch, power on") << true << QPointF(8, 40) << QPointF(8, 40) << false << true;
}

void TestEngine::powerButtonClick()
{
    QFETCH(bool, before);
    QFETCH(QPointF, press);
    QFETCH(QPointF, release);
    QFETCH(bool, hot);
    QFETCH(bool, after);

    setState(before, "xoxoxxoxoxox", 0, 0);
    // Put the window out of step with the power, so the release has to restore it.
    mainWnd->headerController->setHeadersStatus(!before);
    mainWnd->centerScreen->accessOpen->setEnabled(!before);
    mainWnd->centerScreen->scaleLabel->setEnabled(!before);
    givePowerButtonPicture();

    QWidget* viewport = mainWnd->ui.inKeyboardGraphicsView->viewport();
    // The press goes to the view's viewport, as a real one would, so the scene decides which item
    // gets it. Only powerHotPress records whether the press was hot, and the switch does not
    // change yet.
    QTest::mousePress(viewport, Qt::LeftButton, {}, powerViewPoint(press));
    QCOMPARE(power()->powerHotPress, hot);
    QCOMPARE(power()->isSwitchOn(), before);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, powerViewPoint(release));

    // After the release, the power, header 51, the library opener and the scale label all follow
    // the new power state. Header 49 stays hidden in every row.
    QCOMPARE(power()->isSwitchOn(), after);
    QCOMPARE(mainWnd->headerController->findHeader(51)->isVisible(), after);
    QVERIFY(!mainWnd->headerController->findHeader(49)->isVisible());
    QCOMPARE(mainWnd->centerScreen->accessOpen->enabled, after);
    QCOMPARE(mainWnd->centerScreen->scaleLabel->enabled, after);
    // With the power on, key 61 is a header key and maps to -1. With the power off it plays 61.
    QCOMPARE(inKey(61)->data(roleMapping).toInt(), after ? -1 : 61);
    QVERIFY(sent.isEmpty());
}

void TestEngine::powerClickKeepsLibraryOverlay()
{
    setState(true, "xoxoxxoxoxox", 0, 0);
    // The library is shown and the flag for before power-off is cleared: the state a power click
    // has to save and restore.
    mainWnd->centerScreen->libraryShown = true;
    mainWnd->centerScreen->libraryShownBeforePowerOff = false;
    QWidget* viewport = mainWnd->ui.inKeyboardGraphicsView->viewport();

    // A click on the button replaces its picture, as powerButtonPictures shows, so the test
    // picture is set again before each click.
    givePowerButtonPicture();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, powerViewPoint(QPointF(8, 10)));
    QVERIFY(!power()->isSwitchOn());
    QVERIFY(!mainWnd->centerScreen->libraryShown);

    givePowerButtonPicture();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, powerViewPoint(QPointF(8, 10)));
    QVERIFY(power()->isSwitchOn());
    QVERIFY(mainWnd->centerScreen->libraryShown);

    // Hides the library and clears the flag so later tests see the window without it.
    mainWnd->showLibraryScreen(false);
    mainWnd->centerScreen->libraryShownBeforePowerOff = false;
}

void TestEngine::powerButtonPictures_data()
{
    QTest::addColumn<QPointF>("release");
    QTest::addColumn<bool>("framed");
    QTest::newRow("released on the switch") << QPointF(8, 10) << true;
    QTest::newRow("released off the switch") << QPointF(8, 50) << false;
}

void TestEngine::powerButtonPictures()
{
    QFETCH(QPointF, release);
    QFETCH(bool, framed);

    const QPixmap off(":/Resources/Power/POWERBUTTONOff.png");
    const QPixmap on(":/Resources/Power/POWERBUTTONOn.png");
    const QPixmap pressed(":/Resources/Power/POWERBUTTONPress.png");
    const QPixmap hover(":/Resources/Power/POWERBUTTONHover.png");
    if (off.isNull() || on.isNull() || pressed.isNull() || hover.isNull())
        QSKIP("power button pictures are not in this build");
    // Paints one picture over a copy of another at the given y and returns the result as an image.
    // base is a by-value parameter, so the pixmaps held by the caller keep their own pictures.
    auto overlay = [](QPixmap base, const QPixmap& top, int y) {
        QPainter painter(&base);
        painter.drawPixmap(0, y, top);
        painter.end();
        return base.toImage();
    };

    setState(false, "xoxoxxoxoxox", 0, 0);
    power()->setPixmap(off);
    QWidget* viewport = mainWnd->ui.inKeyboardGraphicsView->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, powerViewPoint(QPointF(8, 10)));
    // While the button is pressed it shows the pressed picture over the off picture, with the
    // hover frame one pixel higher over both.
    QCOMPARE(power()->pixmap().toImage(), overlay(QPixmap::fromImage(overlay(off, pressed, 0)), hover, -1));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, powerViewPoint(release));
    QVERIFY(power()->isSwitchOn());
    // Released on the button, it shows the hover frame over the on picture. Released off the
    // button, it shows the plain on picture.
    QCOMPARE(power()->pixmap().toImage(), framed ? overlay(on, hover, -1) : on.toImage());
}

void TestEngine::doubleClickPressesTwice()
{
    setState(true, "xoxoxxoxoxox", 0, 0);
    ResizableItem* key = inKey(64);
    sendMouse(key, QEvent::GraphicsSceneMousePress);
    sendMouse(key, QEvent::GraphicsSceneMouseRelease);
    // Qt delivers a real double click as press, release, double click, release. The double-click
    // event must press the key again, so E4 sounds twice at 75.
    sendMouse(key, QEvent::GraphicsSceneMouseDoubleClick);
    sendMouse(key, QEvent::GraphicsSceneMouseRelease);
    QCOMPARE(sent, (Messages{{0x90, 64, 75}, {0x80, 64, 0}, {0x90, 64, 75}, {0x80, 64, 0}}));
}

void TestEngine::doubleClickIgnoredWhileDialogOpen()
{
    setState(true, "xoxoxxoxoxox", 0, 0);
    ResizableItem* key = inKey(65);
    // A first click, so the double click follows a press and a release as in a real double click.
    click(key);
    sent.clear();
    // With a dialog open, the double click must neither press the key nor sound anything.
    mainWnd->dialogOpen = true;
    sendMouse(key, QEvent::GraphicsSceneMouseDoubleClick);
    QVERIFY(!key->pushed);
    QVERIFY(sent.isEmpty());
}

void TestEngine::rightButtonIgnored()
{
    setState(true, "xoxoxxoxoxox", 0, 0);
    ResizableItem* key = inKey(105);
    QVERIFY(!key->pressedByMouse);
    // Right-button press and release: the key must not record a mouse press, must stay up and must
    // stay silent.
    sendMouse(key, QEvent::GraphicsSceneMousePress, Qt::RightButton);
    sendMouse(key, QEvent::GraphicsSceneMouseRelease, Qt::RightButton);
    QVERIFY(!key->pressedByMouse);
    QVERIFY(!key->pushed);
    QVERIFY(sent.isEmpty());
}

// ------------------------------------------------------------- anchor axis

void TestEngine::anchorsHiddenWithPowerOff()
{
    // Tonic E is set with the power on first, then the power is turned off with everything else
    // kept.
    setState(true, "xoxoxxoxoxox", 4, 0);
    setState(false, "xoxoxxoxoxox", 4, 0);
    for (QGraphicsItem* mark : power()->anchorsGroup->childItems())
        QVERIFY(!mark->isVisible());
    QVERIFY(!power()->mainOutAnchor->isVisible());
    for (QGraphicsItemGroup* mark : power()->outAnchorsPositive + power()->outAnchorsNegative)
        QVERIFY(!mark->isVisible());
    // The main output mark still follows note 59 with the tonic taken as C.
    QCOMPARE(power()->mainOutAnchor->x(), 391.0);
    // roleKind carries the note the main output mark follows.
    QCOMPARE(power()->mainOutAnchor->data(roleKind), QVariant(59));
    // With the power off, no digits are placed on the input bar.
    QVERIFY(power()->inBarDigitPlaces(-1).isEmpty());
}

void TestEngine::anchorAxisCMajor()
{
    setState(true, "xoxoxxoxoxox", 0, 0);
    // C major has seven degrees, so one octave of marks spans seven white keys, and 7 times 17
    // gives the 119 spacing below.
    QCOMPARE(power()->getCurScaleCount(false), 7);
    for (int k = -4; k <= 4; ++k) {
        // Mark k stands k octaves from the main mark. In this state only mark -1 is hidden.
        QGraphicsItem* mark = inMark(k == 0 ? QString("main") : QString::number(k));
        QCOMPARE(mark->x(), 119.0 * k);
        QCOMPARE(mark->isVisible(), k != -1);
    }
    QCOMPARE(power()->mainOutAnchor->x(), 391.0);
    QVERIFY(power()->mainOutAnchor->isVisible());
    // The output marks above the main one sit at 391 plus 119, 238, 357 and 476.
    const qreal above[4] = {510, 629, 748, 867};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(power()->outAnchorsPositive[i]->x(), above[i]);
        QVERIFY(power()->outAnchorsPositive[i]->isVisible());
    }
    // No output mark below the main one shows in this state.
    for (QGraphicsItemGroup* mark : power()->outAnchorsNegative)
        QVERIFY(!mark->isVisible());

    const QImage clean = QPixmap(":/Resources/OUTPUTanchorbar.png").toImage();
    // The pixel checks need the bar and digit resources. Without them the test ends after the
    // position checks.
    if (clean.isNull() || mainWnd->getDigitalPix(MainWnd::digit_key_index, 1).isNull())
        return;
    // Degree 1 over C4 from the main mark, 7 over B3 from the octave below it,
    // nothing over the black key between C4 and D4.
    const QImage bar = power()->outAnchorBar->pixmap().toImage();
    // The widths 3 and 5 match the 1 and 7 glyphs that digitPictures measures.
    QVERIFY(bar.copy(405, 9, 3, 7) != clean.copy(405, 9, 3, 7));
    QVERIFY(bar.copy(388, 9, 5, 7) != clean.copy(388, 9, 5, 7));
    QCOMPARE(bar.copy(410, 0, 11, 21), clean.copy(410, 0, 11, 21));
}

void TestEngine::anchorAxisD()
{
    setState(true, "xoxoxxoxoxox", 0, 0);
    // Moving from C to D shifts the main output mark from 391 to 411 and the note it follows from
    // 59 to 61.
    setState(true, "xoxoxxoxoxox", 2, 0);
    QCOMPARE(power()->mainOutAnchor->x(), 411.0);
    QCOMPARE(power()->mainOutAnchor->data(roleKind), QVariant(61));
    // The marks above keep the 119 spacing from 411. The fourth is hidden, and so is input mark 4.
    const qreal above[3] = {531, 650, 769};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(power()->outAnchorsPositive[i]->x(), above[i]);
        QVERIFY(power()->outAnchorsPositive[i]->isVisible());
    }
    QVERIFY(!power()->outAnchorsPositive[3]->isVisible());
    QVERIFY(!inMark("4")->isVisible());
    // Below the main mark only the first output mark shows. Among the input marks below, only -2
    // is hidden.
    QCOMPARE(power()->outAnchorsNegative[0]->x(), 293.0);
    QVERIFY(power()->outAnchorsNegative[0]->isVisible());
    QVERIFY(!power()->outAnchorsNegative[1]->isVisible());
    QVERIFY(!inMark("-2")->isVisible());
    QVERIFY(inMark("-1")->isVisible());
    QVERIFY(inMark("-3")->isVisible());
    QVERIFY(inMark("-4")->isVisible());
}

void TestEngine::inputBarDigits_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<qreal>("axisX");
    // Maps painted x to degree. Only the listed x values are checked, plus the lowest and highest
    // x in the whole map.
    QTest::addColumn<Places>("some");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");

    // Painted x to degree; the axis key of note 60 stands at x 399.
    QTest::newRow("major") << "xoxoxxoxoxox" << qreal(0)
                           << Places{{405, 1}, {422, 2}, {507, 7}, {524, 1}, {388, 7}, {286, 1}} << 14 << 898;
    // A0 and B0 fall silent, so the digits start on C1 (x 42).
    QTest::newRow("major, axis two keys right") << "xoxoxxoxoxox" << qreal(34)
                                                << Places{{439, 1}, {405, 6}, {422, 7}} << 48 << 898;
    // Silent keys at both ends bound the digits: A1 is the lowest key that plays, C7 the first silent one above.
    QTest::newRow("pentatonic") << "xoxoxooxoxoo" << qreal(0) << Places{{405, 1}, {490, 1}, {133, 5}} << 133
                                << 745;
    // Two-digit degrees are pulled left over their keys.
    QTest::newRow("chromatic") << "xxxxxxxxxxxx" << qreal(0)
                               << Places{{405, 1}, {541, 9}, {555, 10}, {573, 11}, {589, 12}, {609, 1}} << 14
                               << 898;
}

void TestEngine::inputBarDigits()
{
    QFETCH(QString, mask);
    QFETCH(qreal, axisX);
    QFETCH(Places, some);
    QFETCH(int, first);
    QFETCH(int, last);

    setState(true, mask, 0, axisX);
    // The map is ordered by x, so firstKey and lastKey are the leftmost and rightmost digits: 14
    // and 898 in the major row.
    const QMap<int, int> places = power()->inBarDigitPlaces(-1);
    // In the major row, 405 is degree 1 over C4 and 422 is degree 2 one key of 17 to the right.
    // 524 is degree 1 again seven keys up, and 388 is degree 7 one key down.
    for (auto it = some.cbegin(); it != some.cend(); ++it)
        QCOMPARE(places.value(it.key()), it.value());
    QCOMPARE(places.firstKey(), first);
    QCOMPARE(places.lastKey(), last);

    const QImage clean = QPixmap(":/Resources/INPUTanchorbar.png").toImage();
    if (clean.isNull() || mainWnd->getDigitalPix(MainWnd::digit_key_index, 1).isNull())
        return;
    // The glyphs land where the places say, and nowhere left of the first one.
    const QImage bar = power()->inAnchorBar->pixmap().toImage();
    // A glyph changes the bar at the first place, while everything left of it stays as on the
    // clean bar.
    QVERIFY(bar.copy(first, 5, 3, 7) != clean.copy(first, 5, 3, 7));
    QCOMPARE(bar.copy(0, 0, first, 21), clean.copy(0, 0, first, 21));
    // Turning the power off returns the whole input bar to the clean picture.
    setState(false, mask, 0, axisX);
    QCOMPARE(power()->inAnchorBar->pixmap().toImage(), clean);
}

void TestEngine::outputDigitCorrection_data()
{
    QTest::addColumn<int>("tonic");
    QTest::addColumn<int>("degree");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("correction");

    // Each row gives the result of the static correction for a tonic, a degree and a count of
    // degrees. With no degrees the result is 0.
    QTest::newRow("C, sixth degree") << 0 << 6 << 7 << -1;
    QTest::newRow("E, first degree") << 4 << 1 << 7 << 3;
    QTest::newRow("C#, twelfth degree") << 1 << 12 << 12 << -5;
    QTest::newRow("C#, eleventh of twelve") << 1 << 11 << 12 << 1;
    QTest::newRow("C#, eleventh of eleven") << 1 << 11 << 11 << -1;
    QTest::newRow("no degrees") << 4 << 1 << 0 << 0;
}

void TestEngine::outputDigitCorrection()
{
    QFETCH(int, tonic);
    QFETCH(int, degree);
    QFETCH(int, count);
    QFETCH(int, correction);
    QCOMPARE(ResizableItem::correctCoordAnchorOutByTonic(tonic, degree, count), correction);
}

void TestEngine::digitPictures_data()
{
    QTest::addColumn<int>("strip");
    QTest::addColumn<int>("value");
    QTest::addColumn<QSize>("size");

    // Single digits come from the strip as they are. Numbers of two or more digits and negative
    // numbers are composed and grow wider: 12 is 13 wide and -3 is 16 wide.
    QTest::newRow("0") << int(MainWnd::digit_anchor_in) << 0 << QSize(6, 8);
    QTest::newRow("1") << int(MainWnd::digit_anchor_out) << 1 << QSize(3, 8);
    QTest::newRow("7, bar strip") << int(MainWnd::digit_key_index) << 7 << QSize(5, 7);
    QTest::newRow("12") << int(MainWnd::digit_anchor_in) << 12 << QSize(13, 8);
    QTest::newRow("109") << int(MainWnd::digit_key_index) << 109 << QSize(13, 8);
    QTest::newRow("-3") << int(MainWnd::digit_anchor_in) << -3 << QSize(16, 8);
    QTest::newRow("-12, bar strip") << int(MainWnd::digit_key_index) << -12 << QSize(16, 8);
}

void TestEngine::digitPictures()
{
    QFETCH(int, strip);
    QFETCH(int, value);
    QFETCH(QSize, size);

    const auto type = MainWnd::digit_type(strip);
    // Skips when digit 1 of this strip cannot be drawn, which means the strips are missing from
    // the build.
    if (mainWnd->getDigitalPix(type, 1).isNull())
        QSKIP("digit strips are not in this build");
    const QImage picture = mainWnd->getDigitalPix(type, value).toImage();
    QCOMPARE(picture.size(), size);
    // Values below 10, negative ones included, are checked for size only.
    if (value < 10)
        return;

    // Composed numbers: the first two digits side by side, after a minus sign.
    const QString text = QString::number(value);
    // A negative number's first digit starts at x 4, after the minus sign, and a positive one's at
    // 0. For -12 the 1 goes at 4 and the 2 at the 1's width plus 5. For 109 only the 1 and the 0
    // are checked.
    const int firstAt = value < 0 ? 4 : 0;
    const QImage first = mainWnd->getDigitalPix(type, text.at(value < 0 ? 1 : 0).digitValue()).toImage();
    // Each digit is converted to the composed picture's format before comparing, so only the
    // pixels decide.
    QCOMPARE(picture.copy(firstAt, 0, first.width(), first.height()), first.convertToFormat(picture.format()));
    const QImage second = mainWnd->getDigitalPix(type, text.at(value < 0 ? 2 : 1).digitValue()).toImage();
    const int secondAt = value < 0 ? first.width() + 5 : first.width();
    QCOMPARE(picture.copy(secondAt, 0, second.width(), second.height()), second.convertToFormat(picture.format()));
}

void TestEngine::anchorMarksAsBuilt()
{
    QStringList names;
    // childItems returns the marks in stacking order, which is expected to run -1 to -4, then
    // main, then 1 to 4.
    for (QGraphicsItem* mark : power()->anchorsGroup->childItems())
        names.append(mark->data(roleMapping).toString());
    QCOMPARE(names, (QStringList{"-1", "-2", "-3", "-4", "main", "1", "2", "3", "4"}));
    // The main input mark follows note 59, as the main output mark does in C major.
    QCOMPARE(power()->mainInAnchor->data(roleKind), QVariant(59));
    QCOMPARE(power()->inAnchorsPositive.size(), 4);
    QCOMPARE(power()->outAnchorsNegative.size(), 4);
    // The bars' positions at start: the input bar at y 145 and the output bar 15 to the right.
    QCOMPARE(power()->inAnchorBar->pos(), QPointF(0, 145));
    QCOMPARE(power()->outAnchorBar->pos(), QPointF(15, 0));
}

// Builds the application object and runs each private slot in order, with init and cleanup around
// every test function and every data row.
QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
