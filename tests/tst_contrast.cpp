#include <QtTest>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtMath>
#include <functional>

#include "dialogs/alertwidget.h"
// The library's editing dialogs join the measurements once they are built.
#if __has_include("dialogs/changedialog.h")
#include "dialogs/changedialog.h"
#define HAVE_NAME_DIALOG 1
#endif
#if __has_include("dialogs/addwindow.h")
#include "dialogs/addwindow.h"
#define HAVE_SCALE_ENTRY_DIALOG 1
#endif
#include "headers/headercontroller.h"
#include "window/mainwnd.h"

// Text written on our own pictures (the alert panel, the header menu, the
// dialogs' faceplates) must read at a contrast ratio of at least 4.5:1
// against what lies behind it. Each case renders the real widget twice, once
// as it is and once with the text made transparent, so the measurement sees
// exactly the colour the palettes and style sheets give the text and exactly
// the picture behind it.

namespace {

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : qPow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb rgb)
{
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double ratio(double a, double b)
{
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

int difference(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

struct Measure
{
    int textPixels = 0;
    double contrast = 0.0;
};

// Compares `shown` with `blank` (the same rendering without the text) inside
// `area`. The text's colour is the most extreme pixel of its strokes; the
// result is its contrast against the background pixel behind the text that
// comes closest to it.
Measure measure(const QImage& shown, const QImage& blank, const QRect& area)
{
    Measure m;
    QVector<QPoint> text;
    double darker = 0.0;
    const QRect inside = area.intersected(shown.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (difference(shown.pixel(x, y), blank.pixel(x, y)) > 48) {
                text << QPoint(x, y);
                darker += luminance(shown.pixel(x, y)) < luminance(blank.pixel(x, y)) ? 1 : -1;
            }
    m.textPixels = text.size();
    if (text.isEmpty())
        return m;
    double ink = darker > 0 ? 1.0 : 0.0;
    for (const QPoint& p : text) {
        const double l = luminance(shown.pixel(p));
        ink = darker > 0 ? qMin(ink, l) : qMax(ink, l);
    }
    m.contrast = 1e9;
    for (const QPoint& p : text)
        m.contrast = qMin(m.contrast, ratio(ink, luminance(blank.pixel(p))));
    return m;
}

// Renders `top` with and without the text of `holder` and measures the text
// inside `area` (in `top`'s coordinates). `hide` is the style sheet rule that
// makes the holder's text transparent and outranks its own colour rules.
Measure measureWidgetText(QWidget* top, QWidget* holder, const QRect& area,
                          const QString& hide = QStringLiteral("* { color: transparent; }\n"
                                                               "QLabel { color: transparent; }\n"
                                                               "QPushButton { color: transparent; }"))
{
    // Both renderings follow one fresh application of the style sheet, so
    // the widget lays itself out the same way for both.
    const QString sheet = holder->styleSheet();
    holder->setStyleSheet(sheet + QStringLiteral("\n"));
    const QImage shown = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
    holder->setStyleSheet(sheet + QLatin1Char('\n') + hide);
    const QImage blank = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
    holder->setStyleSheet(sheet);
    return measure(shown, blank, area);
}

QRect areaIn(QWidget* top, QWidget* child)
{
    return QRect(child->mapTo(top, QPoint(0, 0)), child->size());
}

} // namespace

using Probe = std::function<Measure(MainWnd*)>;
Q_DECLARE_METATYPE(Probe)

class TestContrast : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textReads_data();
    void textReads();
    void disabledMenuEntryReadsFainter();

private:
    MainWnd* window = nullptr;
};

namespace {

// The "Erase all" question as the header menu asks it.
const QString eraseQuestion = QStringLiteral(
    "<h4>Are you sure you want to permanently erase the settings in all Headers?</h4>"
    "<h6>You can't undo this operation.</h6>");

// One text of the alert panel: its title, its message or one of its buttons.
Measure alertText(MainWnd* window, const std::function<QWidget*(AlertMessageBoxWidget*)>& pick)
{
    AlertWidget alert(QStringLiteral("Erase all"), eraseQuestion, QStringLiteral("Erase All"),
                      QStringLiteral("Cancel"), alert_warning, window);
    alert.resize(window->size());
    alert.show();
    QCoreApplication::processEvents();
    QWidget* holder = pick(alert.messageBox);
    if (!holder)
        return Measure();
    return measureWidgetText(alert.messageBox, holder, areaIn(alert.messageBox, holder));
}

QLabel* labelWith(AlertMessageBoxWidget* panel, const QString& part)
{
    for (QLabel* label : panel->findChildren<QLabel*>())
        if (label->text().contains(part))
            return label;
    return nullptr;
}

QPushButton* buttonWith(QWidget* panel, const QString& text)
{
    for (QPushButton* button : panel->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// One entry of the header menu, rendered as the menu shows it, highlighted or
// not; the paste entry is enabled as after a copy.
Measure menuEntry(MainWnd* window, QAction* HeaderController::*field, bool highlighted, bool enabled = true)
{
    QMenu* menu = window->headerController->menu;
    QAction* action = window->headerController->*field;
    const bool wasEnabled = action->isEnabled();
    action->setEnabled(enabled);
    menu->popup(QPoint(10, 10));
    if (!QTest::qWaitForWindowExposed(menu))
        return Measure();
    menu->setActiveAction(highlighted ? action : nullptr);
    QCoreApplication::processEvents();
    const Measure m =
        measureWidgetText(menu, menu, menu->actionGeometry(action),
                          QStringLiteral("QMenu::item { color: transparent; }\n"
                                         "QMenu::item:selected { color: transparent; }\n"
                                         "QMenu::item:disabled { color: transparent; }"));
    menu->hide();
    action->setEnabled(wasEnabled);
    return m;
}

#if defined(HAVE_NAME_DIALOG) || defined(HAVE_SCALE_ENTRY_DIALOG)
QLabel* labelShowing(QWidget* dialog, const QString& text)
{
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->text() == text)
            return label;
    return nullptr;
}
#endif

#ifdef HAVE_NAME_DIALOG
// The prompt and the buttons of the name dialog, as the new-category flow
// fills it.
Measure nameDialogText(MainWnd* window, const QString& part)
{
    ChangeDialog dialog(window);
    dialog.setLabel(QStringLiteral("Choose a name for the new Category:"));
    dialog.setOkButtonTitle(QStringLiteral("Create"));
    dialog.resize(window->size());
    dialog.show();
    QCoreApplication::processEvents();
    QWidget* holder = labelShowing(&dialog, part);
    if (!holder)
        holder = buttonWith(&dialog, part);
    if (!holder)
        return Measure();
    return measureWidgetText(&dialog, holder, areaIn(&dialog, holder));
}
#endif

#ifdef HAVE_SCALE_ENTRY_DIALOG
// The scale entry form's red hint line, showing the abbreviation rule as it
// does after a refused change.
Measure scaleEntryHint(MainWnd* window)
{
    AddWindow dialog(0, window);
    dialog.resize(window->size());
    dialog.show();
    QCoreApplication::processEvents();
    QLabel* hint = labelShowing(&dialog, QStringLiteral(" "));
    if (!hint)
        return Measure();
    hint->setText(QStringLiteral("max 5-7 chars allowed(width-dependant), no SPACE"));
    QCoreApplication::processEvents();
    return measureWidgetText(&dialog, hint, areaIn(&dialog, hint));
}
#endif

} // namespace

void TestContrast::initTestCase()
{
    window = new MainWnd();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void TestContrast::textReads_data()
{
    QTest::addColumn<Probe>("probe");

    QTest::newRow("alert title") << Probe([](MainWnd* w) {
        return alertText(w, [](AlertMessageBoxWidget* p) { return labelWith(p, "Erase all"); });
    });
    QTest::newRow("alert question and its small print") << Probe([](MainWnd* w) {
        return alertText(w, [](AlertMessageBoxWidget* p) { return labelWith(p, "undo"); });
    });
    QTest::newRow("alert OK button") << Probe([](MainWnd* w) {
        return alertText(w, [](AlertMessageBoxWidget* p) { return buttonWith(p, "Erase All"); });
    });
    QTest::newRow("alert Cancel button") << Probe([](MainWnd* w) {
        return alertText(w, [](AlertMessageBoxWidget* p) { return buttonWith(p, "Cancel"); });
    });
    QTest::newRow("menu entry") << Probe([](MainWnd* w) {
        return menuEntry(w, &HeaderController::copyAction, false);
    });
    QTest::newRow("menu entry at the foot") << Probe([](MainWnd* w) {
        return menuEntry(w, &HeaderController::eraseAllAction, false);
    });
    QTest::newRow("highlighted menu entry") << Probe([](MainWnd* w) {
        return menuEntry(w, &HeaderController::lockBothAction, true);
    });
#ifdef HAVE_NAME_DIALOG
    QTest::newRow("name dialog prompt") << Probe([](MainWnd* w) {
        return nameDialogText(w, QStringLiteral("Choose a name for the new Category:"));
    });
    QTest::newRow("name dialog button") << Probe([](MainWnd* w) {
        return nameDialogText(w, QStringLiteral("Create"));
    });
#endif
#ifdef HAVE_SCALE_ENTRY_DIALOG
    QTest::newRow("scale entry hint line") << Probe([](MainWnd* w) { return scaleEntryHint(w); });
#endif
}

void TestContrast::textReads()
{
    QFETCH(Probe, probe);
    const Measure m = probe(window);
    QVERIFY2(m.textPixels > 20, "no text found where it should be");
    QVERIFY2(m.contrast >= 4.5, qPrintable(QString("contrast %1:1").arg(m.contrast, 0, 'f', 2)));
}

// A disabled entry may read fainter (it needs no contrast of its own), but
// never better than the entries that can be chosen.
void TestContrast::disabledMenuEntryReadsFainter()
{
    const Measure enabled = menuEntry(window, &HeaderController::pasteAction, false, true);
    const Measure disabled = menuEntry(window, &HeaderController::pasteAction, false, false);
    QVERIFY(enabled.textPixels > 20 && disabled.textPixels > 20);
    QVERIFY2(disabled.contrast < enabled.contrast,
             qPrintable(QString("disabled %1:1, enabled %2:1").arg(disabled.contrast).arg(enabled.contrast)));
}

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
