/*
 * Builds and runs the dialog for storing a played scale: name, two abbreviations, description and
 * target category laid over a fixed background picture. Abbreviation edits are checked as they are
 * typed against the center screen's library-name rule. A refused edit is put back to the last
 * accepted text, turns the field red and shows the hint. The abbreviation getters return the last
 * accepted texts, and accept will not close while a required field is empty or marked invalid.
 */
#include "dialogs/addwindow.h"

#include "centre/centerscreen.h"
#include "window/mainwnd.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const char* const refusedStyle =
    "QLineEdit { border-width: 2px; border-color: red; color: red; selection-background-color: rgb(255, 187, 184); }";
const char* const acceptedStyle = "QLineEdit { border-width: 0px; color: black; }";

// With no main window or center screen every text is refused; otherwise canBeRightLibraryName
// decides.
bool acceptedAbbreviation(const QString& text)
{
    return mainWnd && mainWnd->centerScreen && mainWnd->centerScreen->canBeRightLibraryName(text);
}

} // namespace

// The invalid flags are set by a refused edit, and cleared by an accepted edit or by exec. The
// lastValid texts are what abbr1 and abbr2 return and what a refused edit is put back to.
struct AddWindowPrivate
{
    bool abbr1Invalid = false;
    bool abbr2Invalid = false;
    // Values 1 to 4 focus the name, first abbreviation, second abbreviation or description in
    // showEvent; any other value leaves the focus on Save.
    int focusField = 0;
    QString hintText;
    QString lastValidAbbr1;
    QString lastValidAbbr2;
    QLineEdit* nameEdit = nullptr;
    QLineEdit* abbr1Edit = nullptr;
    QLineEdit* abbr2Edit = nullptr;
    QLabel* hintLabel = nullptr;
    QComboBox* categoryBox = nullptr;
    QTextEdit* descriptionEdit = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* cancelButton = nullptr;
};

AddWindow::AddWindow(int focusField, QWidget* parent) : AbstractDialog(parent), d(new AddWindowPrivate)
{
    initialize();
    d->focusField = focusField;
    d->hintText = tr("max 5-7 chars allowed(width-dependant), no SPACE, \"A-Z\",\"a-z\" and special chars only "
                     "\"*?()+/-#0123456789\"");
}

AddWindow::~AddWindow()
{
    delete d;
}

void AddWindow::initialize()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    auto* picture = new QLabel();
    picture->setPixmap(QPixmap(QStringLiteral(":/Resources/Background/addWindow_background.png")));
    picture->setFixedSize(622, 355);
    picture->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(picture, 1, 1, Qt::AlignCenter);

    auto lineEdit = [](const char* name) {
        auto* edit = new QLineEdit();
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    d->abbr1Edit = lineEdit("abbr1Edit");
    // These texts are set before the textChanged connections exist, so they are not checked and
    // leave lastValidAbbr1 and lastValidAbbr2 empty. accept refuses until setAbbr1 and setAbbr2,
    // or an accepted edit, fill them.
    d->abbr1Edit->setText(QStringLiteral("User"));
    d->abbr2Edit = lineEdit("abbr2Edit");
    d->abbr2Edit->setText(QStringLiteral("1"));
    // The rule lets through texts up to 33 pixels wide in 8-pixel Arial; in
    // the dialog's own font those would not fit the narrow fields.
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(10);
    for (QLineEdit* abbreviation : {d->abbr1Edit, d->abbr2Edit}) {
        abbreviation->setFont(small);
        abbreviation->setMinimumHeight(18);
        abbreviation->setMaximumHeight(18);
        abbreviation->setAlignment(Qt::AlignCenter);
    }
    d->nameEdit = lineEdit("nameEdit");
    d->nameEdit->setMinimumWidth(207);
    d->nameEdit->setMinimumHeight(18);
    d->nameEdit->setMaximumHeight(18);
    d->nameEdit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    d->categoryBox = new QComboBox();
    d->categoryBox->setObjectName(QStringLiteral("categoryBox"));
    d->categoryBox->setMinimumWidth(238);

    d->descriptionEdit = new QTextEdit();
    d->descriptionEdit->setObjectName(QStringLiteral("descriptionEdit"));
    d->descriptionEdit->setAcceptRichText(false);
    d->descriptionEdit->setPlaceholderText(tr("(no description)"));
    d->descriptionEdit->setFixedSize(343, 100);
    d->descriptionEdit->setContentsMargins(0, 0, 0, 0);

    d->cancelButton = new QPushButton(tr("Cancel"));
    d->cancelButton->setObjectName(QStringLiteral("cancelButton"));
    d->saveButton = new QPushButton(tr("Save"));
    d->saveButton->setObjectName(QStringLiteral("saveButton"));
    d->saveButton->setContentsMargins(0, 0, 0, 0);

    d->hintLabel = new QLabel(QStringLiteral(" "));
    d->hintLabel->setObjectName(QStringLiteral("hintLabel"));
    d->hintLabel->setAlignment(Qt::AlignCenter);
    d->hintLabel->setStyleSheet(QStringLiteral("QLabel { color:red; font-size: 9px; padding: 0px; }"));
    d->hintLabel->setMinimumHeight(10);
    d->hintLabel->setMinimumWidth(490);

    auto* form = new QVBoxLayout(picture);
    form->setSpacing(10);
    // The margins place the form over the drawn areas of the 622 by 355 background.
    form->setContentsMargins(60, 60, 54, 52);

    auto* titleRow = new QHBoxLayout();
    titleRow->setContentsMargins(82, 0, 8, 0);
    titleRow->addWidget(d->nameEdit);
    titleRow->addItem(new QSpacerItem(146, 10, QSizePolicy::Fixed, QSizePolicy::Fixed));
    auto* abbreviations = new QVBoxLayout();
    abbreviations->setSpacing(0);
    abbreviations->setContentsMargins(0, 0, 0, 0);
    abbreviations->addWidget(d->abbr1Edit);
    abbreviations->addWidget(d->abbr2Edit);
    titleRow->addLayout(abbreviations);
    form->addLayout(titleRow);

    auto* descriptionRow = new QHBoxLayout();
    descriptionRow->setSpacing(0);
    descriptionRow->setContentsMargins(0, 0, 0, 0);
    descriptionRow->addWidget(d->descriptionEdit);
    form->addLayout(descriptionRow);

    auto* categoryRow = new QHBoxLayout();
    categoryRow->setSpacing(14);
    categoryRow->setContentsMargins(83, 0, 2, 0);
    categoryRow->addWidget(d->categoryBox);
    categoryRow->addItem(new QSpacerItem(26, 10, QSizePolicy::Fixed, QSizePolicy::Fixed));
    categoryRow->addWidget(d->cancelButton);
    categoryRow->addWidget(d->saveButton);
    form->addLayout(categoryRow);

    auto* hintRow = new QVBoxLayout();
    hintRow->setSpacing(0);
    hintRow->setContentsMargins(0, 0, 0, 0);
    hintRow->addWidget(d->hintLabel);
    form->addLayout(hintRow);

    form->addItem(new QSpacerItem(100, 37, QSizePolicy::Fixed, QSizePolicy::Expanding));

    connect(d->saveButton, SIGNAL(clicked()), this, SLOT(accept()));
    connect(d->cancelButton, SIGNAL(clicked()), this, SLOT(reject()));
    connect(d->abbr1Edit, &QLineEdit::textChanged, this, &AddWindow::abbr1TextChange);
    connect(d->abbr2Edit, &QLineEdit::textChanged, this, &AddWindow::abbr2TextChange);
    // Return, Enter and Escape reach the dialog through the main window's special-key signal, not
    // through the fields.
    if (mainWnd)
        connect(mainWnd, &MainWnd::specialKeyPressed, this, &AddWindow::specialKeyPress);
}

int AddWindow::exec()
{
    // Flags left from an earlier run are cleared. Save gets the focus here, and showEvent may move
    // it to the field chosen by focusField.
    d->abbr1Invalid = false;
    d->abbr2Invalid = false;
    d->saveButton->setFocus(Qt::OtherFocusReason);
    return AbstractDialog::exec();
}

void AddWindow::showEvent(QShowEvent* event)
{
    d->saveButton->setDown(true);
    switch (d->focusField) {
    case 1:
        d->nameEdit->setFocus(Qt::OtherFocusReason);
        d->nameEdit->selectAll();
        break;
    case 2:
        d->abbr1Edit->setFocus(Qt::OtherFocusReason);
        d->abbr1Edit->selectAll();
        break;
    case 3:
        d->abbr2Edit->setFocus(Qt::OtherFocusReason);
        d->abbr2Edit->selectAll();
        break;
    case 4:
        d->descriptionEdit->setFocus(Qt::OtherFocusReason);
        break;
    default:
        break;
    }
    AbstractDialog::showEvent(event);
}

void AddWindow::accept()
{
    // Closing needs a name, a category and non-empty accepted abbreviations, with neither field
    // marked invalid; otherwise the click is ignored and the dialog stays open.
    if (d->nameEdit->text().isEmpty() || d->categoryBox->currentText().isEmpty() || d->lastValidAbbr1.isEmpty()
        || d->lastValidAbbr2.isEmpty() || d->abbr1Invalid || d->abbr2Invalid)
        return;
    AbstractDialog::accept();
}

void AddWindow::setName(const QString& name)
{
    d->nameEdit->setText(name);
}

void AddWindow::setAbbr1(const QString& text)
{
    // The text is shortened until the rule accepts it. Example: a nine-character text is refused
    // until it is down to seven characters, and then further while it is too wide. Signals are
    // blocked so the change does not re-run checkAbbreviation, and the earlier blocking state is
    // restored afterwards.
    d->lastValidAbbr1 = findRightAbbrText(text);
    const bool blocked = d->abbr1Edit->blockSignals(true);
    d->abbr1Edit->setText(d->lastValidAbbr1);
    d->abbr1Edit->blockSignals(blocked);
}

void AddWindow::setAbbr2(const QString& text)
{
    d->lastValidAbbr2 = findRightAbbrText(text);
    const bool blocked = d->abbr2Edit->blockSignals(true);
    d->abbr2Edit->setText(d->lastValidAbbr2);
    d->abbr2Edit->blockSignals(blocked);
}

void AddWindow::setDescription(const QString& text)
{
    d->descriptionEdit->setPlainText(text);
}

void AddWindow::setCategoryList(const QStringList& names)
{
    d->categoryBox->clear();
    d->categoryBox->addItems(names);
    // With no names the index is -1, so category() returns an empty text and accept refuses.
    d->categoryBox->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

void AddWindow::setCurrentCategory(const QString& name)
{
    const int index = d->categoryBox->findText(name);
    // A name not in the list leaves the current choice as it was.
    if (index >= 0)
        d->categoryBox->setCurrentIndex(index);
}

QString AddWindow::name() const
{
    return d->nameEdit->text();
}

QString AddWindow::abbr1() const
{
    return d->lastValidAbbr1;
}

QString AddWindow::abbr2() const
{
    return d->lastValidAbbr2;
}

QString AddWindow::category() const
{
    return d->categoryBox->currentText();
}

QString AddWindow::description() const
{
    return d->descriptionEdit->toPlainText();
}

QString AddWindow::findRightAbbrText(const QString& text) const
{
    QString shortened = text;
    // Characters are chopped from the end. The empty text passes the rule whenever a scene exists,
    // and the loop also stops at empty when every text is refused.
    while (!shortened.isEmpty() && !acceptedAbbreviation(shortened))
        shortened.chop(1);
    return shortened;
}

void AddWindow::specialKeyPress(int key)
{
    // The keypad modifier is masked out so that the keypad's Enter counts as pressed without
    // modifiers.
    const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && held == Qt::NoModifier)
        accept();
    else if (key == Qt::Key_Escape)
        reject();
}

void AddWindow::abbr1TextChange(QString text)
{
    // Only this field's own signal is checked, since the slot can be called from elsewhere.
    if (sender() == d->abbr1Edit)
        checkAbbreviation(1, text);
}

void AddWindow::abbr2TextChange(QString text)
{
    if (sender() == d->abbr2Edit)
        checkAbbreviation(2, text);
}

void AddWindow::checkAbbreviation(int field, const QString& text)
{
    QLineEdit* edit = field == 1 ? d->abbr1Edit : d->abbr2Edit;
    QString& lastValid = field == 1 ? d->lastValidAbbr1 : d->lastValidAbbr2;
    bool& invalid = field == 1 ? d->abbr1Invalid : d->abbr2Invalid;
    // The other field's state decides below whether the hint may be cleared.
    const bool otherInvalid = field == 1 ? d->abbr2Invalid : d->abbr1Invalid;

    if (!acceptedAbbreviation(text)) {
        edit->setStyleSheet(QLatin1String(refusedStyle));
        // Put back without checking again, so the field stays red.
        const bool blocked = edit->blockSignals(true);
        edit->setText(lastValid);
        edit->blockSignals(blocked);
        invalid = true;
        d->hintLabel->setText(d->hintText);
        d->hintLabel->setVisible(true);
        return;
    }
    // An accepted text becomes the one that abbr1 or abbr2 returns and that a later refused edit
    // is put back to.
    lastValid = text;
    edit->setStyleSheet(QLatin1String(acceptedStyle));
    invalid = false;
    // The hint stays while the other field is still refused. A single space is used rather than an
    // empty text.
    if (!otherInvalid)
        d->hintLabel->setText(QStringLiteral(" "));
}
