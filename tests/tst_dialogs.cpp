/*
 * Tests three overlay dialogs on one shown main window: the alert panel, the name dialog and the
 * scale entry dialog. Each test starts the dialog's blocking exec() and gives the answer from a
 * zero-delay timer that fires inside that loop. A later timer rejects a dialog that is still
 * running. Results are checked through exec()'s return value, the window's dialogOpen flag while
 * and after running, and widget captions, style sheets, focus and geometry. In the data tables, a
 * result of -1 means the dialog must still be running after the answer; the body then rejects it
 * and compares the return value with qMax(result, 0).
 */
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <functional>

#include "dialogs/addwindow.h"
#include "dialogs/alertwidget.h"
#include "dialogs/changedialog.h"
#include "engine/poweritem.h"
#include "window/mainwnd.h"

#include "windowinput.h"

using Answer = std::function<void(AlertWidget*)>;
// Registering the std::function type lets QTest data columns hold answers, through
// addColumn<Answer> and QFETCH.
Q_DECLARE_METATYPE(Answer)

namespace {

// The buttons of the panel, left to right.
QList<QPushButton*> buttonsOf(AlertWidget* alert)
{
    // findChildren returns buttons in creation order, not screen order. Sorting by x lets captions
    // be compared as the user reads them, e.g. {"Cancel", "Delete"}.
    QList<QPushButton*> buttons = alert->messageBox->findChildren<QPushButton*>();
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton* a, QPushButton* b) { return a->geometry().x() < b->geometry().x(); });
    return buttons;
}

// Exact caption match over the panel's buttons, first hit wins; nullptr when no caption matches.
QPushButton* buttonNamed(AlertWidget* alert, const QString& text)
{
    for (QPushButton* button : alert->messageBox->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// The key reaches the dialog's specialKeyPress by name through the meta-object system, with no key
// event, focus or event filter in between.
void invokeKey(QObject* dialog, int key)
{
    QMetaObject::invokeMethod(dialog, "specialKeyPress", Q_ARG(int, key));
}

// Looks the child up by objectName. qFatal aborts the whole test run, not just the current row, so
// a renamed widget stops everything with its name in the message.
template <typename T> T* part(QObject* dialog, const char* name)
{
    T* found = dialog->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no %s in the dialog", name);
    return found;
}

// Runs a dialog's exec() the way a user meets it: the answer comes from a
// timer inside the dialog's own loop. A dialog the answer leaves open is
// cancelled after a while, so a wrong answer fails instead of hanging.
int runAnswered(AbstractDialog* dialog, const std::function<void()>& answer)
{
    // The QPointer becomes null if the answer deletes the dialog, so the safety timer never
    // touches a destroyed object. Both timers use the dialog as context, so Qt drops them together
    // with it.
    QPointer<AbstractDialog> guard(dialog);
    // A zero-delay timer fires only once an event loop runs, here the one exec() starts, so the
    // answer sees the dialog open and running.
    QTimer::singleShot(0, dialog, answer);
    QTimer::singleShot(3000, dialog, [guard]() {
        if (guard && guard->isRunning())
            guard->reject();
    });
    // Returns exec()'s result: 1 for accepted and 0 for rejected in every table below.
    return dialog->exec();
}

void clickButton(QObject* dialog, const char* name)
{
    // mouseClick presses and releases at the button's centre, so the click follows the real
    // clicked() path.
    QTest::mouseClick(part<QPushButton>(dialog, name), Qt::LeftButton);
}

// Types into a field as the keyboard does: every key passes the window's
// application-wide filter.
void typeInto(QWidget* field, const QString& text, bool replace = false)
{
    // Focus first, so that a QLineEdit with replace selects its own text, and the typed characters
    // overwrite it rather than being inserted at the cursor.
    field->setFocus(Qt::OtherFocusReason);
    if (replace) {
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->selectAll();
    }
    QTest::keyClicks(field, text);
}

} // namespace

// QtTest runs the private slots in declaration order, each with its *_data rows. All of them share
// the window made in initTestCase.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void panelLayout_data();
    void panelLayout();
    void execAnswers_data();
    void execAnswers();
    void keysThroughWindowCannotCloseIt();
    void destroyedWhileRunning();
    void shownWithoutWaiting();

    void nameDialogLayout();
    void nameDialogAnswers_data();
    void nameDialogAnswers();
    void nameDialogKeys_data();
    void nameDialogKeys();

    void abbreviationTyping_data();
    void abbreviationTyping();
    void abbreviationPresets_data();
    void abbreviationPresets();
    void scaleEntrySave_data();
    void scaleEntrySave();
    void scaleEntryFocus_data();
    void scaleEntryFocus();
    void scaleEntryKeys_data();
    void scaleEntryKeys();

private:
    // Parent of every dialog here; its dialogOpen flag and powerItem are read before, during and
    // after runs.
    MainWnd* window = nullptr;
    // Runs the alert's exec(); while it waits, records the running state and
    // then gives the answer.
    int run(AlertWidget* alert, const Answer& answer);
    // Written by run()'s zero-delay timer just before the answer, so they capture the state while
    // exec() is waiting. run() resets them to false on entry.
    bool openWhileRunning = false;
    bool visibleWhileRunning = false;
};

void TestDialogs::initTestCase()
{
    // The window is shown and exposed before any dialog, so geometry, mapTo and focus checks have
    // a real on-screen parent.
    window = new MainWnd();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

int TestDialogs::run(AlertWidget* alert, const Answer& answer)
{
    // Resetting these keeps a run whose timer never fires from passing on values left by the
    // previous row.
    openWhileRunning = false;
    visibleWhileRunning = false;
    QPointer<AlertWidget> guard(alert);
    // The alert is captured as a raw pointer. This holds because the alert is also the timer's
    // context, so the lambda is dropped if the alert is destroyed first.
    QTimer::singleShot(0, alert, [this, alert, answer]() {
        openWhileRunning = window->dialogOpen;
        visibleWhileRunning = alert->isVisible();
        answer(alert);
    });
    // A safety net: an answer that does not close the alert fails the test
    // instead of hanging it.
    QTimer::singleShot(5000, window, [guard]() {
        // This timer's context is the window, so it can outlive a deleted alert; the guard check
        // covers that case.
        if (guard && guard->isRunning())
            guard->reject();
    });
    return alert->exec();
}

void TestDialogs::panelLayout_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("okText");
    QTest::addColumn<QString>("cancelText");
    // Expected button captions from left to right.
    QTest::addColumn<QStringList>("buttons");
    // Expected labels in reading order (top to bottom, then left to right); a label with no text
    // counts as "(icon)".
    QTest::addColumn<QStringList>("labels");

    // Empty OK and Cancel captions give a single "Ok" button and no Cancel button.
    QTest::newRow("ok default") << "" << "<b>Sure?</b>" << "" << "" << QStringList{"Ok"}
                                << QStringList{"(icon)", "<b>Sure?</b>"};
    QTest::newRow("cancel left of ok") << "" << "Text" << "Delete" << "Cancel"
                                       << QStringList{"Cancel", "Delete"} << QStringList{"(icon)", "Text"};
    QTest::newRow("title row") << "Title" << "Text" << "" << "" << QStringList{"Ok"}
                               << QStringList{"Title", "(icon)", "Text"};
    // With empty text, the test expects neither the text label nor the icon label, only the title.
    QTest::newRow("no text, no icon") << "Title" << "" << "Go" << "Stop" << QStringList{"Stop", "Go"}
                                      << QStringList{"Title"};
}

void TestDialogs::panelLayout()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, okText);
    QFETCH(QString, cancelText);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, labels);

    // Sized like the window because the alert is an overlay over it, and the centring check below
    // measures against its rect.
    AlertWidget alert(title, text, okText, cancelText, alert_warning, window);
    alert.resize(window->size());
    alert.show();
    QVERIFY(QTest::qWaitForWindowExposed(&alert));

    QStringList captions;
    const QList<QPushButton*> found = buttonsOf(&alert);
    for (QPushButton* button : found)
        captions << button->text();
    QCOMPARE(captions, buttons);
    // The OK button is the rightmost, drawn pressed, at the panel's right side.
    QVERIFY(found.last()->isDown());
    // The right edge past the middle of the 428-pixel panel, i.e. beyond x 214, places OK on the
    // right half.
    QVERIFY(found.last()->geometry().right() > alert.messageBox->width() / 2);

    QList<QLabel*> found2 = alert.messageBox->findChildren<QLabel*>();
    // Sorted by y first and then by x, so labels on one row keep their left-to-right order.
    std::sort(found2.begin(), found2.end(), [](QLabel* a, QLabel* b) {
        return a->geometry().y() != b->geometry().y() ? a->geometry().y() < b->geometry().y()
                                                      : a->geometry().x() < b->geometry().x();
    });
    QStringList shown;
    for (QLabel* label : found2)
        shown << (label->text().isEmpty() ? QStringLiteral("(icon)") : label->text());
    QCOMPARE(shown, labels);

    // The panel sits in the middle of the overlay at its fixed size.
    QCOMPARE(alert.messageBox->size(), QSize(428, 215));
    // A tolerance of 1 absorbs integer rounding when the leftover space is odd, e.g. (801 - 428) /
    // 2 = 186.5.
    QVERIFY((alert.messageBox->geometry().center() - alert.rect().center()).manhattanLength() <= 1);
}

void TestDialogs::execAnswers_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("result");

    // "Delete" is the OK caption in the alert built by execAnswers, so clicking it must return 1.
    QTest::newRow("click ok") << Answer([](AlertWidget* a) { QTest::mouseClick(buttonNamed(a, "Delete"), Qt::LeftButton); })
                              << 1;
    QTest::newRow("click cancel")
        << Answer([](AlertWidget* a) { QTest::mouseClick(buttonNamed(a, "Cancel"), Qt::LeftButton); }) << 0;
    QTest::newRow("Return key") << Answer([](AlertWidget* a) { invokeKey(a, Qt::Key_Return); }) << 1;
    QTest::newRow("keypad Enter key") << Answer([](AlertWidget* a) { invokeKey(a, Qt::Key_Enter); }) << 1;
    QTest::newRow("Escape key") << Answer([](AlertWidget* a) { invokeKey(a, Qt::Key_Escape); }) << 0;
    // With Shift held, Return must not close the alert. The row's 0 comes from the answer's own
    // reject(), not from the key.
    QTest::newRow("Shift+Return does nothing") << Answer([](AlertWidget* a) {
        QTest::keyPress(a, Qt::Key_Shift, Qt::ShiftModifier);
        invokeKey(a, Qt::Key_Return);
        QTest::keyRelease(a, Qt::Key_Shift);
        QVERIFY(a->isRunning());
        a->reject();
    }) << 0;
    // A letter is ignored; the explicit accept() gives the row's 1.
    QTest::newRow("letter then ok") << Answer([](AlertWidget* a) {
        invokeKey(a, Qt::Key_A);
        QVERIFY(a->isRunning());
        a->accept();
    }) << 1;
}

void TestDialogs::execAnswers()
{
    QFETCH(Answer, answer);
    QFETCH(int, result);

    // Built hidden: visibility is expected to come from exec() and to end with it, which the
    // checks after run() confirm.
    AlertWidget alert("", "<h4>Delete?</h4>", "Delete", "Cancel", alert_warning, window);
    alert.resize(window->size());
    QVERIFY(!alert.isVisible());
    QCOMPARE(run(&alert, answer), result);
    // While exec() waits, the window reports an open dialog and the alert is visible; afterwards
    // both are cleared.
    QVERIFY(openWhileRunning);
    QVERIFY(visibleWhileRunning);
    QVERIFY(!window->dialogOpen);
    QVERIFY(!alert.isVisible());
}

void TestDialogs::keysThroughWindowCannotCloseIt()
{
    // The empty OK caption yields an "Ok" button, and Cancel is present, so Escape would have a
    // target.
    AlertWidget alert("", "Text", "", "Cancel", alert_warning, window);
    alert.resize(window->size());
    bool stillRunning = false;
    // Escape and keypad Enter are sent as real key events to the focused button and to the alert.
    // The test expects none of them to close it; only the mouse click ends with 1.
    const int result = run(&alert, [&stillRunning](AlertWidget* a) {
        QPushButton* ok = buttonNamed(a, "Ok");
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Escape);
        QTest::keyClick(ok, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(a, Qt::Key_Escape);
        stillRunning = a->isRunning() && a->isVisible();
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    QVERIFY(stillRunning);
    QCOMPARE(result, 1);
}

void TestDialogs::destroyedWhileRunning()
{
    // The QPointer lets the test see the deletion that happens inside the answer.
    QPointer<AlertWidget> alert = new AlertWidget("", "Text", "", "", alert_warning, window);
    alert->resize(window->size());
    bool rejected = false;
    connect(alert, &AbstractDialog::rejected, this, [&rejected]() { rejected = true; });
    // The answer deletes the alert inside its own exec(). The test expects exec() to return 0,
    // rejected to be emitted and the window's dialogOpen flag to be cleared.
    QCOMPARE(run(alert, [](AlertWidget* a) { delete a; }), 0);
    QVERIFY(alert.isNull());
    QVERIFY(rejected);
    QVERIFY(!window->dialogOpen);
}

void TestDialogs::shownWithoutWaiting()
{
    // The way a failed port is reported: shown, not run; OK hides it.
    auto* alert = new AlertWidget("", "Port failed", "", "", alert_warning, window);
    // show() without exec(): the window's dialogOpen flag is expected to stay false throughout,
    // even though the alert is visible.
    alert->resize(window->size());
    alert->show();
    QVERIFY(!window->dialogOpen);
    QVERIFY(alert->isVisible());
    QTest::mouseClick(buttonNamed(alert, "Ok"), Qt::LeftButton);
    QVERIFY(!alert->isVisible());
    QVERIFY(!window->dialogOpen);
    delete alert;
}

// ---------------------------------------------------------------- name dialog

void TestDialogs::nameDialogLayout()
{
    ChangeDialog dialog(window);
    dialog.resize(window->size());
    dialog.setLabel("Choose a new name");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QLabel* prompt = part<QLabel>(&dialog, "promptLabel");
    QLineEdit* field = part<QLineEdit>(&dialog, "lineEdit");
    QPushButton* ok = part<QPushButton>(&dialog, "okButton");
    QPushButton* cancel = part<QPushButton>(&dialog, "cancelButton");
    QCOMPARE(dialog.label(), QString("Choose a new name"));
    QVERIFY(prompt->font().bold());
    // A caller that never sets a caption gets a button without text.
    QVERIFY(ok->text().isEmpty());
    // Cancel has a default caption while OK has none; OK is drawn pressed as the default button.
    QCOMPARE(cancel->text(), QString("Cancel"));
    QVERIFY(ok->isDown());

    // Everything sits on the 428x215 panel in the middle of the window, prompt
    // above field, Cancel left of OK at the right.
    const QRect panel(QPoint((dialog.width() - 428) / 2, (dialog.height() - 215) / 2), QSize(428, 215));
    // The panel rect is derived from the dialog's size as in the alert test; each widget may
    // overhang it by 1 pixel to allow for rounding when centring.
    for (QWidget* widget : QList<QWidget*>{prompt, field, ok, cancel}) {
        const QRect at(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
        QVERIFY2(panel.adjusted(-1, -1, 1, 1).contains(at), widget->objectName().toLatin1());
    }
    QVERIFY(prompt->mapTo(&dialog, QPoint()).y() + prompt->height() <= field->mapTo(&dialog, QPoint()).y());
    QVERIFY(cancel->mapTo(&dialog, QPoint()).x() + cancel->width() <= ok->mapTo(&dialog, QPoint()).x());
    QVERIFY(ok->mapTo(&dialog, QPoint()).x() > dialog.width() / 2);
    // The smallest size the dialog accepts, checked as an exact size.
    QVERIFY(dialog.minimumSize() == QSize(200, 130));
}

void TestDialogs::nameDialogAnswers_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");

    // Blanks belong to names: they reach the field and leave the power alone.
    QTest::newRow("typed with its blanks") << "" << "11 - My Scales" << "okButton" << 1 << "11 - My Scales";
    QTest::newRow("empty field accepted") << "" << "" << "okButton" << 1 << "";
    // The typed text lands after the preset, "Old" + " name" = "Old name", so the field starts
    // with its cursor at the end and nothing selected.
    QTest::newRow("added to the preset") << "Old" << " name" << "okButton" << 1 << "Old name";
    // Cancel returns 0, yet text() still reports what the field holds.
    QTest::newRow("cancel") << "Old" << "x" << "cancelButton" << 0 << "Oldx";
}

void TestDialogs::nameDialogAnswers()
{
    QFETCH(QString, preset);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(int, result);
    QFETCH(QString, text);

    // Power state before the dialog; the test expects typing, blanks included, to leave it
    // unchanged.
    const bool power = window->powerItem->isSwitchOn();
    ChangeDialog dialog(window);
    dialog.setLabel("Choose a name for the new Category:");
    dialog.setOkButtonTitle("Create");
    dialog.setText(preset);
    dialog.resize(window->size());
    bool fieldHadFocus = false;
    bool open = false;
    const int answer = runAnswered(&dialog, [&]() {
        open = window->dialogOpen;
        QLineEdit* field = part<QLineEdit>(&dialog, "lineEdit");
        // Read inside the running loop: the field is expected to hold focus as soon as exec()
        // starts.
        fieldHadFocus = QApplication::focusWidget() == field;
        QTest::keyClicks(field, typed);
        clickButton(&dialog, button.toLatin1());
    });
    QVERIFY(open);
    QVERIFY(fieldHadFocus);
    QCOMPARE(answer, result);
    QCOMPARE(dialog.text(), text);
    QCOMPARE(window->powerItem->isSwitchOn(), power);
    QVERIFY(!window->dialogOpen);
    QVERIFY(!dialog.isVisible());
}

void TestDialogs::nameDialogKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("result");
    QTest::newRow("Return") << int(Qt::Key_Return) << false << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << false << 1;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false << 0;
    QTest::newRow("Shift+Return does nothing") << int(Qt::Key_Return) << true << -1;
    QTest::newRow("a letter does nothing") << int(Qt::Key_A) << false << -1;
}

void TestDialogs::nameDialogKeys()
{
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(int, result);

    ChangeDialog dialog(window);
    dialog.resize(window->size());
    bool stillRunning = false;
    const int answer = runAnswered(&dialog, [&]() {
        if (shift)
            QTest::keyPress(&dialog, Qt::Key_Shift, Qt::ShiftModifier);
        invokeKey(&dialog, key);
        if (shift)
            QTest::keyRelease(&dialog, Qt::Key_Shift);
        stillRunning = dialog.isRunning();
        if (stillRunning)
            dialog.reject();
    });
    // Row -1: the key must leave the dialog running, and the answer then rejects it, so exec()
    // returns qMax(-1, 0) = 0.
    QCOMPARE(stillRunning, result < 0);
    QCOMPARE(answer, qMax(result, 0));
}

// ---------------------------------------------------------------- scale entry dialog

void TestDialogs::abbreviationTyping_data()
{
    // Preset text for the first field; the second is always preset to "1".
    QTest::addColumn<QString>("preset");
    // "1:text" types into the first field, "2:" into the second, "1<" erases,
    // "1~text" types through the window as a keyboard does
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("shown1");
    QTest::addColumn<QString>("shown2");
    // red1 and red2: whether each field's style sheet contains "color: red", marking a refused
    // character.
    QTest::addColumn<bool>("red1");
    QTest::addColumn<bool>("red2");
    // Whether the hint line starts with the length rule; otherwise it must hold exactly one space.
    QTest::addColumn<bool>("hint");

    // A refused space leaves "Dim" unchanged but turns the field red and shows the hint.
    QTest::newRow("a space is refused") << "Dim" << QStringList{"1: "} << "Dim" << "1" << true << false << true;
    QTest::newRow("a space from the keyboard is refused") << "Dim" << QStringList{"1~ "} << "Dim" << "1" << true << false
                                                          << true;
    QTest::newRow("a letter after it is accepted again")
        << "Dim" << QStringList{"1: ", "1:x"} << "Dimx" << "1" << false << false << false;
    QTest::newRow("a character outside the set") << "Dim" << QStringList{"1:%"} << "Dim" << "1" << true << false
                                                 << true;
    // The preset already holds 7 characters, so an eighth is refused.
    QTest::newRow("an eighth character") << "abcdefg" << QStringList{"1:h"} << "abcdefg" << "1" << true << false
                                         << true;
    QTest::newRow("33 pixels wide in 8-pixel Arial") << "WWWW" << QStringList{"1:W"} << "WWWW" << "1" << true << false
                                                     << true;
    QTest::newRow("the allowed punctuation") << "" << QStringList{"1:.*?()+/"} << ".*?()+/" << "1" << false << false
                                             << false;
    QTest::newRow("digits, hyphen and hash") << "" << QStringList{"1:-#09aZ"} << "-#09aZ" << "1" << false << false
                                             << false;
    // Fixing field 1 clears its red, but the hint stays while field 2 is still red.
    QTest::newRow("the hint stays while the other field is red")
        << "Dim" << QStringList{"2: ", "1:x"} << "Dimx" << "1" << false << true << true;
    QTest::newRow("the hint goes when both are fixed")
        << "Dim" << QStringList{"2: ", "1:x", "2:2"} << "Dimx" << "12" << false << false << false;
    // Three backspaces remove "Dim" one character at a time; an empty field is not refused.
    QTest::newRow("erasing everything is accepted") << "Dim" << QStringList{"1<", "1<", "1<"} << "" << "1" << false
                                                    << false << false;
}

void TestDialogs::abbreviationTyping()
{
    QFETCH(QString, preset);
    QFETCH(QStringList, steps);
    QFETCH(QString, shown1);
    QFETCH(QString, shown2);
    QFETCH(bool, red1);
    QFETCH(bool, red2);
    QFETCH(bool, hint);

    // Focus number 0 puts the initial focus on Save, as scaleEntryFocus checks.
    AddWindow dialog(0, window);
    dialog.resize(window->size());
    dialog.setAbbr1(preset);
    dialog.setAbbr2("1");
    QLineEdit* fields[] = {part<QLineEdit>(&dialog, "abbr1Edit"), part<QLineEdit>(&dialog, "abbr2Edit")};
    QLabel* hintLine = part<QLabel>(&dialog, "hintLabel");
    runAnswered(&dialog, [&]() {
        for (const QString& step : steps) {
            // A step is the field digit, then an operation (':' type, '<' erase, '~' type through
            // the window), then the text from index 2 on, e.g. "1:x" types "x" into field 1.
            QLineEdit* field = fields[step.at(0) == QLatin1Char('1') ? 0 : 1];
            field->setFocus(Qt::OtherFocusReason);
            // end(false) moves the cursor to the end without selecting, so typing appends and
            // Backspace removes the last character.
            field->end(false);
            if (step.at(1) == QLatin1Char('<'))
                QTest::keyClick(field, Qt::Key_Backspace);
            else if (step.at(1) == QLatin1Char('~'))
                windowinput::type(window, step.mid(2));
            else
                QTest::keyClicks(field, step.mid(2));
        }
        // The result is not checked here; only the field state left after exec() returns matters.
        dialog.reject();
    });

    QCOMPARE(fields[0]->text(), shown1);
    QCOMPARE(fields[1]->text(), shown2);
    QCOMPARE(dialog.abbr1(), shown1);
    QCOMPARE(dialog.abbr2(), shown2);
    QCOMPARE(fields[0]->styleSheet().contains("color: red"), red1);
    QCOMPARE(fields[1]->styleSheet().contains("color: red"), red2);
    QCOMPARE(hintLine->text().startsWith("max 5-7 chars"), hint);
    if (!hint)
        QCOMPARE(hintLine->text(), QString(" "));
}

void TestDialogs::abbreviationPresets_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored");
    QTest::newRow("fits") << "Dorian" << "Dorian";
    // The preset is cut to the longest leading part typing would accept: 12 letters become the
    // first 7, a blank ends it ("Ab cd" to "Ab"), and a leading blank leaves "".
    QTest::newRow("twelve letters") << "abcdefghijkl" << "abcdefg";
    QTest::newRow("too wide") << "WWWWWWWWWWWW" << "WWWW";
    QTest::newRow("a blank inside") << "Ab cd" << "Ab";
    QTest::newRow("nothing acceptable") << " x" << "";
    QTest::newRow("empty") << "" << "";
}

void TestDialogs::abbreviationPresets()
{
    QFETCH(QString, given);
    QFETCH(QString, stored);

    AddWindow dialog(0, window);
    QCOMPARE(dialog.findRightAbbrText(given), stored);
    dialog.setAbbr1(given);
    dialog.setAbbr2(given);
    QCOMPARE(dialog.abbr1(), stored);
    QCOMPARE(dialog.abbr2(), stored);
    QLineEdit* field = part<QLineEdit>(&dialog, "abbr1Edit");
    QCOMPARE(field->text(), stored);
    // A preset is shortened quietly: no red field, no hint.
    QVERIFY(field->styleSheet().isEmpty());
    // With no hint, the label holds a single space.
    QCOMPARE(part<QLabel>(&dialog, "hintLabel")->text(), QString(" "));
}

void TestDialogs::scaleEntrySave_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QString>("abbr1");
    QTest::addColumn<QString>("typedAbbr2");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");

    // Two categories; the last one, "2 - B", is made current, and acceptance must report it.
    const QStringList cats = {"1 - A", "2 - B"};
    QTest::newRow("complete") << "My scale" << cats << "Dim" << "" << "saveButton" << 1;
    QTest::newRow("empty title") << "" << cats << "Dim" << "" << "saveButton" << -1;
    QTest::newRow("no category") << "My scale" << QStringList() << "Dim" << "" << "saveButton" << -1;
    QTest::newRow("empty abbreviation") << "My scale" << cats << "" << "" << "saveButton" << -1;
    // A typed blank in the second abbreviation leaves that field red, and Save is refused.
    QTest::newRow("a field left red") << "My scale" << cats << "Dim" << " " << "saveButton" << -1;
    // Cancel returns 0 even with an empty title, no categories and a red field.
    QTest::newRow("cancel whatever the fields hold") << "" << QStringList() << "" << " " << "cancelButton" << 0;
}

void TestDialogs::scaleEntrySave()
{
    QFETCH(QString, title);
    QFETCH(QStringList, categories);
    QFETCH(QString, abbr1);
    QFETCH(QString, typedAbbr2);
    QFETCH(QString, button);
    QFETCH(int, result);

    AddWindow dialog(0, window);
    dialog.resize(window->size());
    dialog.setCategoryList(categories);
    // value(size - 1) picks the last category; for the empty list this is value(-1), which returns
    // an empty string.
    dialog.setCurrentCategory(categories.value(categories.size() - 1));
    dialog.setAbbr1(abbr1);
    // The typed blank is refused, so the second abbreviation stays "WH", as the acceptance check
    // expects.
    dialog.setAbbr2("WH");
    dialog.setName(title);
    bool stillRunning = false;
    const int answer = runAnswered(&dialog, [&]() {
        if (!typedAbbr2.isEmpty())
            typeInto(part<QLineEdit>(&dialog, "abbr2Edit"), typedAbbr2);
        QTextEdit* description = part<QTextEdit>(&dialog, "descriptionEdit");
        description->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(description, "Two words");
        // Return inside the description adds a line break instead of saving, giving "Two
        // words\nand more".
        QTest::keyClick(description, Qt::Key_Return);
        QTest::keyClicks(description, "and more");
        clickButton(&dialog, button.toLatin1());
        // A refused Save leaves exec() running; only then does the answer reject it.
        stillRunning = dialog.isRunning();
        if (stillRunning)
            dialog.reject();
    });
    QCOMPARE(stillRunning, result < 0);
    QCOMPARE(answer, qMax(result, 0));
    // The fields are compared only for an accepted form, since a rejected run reports nothing
    // further.
    if (result == 1) {
        QCOMPARE(dialog.name(), title);
        QCOMPARE(dialog.abbr1(), abbr1);
        QCOMPARE(dialog.abbr2(), QString("WH"));
        QCOMPARE(dialog.category(), QString("2 - B"));
        QCOMPARE(dialog.description(), QString("Two words\nand more"));
    }
}

void TestDialogs::scaleEntryFocus_data()
{
    QTest::addColumn<int>("focusField");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("selected");
    QTest::newRow("none: Save") << 0 << "saveButton" << "";
    // Focus numbers 1 to 3 focus a line edit and select all its text, 4 focuses the description,
    // and 0 or an unknown number such as 7 leaves the focus on Save.
    QTest::newRow("title") << 1 << "nameEdit" << "User 1";
    QTest::newRow("first abbreviation") << 2 << "abbr1Edit" << "User";
    QTest::newRow("second abbreviation") << 3 << "abbr2Edit" << "1";
    QTest::newRow("description") << 4 << "descriptionEdit" << "";
    QTest::newRow("unknown number: Save") << 7 << "saveButton" << "";
}

void TestDialogs::scaleEntryFocus()
{
    QFETCH(int, focusField);
    QFETCH(QString, focused);
    QFETCH(QString, selected);

    AddWindow dialog(focusField, window);
    dialog.resize(window->size());
    dialog.setAbbr1("User");
    dialog.setAbbr2("1");
    dialog.setName("User 1");
    QString focusName;
    QString selection;
    bool saveDown = false;
    runAnswered(&dialog, [&]() {
        QWidget* focus = QApplication::focusWidget();
        focusName = focus ? focus->objectName() : QString();
        if (auto* line = qobject_cast<QLineEdit*>(focus))
            selection = line->selectedText();
        // Save's pressed look is read while the dialog runs, before reject() hides it.
        saveDown = part<QPushButton>(&dialog, "saveButton")->isDown();
        dialog.reject();
    });
    QCOMPARE(focusName, focused);
    QCOMPARE(selection, selected);
    // Save is drawn pressed while it keeps the focus; losing it lifts the button.
    QCOMPARE(saveDown, focused == "saveButton");
}

void TestDialogs::scaleEntryKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("result");
    QTest::newRow("Return saves a complete form") << int(Qt::Key_Return) << "T" << 1;
    // Return with an empty title is refused just as Save would be, so the dialog stays running
    // (row -1).
    QTest::newRow("Return checks like Save") << int(Qt::Key_Return) << "" << -1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << "T" << 1;
    QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << "T" << 0;
}

void TestDialogs::scaleEntryKeys()
{
    QFETCH(int, key);
    QFETCH(QString, title);
    QFETCH(int, result);

    AddWindow dialog(0, window);
    dialog.resize(window->size());
    // A single category with no setCurrentCategory is expected to be enough for Return to save.
    dialog.setCategoryList({"A"});
    dialog.setAbbr1("U");
    dialog.setAbbr2("1");
    dialog.setName(title);
    bool stillRunning = false;
    const int answer = runAnswered(&dialog, [&]() {
        invokeKey(&dialog, key);
        stillRunning = dialog.isRunning();
        if (stillRunning)
            dialog.reject();
    });
    QCOMPARE(stillRunning, result < 0);
    QCOMPARE(answer, qMax(result, 0));
}

// QTEST_MAIN creates the QApplication that the window and dialogs need, then runs every slot
// above.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
