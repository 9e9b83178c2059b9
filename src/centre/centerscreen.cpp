/*
 * Drives the centre display of the main window: a table per mode switches which labels, buttons
 * and overlays are visible, and the mode setters other than the library overlay record the mode in
 * sceneType (Credits through startCreditText) and tell the window. The credits mode lays parsed
 * credit lines into the graphics scene, and a 50 ms timer scrolls them up, restarting the set when
 * the last line has passed. The port lists pass their selected rows to the window a moment after
 * rows are added. The library browser rebuilds the category and scale lists from the window's
 * DatabaseLibrary on each update, and the description pane renders the current scale's record as
 * escaped HTML.
 */
#include "centre/centerscreen.h"

#include "centre/categorylistwidget.h"
#include "centre/descriptioneditor.h"
#include "centre/librarybutton.h"
#include "centre/righttracker.h"
#include "centre/scalelistwidget.h"
#include "engine/scalekeycontroller.h"
#include "window/mainwnd.h"

#include <QDebug>
#include <QFile>
#include <QFont>
#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>

namespace {

// The selection is confirmed to the window a moment after each row is added.
constexpr int delayedSelectMs = 200;

// Longest credit line shown as it is; longer ones are re-wrapped.
const int creditLineLimit = 45;

QPixmap libraryButtonPicture(const QString& name)
{
    return QPixmap(QStringLiteral(":/Resources/LibraryScreen/Buttons/") + name);
}

QString scaleMask()
{
    // The scale modifier of the window's controller, or an empty string while there is no
    // controller.
    auto* scales = mainWnd->scaleKeyController();
    return scales ? scales->scaleModifier() : QString();
}

} // namespace

CenterScreen::CenterScreen(QGraphicsScene* scene) : QWidget(nullptr), scene(scene)
{
    creditTimer = new QTimer(this);
    // Ticks every 50 ms once startCreditText starts it; UniqueConnection keeps moveCreditsText
    // from being connected twice.
    connect(creditTimer, &QTimer::timeout, this, &CenterScreen::moveCreditsText, Qt::UniqueConnection);
    creditTimer->setInterval(50);
}

QString CenterScreen::readStyleSheet(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // A file that cannot be opened gives an empty sheet; otherwise only the bytes before the first
    // zero byte are kept, so zero padding never reaches the style sheet parser.
    QByteArray bytes = file.readAll();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(bytes);
}

// ---------------------------------------------------------------- modes

void CenterScreen::showModeElements(Elements mode)
{
    struct Shown
    {
        bool ports, edition, logoAndAbout, modeButtons, manual, webButtons;
    };
    // A row per value of Elements, in its order.
    static constexpr Shown table[] = {
        //  ports  edition logo+about mode   manual web
        {false, false, true, true, true, true}, // Default
        {false, false, true, false, false, false}, // Clean
        {true, false, false, true, true, false}, // MIDI I/O
        {false, true, false, true, true, true}, // Credits
        {false, false, false, false, false, false}, // library overlay
    };
    // The mode indexes the table directly, so a new Elements value needs a row at the same
    // position; the library overlay row hides every element.
    const Shown& shown = table[int(mode)];
    showMIDIPortsListView(shown.ports);
    editionLabel->setVisible(shown.edition);
    logo->setVisible(shown.logoAndAbout);
    about->setVisible(shown.logoAndAbout);
    centerButtons[0]->setVisible(shown.modeButtons);
    centerButtons[1]->setVisible(shown.modeButtons);
    centerButtons[2]->setVisible(shown.manual);
    // Buttons 3 to 5 share one flag.
    for (int i = 3; i < 6; ++i)
        centerButtons[i]->setVisible(shown.webButtons);
}

void CenterScreen::setSceneDefault()
{
    // Closes the overlay and the credits, unchecks both mode buttons, shows the open-access state
    // again and clears libraryShown.
    showLibraryView(false);
    hideCreditText();
    showModeElements(Elements::Default);
    centerButtons[0]->setChecked(false);
    centerButtons[1]->setChecked(false);
    labelBottom->hide();
    scaleAdd->show();
    accessOpen->show();
    accessClose->hide();
    libraryShown = false;
    sceneType = SceneDefault;
    mainWnd->didCenterSceneChange();
}

void CenterScreen::setSceneClean()
{
    showLibraryView(false);
    hideCreditText();
    showModeElements(Elements::Clean);
    logo->setFocus(Qt::OtherFocusReason);
    sceneType = SceneClean;
    mainWnd->didCenterSceneChange();
}

void CenterScreen::setSceneMIDIinOut()
{
    showLibraryView(false);
    hideCreditText();
    showModeElements(Elements::MIDIinOut);
    centerButtons[0]->setChecked(true);
    centerButtons[1]->setChecked(false);
    labelBottom->hide();
    sceneType = SceneMIDIinOut;
    mainWnd->didCenterSceneChange();
}

void CenterScreen::setSceneCredits()
{
    showLibraryView(false);
    hideCreditText();
    showModeElements(Elements::Credits);
    centerButtons[0]->setChecked(false);
    centerButtons[1]->setChecked(true);
    labelBottom->show();
    // sceneType and the window notice are set at the end of startCreditText, once the items exist.
    startCreditText();
}

// The overlay leaves sceneType unchanged and sends no notice, so setScenePrevious returns to the
// mode under it.
void CenterScreen::setSceneLibrary()
{
    hideCreditText();
    showModeElements(Elements::Library);
    labelBottom->hide();
    showLibraryView(true);
}

void CenterScreen::setScenePrevious()
{
    // SceneNone, or any other stored value, changes nothing.
    switch (sceneType) {
    case SceneDefault:
        setSceneDefault();
        break;
    case SceneClean:
        setSceneClean();
        break;
    case SceneMIDIinOut:
        setSceneMIDIinOut();
        break;
    case SceneCredits:
        setSceneCredits();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- credits

void CenterScreen::hideCreditText()
{
    // Each item is taken off its scene and deleted, the list emptied and the timer stopped, so the
    // next start rebuilds every item from creditLines.
    for (QGraphicsTextItem* item : qAsConst(creditItems)) {
        item->hide();
        if (item->scene())
            item->scene()->removeItem(item);
        delete item;
    }
    creditItems.clear();
    creditTimer->stop();
}

void CenterScreen::startCreditText()
{
    // Lines are laid out 270 px wide and centred, from 145 px left of the scene centre, starting
    // at y 100 and 10 px apart.
    const qreal x = scene->sceneRect().width() / 2 - 145;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10);
    for (int i = 0; i < creditLines.size(); ++i) {
        QGraphicsTextItem* item = scene->addText(creditLines.at(i));
        creditItems.append(item);
        item->setFont(font);
        item->setDefaultTextColor(QColor(QStringLiteral("#575450")));
        item->setTextWidth(270);
        QTextOption option = item->document()->defaultTextOption();
        option.setAlignment(Qt::AlignCenter);
        item->document()->setDefaultTextOption(option);
        item->setPos(x, 100 + 10 * i);
    }
    creditTimer->start();
    centerButtons[1]->setFocus(Qt::OtherFocusReason);
    sceneType = SceneCredits;
    mainWnd->didCenterSceneChange();
}

void CenterScreen::moveCreditsText()
{
    for (int i = 0; i < creditItems.size(); ++i) {
        QGraphicsTextItem* item = creditItems.at(i);
        // At 0.6 px per 50 ms tick the text rises 12 px a second; a line is hidden once it is
        // above y 45.
        item->setPos(item->x(), item->y() - 0.6);
        if (item->y() < 45) {
            item->hide();
            // Only the last line's passing restarts the loop: with 3 lines the last starts at y
            // 120 and needs 126 ticks, about 6.3 s, to get below 45.
            if (i == creditItems.size() - 1)
                resetCreditText();
        }
    }
}

void CenterScreen::resetCreditText()
{
    for (int i = 0; i < creditItems.size(); ++i) {
        QGraphicsTextItem* item = creditItems.at(i);
        // Lines go back to the start positions startCreditText gave them and are shown again.
        item->setPos(item->x(), 100 + 10 * i);
        item->show();
    }
}

QVector<QString> CenterScreen::parseCreditFile(QString path)
{
    QVector<QString> lines;
    // Any of the four line-ending forms splits the text, and empty lines are dropped.
    const QStringList raw = getMainTextData(path).split(QRegularExpression(QStringLiteral("(\r\n)|(\n\r)|\r|\n")),
                                                        Qt::SkipEmptyParts);
    const QRegularExpression separators(QStringLiteral("(\\,)|(\\.)|(\\;)"));
    for (const QString& line : raw) {
        // Lines of up to 45 characters pass unchanged; longer ones are split at commas, periods
        // and semicolons, which are consumed, and the pieces are rejoined into chunks while chunk
        // plus the next piece stays within 45, with a comma after every piece but the last.
        if (line.size() <= creditLineLimit) {
            lines.append(line);
            continue;
        }
        const QStringList pieces = line.split(separators, Qt::SkipEmptyParts);
        QString chunk;
        for (int k = 0; k < pieces.size(); ++k) {
            const QString& piece = pieces.at(k);
            // For a 61-character line made of a 30-character piece, a comma and a 30-character
            // piece starting with a space, the chunk becomes the first piece plus a comma, 31;
            // adding 30 passes 45, so that chunk is emitted and the spaced piece starts the next
            // one. Only emitted chunks lose a leading space; the final chunk is appended as it
            // stands.
            if (chunk.size() + piece.size() > creditLineLimit) {
                QString out = chunk;
                if (out.startsWith(QLatin1Char(' ')))
                    out.remove(0, 1);
                lines.append(out);
                chunk = piece;
            } else {
                chunk += piece;
            }
            if (k < pieces.size() - 1)
                chunk += QLatin1Char(',');
        }
        lines.append(chunk);
    }
    return lines;
}

QString CenterScreen::getMainTextData(QString path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // The file is read as UTF-8; one that cannot be opened gives an empty string and so no credit
    // lines.
    return QString::fromUtf8(file.readAll());
}

// ---------------------------------------------------------------- port lists

void CenterScreen::addMidiPortsListView()
{
    portsBackground = scene->addPixmap(QPixmap(QStringLiteral(":/Resources/MidiIoScreen/MIDI_IO_portBG.png")));
    portsBackground->setPos(320.0, 15.0);

    const QString sheet = readStyleSheet(QStringLiteral(":/Resources/MidiIoScreen/MIDI_Ports_list-mac.qss"));
    // Both lists are children of the main window: multi-select, without focus or a horizontal bar,
    // and styled with the same ports sheet.
    auto makeList = [&sheet](QPoint at) {
        auto* list = new QListWidget(mainWnd);
        list->move(at);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        list->setFocusPolicy(Qt::NoFocus);
        list->verticalScrollBar()->setStyleSheet(sheet);
        return list;
    };
    midiInList = makeList(QPoint(214, 196));
    midiOutList = makeList(QPoint(411, 196));
    midiInList->setStyleSheet(sheet);
    midiOutList->setStyleSheet(sheet);
}

void CenterScreen::showMIDIPortsListView(bool show)
{
    portsBackground->setVisible(show);
    midiInList->setVisible(show);
    midiOutList->setVisible(show);
}

void CenterScreen::addInPort(QString name, bool select)
{
    auto* item = new QListWidgetItem(name);
    midiInList->addItem(item);
    item->setSelected(select);
    // Each added row schedules its own delayedSelect, so adding n ports reports the selection n
    // times, 200 ms after each add.
    QTimer::singleShot(delayedSelectMs, this, &CenterScreen::delayedSelect);
}

void CenterScreen::addOutPort(QString name, bool select)
{
    auto* item = new QListWidgetItem(name);
    midiOutList->addItem(item);
    item->setSelected(select);
    QTimer::singleShot(delayedSelectMs, this, &CenterScreen::delayedSelect);
}

void CenterScreen::delayedSelect()
{
    qDebug() << "CenterScreen::delayedSelect";
    // Every selected row of both lists is passed to the window, not only rows added since the last
    // call.
    for (int row = 0; row < midiInList->count(); ++row) {
        QListWidgetItem* item = midiInList->item(row);
        if (item->isSelected())
            mainWnd->inPortChanged(item);
    }
    for (int row = 0; row < midiOutList->count(); ++row) {
        QListWidgetItem* item = midiOutList->item(row);
        if (item->isSelected())
            mainWnd->outPortChanged(item);
    }
}

QString CenterScreen::getInPort(int row)
{
    // The row must exist in the list, since the item is used directly.
    return midiInList->item(row)->text();
}

QString CenterScreen::getOutPort(int row)
{
    return midiOutList->item(row)->text();
}

void CenterScreen::setMidiInputItems()
{
    // Only clears; rows come back through addInPort.
    midiInList->clear();
}

void CenterScreen::setMidiOutputItems()
{
    midiOutList->clear();
}

// ---------------------------------------------------------------- library browser

void CenterScreen::addLibraryView()
{
    libraryBackground = scene->addPixmap(QPixmap(QStringLiteral(":/Resources/LibraryScreen/LibBGScene.png")));
    libraryBackground->setPos(185.0, 16.0);

    // The centre view shows scene x at window x - 101, so the panel spans window
    // x 84 to 601: the three columns start at its left edge and where the one
    // before ends, each under its own buttons.
    categoryList = new CategoryListWidget(mainWnd);
    categoryList->move(84, 200);
    scaleList = new ScaleListWidget(categoryList, mainWnd);
    scaleList->move(249, 200);
    // Pressing a category row, not releasing it, loads its scales through categoryListItemClicked.
    connect(categoryList, &QListWidget::itemPressed, this, &CenterScreen::categoryListItemClicked);

    // The tracker has no parent widget; it appears through the scene proxy added below.
    auto* tracker = new RightTracker(scaleList, nullptr);
    tracker->move(515, 28);

    descriptionEditor = new DescriptionEditor(mainWnd);
    descriptionEditor->move(419, 200);
    connect(descriptionEditor, &DescriptionEditor::pressed, this, &CenterScreen::descrButtonClicked);

    scene->addWidget(tracker);

    // An empty active name gives a null pixmap, as for scaleLabel.
    auto make = [](LibraryButton::Code code, QPoint at, const QString& normal, const QString& active) {
        return new LibraryButton(code, at, libraryButtonPicture(normal),
                                 active.isEmpty() ? QPixmap() : libraryButtonPicture(active));
    };
    categoryAdd = make(LibraryButton::CategoryAdd, {261, 16}, "LibCatPlus_neutral.png", "LibCatPlus_active.png");
    categoryRemove = make(LibraryButton::CategoryRemove, {279, 16}, "LibCatMinus_neutral.png", "LibCatMinus_active.png");
    categoryRename = make(LibraryButton::CategoryRename, {297, 16}, "LibCatRename_neutral.png",
                          "LibCatRename_active.png");
    scaleCopy = make(LibraryButton::ScaleCopy, {400, 16}, "LibNameCopy_neutral.png", "LibNameCopy_active.png");
    scaleMove = make(LibraryButton::ScaleMove, {433, 16}, "LibNameMove_neutral.png", "LibNameMove_active.png");
    scaleDelete = make(LibraryButton::ScaleDelete, {466, 16}, "LibNameDelete_neutral.png", "LibNameDelete_active.png");
    abbreviation1 = make(LibraryButton::Abbreviation1, {609, 16}, "LibDescrAbb1_neutral.png", "LibDescrAbb1_active.png");
    abbreviation2 = make(LibraryButton::Abbreviation2, {650, 16}, "LibDescrAbb2_neutral.png", "LibDescrAbb2_active.png");
    scaleAdd = make(LibraryButton::ScaleAdd, {704, 32}, "LibAdd_neutral.png", "LibAdd_active.png");
    accessOpen = make(LibraryButton::AccessOpen, {704, 48}, "LibAccessOpen_neutral.png", "LibAccessOpen_active.png");
    accessClose = make(LibraryButton::AccessClose, {704, 48}, "LibAccessClose_neutral.png",
                       "LibAccessClose_active.png");
    exclamationMark = new LibraryButton(LibraryButton::ExclamationMark, {704, 66},
                                        QPixmap(QStringLiteral(":/Resources/LibraryScreen/LibExclamationMark.png")),
                                        QPixmap());
    scaleLabel = make(LibraryButton::ScaleLabel, {761, 11}, "Scale_label.png", QString());

    // A disabled scene item takes no mouse events, so the label only shows.
    scaleLabel->setEnabled(false);
    // The copy, move and delete buttons follow the browser's scale selection.
    setGhostCopyButtonsEnabled(false);

    for (LibraryButton* button : {categoryAdd, categoryRemove, categoryRename, scaleCopy, scaleMove, scaleDelete,
                                  abbreviation1, abbreviation2, scaleAdd, accessOpen, accessClose, exclamationMark,
                                  scaleLabel}) {
        // Above the game note, which overlaps scaleAdd, the access buttons and
        // the exclamation mark: a click on them must reach them.
        button->setZValue(1);
        scene->addItem(button);
    }

    // Fills the lists from the library, so the browser is ready before it is first shown.
    updateCategoryItems();
}

void CenterScreen::showLibraryView(bool show)
{
    libraryBackground->setVisible(show);
    categoryList->setVisible(show);
    scaleList->setVisible(show);
    descriptionEditor->setVisible(show);

    for (LibraryButton* button :
         {categoryAdd, categoryRemove, categoryRename, scaleCopy, scaleMove, scaleDelete, abbreviation1, abbreviation2})
        button->setVisible(show);
    // Open and close share one position and swap with the overlay.
    accessOpen->setVisible(!show);
    accessClose->setVisible(show);
    exclamationMark->setVisible(show);

    // matches is set to the overlay's state before the window rechecks the scale matches.
    matches = show;
    mainWnd->checkScaleMatches(true);
}

void CenterScreen::updateBrowser()
{
    DatabaseLibrary& library = mainWnd->library;
    // After the rebuild the current category row is selected and its scales are listed with the
    // current scale selected.
    const int current = library.currentCagetoryIndex();
    qDebug() << "CenterScreen::updateBrowser" << current;
    updateCategoryItems();
    if (QListWidgetItem* row = categoryList->item(current))
        row->setSelected(true);
    const QString category = library.currentCategory();
    updateNameItems(category, library.currentScaleIndex(category));
}

void CenterScreen::updateCategoryItems()
{
    DatabaseLibrary& library = mainWnd->library;
    // The list is rebuilt from scratch; an empty library gets one placeholder row with no flags,
    // so it cannot be selected.
    categoryList->clear();
    const int current = library.currentCagetoryIndex();
    const QStringList names = library.categories();
    if (names.isEmpty()) {
        QListWidgetItem* placeholder = categoryList->insertItem(0, tr("(no categories)"));
        placeholder->setFlags(Qt::NoItemFlags);
    }
    for (int i = 0; i < names.size(); ++i) {
        QListWidgetItem* row = categoryList->insertItem(i, names.at(i));
        if (i == current) {
            row->setSelected(true);
            // The current category's scales are loaded while its row is added.
            updateNameItems(names.at(i), library.currentScaleIndex(names.at(i)));
        }
    }
    categoryList->setCurrentRow(current);
    // Editing starts only on a click on a row that is already selected.
    categoryList->setEditTriggers(QAbstractItemView::SelectedClicked);
}

void CenterScreen::updateNameItems(QString category, int row)
{
    DatabaseLibrary& library = mainWnd->library;
    scaleList->clear();
    // Copy, move and delete stay off unless a listed row matches the requested one, and stay off
    // during a scale drag.
    setGhostCopyButtonsEnabled(false);
    bool scaleSelected = false;
    if (library.isEmptyCategory(category)) {
        QListWidgetItem* placeholder = scaleList->insertItem(0, QString(), QString());
        placeholder->setFlags(Qt::NoItemFlags);
    } else {
        // i counts only listed records: a key whose data cannot be read is skipped without using
        // an index, so with keys k0, k1 and k2 and k1 unreadable, row 1 selects k2.
        int i = 0;
        for (const QString& key : library.scalesFromCategory(category)) {
            scale_data record;
            if (!library.getScaleData(key, record, DatabaseLibrary::LibraryRole))
                continue;
            QListWidgetItem* item = scaleList->insertItem(i, record.Title, category);
            if (i == row) {
                item->setSelected(true);
                scaleSelected = true;
            }
            ++i;
        }
    }
    scaleList->setCurrentRow(row);
    scaleList->setEditTriggers(QAbstractItemView::SelectedClicked);
    setGhostCopyButtonsEnabled(scaleSelected && !scaleList->isDragging());
}

void CenterScreen::categoryListItemClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    DatabaseLibrary& library = mainWnd->library;
    // UserRole holds the row stored by the list's updateItem, used as the category index.
    library.setCurrentCategoryIndex(item->data(Qt::UserRole).toInt());
    const QString category = library.currentCategory();
    // The scale to select is the current scale modifier's position in the new category, searched
    // from index 0; it becomes that category's current scale.
    const int position = library.indexOfScaleFromCategory(category, scaleMask(), 0);
    library.setCurrentScaleIndex(category, position);
    updateNameItems(category, position);
}

// Kept for the list's click signal, which nothing connects.
void CenterScreen::scaleListItemClicked(QListWidgetItem* item)
{
    if (!item || scaleList->isDragging())
        return;
    const int row = item->data(Qt::UserRole).toInt();
    const QString category = item->data(Qt::UserRole + 1).toString();
    DatabaseLibrary& library = mainWnd->library;
    library.setCurrentScaleIndex(category, row);
    if (auto* scales = mainWnd->scaleKeyController())
        scales->setScaleModifier(library.scaleFromCategory(category, row), true);
    mainWnd->checkScaleMatches(false);
    setGhostCopyButtonsEnabled(false);
}

// Kept for the list's double-click signal, which nothing connects.
void CenterScreen::scaleListItemDblClicked(QListWidgetItem* item)
{
    qDebug() << "CenterScreen::scaleListDbClicked";
    if (item)
        mainWnd->ui.inKeyboardGraphicsView->setFocus(Qt::OtherFocusReason);
}

void CenterScreen::descrButtonClicked()
{
    mainWnd->ui.inKeyboardGraphicsView->setFocus(Qt::OtherFocusReason);
}

void CenterScreen::updateSceneDescr(QString mask)
{
    scale_data record;
    // An empty mask or a missing record shows an empty record: no abbreviations, no title and the
    // no-description text.
    const bool found = !mask.isEmpty() && mainWnd->library.getScaleData(mask, record, DatabaseLibrary::AnyRole);
    if (!found)
        record = scale_data();

    abbreviation1->text = record.Abbr1;
    abbreviation1->update();
    abbreviation2->text = record.Abbr2;
    abbreviation2->update();

    // Titles and descriptions may come from imported files: they go into the
    // rich text as plain text.
    const QString title = record.Title.toHtmlEscaped();
    QString html = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
        "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
        "p, li { white-space: pre-wrap; }\n"
        "</style></head><body style=\"font: 10px Arial, Helvetica, sans-serif;\">\n");
    QString prefix;
    if (!record.LibBody.isEmpty()) {
        html += QStringLiteral("<div><b>") + title + QStringLiteral("</b></div>\n");
        // Body newlines become line breaks after escaping, so no markup from the body survives.
        html += QStringLiteral("<div style=\"margin: 0px 4px 0px 0px;\">")
                + record.LibBody.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br/>"))
                + QStringLiteral("</div>\n");
        // prefix is the text that toPlainText puts before the body, removed below for the
        // comparison.
        prefix = record.Title + QLatin1Char('\n');
    } else {
        if (!record.Title.isEmpty())
            html += QStringLiteral("<div><b>") + title + QStringLiteral("</b></div>\n");
        html += QStringLiteral("<div>(no description)</div>\n");
        prefix = QStringLiteral("(no description)");
    }
    html += QStringLiteral("</body>");

    QString shown = descriptionEditor->toPlainText();
    // With title Foo and body Bar the editor reads Foo, a newline, then Bar; removing the prefix
    // leaves Bar, equal to the body, so setHtml is skipped and the editor keeps its state. With no
    // body the HTML is always rewritten.
    shown.remove(prefix, Qt::CaseSensitive);
    if (record.LibBody.isEmpty() || record.LibBody != shown) {
        descriptionEditor->setHtml(html);
        descriptionEditor->update();
    }
}

void CenterScreen::showExclamationMark(bool show)
{
    exclamationMark->setVisible(show);
    // Shares matches with showLibraryView; isMatches returns whichever set it last.
    matches = show;
}

void CenterScreen::setGhostCopyButtonsEnabled(bool enable)
{
    scaleCopy->setEnabled(enable);
    scaleMove->setEnabled(enable);
    scaleDelete->setEnabled(enable);
}

// Kept for in-place renaming; the edited text is not read back.
bool CenterScreen::editCategory()
{
    const QList<QListWidgetItem*> selected = categoryList->selectedItems();
    if (selected.isEmpty())
        return false;
    QListWidgetItem* row = selected.first();
    // The row becomes editable and shows the current category name before the editor opens.
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    row->setText(mainWnd->library.currentCategory());
    categoryList->editItem(row);
    return true;
}
