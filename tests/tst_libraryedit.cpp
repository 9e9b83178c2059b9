/*
 * Drives the main window's library browser end to end under QtTest. Each slot builds a small scale
 * library, plays a scale, opens the library screen and presses its buttons. Any dialog that opens
 * is answered from a zero-delay timer that fires inside the dialog's own event loop. Afterwards
 * the slots compare the library model, the category and scale lists, the active header's names and
 * the exclamation mark. One MainWnd is created in initTestCase and shared by every slot, and
 * cleanup puts the default library and a fixed played scale back so each slot starts alike. The
 * last slots write malformed bytes under the transfer MIME type to the clipboard and require the
 * lists to neither start a drag nor accept a drop from them.
 */
#include <QtTest>

#include <QClipboard>
#include <QComboBox>
#include <QGraphicsSceneMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTextEdit>
#include <functional>

#include "centre/categorylistwidget.h"
#include "centre/centerscreen.h"
#include "centre/librarybutton.h"
#include "centre/scalelistwidget.h"
#include "dialogs/abstractdialog.h"
#include "dialogs/alertwidget.h"
#include "engine/poweritem.h"
#include "engine/roaddrawing.h"
#include "engine/scalekeycontroller.h"
#include "headers/headercontroller.h"
#include "headers/headeritem.h"
#include "window/mainwnd.h"

#include "centrehelpers.h"
#include "windowinput.h"

namespace {

using centre::pressAndRelease;
using centre::rowTexts;
using centre::sendMouse;

// MIME format the clipboard tests write their bytes under; the scale list's dragging state is
// checked against whatever is stored there under this format.
const QString transferType = QStringLiteral("melvarion/scaleitemmodeldata");

// Scales of the test libraries by short name; none is a built-in scale.
QString keyOf(const QString& name)
{
    // Built once on first use. initTestCase checks that none of these masks is in the default
    // library, so every record for them comes from buildLibrary or from the test itself.
    static const QMap<QString, QString> keys = {{"k1", "xxxooooooooo"},
                                                {"k2", "xoxxoooooooo"},
                                                {"k3", "xooxxooooooo"},
                                                {"k4", "xoooxxoooooo"}};
    return keys.value(name);
}

// Scans every AbstractDialog below the main window and returns the first whose loop is running. A
// null result is how answered and clickAsks tell that a press asked nothing.
AbstractDialog* runningDialog()
{
    for (AbstractDialog* dialog : mainWnd->findChildren<AbstractDialog*>())
        if (dialog->isRunning())
            return dialog;
    return nullptr;
}

// A missing child aborts the whole run with qFatal rather than failing one row, since every caller
// dereferences the result straight away.
template <typename T> T* part(QObject* dialog, const char* name)
{
    T* found = dialog->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no %s in the dialog", name);
    return found;
}

// Compares text() exactly. When buttonsClickedThroughTheWindow passes an empty caption because it
// expects no dialog, a dialog that opens anyway aborts here unless it has a button with empty
// text.
QPushButton* buttonCaptioned(QObject* dialog, const QString& caption)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == caption)
            return button;
    // qFatal does not return; the return only satisfies the signature.
    qFatal("no button %s", qPrintable(caption));
    return nullptr;
}

// Replaces a line's text by typing, as a user does: every key passes the
// window's application-wide filter.
void retype(QLineEdit* field, const QString& text)
{
    // Focus comes first so the keys reach this field. Selecting everything makes the typed text
    // replace the old one. An empty text becomes a Delete on the selection, because keyClicks with
    // nothing to type would leave the old text in place.
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}

// The question is taken from the one rich-text label, and it is returned as raw markup. That is
// why callers look for names wrapped in "&quot;" and why namesInQuestionsAreText parses it. The
// result is empty when no such label exists.
QString alertText(QObject* alert)
{
    for (QLabel* label : alert->findChildren<QLabel*>())
        if (label->textFormat() == Qt::RichText)
            return label->text();
    return QString();
}

} // namespace

// Every slot drives the one shared window. Each *_data slot feeds rows to its namesake, and
// cleanup runs after every slot to undo what a flow changed.
class TestLibraryEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void abbreviationRule_data();
    void abbreviationRule();
    void categoryFlows_data();
    void categoryFlows();
    void deleteScaleFlow_data();
    void deleteScaleFlow();
    void storeProposals_data();
    void storeProposals();
    void storeDecidesOnTheScalePlayedNow_data();
    void storeDecidesOnTheScalePlayedNow();
    void namesInQuestionsAreText_data();
    void namesInQuestionsAreText();
    void newUserSession();
    void blanksTypedThroughTheWindow_data();
    void blanksTypedThroughTheWindow();
    void buttonsClickedThroughTheWindow_data();
    void buttonsClickedThroughTheWindow();

    void hostileClipboard_data();
    void hostileClipboard();
    void mutatedTransferRecords();

private:
    CenterScreen* screen() const { return window->centerScreen; }
    ScaleKeyController* scales() const { return window->scaleKeyController(); }
    // Null until initTestCase activates a header; every slot after that reads the active header's
    // names through it.
    HeaderItem* header() const { return window->headerController->activeHeader; }
    void play(const QString& mask);
    void buildLibrary(const QList<QPair<QString, QStringList>>& categories, const QString& current);
    // Presses a browser button; the answer runs inside the dialog's loop.
    // Returns whether a dialog was asked at all.
    bool pressAnswered(LibraryButton* button, const std::function<void(AbstractDialog*)>& answer);
    // The same with a click through the window on the button.
    bool clickAnswered(LibraryButton* button, const std::function<void(AbstractDialog*)>& answer);
    // Shared body of pressAnswered and clickAnswered: press starts the flow, and answer is called
    // with the dialog if one runs.
    bool answered(const std::function<void()>& press, const std::function<void(AbstractDialog*)>& answer);
    // The same with a click through the window; a question is cancelled.
    bool clickAsks(LibraryButton* button);
    QString selectedCategory() const;

    // Created in initTestCase and used by every slot and helper.
    MainWnd* window = nullptr;
};

void TestLibraryEdit::initTestCase()
{
    window = new MainWnd();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Power is switched on before any header or scale state is read.
    window->setPower(true);
    // With no active header yet, the first header is made active so that header() stays non-null
    // for every later slot.
    if (!header())
        window->headerController->setActiveHeader(window->headerController->headerItems.first(), true);
    QVERIFY(header());
    // Headers name themselves after their scale only while it is switched on.
    scales()->setSwitchOn(true);
    QVERIFY(header()->data.ScaleOn);
    // AnyRole also covers a header's temporary record, as storeProposals shows, so a leftover
    // record of either kind for a test mask fails here.
    for (const char* name : {"k1", "k2", "k3", "k4"})
        QVERIFY(!window->library.containsScale(keyOf(name), DatabaseLibrary::AnyRole));
}

void TestLibraryEdit::cleanup()
{
    // A payload left by the clipboard slots would otherwise still be visible to the lists in the
    // next slot.
    QApplication::clipboard()->clear();
    // Override cursors stack, so every pushed one is popped until none is left.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // The order matters: the browser is closed first, then the default library is reloaded with
    // its first category current. Only then is the scale switched on and a fixed mask played, so
    // the headers are named against the reloaded library.
    window->showLibraryScreen(false);
    window->library.loadDefault();
    window->library.setCurrentCategoryIndex(0);
    scales()->setSwitchOn(true);
    play("xoxoxxoxoxox");
    // A flow that left a dialog flagged open fails here, after its own slot has finished.
    QVERIFY(!window->dialogOpen);
}

void TestLibraryEdit::play(const QString& mask)
{
    // play calls checkScaleMatches itself so the tests can read the screen's match state at once.
    // The key path in storeDecidesOnTheScalePlayedNow instead waits for RoadDrawing::flush.
    scales()->setScaleModifier(mask, true);
    window->checkScaleMatches(true);
}

void TestLibraryEdit::buildLibrary(const QList<QPair<QString, QStringList>>& categories, const QString& current)
{
    DatabaseLibrary& library = window->library;
    // The library is emptied and then rebuilt in the given order, so only the listed categories
    // and scales exist.
    library.clear();
    for (const auto& category : categories) {
        library.insertCategory(category.first);
        for (const QString& name : category.second) {
            const QString key = keyOf(name);
            // The record's fields derive from the short name. For "k2" they are Abbr1 "Tk2", Abbr2
            // "Sk2", title "K2" and description "About k2", and the scale list shows the row as "2
            // - K2" when it is second. A name listed in two categories writes the same record
            // twice and is appended to both.
            library.setScaleData(key, scale_data{key, "T" + name, "S" + name, name.toUpper(), "About " + name},
                                 DatabaseLibrary::LibraryRole);
            library.appendScaleToCategory(category.first, key);
        }
    }
    // Set last, after every category exists, so the name can be found.
    library.setCurrentCategory(current);
}

bool TestLibraryEdit::pressAnswered(LibraryButton* button, const std::function<void(AbstractDialog*)>& answer)
{
    return answered([button]() { pressAndRelease(button); }, answer);
}

bool TestLibraryEdit::clickAnswered(LibraryButton* button, const std::function<void(AbstractDialog*)>& answer)
{
    return answered([button]() { windowinput::click(button); }, answer);
}

bool TestLibraryEdit::answered(const std::function<void()>& press,
                               const std::function<void(AbstractDialog*)>& answer)
{
    // asked lives on this frame; the processEvents below drains the timer before the frame
    // returns, so the lambda never writes to it after that.
    bool asked = false;
    // The timer is queued before the press because a press that opens a dialog does not return
    // until the dialog closes. The zero-delay timer fires inside that dialog's loop, finds it
    // running and answers it.
    QTimer::singleShot(0, window, [&asked, answer]() {
        AbstractDialog* dialog = runningDialog();
        if (!dialog)
            return;
        asked = true;
        answer(dialog);
        // An answer that leaves the dialog open fails the test instead of hanging it.
        if (dialog->isRunning()) {
            // qFail records the failure, and reject closes the dialog so the blocked press returns
            // instead of waiting forever.
            QTest::qFail("the answer left the dialog open", __FILE__, __LINE__);
            dialog->reject();
        }
    });
    press();
    // A flow that asked nothing leaves the timer behind: let it run out here.
    QCoreApplication::processEvents();
    return asked;
}

bool TestLibraryEdit::clickAsks(LibraryButton* button)
{
    // The button's scene centre is mapped into the view and then into window coordinates, so the
    // click lands exactly where a user would click.
    QGraphicsView* view = window->ui.centerGraphicsView;
    const QPoint inView = view->mapFromScene(button->sceneBoundingRect().center());
    const QPoint at = view->viewport()->mapTo(window, inView);
    // The click is delivered to the window, so it only reaches the button if the viewport is the
    // widget at that point and the button is the topmost item there.
    if (window->childAt(at) != view->viewport() || view->itemAt(inView) != button)
        qFatal("the button is covered where it is clicked");
    bool asked = false;
    // Any question is dismissed through its "Cancel" button; the only result kept is whether one
    // was asked.
    QTimer::singleShot(0, window, [&asked]() {
        if (AbstractDialog* dialog = runningDialog()) {
            asked = true;
            QTest::mouseClick(buttonCaptioned(dialog, "Cancel"), Qt::LeftButton);
        }
    });
    // Clicking the QWindow sends the event through the application's whole delivery path,
    // including the window's filter, rather than straight to the item.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    return asked;
}

QString TestLibraryEdit::selectedCategory() const
{
    const QList<QListWidgetItem*> selected = screen()->categoryList->selectedItems();
    // Returns the first selected row's text, or an empty string when nothing is selected.
    return selected.isEmpty() ? QString() : selected.first()->text();
}

// ---------------------------------------------------------------- abbreviation rule

void TestLibraryEdit::abbreviationRule_data()
{
    // canBeRightLibraryName must accept a text only when it is at most seven characters long, uses
    // only letters A to Z, digits or the listed punctuation, and stays narrow enough. "WWWWW" and
    // "mmmmmm" are within seven characters, so only a limit other than length can refuse them.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("letters") << "Dorian" << true;
    QTest::newRow("seven narrow characters") << "abcdefg" << true;
    QTest::newRow("eight characters") << "abcdefgh" << false;
    QTest::newRow("a blank") << "Ab cd" << false;
    QTest::newRow("underscore") << "Ab_c" << false;
    QTest::newRow("a letter outside A to Z") << QString::fromUtf8("D\xc3\xa9") << false;
    QTest::newRow("punctuation of the set") << ".*?()+/" << true;
    QTest::newRow("hyphen, hash and digits") << "-#0189" << true;
    QTest::newRow("four W, 30 pixels") << "WWWW" << true;
    QTest::newRow("five W, 38 pixels") << "WWWWW" << false;
    QTest::newRow("six m, 40 pixels") << "mmmmmm" << false;
}

void TestLibraryEdit::abbreviationRule()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    // The rule is called directly, with no dialog involved.
    QCOMPARE(screen()->canBeRightLibraryName(text), accepted);
}

// ---------------------------------------------------------------- category flows

void TestLibraryEdit::categoryFlows_data()
{
    // Each row gives the starting categories, the current one, which button is pressed, the text
    // typed and the caption clicked. It also gives whether a dialog should open at all, and the
    // categories and selection expected afterwards.
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QString>("selected");

    // The expected list places "9 - New" between "2 - B" and "10 - C". Plain string order would
    // not do that, because "9" sorts after "1".
    const QStringList three = {"1 - A", "2 - B", "10 - C"};
    QTest::newRow("new category in sorted place") << three << "1 - A" << "add" << "9 - New" << "Create" << true
                                                  << QStringList{"1 - A", "2 - B", "9 - New", "10 - C"} << "9 - New";
    // Typing an existing name adds nothing; it only moves the selection to that category.
    QTest::newRow("existing name selects it") << three << "1 - A" << "add" << "2 - B" << "Create" << true << three
                                              << "2 - B";
    QTest::newRow("empty name adds nothing") << three << "1 - A" << "add" << "" << "Create" << true << three
                                             << "1 - A";
    QTest::newRow("new category cancelled") << three << "1 - A" << "add" << "X" << "Cancel" << true << three
                                            << "1 - A";
    QTest::newRow("rename keeps its place") << three << "2 - B" << "rename" << "7 - Seven" << "Rename" << true
                                            << QStringList{"1 - A", "7 - Seven", "10 - C"} << "7 - Seven";
    QTest::newRow("rename to a taken name") << three << "2 - B" << "rename" << "10 - C" << "Rename" << true << three
                                            << "10 - C";
    QTest::newRow("rename to nothing") << three << "2 - B" << "rename" << "" << "Rename" << true << three << "2 - B";
    QTest::newRow("rename cancelled") << three << "2 - B" << "rename" << "X" << "Cancel" << true << three << "2 - B";
    // Removing the last category selects the one before it ("2 - B"), while removing a middle one
    // selects the one that took its place ("10 - C").
    QTest::newRow("delete the last one") << three << "10 - C" << "remove" << "" << "Delete" << true
                                         << QStringList{"1 - A", "2 - B"} << "2 - B";
    QTest::newRow("delete one in the middle") << three << "2 - B" << "remove" << "" << "Delete" << true
                                              << QStringList{"1 - A", "10 - C"} << "10 - C";
    QTest::newRow("delete cancelled") << three << "2 - B" << "remove" << "" << "Cancel" << true << three << "2 - B";
    // Removing the only category opens no dialog, so the answer caption stays empty and the list
    // stays as it was.
    QTest::newRow("the only category stays unasked") << QStringList{"1 - A"} << "1 - A" << "remove" << "" << ""
                                                     << false << QStringList{"1 - A"} << "1 - A";
}

void TestLibraryEdit::categoryFlows()
{
    QFETCH(QStringList, start);
    QFETCH(QString, current);
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QFETCH(bool, asked);
    QFETCH(QStringList, categories);
    QFETCH(QString, selected);

    // The categories hold no scales, which is why the scale list must show "(no records)" after
    // every row.
    QList<QPair<QString, QStringList>> library;
    for (const QString& name : start)
        library.append({name, {}});
    buildLibrary(library, current);
    window->showLibraryScreen(true);

    // Any button name other than "add" or "rename" presses the remove button.
    LibraryButton* pressed = button == "add"      ? screen()->categoryAdd
                             : button == "rename" ? screen()->categoryRename
                                                  : screen()->categoryRemove;
    QString prompt;
    QString preset;
    const bool wasAsked = pressAnswered(pressed, [&](AbstractDialog* dialog) {
        // The remove dialog is an alert with a rich-text question. The other two dialogs expose a
        // prompt label and a preset line edit, which are both read before the name is retyped.
        if (button == "remove") {
            prompt = alertText(dialog);
        } else {
            prompt = part<QLabel>(dialog, "promptLabel")->text();
            preset = part<QLineEdit>(dialog, "lineEdit")->text();
            retype(part<QLineEdit>(dialog, "lineEdit"), typed);
        }
        QTest::mouseClick(buttonCaptioned(dialog, answer), Qt::LeftButton);
    });

    QCOMPARE(wasAsked, asked);
    if (button == "add") {
        QCOMPARE(prompt, QString("Choose a name for the new Category:"));
        QVERIFY(preset.isEmpty());
    } else if (button == "rename") {
        QCOMPARE(prompt, QString("Choose a new name"));
        // Renaming starts with the current name filled in, while adding starts empty.
        QCOMPARE(preset, current);
    } else if (asked) {
        // The alert text is markup, so the category name appears between escaped quotes.
        QVERIFY(prompt.contains("&quot;" + current + "&quot;"));
    }
    // The model and the category list widget must agree on the order, and on the selection too.
    QCOMPARE(window->library.categories(), categories);
    QCOMPARE(rowTexts(screen()->categoryList), categories);
    QCOMPARE(window->library.currentCategory(), selected);
    QCOMPARE(selectedCategory(), selected);
    QCOMPARE(rowTexts(screen()->scaleList), QStringList{"(no records)"});
    QVERIFY(!window->dialogOpen);
}

// ---------------------------------------------------------------- deleting a scale

void TestLibraryEdit::deleteScaleFlow_data()
{
    // shownRow is the scale list's current row after the flow, where -1 means none. mark is
    // whether the exclamation mark shows.
    QTest::addColumn<QString>("played");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("listedInA");
    QTest::addColumn<QString>("shownCategory");
    QTest::addColumn<QStringList>("shownRows");
    QTest::addColumn<int>("shownRow");
    QTest::addColumn<bool>("mark");

    // A lists k1 k2 k3, B lists k2, C lists k4; the played scale is selected.
    const QStringList all = {"k1", "k2", "k3"};
    // Deleting k3 from A renumbers the rest as "1 - K1" and "2 - K2". No row is current, because
    // the played scale is no longer listed there.
    QTest::newRow("the last row") << "k3" << "Delete" << QStringList{"k1", "k2"} << "A"
                                  << QStringList{"1 - K1", "2 - K2"} << -1 << false;
    // Deleting k2 from A makes the browser show B, where k2 is row 0, and the mark stays because
    // the scale is still listed.
    QTest::newRow("a scale another category keeps")
        << "k2" << "Delete" << QStringList{"k1", "k3"} << "B" << QStringList{"1 - K2"} << 0 << true;
    QTest::newRow("cancelled") << "k2" << "Cancel" << all << "A" << QStringList{"1 - K1", "2 - K2", "3 - K3"} << 1
                               << true;
    // Emptying C leaves it with "(no records)" and no current row, while A is untouched.
    QTest::newRow("the only scale of its category")
        << "k4" << "Delete" << all << "C" << QStringList{"(no records)"} << -1 << false;
}

void TestLibraryEdit::deleteScaleFlow()
{
    QFETCH(QString, played);
    QFETCH(QString, answer);
    QFETCH(QStringList, listedInA);
    QFETCH(QString, shownCategory);
    QFETCH(QStringList, shownRows);
    QFETCH(int, shownRow);
    QFETCH(bool, mark);

    // The browser opens on the category that lists the played scale: C for k4, and A for the
    // others.
    buildLibrary({{"A", {"k1", "k2", "k3"}}, {"B", {"k2"}}, {"C", {"k4"}}}, played == "k4" ? "C" : "A");
    play(keyOf(played));
    window->showLibraryScreen(true);
    QVERIFY(screen()->scaleDelete->enabled);
    // The header shows the record's Abbr1, which proves the header names come from the library
    // record before the deletion.
    QCOMPARE(header()->data.NameScenic1, "T" + played);

    QString question;
    QVERIFY(pressAnswered(screen()->scaleDelete, [&](AbstractDialog* dialog) {
        question = alertText(dialog);
        QTest::mouseClick(buttonCaptioned(dialog, answer), Qt::LeftButton);
    }));
    // The question names the scale by its title, the upper-cased short name, for example
    // "&quot;K3&quot;" for k3.
    QVERIFY(question.contains("&quot;" + played.toUpper() + "&quot;"));

    QStringList keysInA;
    for (const QString& name : listedInA)
        keysInA << keyOf(name);
    // Only category A can lose a scale in these rows, so its key list is the one compared.
    QCOMPARE(window->library.scalesFromCategory("A"), keysInA);
    QCOMPARE(selectedCategory(), shownCategory);
    QCOMPARE(rowTexts(screen()->scaleList), shownRows);
    QCOMPARE(screen()->scaleList->currentRow(), shownRow);
    QCOMPARE(screen()->exclamationMark->isVisible(), mark);
    // The record stays: the header keeps its names.
    QVERIFY(window->library.containsScale(keyOf(played), DatabaseLibrary::LibraryRole));
    QCOMPARE(header()->data.NameScenic1, "T" + played);
    QCOMPARE(header()->data.NameScenic2, "S" + played);
}

// ---------------------------------------------------------------- storing the played scale

void TestLibraryEdit::storeProposals_data()
{
    // kind picks how the played scale k1 stands: "listed" in B; "temporary", a header's own
    // record; "none", no record because the scale is switched off; or "unlisted", a library record
    // in no category. "*" in a proposal is a placeholder filled in by the test.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QStringList>("proposal");

    QTest::newRow("listed: the mark shows and nothing opens") << "listed" << false << QStringList();
    QTest::newRow("a header's temporary record") << "temporary" << true << QStringList{"User", "*", "User *"};
    QTest::newRow("no record at all") << "none" << true << QStringList{"User", "*", "User *"};
    // A library record that no category lists is proposed with its own fields.
    QTest::newRow("a record its category gave up") << "unlisted" << true << QStringList{"Tk1", "Sk1", "K1"};
}

void TestLibraryEdit::storeProposals()
{
    QFETCH(QString, kind);
    QFETCH(bool, asked);
    QFETCH(QStringList, proposal);

    // A lists only k2 and B is empty, so k1 can only be listed through the setup below.
    buildLibrary({{"1 - A", {"k2"}}, {"2 - B", {}}}, "1 - A");
    const QString mask = keyOf("k1");
    if (kind == "listed" || kind == "unlisted") {
        window->library.setScaleData(mask, scale_data{mask, "Tk1", "Sk1", "K1", "About"},
                                     DatabaseLibrary::LibraryRole);
        if (kind == "listed")
            window->library.appendScaleToCategory("2 - B", mask);
    }
    play(mask);
    // A header playing a scale without a record makes a temporary one at
    // once; with the scale switched off it makes none.
    if (kind == "none")
        scales()->setSwitchOff(true);
    window->showLibraryScreen(true);
    // Checks the setup itself: only "none" has no record, and only "temporary" has a custom one.
    QCOMPARE(window->library.containsScale(mask, DatabaseLibrary::AnyRole), kind != "none");
    QCOMPARE(window->library.isCustomScale(mask), kind == "temporary");
    // The smallest free user number, whichever header holds one now.
    const QString number = QString::number(window->headerController->findMinUserNum());
    // For "temporary" the header's own number is filled in; otherwise the smallest free number is.
    // If findMinUserNum returned 3, "User *" would become "User 3".
    for (QString& text : proposal)
        text.replace("*", kind == "temporary" ? header()->data.NameScenic2 : number);
    QCOMPARE(screen()->exclamationMark->isVisible(), kind == "listed");

    QStringList shown;
    QStringList boxItems;
    QString boxCurrent;
    QString description;
    // The answer first records everything the dialog proposes, then retypes the first abbreviation
    // as "New" and saves.
    const bool wasAsked = pressAnswered(screen()->scaleAdd, [&](AbstractDialog* dialog) {
        shown << part<QLineEdit>(dialog, "abbr1Edit")->text() << part<QLineEdit>(dialog, "abbr2Edit")->text()
              << part<QLineEdit>(dialog, "nameEdit")->text();
        auto* box = part<QComboBox>(dialog, "categoryBox");
        for (int i = 0; i < box->count(); ++i)
            boxItems << box->itemText(i);
        boxCurrent = box->currentText();
        description = part<QTextEdit>(dialog, "descriptionEdit")->toPlainText();
        retype(part<QLineEdit>(dialog, "abbr1Edit"), "New");
        QTest::mouseClick(buttonCaptioned(dialog, "Save"), Qt::LeftButton);
    });
    QCOMPARE(wasAsked, asked);
    // A listed scale opens no dialog, so there is nothing more to compare.
    if (!asked)
        return;
    QCOMPARE(shown, proposal);
    QCOMPARE(boxItems, QStringList({"1 - A", "2 - B"}));
    // The dialog preselects "2 - B", although the browser opened on "1 - A".
    QCOMPARE(boxCurrent, QString("2 - B"));
    QVERIFY(description.isEmpty());

    // Stored as a library scale at the end of the chosen category, named
    // anew on the headers; the browser's category stays.
    QCOMPARE(window->library.scalesFromCategory("2 - B"), QStringList{mask});
    QVERIFY(!window->library.isCustomScale(mask));
    scale_data stored;
    QVERIFY(window->library.getScaleData(mask, stored, DatabaseLibrary::LibraryRole));
    QCOMPARE(stored.Abbr1, QString("New"));
    QCOMPARE(stored.Abbr2, proposal.at(1));
    QCOMPARE(stored.Title, proposal.at(2));
    // With the scale switched off ("none") the header's names are not compared.
    if (kind != "none") {
        QCOMPARE(header()->data.NameScenic1, QString("New"));
        QCOMPARE(header()->data.NameScenic2, proposal.at(1));
    }
    QVERIFY(screen()->exclamationMark->isVisible());
    // The stored scale is the only entry of "2 - B", so it sits at index 0.
    QCOMPARE(window->library.currentScaleIndex("2 - B"), 0);
}

void TestLibraryEdit::storeDecidesOnTheScalePlayedNow_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("now");
    QTest::addColumn<bool>("asked");

    // No buildLibrary is called here, so the library is the default one reloaded by cleanup.
    // initTestCase showed k1 is absent from it, and the rows rely on this mask being listed.
    const QString lydian = QStringLiteral("xoxoxoxxoxox");
    QTest::newRow("now a scale the library lists") << keyOf("k1") << lydian << false;
    QTest::newRow("now a scale the library lacks") << lydian << keyOf("k1") << true;
}

// A header key changes the played scale at once; what the screen shows of it
// follows once the road is quiet. "+" pressed in between goes by the scale
// played at the press.
void TestLibraryEdit::storeDecidesOnTheScalePlayedNow()
{
    QFETCH(QString, before);
    QFETCH(QString, now);
    QFETCH(bool, asked);

    HeaderController* headers = window->headerController;
    HeaderItem* formerActive = header();
    // The headers' data is saved first so the scope guard can put it back after the test replaces
    // two headers.
    QList<header_data> presets;
    headers->getHeadersData(presets);
    header_data first;
    first.ScaleOn = true;
    first.ScaleData = before;
    header_data second = first;
    second.ScaleData = now;
    // Headers 70 and 73 get the same data apart from the scale mask, with the scale switched on.
    headers->findHeader(70)->data = first;
    headers->findHeader(73)->data = second;
    // The guard also runs when a QCOMPARE returns early. It pushes for 73 the same kind of slot
    // the test pushes after its first slot for 70, flushes the drawing, then restores the former
    // active header and the saved header data.
    const auto restore = qScopeGuard([&] {
        window->pushKeySlot({0x80, 73, 0});
        RoadDrawing::flush();
        headers->setActiveHeader(formerActive, true);
        headers->reloadHeaders(presets);
    });

    window->pushKeySlot({0x90, 70, 100});
    window->pushKeySlot({0x80, 70, 0});
    // After the two slots for 70 and a flush, the screen's match state reflects the "before" mask.
    RoadDrawing::flush();
    const bool listedBefore = window->library.containsScale(before, DatabaseLibrary::LibraryRole);
    QCOMPARE(screen()->isMatches(), listedBefore);

    // Only one slot for 73 is pushed, with no flush. The played mask is already "now" while the
    // screen still shows the state for "before".
    window->pushKeySlot({0x90, 73, 100});
    QCOMPARE(scales()->scaleModifier(), now);
    QCOMPARE(screen()->isMatches(), listedBefore);
    // Clicking "+" in this in-between state opens a dialog only when the library lacks "now". This
    // shows the decision follows the played scale and not the stale screen.
    QCOMPARE(clickAsks(screen()->scaleAdd), asked);
    RoadDrawing::flush();
    // Once flushed, the screen matches "now" exactly when no dialog was asked.
    QCOMPARE(screen()->isMatches(), !asked);
}

// ---------------------------------------------------------------- names in questions

void TestLibraryEdit::namesInQuestionsAreText_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("category name") << "category";
    QTest::newRow("scale title") << "scale";
}

void TestLibraryEdit::namesInQuestionsAreText()
{
    QFETCH(QString, what);
    // The name mixes tags, an ampersand and double quotes, so any unescaped insertion into the
    // rich-text question would show up either as markup or as a mangled name.
    const QString hostile = "<img src=x><b>Bold</b> & \"q\"";
    buildLibrary({{"A", {"k1"}}, {"B", {}}}, "A");
    if (what == "category") {
        window->library.renameCategory("A", hostile);
        window->library.setCurrentCategory(hostile);
    } else {
        window->library.setScaleData(keyOf("k1"), scale_data{keyOf("k1"), "T", "S", hostile, ""},
                                     DatabaseLibrary::LibraryRole);
    }
    play(keyOf("k1"));
    window->showLibraryScreen(true);

    QString question;
    QString shownPlain;
    QVERIFY(pressAnswered(what == "category" ? screen()->categoryRemove : screen()->scaleDelete,
                          [&](AbstractDialog* dialog) {
                              question = alertText(dialog);
                              // Rendering the question as HTML and taking its plain text gives
                              // what the user reads; the hostile name must appear there unchanged.
                              QTextDocument document;
                              document.setHtml(question);
                              shownPlain = document.toPlainText();
                              QTest::mouseClick(buttonCaptioned(dialog, "Cancel"), Qt::LeftButton);
                          }));
    QVERIFY2(shownPlain.contains(hostile), qPrintable(shownPlain));
    // The raw markup must not contain the tags themselves, only their escaped form.
    QVERIFY(!question.contains("<b>Bold"));
    QVERIFY(!question.contains("<img"));
}

// ---------------------------------------------------------------- a new user's session

void TestLibraryEdit::newUserSession()
{
    // This mask is not in the default library, so playing it leaves the header on a temporary
    // "User" record with a number.
    const QString mask = "xxoxxoxoxxoo";
    QVERIFY(!window->library.containsScale(mask, DatabaseLibrary::LibraryRole));
    play(mask);
    window->showLibraryScreen(true);
    const QString userNumber = header()->data.NameScenic2;
    QCOMPARE(header()->data.NameScenic1, QString("User"));
    QVERIFY(!screen()->exclamationMark->isVisible());
    // Power is captured so every step can check that nothing typed or clicked in a dialog switched
    // it.
    const bool power = window->powerItem->isSwitchOn();

    auto expect = [&](const QString& category, const QStringList& rows, int row, const QString& first,
                      const QString& second, bool mark) {
        QCOMPARE(selectedCategory(), category);
        QCOMPARE(window->library.currentCategory(), category);
        QCOMPARE(rowTexts(screen()->scaleList), rows);
        QCOMPARE(screen()->scaleList->currentRow(), row);
        QCOMPARE(header()->data.NameScenic1, first);
        QCOMPARE(header()->data.NameScenic2, second);
        QCOMPARE(screen()->exclamationMark->isVisible(), mark);
        QCOMPARE(window->powerItem->isSwitchOn(), power);
        QVERIFY(!window->dialogOpen);
    };
    const QStringList noRecords = {"(no records)"};

    // 1. A new category, typed with its blanks.
    QVERIFY(pressAnswered(screen()->categoryAdd, [](AbstractDialog* dialog) {
        QLineEdit* field = part<QLineEdit>(dialog, "lineEdit");
        // The new-category dialog puts focus on its field by itself, so the keys, blanks included,
        // are typed straight into it.
        QCOMPARE(QApplication::focusWidget(), field);
        QTest::keyClicks(field, "11 - My Scales");
        QTest::mouseClick(buttonCaptioned(dialog, "Create"), Qt::LeftButton);
    }));
    QCOMPARE(window->library.categories().last(), QString("11 - My Scales"));
    // The default library holds ten categories with "10 - User Scales" tenth, and the new one is
    // appended after it.
    QCOMPARE(window->library.categories().at(9), QString("10 - User Scales"));
    expect("11 - My Scales", noRecords, -1, "User", userNumber, false);

    // 2. Renamed.
    QVERIFY(pressAnswered(screen()->categoryRename, [](AbstractDialog* dialog) {
        QLineEdit* field = part<QLineEdit>(dialog, "lineEdit");
        QCOMPARE(field->text(), QString("11 - My Scales"));
        retype(field, "11 - Live Set");
        QTest::mouseClick(buttonCaptioned(dialog, "Rename"), Qt::LeftButton);
    }));
    QVERIFY(!window->library.categories().contains("11 - My Scales"));
    expect("11 - Live Set", noRecords, -1, "User", userNumber, false);

    // 3. The played scale stored into it.
    QVERIFY(pressAnswered(screen()->scaleAdd, [&](AbstractDialog* dialog) {
        QCOMPARE(part<QLineEdit>(dialog, "abbr1Edit")->text(), QString("User"));
        QCOMPARE(part<QLineEdit>(dialog, "abbr2Edit")->text(), userNumber);
        QCOMPARE(part<QComboBox>(dialog, "categoryBox")->currentText(), QString("11 - Live Set"));
        retype(part<QLineEdit>(dialog, "nameEdit"), "Bright minor");
        retype(part<QLineEdit>(dialog, "abbr1Edit"), "Brt");
        // The trailing blank makes the next Save stay in the dialog instead of storing.
        retype(part<QLineEdit>(dialog, "abbr2Edit"), "Min ");
        QTest::mouseClick(buttonCaptioned(dialog, "Save"), Qt::LeftButton);
        QVERIFY(dialog->isRunning()); // the blank was refused: the field is red
        // The Backspace edits the refused field before the second Save; the header then shows "Mi"
        // for this abbreviation.
        QTest::keyClick(part<QLineEdit>(dialog, "abbr2Edit"), Qt::Key_Backspace);
        QTextEdit* description = part<QTextEdit>(dialog, "descriptionEdit");
        description->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(description, "Minor with a raised sixth");
        QTest::mouseClick(buttonCaptioned(dialog, "Save"), Qt::LeftButton);
    }));
    // The stored scale becomes row "1 - Bright minor", the header takes its abbreviations, and the
    // mark shows because the played scale is now listed.
    expect("11 - Live Set", {"1 - Bright minor"}, 0, "Brt", "Mi", true);
    scale_data stored;
    QVERIFY(window->library.getScaleData(mask, stored, DatabaseLibrary::LibraryRole));
    QCOMPARE(stored.LibBody, QString("Minor with a raised sixth"));

    // 4. Deleted from it: the record stays behind for the headers.
    QVERIFY(screen()->scaleDelete->enabled);
    // Deleting removes the scale from the category only; the header keeps "Brt" and "Mi" and the
    // mark hides.
    QVERIFY(pressAnswered(screen()->scaleDelete, [](AbstractDialog* dialog) {
        QVERIFY(alertText(dialog).contains("Bright minor"));
        QTest::mouseClick(buttonCaptioned(dialog, "Delete"), Qt::LeftButton);
    }));
    expect("11 - Live Set", noRecords, -1, "Brt", "Mi", false);

    // 5. Stored again, proposed as it was.
    QVERIFY(pressAnswered(screen()->scaleAdd, [](AbstractDialog* dialog) {
        QCOMPARE(part<QLineEdit>(dialog, "abbr1Edit")->text(), QString("Brt"));
        QCOMPARE(part<QLineEdit>(dialog, "abbr2Edit")->text(), QString("Mi"));
        QCOMPARE(part<QLineEdit>(dialog, "nameEdit")->text(), QString("Bright minor"));
        QTest::mouseClick(buttonCaptioned(dialog, "Save"), Qt::LeftButton);
    }));
    expect("11 - Live Set", {"1 - Bright minor"}, 0, "Brt", "Mi", true);

    // 6. The category deleted: the one before it becomes current.
    QVERIFY(pressAnswered(screen()->categoryRemove, [](AbstractDialog* dialog) {
        QVERIFY(alertText(dialog).contains("11 - Live Set"));
        QTest::mouseClick(buttonCaptioned(dialog, "Delete"), Qt::LeftButton);
    }));
    // Removing the added category brings the count back to the default ten and selects "10 - User
    // Scales", the category before it.
    QCOMPARE(window->library.categoryCount(), 10);
    QVERIFY(!rowTexts(screen()->categoryList).contains("11 - Live Set"));
    expect("10 - User Scales", noRecords, -1, "Brt", "Mi", false);
}

// ---------------------------------------------------------------- through the window

void TestLibraryEdit::blanksTypedThroughTheWindow_data()
{
    // The two "scale add" rows type into different fields of the same dialog, the title line and
    // the description box.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("answer");

    QTest::newRow("new category") << "category add" << "lineEdit" << "Create";
    QTest::newRow("renamed category") << "category rename" << "lineEdit" << "Rename";
    QTest::newRow("scale title") << "scale add" << "nameEdit" << "Save";
    QTest::newRow("scale description") << "scale add" << "descriptionEdit" << "Save";
}

// A real keyboard's key reaches the window before the field: the blank must
// survive both deliveries.
void TestLibraryEdit::blanksTypedThroughTheWindow()
{
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QString, answer);

    // "2 - B" is current, so renaming renames B, and "+" stores the unlisted k1 into B.
    buildLibrary({{"1 - A", {"k2"}}, {"2 - B", {}}}, "2 - B");
    play(keyOf("k1"));
    window->showLibraryScreen(true);
    const bool power = window->powerItem->isSwitchOn();
    LibraryButton* pressed = button == "category add"      ? screen()->categoryAdd
                             : button == "category rename" ? screen()->categoryRename
                                                           : screen()->scaleAdd;
    QVERIFY(clickAnswered(pressed, [&](AbstractDialog* dialog) {
        windowinput::click(part<QWidget>(dialog, field.toLatin1()));
        // Ctrl+A sent through the window selects the clicked field's text, so the typed words
        // replace it.
        windowinput::key(window, Qt::Key_A, Qt::ControlModifier);
        windowinput::type(window, "late night");
        // Power is compared while the dialog is still open, so a key the window took for itself
        // would show here.
        QCOMPARE(window->powerItem->isSwitchOn(), power);
        windowinput::click(buttonCaptioned(dialog, answer));
    }));

    QCOMPARE(window->powerItem->isSwitchOn(), power);
    QVERIFY(!window->dialogOpen);
    if (button == "category add") {
        // "late night" has no leading number and is expected at the end of the list.
        QCOMPARE(window->library.categories(), QStringList({"1 - A", "2 - B", "late night"}));
        QCOMPARE(selectedCategory(), QString("late night"));
    } else if (button == "category rename") {
        QCOMPARE(window->library.categories(), QStringList({"1 - A", "late night"}));
        QCOMPARE(selectedCategory(), QString("late night"));
    } else {
        scale_data stored;
        QVERIFY(window->library.getScaleData(keyOf("k1"), stored, DatabaseLibrary::LibraryRole));
        QCOMPARE(window->library.scalesFromCategory("2 - B"), QStringList{keyOf("k1")});
        QCOMPARE(field == "nameEdit" ? stored.Title : stored.LibBody, QString("late night"));
    }
}

void TestLibraryEdit::buttonsClickedThroughTheWindow_data()
{
    // pickedUp is whether the scale list is dragging after the click, and libraryAfter is whether
    // the library screen is shown afterwards.
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("libraryOpen");
    QTest::addColumn<QString>("asks"); // the caption of the dialog's cancel button, empty when none opens
    QTest::addColumn<bool>("pickedUp");
    QTest::addColumn<bool>("libraryAfter");

    QTest::newRow("category add") << "category add" << true << "Cancel" << false << true;
    QTest::newRow("category remove") << "category remove" << true << "Cancel" << false << true;
    QTest::newRow("category rename") << "category rename" << true << "Cancel" << false << true;
    // Copy and move open no dialog; they pick up the selected scale instead.
    QTest::newRow("scale copy") << "scale copy" << true << "" << true << true;
    QTest::newRow("scale move") << "scale move" << true << "" << true << true;
    QTest::newRow("scale delete") << "scale delete" << true << "Cancel" << false << true;
    QTest::newRow("scale add") << "scale add" << true << "Cancel" << false << true;
    // The access buttons only show or hide the library screen.
    QTest::newRow("library open") << "access open" << false << "" << false << true;
    QTest::newRow("library close") << "access close" << true << "" << false << false;
}

// Whatever lies over the centre view at a button's place would take its click.
void TestLibraryEdit::buttonsClickedThroughTheWindow()
{
    QFETCH(QString, button);
    QFETCH(bool, libraryOpen);
    QFETCH(QString, asks);
    QFETCH(bool, pickedUp);
    QFETCH(bool, libraryAfter);

    buildLibrary({{"1 - A", {"k1", "k2"}}, {"2 - B", {}}}, "1 - A");
    // Played: k2, listed and selected in the browser. Only "+" needs a scale
    // the library does not list.
    play(keyOf(button == "scale add" ? "k3" : "k2"));
    window->showLibraryScreen(libraryOpen);
    const QMap<QString, LibraryButton*> buttons = {{"category add", screen()->categoryAdd},
                                                   {"category remove", screen()->categoryRemove},
                                                   {"category rename", screen()->categoryRename},
                                                   {"scale copy", screen()->scaleCopy},
                                                   {"scale move", screen()->scaleMove},
                                                   {"scale delete", screen()->scaleDelete},
                                                   {"scale add", screen()->scaleAdd},
                                                   {"access open", screen()->accessOpen},
                                                   {"access close", screen()->accessClose}};
    LibraryButton* clicked = buttons.value(button);
    // The button must be visible and enabled before the click, so a failure points at coverage
    // rather than at state.
    QVERIFY(clicked->isVisible());
    QVERIFY(clicked->enabled);

    const bool asked = clickAnswered(clicked, [&](AbstractDialog* dialog) {
        windowinput::click(buttonCaptioned(dialog, asks));
    });
    QCOMPARE(asked, !asks.isEmpty());
    QCOMPARE(screen()->scaleList->isDragging(), pickedUp);
    QCOMPARE(screen()->libraryShown, libraryAfter);
    // Every row is cancelled or only picks up, so the categories and A's scales stay as built.
    QCOMPARE(window->library.categories(), QStringList({"1 - A", "2 - B"}));
    QCOMPARE(window->library.scalesFromCategory("1 - A"), QStringList({keyOf("k1"), keyOf("k2")}));
    QVERIFY(!window->dialogOpen);
}

// ---------------------------------------------------------------- clipboard data from elsewhere

void TestLibraryEdit::hostileClipboard_data()
{
    // Each row is a byte payload written under transferType. row and category are shared prefixes,
    // so the rows built from them differ only in what follows. The row names say what each payload
    // claims; the test requires only that none of them is taken as a transfer.
    QTest::addColumn<QByteArray>("payload");

    const QByteArray row = QByteArray::fromHex("00000002" "00" "00000001");
    const QByteArray category = QByteArray::fromHex("0000000a" "00" "0000000a") + QByteArray("\0A\0 \0c\0a\0t", 10);
    QTest::newRow("a variant list claiming 2^28 entries") << QByteArray::fromHex("000000090010000000");
    QTest::newRow("a string list claiming 2^31-1 entries") << QByteArray::fromHex("0000000b007fffffff");
    QTest::newRow("a byte array list claiming 2^31-1 entries")
        << row + QByteArray::fromHex("0000001d" "00" "7fffffff");
    QTest::newRow("a string claiming 2 GB") << row + QByteArray::fromHex("0000000a" "00" "7ffffffe" "0041");
    QTest::newRow("a string of an odd length") << row + QByteArray::fromHex("0000000a" "00" "00000003" "004100");
    QTest::newRow("a user type by name") << QByteArray::fromHex("00000400" "00" "00000005") + QByteArray("QFoo", 5);
    QTest::newRow("a row as a string") << category + category + category + QByteArray::fromHex("00000001");
    QTest::newRow("no action") << row + category + category;
    QTest::newRow("cut inside the row") << QByteArray::fromHex("0000000200000000");
    QTest::newRow("empty") << QByteArray();
}

void TestLibraryEdit::hostileClipboard()
{
    QFETCH(QByteArray, payload);

    buildLibrary({{"A cat", {"k1", "k2"}}, {"B cat", {"k3"}}}, "A cat");
    window->showLibraryScreen(true);
    // The clipboard takes ownership of the QMimeData passed to setMimeData.
    auto* data = new QMimeData();
    data->setData(transferType, payload);
    QApplication::clipboard()->setMimeData(data);

    // Not a transfer: no drop happens and the lists behave as without one.
    ScaleListWidget* scales = screen()->scaleList;
    CategoryListWidget* categories = screen()->categoryList;
    QVERIFY(!scales->isDragging());
    // Without a readable record, the scale list offers no drop action at all.
    QCOMPARE(scales->supportedDropActions(), Qt::DropActions(Qt::IgnoreAction));
    // The clicks on the first scale row and the second category row must act as plain clicks: the
    // category selection moves to "B cat" and nothing is dropped.
    QTest::mouseClick(scales->viewport(), Qt::LeftButton, {}, scales->visualItemRect(scales->item(0)).center());
    QTest::mouseClick(categories->viewport(), Qt::LeftButton, {},
                      categories->visualItemRect(categories->item(1)).center());
    // dropData is called directly at index 0 with the clipboard's data, and both lists must refuse
    // it.
    QVERIFY(!scales->dropData(0, QApplication::clipboard()->mimeData()));
    QVERIFY(!categories->dropData(0, QApplication::clipboard()->mimeData()));

    QCOMPARE(window->library.scalesFromCategory("A cat"), QStringList({keyOf("k1"), keyOf("k2")}));
    QCOMPARE(window->library.scalesFromCategory("B cat"), QStringList{keyOf("k3")});
    QCOMPARE(selectedCategory(), QString("B cat"));
}

void TestLibraryEdit::mutatedTransferRecords()
{
    buildLibrary({{"A cat", {"k1", "k2"}}, {"B cat", {"k3"}}}, "A cat");
    window->showLibraryScreen(true);
    // A well-formed record moving row 1 from "A cat" is the seed of every mutation, and it must
    // read back as row 1.
    const QByteArray valid =
        AbstractListWidget::writeTransferRecord(1, QString("A cat"), QString("K2"), Qt::MoveAction);
    QCOMPARE(AbstractListWidget::readTransferRecord(valid).row, 1);

    // A fixed seed makes every run apply the same mutations, so a failing round can be reproduced.
    QRandomGenerator random(20261214);
    int wellFormed = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = valid;
        // Each round applies one to four changes, each of which either overwrites a byte, cuts the
        // tail at a random length, or inserts a byte.
        const int changes = 1 + random.bounded(4);
        for (int c = 0; c < changes; ++c) {
            switch (random.bounded(3)) {
            case 0:
                bytes[random.bounded(bytes.size())] = char(random.bounded(256));
                break;
            case 1:
                bytes.truncate(random.bounded(bytes.size() + 1));
                break;
            default:
                bytes.insert(random.bounded(bytes.size() + 1), char(random.bounded(256)));
                break;
            }
            // Cutting can empty the array, and bounded(0) would be out of range for the overwrite
            // case, so the changes stop at that point.
            if (bytes.isEmpty())
                break;
        }
        // A record that does not read as valid must report row -1.
        const AbstractListWidget::TransferRecord record = AbstractListWidget::readTransferRecord(bytes);
        if (record.valid)
            ++wellFormed;
        else
            QCOMPARE(record.row, -1);

        auto* data = new QMimeData();
        data->setData(transferType, bytes);
        QApplication::clipboard()->setMimeData(data);
        // The scale list must be dragging exactly when the clipboard bytes read as a valid record.
        QCOMPARE(screen()->scaleList->isDragging(), record.valid);
        // Every 25th round also clicks the first category row, so click handling meets the mutated
        // payloads too.
        if (round % 25 == 0) {
            CategoryListWidget* categories = screen()->categoryList;
            QTest::mouseClick(categories->viewport(), Qt::LeftButton, {},
                              categories->visualItemRect(categories->item(0)).center());
        }
    }
    // The loop must also have reached the drops with records that read back.
    QVERIFY(wellFormed > 0);
    QApplication::clipboard()->clear();
}

// QTEST_MAIN builds the application and runs the slots. The moc include supplies the meta-object
// code for a Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(TestLibraryEdit)
#include "tst_libraryedit.moc"
