/*
 * Wraps the alert panel in a full-size overlay. The panel is fixed at 428 by 215 and centred in
 * the grid, and its OK and Cancel signals end the dialog. Return, Enter and Escape relayed by the
 * main window do the same.
 */
#include "dialogs/alertwidget.h"

#include "window/mainwnd.h"

#include <QGridLayout>
#include <QGuiApplication>

AlertWidget::AlertWidget(const QString& title, const QString& messageText, const QString& okText,
                         const QString& cancelText, alert_type type, QWidget* parent)
    : AbstractDialog(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    messageBox = new AlertMessageBoxWidget(title, messageText, okText, cancelText, type, parent);
    messageBox->setFixedSize(428, 215);
    messageBox->setContentsMargins(33, 25, 25, 25);
    // Adding the panel to this dialog's layout makes the dialog its parent, whatever parent the
    // panel was created with.
    grid->addWidget(messageBox, 1, 1, Qt::AlignCenter);

    connect(messageBox, SIGNAL(sgOk()), this, SLOT(accept()));
    connect(messageBox, SIGNAL(sgCancel()), this, SLOT(reject()));
    if (mainWnd)
        connect(mainWnd, &MainWnd::specialKeyPressed, this, &AlertWidget::specialKeyPress);
}

void AlertWidget::accept()
{
    messageBox->setFocus(Qt::OtherFocusReason);
    AbstractDialog::accept();
    // Closing also queues the layout for deletion; the panel itself stays a child of the dialog.
    if (layout())
        layout()->deleteLater();
}

void AlertWidget::reject()
{
    AbstractDialog::reject();
    if (layout())
        layout()->deleteLater();
}

void AlertWidget::onMainAppClosed()
{
    reject();
}

void AlertWidget::specialKeyPress(int key)
{
    // Masking the keypad flag lets keypad Enter count as unmodified, so Shift+Return does nothing,
    // while Escape rejects whatever modifiers are held.
    const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && held == Qt::NoModifier)
        accept();
    else if (key == Qt::Key_Escape)
        reject();
}
