/*
 * Drives the main window's centre display through its scenes (Default 1, Clean 2, MIDI I/O 3,
 * Credits 4), the library overlay and its buttons, scale pick-up and drop between the lists, the
 * scrolling credits and the noughts-and-crosses note, mostly through real mouse clicks on the
 * shown window. initTestCase builds one MainWnd that every test shares. cleanup runs after each
 * test and each data row: it cancels any drag, clears the clipboard, pops override cursors,
 * returns to Default and reloads the default library. Helpers map short names such as k1 or P to
 * scale keys and back, and build a three-category library. URLs opened by the web buttons are
 * caught by handlers registered on this object.
 */
#include <QtTest>

#include <QClipboard>
#include <QDesktopServices>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTextBrowser>

#include "centre/categorylistwidget.h"
#include "centre/centerscreen.h"
#include "centre/descriptioneditor.h"
#include "centre/librarybutton.h"
#include "centre/righttracker.h"
#include "centre/scalelistwidget.h"
#include "engine/scalekeycontroller.h"
#include "games/tictactoe.h"
#include "window/mainwnd.h"
#include "window/websettings.h"

#include "centrehelpers.h"

namespace {

using centre::pressAndRelease;
using centre::rowTexts;
using centre::sendMouse;

// liveAreas keeps this order, and the tests compare its result against lists written in the same
// order.
const QStringList clickAreas = {"scene1Button",      "scene2Button",      "scene34TopButton",
                                "scene34LeftButton", "scene3RightButton", "scene4RightButton",
                                "hiddenLayer"};

// A point inside each click area where no other click area would catch the
// click unless it lies above.
QPoint probeOf(const QString& area)
{
    // The probes are window coordinates, since liveAreas passes them to childAt on the window. An
    // unknown name yields a default QPoint of (0, 0).
    static const QMap<QString, QPoint> probes = {
        {"scene1Button", {339, 231}},      {"scene2Button", {150, 275}},     {"scene34TopButton", {85, 188}},
        {"scene34LeftButton", {87, 242}},  {"scene3RightButton", {593, 237}}, {"scene4RightButton", {580, 237}},
        {"hiddenLayer", {337, 220}},
    };
    return probes.value(area);
}

// Scale keys of the test library, by the names the tables use. "P" is the
// scale being played.
QString playedMask()
{
    // Returns the mask the scale-key controller currently plays. initTestCase checks that it
    // equals none of the four fixed keys, so "P" never collides with k1 to k4.
    return mainWnd->scaleKeyController()->scaleModifier();
}

QString keyOf(const QString& name)
{
    // The four fixed keys differ from one another, so namesOf can map each key back to a single
    // name.
    static const QMap<QString, QString> keys = {
        {"k1", "xxoooooooooo"}, {"k2", "xoxooooooooo"}, {"k3", "xooxoooooooo"}, {"k4", "xoooxooooooo"}};
    return name == "P" ? playedMask() : keys.value(name);
}

QString titleOf(const QString& name)
{
    // Gives the title buildLibrary stores: "Played" for P, otherwise the name in upper case, so k2
    // appears in rows such as "2 - K2".
    return name == "P" ? QStringLiteral("Played") : name.toUpper();
}

// Maps keys back to names by trying each name in turn. A key that matches no name comes out as "?"
// followed by the key, so a failed comparison shows the raw key.
QStringList namesOf(const QStringList& keys)
{
    QStringList names;
    for (const QString& key : keys) {
        QString found = QStringLiteral("?") + key;
        for (const char* name : {"P", "k1", "k2", "k3", "k4"})
            if (keyOf(name) == key)
                found = name;
        names << found;
    }
    return names;
}

// Row -1 stands for the empty space below the rows: the horizontal middle of the viewport, two
// pixels above its bottom. Any other row gives the centre of that row's visual rectangle, in the
// viewport coordinates that QTest mouse calls on the viewport expect.
QPoint rowPoint(QListWidget* list, int row)
{
    if (row < 0)
        return QPoint(list->viewport()->width() / 2, list->viewport()->height() - 2);
    return list->visualItemRect(list->item(row)).center();
}

// Darkest red channel of the button as painted on white.
int darkestRed(LibraryButton* button)
{
    // Paints the button onto a white image of its bounding size with a default style option and
    // returns the lowest red channel found. A result of 255 means nothing darker than white was
    // drawn.
    QImage image(button->boundingRect().size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    button->paint(&painter, &option, nullptr);
    painter.end();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = qMin(darkest, qRed(image.pixel(x, y)));
    return darkest;
}

} // namespace

class TestCentre : public QObject
{
    Q_OBJECT

public slots:
    // A public slot, so QDesktopServices can call it by name. Each URL a web button opens is
    // appended here instead of being launched.
    void captureUrl(const QUrl& url) { openedUrls << url; }

private slots:
    void initTestCase();
    void cleanup();

    void construction();
    void styleSheetReading_data();
    void styleSheetReading();

    void modeTransitions_data();
    void modeTransitions();
    void webButtons_data();
    void webButtons();

    void libraryOpenClose_data();
    void libraryOpenClose();
    void libraryClosedFromCreditsEdge();
    void libraryButtonsTakeTheirClicks_data();
    void libraryButtonsTakeTheirClicks();
    void browserWidgetsFitThePanel_data();
    void browserWidgetsFitThePanel();
    void scaleLabelToggles_data();
    void scaleLabelToggles();
    void buttonPictures_data();
    void buttonPictures();
    void buttonTextColour();
    void buttonsEnabledAtStart();

    void browserLists_data();
    void browserLists();
    void categoryPress_data();
    void categoryPress();
    void descriptionBox_data();
    void descriptionBox();
    void sameScaleLeavesDescriptionUntouched();
    void exclamationMark_data();
    void exclamationMark();

    void pickUp();
    void cursorPicture();
    void drops_data();
    void drops();
    void cancelByLeaving_data();
    void cancelByLeaving();

    void creditsScroll();
    void creditLines_data();
    void creditLines();

    void game_data();
    void game();
    void gameNoteShowsTheGrid();

private:
    // The tests reach the centre screen through the window's centerScreen member, not through
    // findChild.
    CenterScreen* screen() const { return window->centerScreen; }
    QWidget* form(const QString& name) const { return window->findChild<QWidget*>(name); }
    // Clicks through the window handle at window coordinates, so the click reaches whichever child
    // lies on top at that point.
    void clickAt(QPoint at) { QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at); }
    // geometry() is relative to the parent, so this hits the right point only for children placed
    // directly in the window.
    void click(const QString& name) { clickAt(form(name)->geometry().center()); }
    QStringList liveAreas() const;
    void resetDisplay();
    void enterMode(int mode);
    // Library with the categories "A cat", "B cat" and "C cat" in that order.
    void buildLibrary(const QStringList& a, const QStringList& b, const QStringList& c);
    // Names of the keys in one category, in library order, using the mapping of namesOf.
    QStringList listed(const QString& category) const { return namesOf(window->library.scalesFromCategory(category)); }

    // The one window shared by all tests; openedUrls collects what the URL handlers receive.
    MainWnd* window = nullptr;
    QList<QUrl> openedUrls;
};

// Waits until the window is exposed, so later clicks and childAt calls meet laid-out, visible
// widgets.
void TestCentre::initTestCase()
{
    window = new MainWnd();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // With this object registered for https and http, every QDesktopServices::openUrl with either
    // scheme goes to captureUrl.
    QDesktopServices::setUrlHandler("https", this, "captureUrl");
    QDesktopServices::setUrlHandler("http", this, "captureUrl");
    // Checks the helper mapping: if the played mask equalled a fixed key, rows for "P" would be
    // named k1 to k4.
    QVERIFY(!QStringList({"k1", "k2", "k3", "k4"}).contains(namesOf({playedMask()}).first()));
}

// The order matters here. dragCancel ends any pick-up first, and processEvents lets queued
// reactions to the cancel run before the clipboard is cleared. The loop pops override cursors
// until none is left, however many were pushed.
void TestCentre::cleanup()
{
    screen()->scaleList->dragCancel();
    QCoreApplication::processEvents();
    QApplication::clipboard()->clear();
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // resetDisplay closes the overlay and returns to Default before the default library is
    // reloaded and its first category chosen.
    resetDisplay();
    window->library.loadDefault();
    window->library.setCurrentCategoryIndex(0);
    openedUrls.clear();
}

QStringList TestCentre::liveAreas() const
{
    // An area is live when childAt at its probe returns the area itself, that is, when no other
    // widget lies above it there. Lowered areas therefore drop out.
    QStringList live;
    for (const QString& area : clickAreas)
        if (window->childAt(probeOf(area)) == form(area))
            live << area;
    return live;
}

// The display as construction leaves it: Default, only the logo area live.
void TestCentre::resetDisplay()
{
    // The overlay is closed only when it is open.
    if (screen()->libraryShown)
        window->showLibraryScreen(false);
    // Lowering every click area takes all of them out of liveAreas. setSceneDefault must then
    // leave scene1Button live again, as construction checks.
    for (const QString& area : clickAreas)
        form(area)->lower();
    screen()->setSceneDefault();
}

// Reaches a scene by the clicks a user makes from Default: the logo area for Clean (2), the MIDI
// I/O button for 3 and the Credits button for 4. Any other value stays in Default (1). The final
// compare stops a test whose setup did not land in the scene it asked for.
void TestCentre::enterMode(int mode)
{
    resetDisplay();
    switch (mode) {
    case 2:
        click("scene1Button");
        break;
    case 3:
        click("buttonMIDIinOut");
        break;
    case 4:
        click("buttonCredits");
        break;
    default:
        break;
    }
    QCOMPARE(screen()->sceneType, mode);
}

// Clears the library and rebuilds it. Each key gets a library record built from its name: k2 gets
// abbreviations "Tk2" and "Sk2", title "K2" and the text "About k2". The key is then appended to
// its category in the order given, and "A cat" is left current.
void TestCentre::buildLibrary(const QStringList& a, const QStringList& b, const QStringList& c)
{
    DatabaseLibrary& library = window->library;
    library.clear();
    const QList<QPair<QString, QStringList>> categories = {{"A cat", a}, {"B cat", b}, {"C cat", c}};
    for (const auto& category : categories) {
        library.insertCategory(category.first);
        for (const QString& name : category.second) {
            const QString key = keyOf(name);
            library.setScaleData(key, scale_data{key, "T" + name, "S" + name, titleOf(name), "About " + name},
                                 DatabaseLibrary::LibraryRole);
            library.appendScaleToCategory(category.first, key);
        }
    }
    library.setCurrentCategory("A cat");
}

// ---------------------------------------------------------------- construction

void TestCentre::construction()
{
    // Straight after construction the display is in Default with only the logo area live.
    QCOMPARE(screen()->sceneType, 1);
    QCOMPARE(liveAreas(), QStringList{"scene1Button"});
    QVERIFY(screen()->about->toPlainText().contains("Version"));
    QCOMPARE(screen()->editionLabel->contentsMargins(), QMargins(0, 20, 0, 0));
    QVERIFY(screen()->editionLabel->openExternalLinks());
    QVERIFY(!screen()->creditLines.isEmpty());

    // Every centre button must carry exactly the stylesheet read from the resource file, and that
    // sheet must contain a rule for the disabled state.
    const QString buttonStyle = CenterScreen::readStyleSheet(":/Resources/CenterScreen/button.qss");
    QVERIFY(buttonStyle.contains("QPushButton:disabled"));
    for (QPushButton* button : screen()->centerButtons) {
        QCOMPARE(button->styleSheet(), buttonStyle);
        QVERIFY(button->isEnabled());
    }
    for (const QString& name : QStringList{"buttonMIDIinOut", "buttonCredits", "buttonManual", "buttonExport",
                                           "buttonImport", "buttonReset", "scene1Button", "scene2Button",
                                           "scene3RightButton", "scene4RightButton", "scene34LeftButton",
                                           "scene34TopButton"})
        QVERIFY2(!qobject_cast<QPushButton*>(form(name))->autoDefault(), qPrintable(name));

    // The port lists are children of the window itself, not items of the scene. They sit at fixed
    // window positions and stay hidden outside MIDI I/O.
    const QList<QPair<QListWidget*, QPoint>> ports = {{screen()->midiInList, {214, 196}},
                                                      {screen()->midiOutList, {411, 196}}};
    for (const auto& port : ports) {
        QCOMPARE(port.first->parentWidget(), window);
        QCOMPARE(port.first->pos(), port.second);
        QCOMPARE(port.first->selectionMode(), QAbstractItemView::MultiSelection);
        QCOMPARE(port.first->focusPolicy(), Qt::NoFocus);
        QCOMPARE(port.first->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(!port.first->isVisible());
    }

    // The game note: an empty board, tilted from the start.
    TicTacToe* game = nullptr;
    QGraphicsProxyWidget* note = nullptr;
    // Finds the note by scanning the scene for a proxy whose widget is a TicTacToe; if there are
    // several, the last one found wins.
    for (QGraphicsItem* item : screen()->scene->items()) {
        auto* proxy = qgraphicsitem_cast<QGraphicsProxyWidget*>(item);
        if (proxy && qobject_cast<TicTacToe*>(proxy->widget())) {
            note = proxy;
            game = qobject_cast<TicTacToe*>(proxy->widget());
        }
    }
    QVERIFY(game);
    // An empty board reads as nine '-' characters. The note is turned 8 degrees, and its 66 by 62
    // geometry matches the widget's size.
    QCOMPARE(game->state(), QString("---------"));
    QCOMPARE(note->rotation(), 8.0);
    QCOMPARE(note->geometry(), QRectF(700, 32, 66, 62));
    QCOMPARE(game->size(), QSize(66, 62));
}

// Pins how readStyleSheet decodes a file. The whole file is taken verbatim. Text stops at the
// first zero byte: the nine bytes hold "a {}", a zero and "b {}". Bytes are read as Latin-1, so
// the single byte E9 becomes é, written here in its UTF-8 form.
void TestCentre::styleSheetReading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole file") << QByteArray("a { b: c; }\n") << "a { b: c; }\n";
    QTest::newRow("stops at a zero byte") << QByteArray("a {}\0b {}", 9) << "a {}";
    QTest::newRow("Latin-1") << QByteArray("/* \xe9 */") << QString::fromUtf8("/* \xc3\xa9 */");
}

void TestCentre::styleSheetReading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(bytes);
    file.close();
    QCOMPARE(CenterScreen::readStyleSheet(file.fileName()), text);
    // A path that cannot be read yields an empty string.
    QCOMPARE(CenterScreen::readStyleSheet("/nonexistent/sheet.qss"), QString());
}

// ---------------------------------------------------------------- modes

void TestCentre::modeTransitions_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("live");

    const QStringList defaultShown = {"centerLogo", "about", "buttonMIDIinOut", "buttonCredits", "buttonManual",
                                      "buttonExport", "buttonImport", "buttonReset"};
    const QStringList midiShown = {"ports", "buttonMIDIinOut", "buttonCredits", "buttonManual"};
    const QStringList creditsShown = {"editionLabel", "labelBottom", "buttonMIDIinOut", "buttonCredits",
                                      "buttonManual", "buttonExport", "buttonImport", "buttonReset"};
    const QStringList midiLive = {"scene34TopButton", "scene34LeftButton", "scene3RightButton"};
    const QStringList creditsLive = {"scene34TopButton", "scene34LeftButton", "scene4RightButton", "hiddenLayer"};

    QTest::newRow("logo to Clean") << QStringList{"scene1Button"} << 2 << "" << QStringList{"centerLogo", "about"}
                                   << QStringList{"scene2Button"};
    QTest::newRow("Clean back to Default") << QStringList{"scene1Button", "scene2Button"} << 1 << "" << defaultShown
                                           << QStringList{"scene1Button"};
    QTest::newRow("MIDI I/O") << QStringList{"buttonMIDIinOut"} << 3 << "buttonMIDIinOut" << midiShown << midiLive;
    QTest::newRow("MIDI I/O off again") << QStringList{"buttonMIDIinOut", "buttonMIDIinOut"} << 1 << ""
                                        << defaultShown << QStringList{"scene1Button"};
    QTest::newRow("Credits") << QStringList{"buttonCredits"} << 4 << "buttonCredits" << creditsShown << creditsLive;
    QTest::newRow("Credits off again") << QStringList{"buttonCredits", "buttonCredits"} << 1 << "" << defaultShown
                                       << QStringList{"scene1Button"};
    // Going from Credits to MIDI I/O leaves the Credits right edge live on top of the MIDI I/O
    // areas.
    QTest::newRow("Credits then MIDI I/O") << QStringList{"buttonCredits", "buttonMIDIinOut"} << 3
                                           << "buttonMIDIinOut" << midiShown << midiLive + QStringList{"scene4RightButton"};
    QTest::newRow("MIDI I/O then Credits") << QStringList{"buttonMIDIinOut", "buttonCredits"} << 4
                                           << "buttonCredits" << creditsShown << creditsLive;
    // An edge area that a later slot does not lower stays live; it only
    // leads back to Default.
    QTest::newRow("MIDI I/O top edge") << QStringList{"buttonMIDIinOut", "scene34TopButton"} << 1 << ""
                                       << defaultShown
                                       << QStringList{"scene1Button", "scene34LeftButton", "scene3RightButton"};
    // Only the clicked edge area drops out; the other MIDI I/O edges stay live alongside the logo
    // area.
    QTest::newRow("MIDI I/O left edge") << QStringList{"buttonMIDIinOut", "scene34LeftButton"} << 1 << ""
                                        << defaultShown
                                        << QStringList{"scene1Button", "scene34TopButton", "scene3RightButton"};
    QTest::newRow("MIDI I/O right edge") << QStringList{"buttonMIDIinOut", "scene3RightButton"} << 1 << ""
                                         << defaultShown
                                         << QStringList{"scene1Button", "scene34TopButton", "scene34LeftButton"};
    QTest::newRow("Credits right edge") << QStringList{"buttonCredits", "scene4RightButton"} << 1 << ""
                                        << defaultShown
                                        << QStringList{"scene1Button", "scene34TopButton", "scene34LeftButton"};
    QTest::newRow("Credits top edge") << QStringList{"buttonCredits", "scene34TopButton"} << 1 << "" << defaultShown
                                      << QStringList{"scene1Button", "scene34LeftButton", "scene4RightButton"};
    // The web buttons leave the MIDI I/O right edge as it is.
    QTest::newRow("web button from MIDI I/O") << QStringList{"buttonMIDIinOut", "buttonManual"} << 1 << ""
                                              << defaultShown << QStringList{"scene1Button", "scene3RightButton"};
}

void TestCentre::modeTransitions()
{
    QFETCH(QStringList, clicks);
    QFETCH(int, mode);
    QFETCH(QString, checked);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, live);

    // Clicks go through the window handle, as a user's clicks would, so each one lands on whatever
    // lies on top at that moment.
    for (const QString& name : clicks)
        click(name);

    QCOMPARE(screen()->sceneType, mode);
    QCOMPARE(liveAreas(), live);

    QStringList visible;
    if (screen()->midiInList->isVisible() && screen()->midiOutList->isVisible()
        && screen()->portsBackground->isVisible())
        visible << "ports";
    for (const char* name : {"editionLabel", "labelBottom", "centerLogo", "about", "buttonMIDIinOut",
                                "buttonCredits", "buttonManual", "buttonExport", "buttonImport", "buttonReset"})
        if (form(name)->isVisible())
            visible << name;
    // Both lists are sorted before the compare, so only which widgets are visible counts, not
    // their order.
    std::sort(visible.begin(), visible.end());
    std::sort(shown.begin(), shown.end());
    QCOMPARE(visible, shown);

    // centerButtons holds the MIDI I/O button first and the Credits button second.
    QCOMPARE(screen()->centerButtons[0]->isChecked(), checked == "buttonMIDIinOut");
    QCOMPARE(screen()->centerButtons[1]->isChecked(), checked == "buttonCredits");
    // The credits timer runs, and credit items exist, only in Credits (4).
    QCOMPARE(screen()->creditTimer->isActive(), mode == 4);
    QCOMPARE(screen()->creditItems.isEmpty(), mode != 4);
    QVERIFY(!screen()->categoryList->isVisible());
    QVERIFY(!screen()->libraryShown);
    // Every transition leaves keyboard focus on the in-keyboard view.
    QCOMPARE(window->focusWidget(), window->ui.inKeyboardGraphicsView);
}

// Each button opens one URL from WebSettings. Some buttons are also pressed from Credits and MIDI
// I/O, to show the result does not depend on the scene.
void TestCentre::webButtons_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("url");
    QTest::newRow("visit website") << 1 << "buttonManual" << WebSettings::editionUrl();
    QTest::newRow("documentation") << 4 << "buttonExport" << WebSettings::documentationUrl();
    QTest::newRow("social") << 4 << "buttonImport" << WebSettings::socialUrl();
    QTest::newRow("video") << 1 << "buttonReset" << WebSettings::videoUrl();
    QTest::newRow("visit website from Credits") << 4 << "buttonManual" << WebSettings::editionUrl();
    QTest::newRow("visit website from MIDI I/O") << 3 << "buttonManual" << WebSettings::editionUrl();
}

// Exactly one URL must be caught, and the press must bring the display back to Default whatever
// scene it started from.
void TestCentre::webButtons()
{
    QFETCH(int, mode);
    QFETCH(QString, button);
    QFETCH(QString, url);
    enterMode(mode);
    click(button);
    QCOMPARE(openedUrls, QList<QUrl>{QUrl(url)});
    QCOMPARE(screen()->sceneType, 1);
    QCOMPARE(window->focusWidget(), window->ui.inKeyboardGraphicsView);
}

// ---------------------------------------------------------------- library overlay

void TestCentre::libraryOpenClose_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("liveAfter");
    QTest::newRow("Default") << 1 << QStringList{"scene1Button"};
    QTest::newRow("Clean") << 2 << QStringList{"scene2Button"};
    QTest::newRow("MIDI I/O") << 3 << QStringList{};
    // Opening from Credits leaves its right edge live; it leads to Default.
    QTest::newRow("Credits") << 4 << QStringList{"scene4RightButton"};
}

// Opens the overlay with the book button and closes it with the cross, both by pressAndRelease on
// the scene item. While the overlay is open, the scene number is kept, but the centre widgets, the
// port lists and the credits are hidden or removed, and the logo and Clean areas are not live.
// Closing restores what the scene shows.
void TestCentre::libraryOpenClose()
{
    QFETCH(int, mode);
    QFETCH(QStringList, liveAfter);
    enterMode(mode);

    pressAndRelease(screen()->accessOpen);
    QVERIFY(screen()->libraryShown);
    QCOMPARE(screen()->sceneType, mode);
    for (QWidget* w : {static_cast<QWidget*>(screen()->categoryList), static_cast<QWidget*>(screen()->scaleList),
                       static_cast<QWidget*>(screen()->descriptionEditor)})
        QVERIFY(w->isVisible());
    QVERIFY(screen()->accessClose->isVisible());
    QVERIFY(!screen()->accessOpen->isVisible());
    QVERIFY(screen()->scaleAdd->isVisible());
    for (const char* name : {"centerLogo", "about", "editionLabel", "labelBottom", "buttonMIDIinOut",
                                "buttonCredits", "buttonManual", "buttonExport", "buttonImport", "buttonReset"})
        QVERIFY2(!form(name)->isVisible(), qPrintable(name));
    QVERIFY(!screen()->midiInList->isVisible());
    QVERIFY(screen()->creditItems.isEmpty());
    QVERIFY(!screen()->creditTimer->isActive());
    QVERIFY(!liveAreas().contains("scene1Button"));
    QVERIFY(!liveAreas().contains("scene2Button"));

    pressAndRelease(screen()->accessClose);
    QVERIFY(!screen()->libraryShown);
    QCOMPARE(screen()->sceneType, mode);
    QVERIFY(!screen()->categoryList->isVisible());
    QVERIFY(screen()->accessOpen->isVisible());
    // The logo shows again only for Default (1) and Clean (2).
    QCOMPARE(form("centerLogo")->isVisible(), mode <= 2);
    QCOMPARE(screen()->midiInList->isVisible(), mode == 3);
    QCOMPARE(liveAreas(), liveAfter);
    // The credit items are rebuilt, one per line with the first at (305, 100), and focus goes to
    // the Credits button.
    if (mode == 4) {
        // The credits start again from the bottom.
        QVERIFY(screen()->creditTimer->isActive());
        QCOMPARE(screen()->creditItems.size(), screen()->creditLines.size());
        QCOMPARE(screen()->creditItems.first()->pos(), QPointF(305, 100));
        QCOMPARE(window->focusWidget(), form("buttonCredits"));
    }
    if (mode == 2)
        QCOMPARE(window->focusWidget(), form("centerLogo"));
}

// The Credits right edge stays live over the open overlay. Clicking it must both go to Default and
// close the overlay.
void TestCentre::libraryClosedFromCreditsEdge()
{
    enterMode(4);
    pressAndRelease(screen()->accessOpen);
    QVERIFY(liveAreas().contains("scene4RightButton"));
    click("scene4RightButton");
    QCOMPARE(screen()->sceneType, 1);
    QVERIFY(!screen()->libraryShown);
    QVERIFY(!screen()->categoryList->isVisible());
}

// The game note overlaps the buttons beside the display; a click on the
// visible centre of each, through the view as a user clicks, must reach the
// button and leave the board alone.
void TestCentre::libraryButtonsTakeTheirClicks_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("libraryOpen");
    QTest::addColumn<bool>("acts");
    QTest::addColumn<bool>("shownAfter");
    QTest::addColumn<bool>("powerCycle");

    QTest::newRow("book opens") << "accessOpen" << false << true << true << false;
    QTest::newRow("cross closes") << "accessClose" << true << true << false << false;
    // Power off and on again reopens the library, which must still close.
    QTest::newRow("cross closes after power off and on") << "accessClose" << true << true << false << true;
    QTest::newRow("exclamation mark") << "exclamationMark" << true << true << true << false;
    // Its flow opens a dialog: only who takes the press is checked.
    QTest::newRow("add") << "scaleAdd" << false << false << false << false;
}

// The map resolves the row's button name to the scene item under test.
void TestCentre::libraryButtonsTakeTheirClicks()
{
    QFETCH(QString, button);
    QFETCH(bool, libraryOpen);
    QFETCH(bool, acts);
    QFETCH(bool, shownAfter);
    QFETCH(bool, powerCycle);

    const QMap<QString, LibraryButton*> buttons = {{"accessOpen", screen()->accessOpen},
                                                   {"accessClose", screen()->accessClose},
                                                   {"exclamationMark", screen()->exclamationMark},
                                                   {"scaleAdd", screen()->scaleAdd}};
    LibraryButton* target = buttons.value(button);
    QVERIFY(target);
    TicTacToe* game = nullptr;
    for (QGraphicsItem* item : screen()->scene->items())
        if (auto* proxy = qgraphicsitem_cast<QGraphicsProxyWidget*>(item))
            if (auto* board = qobject_cast<TicTacToe*>(proxy->widget()))
                game = board;
    QVERIFY(game);
    // Starts from an empty board, so any mark placed by a click that reached the note shows in the
    // final compare.
    game->setState("---------");

    // The book button's enabled state is saved, forced on and restored at the end, so a state left
    // by another test cannot block it.
    const bool openEnabled = screen()->accessOpen->enabled;
    screen()->accessOpen->setEnabled(true);
    if (libraryOpen)
        window->showLibraryScreen(true);
    // Power off and on must bring the overlay back open, which the row needs before its click.
    if (powerCycle) {
        window->setPower(false);
        window->setPower(true);
        QVERIFY(screen()->libraryShown);
    }
    // Shows the exclamation mark so that the row targeting it has a visible item.
    screen()->showExclamationMark(true);
    QVERIFY(target->isVisible());

    QGraphicsView* view = window->findChild<QGraphicsView*>("centerGraphicsView");
    // The press goes to the viewport at the item's scene centre, mapped into view coordinates, so
    // it passes through the view's hit testing where the note overlaps the buttons.
    const QPoint at = view->mapFromScene(target->sceneBoundingRect().center());
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
    // The press must make the target the scene's mouse grabber, so the release also goes to it and
    // not to the note.
    QCOMPARE(screen()->scene->mouseGrabberItem(), static_cast<QGraphicsItem*>(target));
    QVERIFY(target->pressed);
    // For the add row, the button is disabled between press and release, so the release only
    // clears pressed and its dialog never opens. The button is enabled again straight after.
    if (!acts)
        target->setEnabled(false);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    target->setEnabled(true);

    if (powerCycle)
        window->setPower(false);
    screen()->accessOpen->setEnabled(openEnabled);

    // Whatever the row, pressed must be cleared by the release, and the board must stay empty.
    QVERIFY(!target->pressed);
    QCOMPARE(game->state(), QString("---------"));
    QCOMPARE(screen()->libraryShown, shownAfter);
}

// The browser's three widgets stand in the window, the panel in the centre
// scene: each widget must lie inside the panel as the view shows it, the
// columns side by side, each under its own buttons.
void TestCentre::browserWidgetsFitThePanel_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QList<int>>("buttonCodes");

    QTest::newRow("categories") << "categoryList" << QList<int>{1, 2, 3};
    QTest::newRow("scales") << "scaleList" << QList<int>{4, 5, 6};
    QTest::newRow("description") << "descriptionEditor" << QList<int>{7, 8};
}

void TestCentre::browserWidgetsFitThePanel()
{
    QFETCH(QString, widget);
    QFETCH(QList<int>, buttonCodes);

    window->showLibraryScreen(true);
    QGraphicsView* view = window->findChild<QGraphicsView*>("centerGraphicsView");
    // Maps a scene rectangle through the view into viewport coordinates, takes its bounding box
    // and moves it into window coordinates. Scene items can then be compared with widgets placed
    // in the window.
    const auto inWindow = [&](const QRectF& sceneRect) {
        const QRect inView = view->mapFromScene(sceneRect).boundingRect();
        return QRect(view->mapTo(window, inView.topLeft()), inView.size());
    };
    const QRect panel = inWindow(screen()->libraryBackground->sceneBoundingRect());
    // The panel as the view shows it must lie wholly inside the window.
    QVERIFY(window->rect().contains(panel));

    QWidget* const columns[3] = {screen()->categoryList, screen()->scaleList, screen()->descriptionEditor};
    const QMap<QString, int> index = {{"categoryList", 0}, {"scaleList", 1}, {"descriptionEditor", 2}};
    QWidget* column = columns[index.value(widget)];
    QVERIFY(column->isVisible());
    const QRect rect = column->geometry();
    QVERIFY2(panel.contains(rect), qPrintable(QString("%1 at x %2..%3, panel x %4..%5")
                                                  .arg(widget)
                                                  .arg(rect.left())
                                                  .arg(rect.right())
                                                  .arg(panel.left())
                                                  .arg(panel.right())));
    // No overlap with the neighbouring columns.
    for (QWidget* other : columns)
        if (other != column)
            QVERIFY2(!other->geometry().intersects(rect), qPrintable(other->objectName()));

    // The column's buttons stand above it, inside its width.
    QList<LibraryButton*> all = {screen()->categoryAdd,   screen()->categoryRemove, screen()->categoryRename,
                                 screen()->scaleCopy,     screen()->scaleMove,      screen()->scaleDelete,
                                 screen()->abbreviation1, screen()->abbreviation2};
    for (LibraryButton* button : all) {
        const QRect placed = inWindow(button->sceneBoundingRect());
        const bool own = buttonCodes.contains(int(button->code));
        // A button counts as above the column when both its left and right edges fall within the
        // column's. This must hold for exactly the column's own buttons.
        const bool above = placed.left() >= rect.left() && placed.right() <= rect.right();
        QVERIFY2(own == above, qPrintable(QString("button %1 at x %2..%3").arg(int(button->code))
                                              .arg(placed.left())
                                              .arg(placed.right())));
        // An own button must end above the column: its bottom may lie at most one pixel below the
        // column's top.
        if (own)
            QVERIFY(placed.bottom() < rect.top() + 2);
    }
    // scaleAdd and the access buttons stay clear of the description.
    for (LibraryButton* button : {screen()->scaleAdd, screen()->accessClose})
        QVERIFY(!inWindow(button->sceneBoundingRect()).intersects(rect));
}

// Each list entry is the expected overlay state after one more press and release of the scale
// label.
void TestCentre::scaleLabelToggles_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QList<bool>>("shownAfterEachRelease");
    QTest::newRow("enabled toggles") << true << QList<bool>{true, false, true};
    QTest::newRow("disabled does nothing") << false << QList<bool>{false, false};
}

// A disabled label leaves the overlay closed through every press. The label is disabled again at
// the end, the state buttonsEnabledAtStart expects.
void TestCentre::scaleLabelToggles()
{
    QFETCH(bool, enabled);
    QFETCH(QList<bool>, shownAfterEachRelease);
    screen()->scaleLabel->setEnabled(enabled);
    for (bool shown : shownAfterEachRelease) {
        pressAndRelease(screen()->scaleLabel);
        QCOMPARE(screen()->libraryShown, shown);
        QCOMPARE(screen()->categoryList->isVisible(), shown);
    }
    screen()->scaleLabel->setEnabled(false);
}

void TestCentre::buttonPictures_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("withSecond");
    QTest::addColumn<QString>("steps");
    // n = normal picture shown, a = second picture shown, after construction
    // or setEnabled, after the press and after the release.
    QTest::newRow("enabled") << true << true << "nan";
    QTest::newRow("disabled") << false << true << "aaa";
    QTest::newRow("without a second picture") << true << false << "nnn";
    QTest::newRow("disabled without a second picture") << false << false << "nnn";
}

// Builds a button in a scene of its own, with a red normal picture and an optional blue second
// picture. The picture shown is recorded as a letter at each step.
void TestCentre::buttonPictures()
{
    QFETCH(bool, enabled);
    QFETCH(bool, withSecond);
    QFETCH(QString, steps);

    QPixmap normal(20, 10);
    normal.fill(Qt::red);
    QPixmap second(20, 10);
    second.fill(Qt::blue);
    QGraphicsScene scene;
    auto* button = new LibraryButton(LibraryButton::Abbreviation1, QPoint(5, 6), normal,
                                     withSecond ? second : QPixmap());
    scene.addItem(button);
    QCOMPARE(button->pos(), QPointF(5, 6));
    QCOMPARE(button->acceptedMouseButtons(), Qt::LeftButton);
    button->setEnabled(enabled);

    // cacheKey identifies a pixmap's data, so 'n' means the very pixmap passed as normal is shown,
    // and anything else counts as 'a'.
    auto shown = [button, &normal]() { return button->pixmap().cacheKey() == normal.cacheKey() ? 'n' : 'a'; };
    QString seen;
    seen += shown();
    sendMouse(button, QEvent::GraphicsSceneMousePress);
    QVERIFY(button->pressed);
    seen += shown();
    sendMouse(button, QEvent::GraphicsSceneMouseRelease);
    QVERIFY(!button->pressed);
    seen += shown();
    QCOMPARE(seen, steps);
}

// Both pictures are white, so any red below 255 comes from the text pen. The threshold sits 2
// below 0x89 (137), at 135: normal text must paint darker than that, and pressed or disabled text
// must not. With no text, nothing is darker than white.
void TestCentre::buttonTextColour()
{
    QPixmap white(60, 14);
    white.fill(Qt::white);
    QGraphicsScene scene;
    auto* button = new LibraryButton(LibraryButton::Abbreviation2, QPoint(0, 0), white, white);
    scene.addItem(button);
    button->text = "HHH";
    // The text pen is #575450 normally and #89887F while pressed or disabled.
    QVERIFY(darkestRed(button) < 0x89 - 2);
    sendMouse(button, QEvent::GraphicsSceneMousePress);
    QVERIFY(darkestRed(button) >= 0x89 - 2);
    sendMouse(button, QEvent::GraphicsSceneMouseRelease);
    button->setEnabled(false);
    QVERIFY(darkestRed(button) >= 0x89 - 2);
    button->text.clear();
    QCOMPARE(darkestRed(button), 255);
}

// The fields and codes lists run in parallel: each field must carry the matching code and sit in
// the centre scene. The scale label is the only listed button expected disabled at start; copy,
// move and delete are left out of the enabled check.
void TestCentre::buttonsEnabledAtStart()
{
    const QList<LibraryButton*> alwaysEnabled = {screen()->categoryAdd,    screen()->categoryRemove,
                                                 screen()->categoryRename, screen()->abbreviation1,
                                                 screen()->abbreviation2,  screen()->scaleAdd,
                                                 screen()->exclamationMark, screen()->accessClose,
                                                 screen()->accessOpen};
    for (LibraryButton* button : alwaysEnabled)
        QVERIFY(button->enabled);
    QVERIFY(!screen()->scaleLabel->enabled);
    const LibraryButton::Code codes[] = {LibraryButton::CategoryAdd, LibraryButton::CategoryRemove,
                                         LibraryButton::CategoryRename, LibraryButton::ScaleCopy,
                                         LibraryButton::ScaleMove, LibraryButton::ScaleDelete,
                                         LibraryButton::Abbreviation1, LibraryButton::Abbreviation2,
                                         LibraryButton::ScaleAdd, LibraryButton::ExclamationMark,
                                         LibraryButton::AccessOpen, LibraryButton::AccessClose,
                                         LibraryButton::ScaleLabel};
    const QList<LibraryButton*> fields = {
        screen()->categoryAdd,   screen()->categoryRemove, screen()->categoryRename,  screen()->scaleCopy,
        screen()->scaleMove,     screen()->scaleDelete,    screen()->abbreviation1,   screen()->abbreviation2,
        screen()->scaleAdd,      screen()->exclamationMark, screen()->accessOpen,     screen()->accessClose,
        screen()->scaleLabel};
    for (int i = 0; i < fields.size(); ++i) {
        QCOMPARE(fields[i]->code, codes[i]);
        QCOMPARE(fields[i]->scene(), screen()->scene);
    }
}

// ---------------------------------------------------------------- browser

void TestCentre::browserLists_data()
{
    QTest::addColumn<bool>("empty");
    QTest::addColumn<int>("category");
    QTest::addColumn<QStringList>("categoryRows");
    QTest::addColumn<QStringList>("scaleRows");
    QTest::addColumn<int>("scaleRow");
    QTest::addColumn<bool>("ghostEnabled");

    const QStringList cats = {"A cat", "B cat", "C cat"};
    // With the library cleared, each list shows a single placeholder row.
    QTest::newRow("no categories") << true << -1 << QStringList{"(no categories)"} << QStringList{"(no records)"}
                                   << -1 << false;
    QTest::newRow("played scale selected") << false << 0 << cats
                                           << QStringList{"1 - K1", "2 - K2", "3 - Played"} << 2 << true;
    QTest::newRow("empty category") << false << 1 << cats << QStringList{"(no records)"} << -1 << false;
    // k3 lost its library record: no row, and no gap in the numbering.
    QTest::newRow("key without a library record") << false << 2 << cats << QStringList{"1 - K1", "2 - K4"} << -1
                                                  << false;
}

void TestCentre::browserLists()
{
    QFETCH(bool, empty);
    QFETCH(int, category);
    QFETCH(QStringList, categoryRows);
    QFETCH(QStringList, scaleRows);
    QFETCH(int, scaleRow);
    QFETCH(bool, ghostEnabled);

    // k3 then gets a CustomRole record, and the test expects its row to be missing from C cat.
    buildLibrary({"k1", "k2", "P"}, {}, {"k1", "k3", "k4"});
    DatabaseLibrary& library = window->library;
    library.setScaleData(keyOf("k3"), scale_data{keyOf("k3"), "U", "1", "User 1", ""}, DatabaseLibrary::CustomRole);
    window->showLibraryScreen(true);
    // The library is changed after the overlay opens, so updateBrowser is called by hand to
    // rebuild the lists from the new state.
    if (empty)
        library.clear();
    library.setCurrentCategoryIndex(category);
    screen()->updateBrowser();

    QCOMPARE(rowTexts(screen()->categoryList), categoryRows);
    QCOMPARE(screen()->categoryList->currentRow(), category);
    QCOMPARE(rowTexts(screen()->scaleList), scaleRows);
    QCOMPARE(screen()->scaleList->currentRow(), scaleRow);
    QCOMPARE(screen()->scaleCopy->enabled, ghostEnabled);
    QCOMPARE(screen()->scaleMove->enabled, ghostEnabled);
    QCOMPARE(screen()->scaleDelete->enabled, ghostEnabled);

    for (int i = 0; i < screen()->scaleList->count(); ++i) {
        QListWidgetItem* item = screen()->scaleList->item(i);
        // Placeholder rows have no flags, so they cannot be chosen. Real scale rows carry their
        // row index in UserRole and the current category's name in UserRole + 1.
        const bool placeholder = item->text() == "(no records)";
        QCOMPARE(item->flags() == Qt::NoItemFlags, placeholder);
        if (!placeholder) {
            QCOMPARE(item->data(Qt::UserRole).toInt(), i);
            QCOMPARE(item->data(Qt::UserRole + 1).toString(), library.currentCategory());
        }
    }
    for (int i = 0; i < screen()->categoryList->count(); ++i) {
        QListWidgetItem* item = screen()->categoryList->item(i);
        // Category rows lack flags only when the library is empty; otherwise they carry their
        // index and name in the same two roles.
        QCOMPARE(item->flags() == Qt::NoItemFlags, empty);
        if (!empty) {
            QCOMPARE(item->data(Qt::UserRole).toInt(), i);
            QCOMPARE(item->data(Qt::UserRole + 1).toString(), categoryRows.at(i));
        }
    }

    // A press on a row that cannot be chosen changes nothing.
    if (empty) {
        // Clicking the placeholder category row must leave no category current (-1) and the scale
        // list as it was.
        QTest::mouseClick(screen()->categoryList->viewport(), Qt::LeftButton, {},
                          rowPoint(screen()->categoryList, 0));
        QCOMPARE(library.currentCagetoryIndex(), -1);
        QCOMPARE(rowTexts(screen()->scaleList), scaleRows);
    }
}

// The library is A = k1 P, B = k2 and C = k3 P. row is the category row clicked, and scaleRow is
// the played scale's row there, or -1.
void TestCentre::categoryPress_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("scaleRows");
    QTest::addColumn<int>("scaleRow");
    QTest::newRow("category listing the played scale") << 2 << QStringList{"1 - K3", "2 - Played"} << 1;
    QTest::newRow("category without it") << 1 << QStringList{"1 - K2"} << -1;
    QTest::newRow("the same category again") << 0 << QStringList{"1 - K1", "2 - Played"} << 1;
}

void TestCentre::categoryPress()
{
    QFETCH(int, row);
    QFETCH(QStringList, scaleRows);
    QFETCH(int, scaleRow);

    buildLibrary({"k1", "P"}, {"k2"}, {"k3", "P"});
    window->showLibraryScreen(true);
    QTest::mouseClick(screen()->categoryList->viewport(), Qt::LeftButton, {}, rowPoint(screen()->categoryList, row));

    DatabaseLibrary& library = window->library;
    QCOMPARE(library.currentCagetoryIndex(), row);
    QCOMPARE(library.currentScaleIndex(library.currentCategory()), scaleRow);
    QCOMPARE(rowTexts(screen()->scaleList), scaleRows);
    QCOMPARE(screen()->scaleList->currentRow(), scaleRow);

    // A press on a scale row selects nothing.
    QTest::mouseClick(screen()->scaleList->viewport(), Qt::LeftButton, {}, rowPoint(screen()->scaleList, 0));
    QCOMPARE(screen()->scaleList->currentRow(), scaleRow);
    QCOMPARE(library.currentScaleIndex(library.currentCategory()), scaleRow);
}

// role -1 stores no record. shown is the editor's plain text: the title, then the description or
// "(no description)" on the next line. An empty title drops its line.
void TestCentre::descriptionBox_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("abbr1");
    QTest::addColumn<QString>("abbr2");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("shown");

    const QString k1 = "xxoooooooooo";
    QTest::newRow("description with line breaks")
        << k1 << int(DatabaseLibrary::LibraryRole) << "ION" << "Major" << "Ionian" << "Line one\nLine two"
        << "Ionian\nLine one\nLine two";
    QTest::newRow("title without description") << k1 << int(DatabaseLibrary::LibraryRole) << "A" << "B" << "Bare"
                                               << "" << "Bare\n(no description)";
    QTest::newRow("neither title nor description") << k1 << int(DatabaseLibrary::LibraryRole) << "A" << "B" << ""
                                                   << "" << "(no description)";
    QTest::newRow("temporary user record") << k1 << int(DatabaseLibrary::CustomRole) << "User" << "3" << "User 3"
                                           << "" << "User 3\n(no description)";
    // A mask without a record, or an empty mask, shows only the placeholder, and both
    // abbreviations come out empty.
    QTest::newRow("unknown mask") << "xooooooooooo" << -1 << "" << "" << "" << "" << "(no description)";
    QTest::newRow("empty mask") << "" << -1 << "" << "" << "" << "" << "(no description)";
    // Texts from the library are shown as they are, never read as markup.
    QTest::newRow("markup in imported texts")
        << k1 << int(DatabaseLibrary::LibraryRole) << "<i>" << "&amp;" << "<b>Bold</b> & co"
        << "<img src=x>\n<a href='y'>link</a>" << "<b>Bold</b> & co\n<img src=x>\n<a href='y'>link</a>";
}

void TestCentre::descriptionBox()
{
    QFETCH(QString, mask);
    QFETCH(int, role);
    QFETCH(QString, abbr1);
    QFETCH(QString, abbr2);
    QFETCH(QString, title);
    QFETCH(QString, body);
    QFETCH(QString, shown);

    window->library.clear();
    if (role >= 0)
        window->library.setScaleData("xxoooooooooo", scale_data{"xxoooooooooo", abbr1, abbr2, title, body},
                                     DatabaseLibrary::UserRole(role));
    // The preset text shows that updateSceneDescr replaces whatever the editor held.
    screen()->descriptionEditor->setPlainText("previous text");
    screen()->updateSceneDescr(mask);

    QCOMPARE(screen()->abbreviation1->text, abbr1);
    QCOMPARE(screen()->abbreviation2->text, abbr2);
    QCOMPARE(screen()->descriptionEditor->toPlainText(), shown);
    // The HTML must contain no image or anchor elements, so markup in the texts was inserted as
    // plain text.
    const QString html = screen()->descriptionEditor->toHtml();
    QVERIFY(!html.contains("<img"));
    QVERIFY(!html.contains("<a "));
}

void TestCentre::sameScaleLeavesDescriptionUntouched()
{
    const QString key = "xxoooooooooo";
    window->library.clear();
    window->library.setScaleData(key, scale_data{key, "A", "B", "Title & more", "First\nSecond <line>"},
                                 DatabaseLibrary::LibraryRole);
    screen()->updateSceneDescr(key);
    // The spy starts after the first call. Repeating the same key must fire no textChanged while
    // the scale has a description.
    QSignalSpy changes(screen()->descriptionEditor, &QTextEdit::textChanged);
    screen()->updateSceneDescr(key);
    QCOMPARE(changes.count(), 0);
    // A scale without a description is written again each time.
    window->library.setScaleData(key, scale_data{key, "A", "B", "Title", ""}, DatabaseLibrary::LibraryRole);
    // Without a description, each of the two calls writes the editor again, giving two changes.
    screen()->updateSceneDescr(key);
    screen()->updateSceneDescr(key);
    QCOMPARE(changes.count(), 2);
}

// role -1 stores no record. listed appends the played mask to A cat. shown is expected both for
// the mark's visibility and for isMatches.
void TestCentre::exclamationMark_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("shown");
    QTest::newRow("library scale, Default") << int(DatabaseLibrary::LibraryRole) << true << 1 << true;
    QTest::newRow("library scale, MIDI I/O") << int(DatabaseLibrary::LibraryRole) << true << 3 << true;
    QTest::newRow("library scale, Credits") << int(DatabaseLibrary::LibraryRole) << true << 4 << true;
    // Its last category gave it up: the add button must be able to store it again.
    QTest::newRow("library record in no category") << int(DatabaseLibrary::LibraryRole) << false << 1 << false;
    QTest::newRow("temporary user record") << int(DatabaseLibrary::CustomRole) << false << 1 << false;
    QTest::newRow("no record") << -1 << false << 1 << false;
}

void TestCentre::exclamationMark()
{
    QFETCH(int, role);
    QFETCH(bool, listed);
    QFETCH(int, mode);
    QFETCH(bool, shown);

    window->library.clear();
    window->library.insertCategory("A cat");
    const QString mask = playedMask();
    if (role >= 0)
        window->library.setScaleData(mask, scale_data{mask, "A", "B", "T", ""}, DatabaseLibrary::UserRole(role));
    if (listed)
        window->library.appendScaleToCategory("A cat", mask);
    // The same expectation holds in every scene tried.
    enterMode(mode);
    QCOMPARE(screen()->exclamationMark->isVisible(), shown);
    QCOMPARE(screen()->isMatches(), shown);

    // With the overlay open the played scale's description shows.
    pressAndRelease(screen()->accessOpen);
    QCOMPARE(screen()->exclamationMark->isVisible(), shown);
    QCOMPARE(screen()->abbreviation1->text, role >= 0 ? QString("A") : QString());

    // showExclamationMark sets the state either way, and isMatches follows it.
    screen()->showExclamationMark(!shown);
    QCOMPARE(screen()->exclamationMark->isVisible(), !shown);
    QCOMPARE(screen()->isMatches(), !shown);
}

// ---------------------------------------------------------------- transfer

void TestCentre::pickUp()
{
    buildLibrary({"k1", "k2", "P"}, {"k3"}, {});
    window->showLibraryScreen(true);
    ScaleListWidget* scales = screen()->scaleList;
    CategoryListWidget* categories = screen()->categoryList;

    // The placeholder row cannot be picked up.
    screen()->updateNameItems("C cat", 0);
    QVERIFY(!scales->dragStart(0, Qt::CopyAction));
    QVERIFY(!scales->isDragging());

    // Shows A cat with row 1, k2, selected, so the move picks up k2.
    screen()->updateNameItems("A cat", 1);
    QVERIFY(screen()->scaleMove->enabled);
    pressAndRelease(screen()->scaleMove);
    QVERIFY(scales->isDragging());
    QVERIFY(categories->isDragging());
    QCOMPARE(scales->supportedDropActions(), Qt::DropActions(Qt::MoveAction));
    QVERIFY(!screen()->scaleCopy->enabled);
    QVERIFY(!screen()->scaleMove->enabled);
    QVERIFY(!screen()->scaleDelete->enabled);
    QVERIFY(QApplication::overrideCursor());
    QVERIFY(categories->styleSheet().contains("item:hover"));
    QVERIFY(scales->hasMouseTracking());

    const QMimeData* data = QApplication::clipboard()->mimeData();
    const AbstractListWidget::TransferRecord record =
        AbstractListWidget::readTransferRecord(data->data("melvarion/scaleitemmodeldata"));
    QCOMPARE(record.row, 1);
    QCOMPARE(record.category, QString("A cat"));
    QCOMPARE(record.title, QString("K2"));
    QCOMPARE(record.action, 2);

    // Escape through the list's key slot cancels.
    QMetaObject::invokeMethod(scales, "specialKeyPress", Q_ARG(int, Qt::Key_Escape));
    QVERIFY(!scales->isDragging());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(categories->styleSheet(), categories->baseStyleSheet);
    QVERIFY(screen()->scaleCopy->enabled);
    QCOMPARE(scales->supportedDropActions(), Qt::DropActions(Qt::IgnoreAction));
}

// The drag picture for a 159 by 13 row is 172 by 23, 13 wider and 10 taller. The bar inside it
// must be translucent at alpha 180, give or take one.
void TestCentre::cursorPicture()
{
    buildLibrary({"k1"}, {}, {});
    screen()->updateNameItems("A cat", 0);
    const QImage picture = screen()->scaleList->pixmapForDragging(0, QSize(159, 13)).toImage();
    QCOMPARE(picture.size(), QSize(172, 23));
    // The bar runs from (18, 10) to (158, 22), translucent grey.
    for (const QPoint& inside : {QPoint(18, 10), QPoint(158, 22), QPoint(20, 21)}) {
        const QColor colour = picture.pixelColor(inside);
        QVERIFY2(colour.alpha() == 180 || qAbs(colour.alpha() - 180) <= 1, qPrintable(QString::number(colour.alpha())));
    }
    // The outside points lie one pixel left of the bar, one pixel right of it and one above it;
    // each must be fully clear.
    for (const QPoint& outside : {QPoint(17, 12), QPoint(159, 12), QPoint(30, 9)})
        QCOMPARE(picture.pixelColor(outside).alpha(), 0);
}

void TestCentre::drops_data()
{
    QTest::addColumn<int>("pickRow");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("targetRow");
    QTest::addColumn<QStringList>("a");
    QTest::addColumn<QStringList>("b");
    QTest::addColumn<QStringList>("c");
    QTest::addColumn<int>("shownCategory");
    QTest::addColumn<QStringList>("shownScales");
    QTest::addColumn<int>("shownScale");

    // The library starts with A = k1 k2 P, B = k3, C = k1; A is current and
    // P is played. A pick row of 10 or more puts a hand-made record of that
    // row on the clipboard; an action of 3 is one the lists do not know.
    const QStringList a = {"k1", "k2", "P"};
    const QStringList b = {"k3"};
    const QStringList c = {"k1"};
    const QStringList aRows = {"1 - K1", "2 - K2", "3 - Played"};

    // Moving P from row 2 onto row 0 puts it first, and the played scale is then current at row 0.
    QTest::newRow("move onto the first scale row") << 2 << 2 << "scale" << 0 << QStringList{"P", "k1", "k2"} << b
                                                   << c << 0 << QStringList{"1 - Played", "2 - K1", "3 - K2"} << 0;
    // Moving k1 into the space below the rows puts it last.
    QTest::newRow("move below the last scale row") << 0 << 2 << "scale" << -1 << QStringList{"k2", "P", "k1"} << b
                                                   << c << 0 << QStringList{"1 - K2", "2 - Played", "3 - K1"}
                                                   << -1;
    // Copying onto its own list changes nothing, and no scale row is current.
    QTest::newRow("copy onto the scale list") << 0 << 1 << "scale" << 1 << a << b << c << 0 << aRows << -1;
    // A copy onto B appends k1, and B becomes the shown category.
    QTest::newRow("copy onto another category") << 0 << 1 << "category" << 1 << a << QStringList{"k3", "k1"} << c
                                                << 1 << QStringList{"1 - K3", "2 - K1"} << -1;
    // C already lists k1, so no duplicate is added, but C is still shown.
    QTest::newRow("copy onto a category listing it") << 0 << 1 << "category" << 2 << a << b << c << 2
                                                     << QStringList{"1 - K1"} << -1;
    QTest::newRow("move onto another category") << 0 << 2 << "category" << 1 << QStringList{"k2", "P"}
                                                << QStringList{"k3", "k1"} << c << 1
                                                << QStringList{"1 - K3", "2 - K1"} << -1;
    QTest::newRow("onto its own category") << 1 << 2 << "category" << 0 << a << b << c << 0 << aRows << 2;
    // A copy below the last category lands in C. shownCategory -2 skips the category-row check,
    // and C is shown with K2 as the current row.
    QTest::newRow("below the last category") << 1 << 1 << "category" << -1 << a << b << QStringList{"k1", "k2"}
                                             << -2 << QStringList{"1 - K1", "2 - K2"} << 1;
    // Row 10 makes a record of row 0 with action 3; the drop ends the drag and changes no
    // category.
    QTest::newRow("unknown action on the scale list") << 10 << 3 << "scale" << 1 << a << b << c << 0 << aRows << 1;
    QTest::newRow("unknown action on a category") << 10 << 3 << "category" << 1 << a << b << c << 1
                                                  << QStringList{"1 - K3"} << -1;
    // A record naming a row that the category does not have lists nothing.
    QTest::newRow("stale record copied onto the scale list") << 99 << 1 << "scale" << 0 << a << b << c << 0 << aRows
                                                             << -1;
    QTest::newRow("stale record copied onto a category") << 99 << 1 << "category" << 1 << a << b << c << 1
                                                         << QStringList{"1 - K3"} << -1;
}

void TestCentre::drops()
{
    QFETCH(int, pickRow);
    QFETCH(int, action);
    QFETCH(QString, target);
    QFETCH(int, targetRow);
    QFETCH(QStringList, a);
    QFETCH(QStringList, b);
    QFETCH(QStringList, c);
    QFETCH(int, shownCategory);
    QFETCH(QStringList, shownScales);
    QFETCH(int, shownScale);

    buildLibrary({"k1", "k2", "P"}, {"k3"}, {"k1"});
    window->showLibraryScreen(true);
    ScaleListWidget* scales = screen()->scaleList;
    CategoryListWidget* categories = screen()->categoryList;

    // A hand-made record for row pickRow - 10 of A cat, with title "T" and the row's action, goes
    // straight to the clipboard. The lists must then count as dragging from that alone.
    if (pickRow >= 10) {
        auto* data = new QMimeData();
        data->setData("melvarion/scaleitemmodeldata",
                      AbstractListWidget::writeTransferRecord(pickRow - 10, QString("A cat"), QString("T"), action));
        QApplication::clipboard()->setMimeData(data);
    } else {
        screen()->updateNameItems("A cat", pickRow);
        // Action 1 presses Copy; any other picked action presses Move.
        pressAndRelease(action == 1 ? screen()->scaleCopy : screen()->scaleMove);
    }
    QVERIFY(scales->isDragging());

    QListWidget* list = target == "scale" ? static_cast<QListWidget*>(scales) : categories;
    // A single click on the target row finishes the drop.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowPoint(list, targetRow));

    QVERIFY(!scales->isDragging());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(listed("A cat"), a);
    QCOMPARE(listed("B cat"), b);
    QCOMPARE(listed("C cat"), c);
    // The category-row check is skipped when shownCategory is -2.
    if (shownCategory > -2)
        QCOMPARE(categories->currentRow(), shownCategory);
    QCOMPARE(rowTexts(scales), shownScales);
    QCOMPARE(scales->currentRow(), shownScale);
}

// kept says the pick-up survives that exit. Only the exits toward a neighbouring list keep it:
// left from the scale list, onto the strip, right from the category list, and from the strip back
// to the left.
void TestCentre::cancelByLeaving_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QPoint>("exit");
    QTest::addColumn<bool>("kept");
    // Exit points are relative to the widget's far corner when negative
    // coordinates would be ambiguous: x 1000 is the width, y 1000 the height.
    QTest::newRow("scale list, to the left") << "scale" << QPoint(-5, 20) << true;
    QTest::newRow("scale list, upwards") << "scale" << QPoint(40, -1) << false;
    QTest::newRow("scale list, downwards") << "scale" << QPoint(40, 1000) << false;
    QTest::newRow("scale list, onto the strip") << "scale" << QPoint(1000, 20) << true;
    QTest::newRow("scale list, past the strip") << "scale" << QPoint(1009, 20) << false;
    QTest::newRow("category list, to the right") << "category" << QPoint(1000, 20) << true;
    QTest::newRow("category list, to the left") << "category" << QPoint(-1, 20) << false;
    QTest::newRow("category list, upwards") << "category" << QPoint(40, -1) << false;
    QTest::newRow("category list, downwards") << "category" << QPoint(40, 1000) << false;
    QTest::newRow("strip, back to the left") << "strip" << QPoint(-3, 30) << true;
    QTest::newRow("strip, upwards") << "strip" << QPoint(1, 0) << false;
    QTest::newRow("strip, to the right") << "strip" << QPoint(999, 30) << false;
    QTest::newRow("strip, downwards") << "strip" << QPoint(1, 999) << false;
}

void TestCentre::cancelByLeaving()
{
    QFETCH(QString, widget);
    QFETCH(QPoint, exit);
    QFETCH(bool, kept);

    buildLibrary({"k1", "k2", "P"}, {"k3"}, {});
    window->showLibraryScreen(true);
    screen()->updateNameItems("A cat", 0);
    pressAndRelease(screen()->scaleCopy);
    QVERIFY(screen()->scaleList->isDragging());

    QWidget* left = screen()->scaleList;
    if (widget == "category")
        left = screen()->categoryList;
    // The strip is the RightTracker widget held in a scene proxy; it is found by scanning the
    // scene's proxies.
    if (widget == "strip") {
        for (QGraphicsItem* item : screen()->scene->items())
            if (auto* proxy = qgraphicsitem_cast<QGraphicsProxyWidget*>(item))
                if (qobject_cast<RightTracker*>(proxy->widget()))
                    left = proxy->widget();
        QVERIFY(qobject_cast<RightTracker*>(left));
    }
    // Coordinates of 999 or more are shifted by the size minus 1000, so 1000 becomes the width or
    // height, 999 the last pixel inside and 1009 nine pixels past the edge.
    QPoint at = exit;
    if (at.x() >= 999)
        at.rx() += left->width() - 1000;
    if (at.y() >= 999)
        at.ry() += left->height() - 1000;
    // A Leave event carries no position, so the cursor is moved to the exit point before the event
    // is sent.
    QCursor::setPos(left->mapToGlobal(at));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(left, &leave);

    // A kept pick-up also keeps the override cursor and leaves copy disabled; a cancelled one
    // restores the base category stylesheet.
    QCOMPARE(screen()->scaleList->isDragging(), kept);
    QCOMPARE(QApplication::overrideCursor() != nullptr, kept);
    QCOMPARE(screen()->scaleCopy->enabled, !kept);
    if (!kept)
        QCOMPARE(screen()->categoryList->styleSheet(), screen()->categoryList->baseStyleSheet);
}

// ---------------------------------------------------------------- credits

void TestCentre::creditsScroll()
{
    // Counts the scene items before entering Credits, so that leaving it can be shown to remove
    // every credit item it added.
    const int textItemsBefore = screen()->scene->items().size();
    // The timer runs, but its ticks are held back: the test moves the text
    // itself, and a tick of its own on a slow machine would move it further.
    const QSignalBlocker noTicks(screen()->creditTimer);
    enterMode(4);
    const QVector<QGraphicsTextItem*> items = screen()->creditItems;
    const int n = screen()->creditLines.size();
    QCOMPARE(items.size(), n);
    QVERIFY(screen()->creditTimer->isActive());
    QCOMPARE(screen()->creditTimer->interval(), 50);
    for (int i = 0; i < n; ++i) {
        QCOMPARE(items[i]->toPlainText(), screen()->creditLines[i]);
        // The lines start at (305, 100), 10 apart, each with a text width of 270.
        QCOMPARE(items[i]->pos(), QPointF(305, 100 + 10 * i));
        QCOMPARE(items[i]->textWidth(), 270.0);
    }

    // Tick until the last line is about to vanish under the edition label.
    double last = 100 + 10 * (n - 1);
    int ticks = 0;
    while (last - 0.6 >= 45) {
        last -= 0.6;
        ++ticks;
    }
    // Each call of moveCreditsText by name is one tick.
    for (int t = 0; t < ticks; ++t)
        QMetaObject::invokeMethod(screen(), "moveCreditsText");
    for (int i = 0; i < n; ++i) {
        const double y = 100 + 10 * i - 0.6 * ticks;
        QVERIFY(qAbs(items[i]->y() - y) < 0.01);
        QCOMPARE(items[i]->x(), 305.0);
        // A line shows exactly while its y is 45 or more.
        QCOMPARE(items[i]->isVisible(), items[i]->y() >= 45);
    }
    QVERIFY(items.last()->isVisible());

    // The last line vanishes and the text starts again from the bottom.
    QMetaObject::invokeMethod(screen(), "moveCreditsText");
    for (int i = 0; i < n; ++i) {
        QCOMPARE(items[i]->pos(), QPointF(305, 100 + 10 * i));
        QVERIFY(items[i]->isVisible());
    }

    // Leaving Credits must stop the timer and remove every credit item from the scene.
    resetDisplay();
    QVERIFY(screen()->creditItems.isEmpty());
    QVERIFY(!screen()->creditTimer->isActive());
    QCOMPARE(screen()->scene->items().size(), textItemsBefore);
}

// Pins parseCreditFile. CR, LF and either pairing of them end a line, and empty lines are dropped,
// while a line of one space stays as a spacer. Lines of up to 45 characters stay whole. Longer
// lines break after a separator, the rest starting with a space, with ". " and "; " turned into
// commas. A 46-character line without a separator comes out after an empty line.
void TestCentre::creditLines_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("lines");

    const QString fortyFive = QString(45, 'a');
    QTest::newRow("line ends and empty lines") << QByteArray("one\r\ntwo\n\rthree\rfour\n\n\nfive\n")
                                               << QStringList{"one", "two", "three", "four", "five"};
    QTest::newRow("blank spacer line kept") << QByteArray("top\n \nbottom") << QStringList{"top", " ", "bottom"};
    QTest::newRow("45 characters stay whole") << QByteArray("a, b. c; ") + fortyFive.left(36).toUtf8()
                                              << QStringList{"a, b. c; " + fortyFive.left(36)};
    QTest::newRow("longer lines are re-wrapped")
        << QByteArray("Alpha beta gamma, delta epsilon zeta. Eta theta iota; kappa lambda")
        << QStringList{"Alpha beta gamma, delta epsilon zeta,", " Eta theta iota, kappa lambda"};
    QTest::newRow("46 characters without a separator")
        << QString(46, 'b').toUtf8() << QStringList{"", QString(46, 'b')};
    QTest::newRow("UTF-8") << QByteArray("Zo\xc3\xab") << QStringList{QString::fromUtf8("Zo\xc3\xab")};
}

void TestCentre::creditLines()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, lines);
    QTemporaryFile credits;
    QVERIFY(credits.open());
    credits.write(file);
    credits.close();
    // Missing files give an empty list and an empty about text.
    QCOMPARE(screen()->parseCreditFile(credits.fileName()).toList(), lines);
    QVERIFY(screen()->parseCreditFile("/nonexistent/credits.txt").isEmpty());
    QCOMPARE(screen()->getMainTextData("/nonexistent/about.html"), QString());
}

// ---------------------------------------------------------------- game

void TestCentre::game_data()
{
    // start is passed to setState. A short state is padded with '-', characters other than X and O
    // count as empty, and the next mark follows the marks present: with two X and one O, noughts
    // play next.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<int>>("presses");
    QTest::addColumn<QString>("board");
    QTest::addColumn<bool>("over");

    // Cell -1 is a press in the margin between cells.
    QTest::newRow("crosses win the top row") << "" << QList<int>{0, 3, 1, 4, 2} << "XXXOO----" << true;
    QTest::newRow("a full board without a line") << "" << QList<int>{0, 1, 2, 4, 3, 5, 7, 6, 8} << "XOXXOOOXX"
                                                 << true;
    QTest::newRow("an occupied cell keeps the turn") << "" << QList<int>{0, 0, 1} << "XO-------" << false;
    QTest::newRow("between cells nothing happens") << "" << QList<int>{-1, 4} << "----X----" << false;
    QTest::newRow("state XOX: noughts next") << "XOX" << QList<int>{4} << "XOX-O----" << false;
    QTest::newRow("foreign characters stay empty") << "AXB------" << QList<int>{0} << "OX-------" << false;
    // A line already present in the given state ends the game at once.
    QTest::newRow("a set line ends the game") << "OOO-XX-X-" << QList<int>{} << "OOO-XX-X-" << true;
    QTest::newRow("the diagonal") << "" << QList<int>{0, 1, 4, 2, 8} << "XOO-X---X" << true;
    QTest::newRow("the other diagonal") << "" << QList<int>{2, 0, 4, 1, 6} << "OOX-X-X--" << true;
    QTest::newRow("a column") << "" << QList<int>{1, 0, 4, 2, 7} << "OXO-X--X-" << true;
}

// The board draws only its marks; the picture under it must show its grid:
// paper in the middle of every cell, a darker line between neighbouring
// cells, wherever the turned board puts them on the display.
void TestCentre::gameNoteShowsTheGrid()
{
    QGraphicsProxyWidget* note = nullptr;
    for (QGraphicsItem* item : screen()->scene->items())
        if (auto* proxy = qgraphicsitem_cast<QGraphicsProxyWidget*>(item))
            if (qobject_cast<TicTacToe*>(proxy->widget()))
                note = proxy;
    QVERIFY(note);
    // The board draws only its marks, so the grid is checked on the display picture under the
    // note.
    const QImage art = QImage(":/Resources/Background/GlareDisplaySilkscreen.png").convertToFormat(QImage::Format_RGB32);
    QVERIFY(!art.isNull());
    const int w = 66;
    const int h = 62;
    // With w 66 and h 62, integer thirds are 22 and 20 and both margins are 2. The centre of
    // column c is (2 + 22c + 22(c + 1) - 2 - 1) / 2, so column 0 sits at 10.5 and row 0 at 9.5.
    const auto cellCentre = [&](int row, int column) {
        return QPointF((w / 30 + column * (w / 3) + (column + 1) * (w / 3) - w / 30 - 1) / 2.0,
                       (h / 30 + row * (h / 3) + (row + 1) * (h / 3) - h / 30 - 1) / 2.0);
    };
    const auto shade = [&](const QPointF& local) {
        // mapToScene applies the note's position and 8-degree turn. The rounded scene point is
        // read as a pixel of the display picture.
        const QPoint at = note->mapToScene(local).toPoint();
        return qGray(art.pixel(at));
    };
    // The darkest point across a line one pixel either side of where it runs.
    const auto across = [&](const QPointF& local, const QPointF& step) {
        return qMin(shade(local - step), qMin(shade(local), shade(local + step)));
    };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int paper = shade(cellCentre(row, column));
            QVERIFY2(paper > 180, qPrintable(QString("cell %1 shows %2").arg(row * 3 + column).arg(paper)));
            if (column < 2) {
                // Grid lines run at multiples of 22 across and 20 down, sampled half a pixel
                // before each. The darkest of three samples one pixel apart must be at least 60
                // below the cell's paper.
                const QPointF between((column + 1) * (w / 3) - 0.5, cellCentre(row, column).y());
                QVERIFY2(across(between, QPointF(1, 0)) < paper - 60, qPrintable(QString("no line right of cell %1").arg(row * 3 + column)));
            }
            if (row < 2) {
                const QPointF between(cellCentre(row, column).x(), (row + 1) * (h / 3) - 0.5);
                QVERIFY2(across(between, QPointF(0, 1)) < paper - 60, qPrintable(QString("no line under cell %1").arg(row * 3 + column)));
            }
        }
    }
}

void TestCentre::game()
{
    QFETCH(QString, start);
    QFETCH(QList<int>, presses);
    QFETCH(QString, board);
    QFETCH(bool, over);

    TicTacToe game;
    // The size hint and the minimum size hint are both 200 by 200, which the cell arithmetic below
    // relies on.
    game.resize(game.sizeHint());
    QCOMPARE(game.size(), QSize(200, 200));
    QCOMPARE(game.minimumSizeHint(), QSize(200, 200));
    game.show();
    QVERIFY(QTest::qWaitForWindowExposed(&game));
    game.setState(start);
    // After setState, the state property always holds nine characters, even for an empty or short
    // start.
    QCOMPARE(game.property("state").toString().size(), 9);

    // Cells are thirds of 200 with a margin of 6: cell c starts at 6 + 66c.
    auto cellCentre = [](int cell) {
        // Cell c starts 66 further per column or row, and 27 more reaches about its middle, so
        // cell 4 is pressed at (99, 99). Cell -1 maps to (2, 2) in the outer margin.
        return cell < 0 ? QPoint(2, 2) : QPoint(6 + 66 * (cell % 3) + 27, 6 + 66 * (cell / 3) + 27);
    };
    for (int cell : presses) {
        QTest::mouseClick(&game, Qt::LeftButton, {}, cellCentre(cell));
        // grab renders the board after every press, so painting runs on each intermediate state.
        game.grab();
    }
    QCOMPARE(game.state(), board);

    // A drawn line crosses the margin of the board; none is drawn otherwise.
    const QImage painted = game.grab().toImage();
    const bool lineAcrossTopRow = board.left(3) == "XXX" || board.left(3) == "OOO";
    // A winning top row draws a line through the margin at x 2, so the pixels at y 32 and y 50
    // there differ. Without such a line they match.
    QCOMPARE(painted.pixel(2, 32) != painted.pixel(2, 50), lineAcrossTopRow);

    // The next press either clears a finished game or places a mark.
    const int free = board.indexOf('-');
    QTest::mouseClick(&game, Qt::LeftButton, {}, cellCentre(free < 0 ? 0 : free));
    // A finished game is cleared by the next press; otherwise the press fills exactly one empty
    // cell.
    if (over)
        QCOMPARE(game.state(), QString(9, '-'));
    else
        QCOMPARE(game.state().count('-'), board.count('-') - 1);

    game.clearBoard();
    QCOMPARE(game.state(), QString(9, '-'));
}

// QTEST_MAIN creates the application and runs the private slots in declaration order, calling
// cleanup after each test and each data row.
QTEST_MAIN(TestCentre)
#include "tst_centre.moc"
