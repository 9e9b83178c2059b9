/*
 * Shows a prompt and one text field over the message background picture, with Cancel and an OK
 * button whose title the caller sets. initialize builds the widgets once and keeps them in the
 * private struct, and the setters and getters read and write them directly. OK, Cancel, Return,
 * Enter and Escape end the dialog through accept and reject.
 */
#include "dialogs/changedialog.h"

#include "window/mainwnd.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

// Holds only pointers; the widgets belong to the Qt object tree through their layouts.
struct ChangeDialogPrivate
{
    QLineEdit* lineEdit = nullptr;
    QLabel* promptLabel = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
};

ChangeDialog::ChangeDialog(MainWnd* parent) : AbstractDialog(parent), d(new ChangeDialogPrivate)
{
    initialize();
}

ChangeDialog::~ChangeDialog()
{
    // Deletes just the pointer holder; the widgets are destroyed with the dialog.
    delete d;
}

void ChangeDialog::initialize()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* picture = new QLabel();
    picture->setPixmap(QPixmap(QStringLiteral(":/Resources/Background/message_background.png")));
    // The picture is a fixed 428 by 215 label centred in the full-size grid. The column below is
    // laid out on the label itself, so the controls sit over the picture.
    picture->setFixedSize(428, 215);
    picture->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(picture, 1, 1, Qt::AlignCenter);

    auto* column = new QVBoxLayout(picture);
    column->setSpacing(10);
    column->setContentsMargins(55, 45, 55, 35);

    d->promptLabel = new QLabel();
    d->promptLabel->setObjectName(QStringLiteral("promptLabel"));
    QFont bold = d->promptLabel->font();
    // A weight of 75 is bold on Qt's 0 to 99 weight scale.
    bold.setWeight(75);
    d->promptLabel->setFont(bold);

    d->lineEdit = new QLineEdit();
    d->lineEdit->setObjectName(QStringLiteral("lineEdit"));

    d->cancelButton = new QPushButton(tr("Cancel"));
    d->cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // OK starts with no text until setOkButtonTitle gives it one.
    d->okButton = new QPushButton();
    d->okButton->setObjectName(QStringLiteral("okButton"));

    // Spacers with a fixed width and a preferred height of 100 above and below share the leftover
    // height, which keeps the prompt and field between them.
    column->addItem(new QSpacerItem(30, 100, QSizePolicy::Fixed, QSizePolicy::Preferred));
    column->addWidget(d->promptLabel);
    column->addWidget(d->lineEdit);
    column->addItem(new QSpacerItem(30, 100, QSizePolicy::Fixed, QSizePolicy::Preferred));

    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(0, 20, 0, 0);
    buttons->setSpacing(10);
    buttons->addStretch();
    buttons->addItem(new QSpacerItem(150, 10, QSizePolicy::Maximum, QSizePolicy::Fixed));
    buttons->addWidget(d->cancelButton);
    buttons->addWidget(d->okButton);
    column->addLayout(buttons);

    setMinimumSize(200, 130);

    d->okButton->setDown(true);
    d->lineEdit->setFocus(Qt::OtherFocusReason);

    connect(d->okButton, SIGNAL(clicked()), this, SLOT(accept()));
    connect(d->cancelButton, SIGNAL(clicked()), this, SLOT(reject()));
    if (mainWnd)
        connect(mainWnd, &MainWnd::specialKeyPressed, this, &ChangeDialog::specialKeyPress);
}

void ChangeDialog::setLabel(const QString& text)
{
    d->promptLabel->setText(text);
}

QString ChangeDialog::label() const
{
    return d->promptLabel->text();
}

void ChangeDialog::setText(const QString& text)
{
    d->lineEdit->setText(text);
}

QString ChangeDialog::text() const
{
    return d->lineEdit->text();
}

void ChangeDialog::setOkButtonTitle(const QString& title)
{
    d->okButton->setText(title);
}

void ChangeDialog::specialKeyPress(int key)
{
    const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers() & ~Qt::KeypadModifier;
    // This follows the alert's rule: Return or Enter with no modifier other than the keypad flag
    // accepts, and Escape rejects.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && held == Qt::NoModifier)
        accept();
    else if (key == Qt::Key_Escape)
        reject();
}
