#include <QtTest>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <functional>

#include "dialogs/alertwidget.h"
#include "window/mainwnd.h"

using Answer = std::function<void(AlertWidget*)>;
Q_DECLARE_METATYPE(Answer)

namespace {

// The buttons of the panel, left to right.
QList<QPushButton*> buttonsOf(AlertWidget* alert)
{
    QList<QPushButton*> buttons = alert->messageBox->findChildren<QPushButton*>();
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton* a, QPushButton* b) { return a->geometry().x() < b->geometry().x(); });
    return buttons;
}

QPushButton* buttonNamed(AlertWidget* alert, const QString& text)
{
    for (QPushButton* button : alert->messageBox->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

void invokeKey(AlertWidget* alert, int key)
{
    QMetaObject::invokeMethod(alert, "specialKeyPress", Q_ARG(int, key));
}

} // namespace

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

private:
    MainWnd* window = nullptr;
    // Runs the alert's exec(); while it waits, records the running state and
    // then gives the answer.
    int run(AlertWidget* alert, const Answer& answer);
    bool openWhileRunning = false;
    bool visibleWhileRunning = false;
};

void TestDialogs::initTestCase()
{
    window = new MainWnd();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

int TestDialogs::run(AlertWidget* alert, const Answer& answer)
{
    openWhileRunning = false;
    visibleWhileRunning = false;
    QPointer<AlertWidget> guard(alert);
    QTimer::singleShot(0, alert, [this, alert, answer]() {
        openWhileRunning = window->dialogOpen;
        visibleWhileRunning = alert->isVisible();
        answer(alert);
    });
    // A safety net: an answer that does not close the alert fails the test
    // instead of hanging it.
    QTimer::singleShot(5000, window, [guard]() {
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
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("ok default") << "" << "<b>Sure?</b>" << "" << "" << QStringList{"Ok"}
                                << QStringList{"(icon)", "<b>Sure?</b>"};
    QTest::newRow("cancel left of ok") << "" << "Text" << "Delete" << "Cancel"
                                       << QStringList{"Cancel", "Delete"} << QStringList{"(icon)", "Text"};
    QTest::newRow("title row") << "Title" << "Text" << "" << "" << QStringList{"Ok"}
                               << QStringList{"Title", "(icon)", "Text"};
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
    QVERIFY(found.last()->geometry().right() > alert.messageBox->width() / 2);

    QList<QLabel*> found2 = alert.messageBox->findChildren<QLabel*>();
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
    QVERIFY((alert.messageBox->geometry().center() - alert.rect().center()).manhattanLength() <= 1);
}

void TestDialogs::execAnswers_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("result");

    QTest::newRow("click ok") << Answer([](AlertWidget* a) { QTest::mouseClick(buttonNamed(a, "Delete"), Qt::LeftButton); })
                              << 1;
    QTest::newRow("click cancel")
        << Answer([](AlertWidget* a) { QTest::mouseClick(buttonNamed(a, "Cancel"), Qt::LeftButton); }) << 0;
    QTest::newRow("Return key") << Answer([](AlertWidget* a) { invokeKey(a, Qt::Key_Return); }) << 1;
    QTest::newRow("keypad Enter key") << Answer([](AlertWidget* a) { invokeKey(a, Qt::Key_Enter); }) << 1;
    QTest::newRow("Escape key") << Answer([](AlertWidget* a) { invokeKey(a, Qt::Key_Escape); }) << 0;
    QTest::newRow("Shift+Return does nothing") << Answer([](AlertWidget* a) {
        QTest::keyPress(a, Qt::Key_Shift, Qt::ShiftModifier);
        invokeKey(a, Qt::Key_Return);
        QTest::keyRelease(a, Qt::Key_Shift);
        QVERIFY(a->isRunning());
        a->reject();
    }) << 0;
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

    AlertWidget alert("", "<h4>Delete?</h4>", "Delete", "Cancel", alert_warning, window);
    alert.resize(window->size());
    QVERIFY(!alert.isVisible());
    QCOMPARE(run(&alert, answer), result);
    QVERIFY(openWhileRunning);
    QVERIFY(visibleWhileRunning);
    QVERIFY(!window->dialogOpen);
    QVERIFY(!alert.isVisible());
}

void TestDialogs::keysThroughWindowCannotCloseIt()
{
    AlertWidget alert("", "Text", "", "Cancel", alert_warning, window);
    alert.resize(window->size());
    bool stillRunning = false;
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
    QPointer<AlertWidget> alert = new AlertWidget("", "Text", "", "", alert_warning, window);
    alert->resize(window->size());
    bool rejected = false;
    connect(alert, &AbstractDialog::rejected, this, [&rejected]() { rejected = true; });
    QCOMPARE(run(alert, [](AlertWidget* a) { delete a; }), 0);
    QVERIFY(alert.isNull());
    QVERIFY(rejected);
    QVERIFY(!window->dialogOpen);
}

void TestDialogs::shownWithoutWaiting()
{
    // The way a failed port is reported: shown, not run; OK hides it.
    auto* alert = new AlertWidget("", "Port failed", "", "", alert_warning, window);
    alert->resize(window->size());
    alert->show();
    QVERIFY(!window->dialogOpen);
    QVERIFY(alert->isVisible());
    QTest::mouseClick(buttonNamed(alert, "Ok"), Qt::LeftButton);
    QVERIFY(!alert->isVisible());
    QVERIFY(!window->dialogOpen);
    delete alert;
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
