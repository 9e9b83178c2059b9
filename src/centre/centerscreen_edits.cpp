// The library browser's edit flows: categories, stored scales and the
// abbreviation rule.
#include "centre/centerscreen.h"

#include "centre/scalelistwidget.h"
#include "dialogs/addwindow.h"
#include "dialogs/alertwidget.h"
#include "dialogs/changedialog.h"
#include "engine/scalekeycontroller.h"
#include "headers/headercontroller.h"
#include "window/mainwnd.h"

#include <QFont>
#include <QFontMetrics>
#include <QRegularExpression>

namespace {

QString playedMask()
{
    auto* scales = mainWnd->scaleKeyController();
    return scales ? scales->scaleModifier() : QString();
}

// Names come from the user and from files: they go into the question as text.
bool confirmDelete(const QString& name)
{
    // The name is HTML-escaped because the question is rich text, so markup in a name shows as
    // plain characters. The alert is sized to the main window it covers, and only a result of 1
    // (the Delete button) counts as consent.
    AlertWidget alert(QString(),
                      QStringLiteral("<h4>Are you sure you want to delete <br/>&quot;") + name.toHtmlEscaped()
                          + QStringLiteral("&quot;?</h4><h6>You can't undo this action.</h6>"),
                      QStringLiteral("Delete"), QStringLiteral("Cancel"), alert_warning, mainWnd);
    alert.resize(mainWnd->size());
    return alert.exec() == 1;
}

} // namespace

// Asks for a name in the overlay dialog; a cancel or an empty name leaves the library untouched.
// The new category is found by name from index 0 and made current before the browser is redrawn.
void CenterScreen::appendCategory()
{
    ChangeDialog dialog(mainWnd);
    dialog.setLabel(tr("Choose a name for the new Category:"));
    dialog.setOkButtonTitle(tr("Create"));
    dialog.resize(mainWnd->size());
    if (dialog.exec() != 1)
        return;
    const QString name = dialog.text();
    if (name.isEmpty())
        return;
    DatabaseLibrary& library = mainWnd->library;
    library.insertCategory(name);
    library.setCurrentCategoryIndex(library.indexOfCategory(name, 0));
    updateBrowser();
}

// Returns true only when a category was removed. With no current category, or fewer than two
// categories, it refuses, so the library keeps at least one category.
bool CenterScreen::deleteCategory()
{
    DatabaseLibrary& library = mainWnd->library;
    const QString name = library.currentCategory();
    if (name.isEmpty() || library.categoryCount() < 2)
        return false;
    if (!confirmDelete(name))
        return false;

    // The index is read before removal so the selection can stay in place. Example: three
    // categories with index 2 deleted leaves a count of 2, so index 1 becomes current. Deleting
    // index 0 keeps index 0, which is now the category that followed.
    const int deleted = library.currentCagetoryIndex();
    library.removeCategory(name);
    if (deleted >= library.categoryCount())
        library.setCurrentCategoryIndex(deleted - 1);
    updateCategoryItems();
    mainWnd->headerController->updateHeaderScenics(QString());
    mainWnd->checkScaleMatches(true);
    return true;
}

// The dialog opens holding the old name. A cancel or an empty answer keeps the old name, and after
// renaming the current index follows the new name.
void CenterScreen::renameCategory()
{
    DatabaseLibrary& library = mainWnd->library;
    const QString oldName = library.currentCategory();
    if (oldName.isEmpty())
        return;
    ChangeDialog dialog(mainWnd);
    dialog.setLabel(tr("Choose a new name"));
    dialog.setText(oldName);
    dialog.setOkButtonTitle(tr("Rename"));
    dialog.resize(mainWnd->size());
    if (dialog.exec() != 1)
        return;
    const QString newName = dialog.text();
    if (newName.isEmpty())
        return;
    library.renameCategory(oldName, newName);
    library.setCurrentCategoryIndex(library.indexOfCategory(newName, 0));
    updateBrowser();
}

// Needs both a current category and a current scale. The question shows the record's title, looked
// up in any role, and nothing happens when no record is found.
void CenterScreen::deleteScale()
{
    DatabaseLibrary& library = mainWnd->library;
    const QString category = library.currentCategory();
    const QString key = library.currentScale();
    if (category.isEmpty() || key.isEmpty())
        return;
    scale_data record;
    if (!library.getScaleData(key, record, DatabaseLibrary::AnyRole))
        return;
    if (!confirmDelete(record.Title))
        return;

    // Only this category loses the scale; its record stays for the headers.
    int row = library.currentScaleIndex(category);
    library.removeScaleFromCategory(category, row);
    // The selection is kept inside the shortened list. Example: deleting row 4 of five leaves four
    // rows, so row 3 becomes current. Deleting the only scale gives -1.
    if (row >= library.scalesCountFromCategory(category))
        row -= 1;
    library.setCurrentScaleIndex(category, row);
    updateNameItems(category, row);
    mainWnd->headerController->updateHeaderScenics(QString());
    mainWnd->checkScaleMatches(true);
}

void CenterScreen::appendScale(int focusField)
{
    // Decided on the scale played now: after a header key the exclamation
    // mark follows only once the MIDI road is quiet.
    DatabaseLibrary& library = mainWnd->library;
    scale_data proposal;
    proposal.Scale = playedMask();
    if (library.isListedScale(proposal.Scale))
        return;
    // A scale that lost its last category keeps its record: it is proposed as
    // it was stored.
    if (!library.getScaleData(proposal.Scale, proposal, DatabaseLibrary::LibraryRole)
        && !library.getScaleData(proposal.Scale, proposal, DatabaseLibrary::CustomRole)) {
        // No stored record was found, so the proposal is "User" plus the lowest free user number
        // from the header controller, titled for example "User 3".
        proposal.Abbr1 = tr("User");
        proposal.Abbr2 = QString::number(mainWnd->headerController->findMinUserNum());
        proposal.Title = proposal.Abbr1 + QLatin1Char(' ') + proposal.Abbr2;
    }

    AddWindow dialog(focusField, mainWnd);
    const QStringList names = library.categories();
    dialog.setCategoryList(names);
    // The last category is preselected, replacing the first-entry default that setCategoryList
    // sets.
    if (!names.isEmpty())
        dialog.setCurrentCategory(names.last());
    // setAbbr1 and setAbbr2 may shorten these proposals until they pass canBeRightLibraryName.
    dialog.setAbbr1(proposal.Abbr1);
    dialog.setAbbr2(proposal.Abbr2);
    dialog.setName(proposal.Title);
    dialog.resize(mainWnd->size());
    if (dialog.exec() != 1)
        return;

    // MIDI may have changed the played scale while the dialog was open.
    const QString category = dialog.category();
    const QString mask = playedMask();
    const scale_data stored{mask, dialog.abbr1(), dialog.abbr2(), dialog.name(), dialog.description()};
    // When the chosen category already lists this mask and the library counts it as custom, that
    // scale is removed before the library-role record is written and appended again.
    if (library.indexOfScaleFromCategory(category, mask, 0) >= 0 && library.isCustomScale(mask))
        library.removeScale(mask);
    library.setScaleData(mask, stored, DatabaseLibrary::LibraryRole);
    library.appendScaleToCategory(category, mask);
    // The new entry is made current at the index found by searching the category from 0.
    library.setCurrentScaleIndex(category, library.indexOfScaleFromCategory(category, mask, 0));
    mainWnd->headerController->updateHeaderScenics(mask);
    mainWnd->checkScaleMatches(libraryShown);
}

// Copy and move only start a pick-up of the current row; the later drop in the scale list applies
// the change.
void CenterScreen::copyScale()
{
    scaleList->dragStart(scaleList->currentRow(), Qt::CopyAction);
}

void CenterScreen::moveScale()
{
    scaleList->dragStart(scaleList->currentRow(), Qt::MoveAction);
}

// A header's double click lands here; there is no editor for a header's scale.
void CenterScreen::openEditSceneDlg(QString, int) {}

// A text is refused when there is no scene or it has more than 7 characters. Otherwise it must use
// only the listed characters and be narrower than 33 pixels in 8-pixel Arial. The empty text
// matches {0,7} and has zero width, so it passes whenever a scene exists.
bool CenterScreen::canBeRightLibraryName(QString text)
{
    if (!scene || text.size() > 7)
        return false;
    // Static, so the pattern is built once and reused on every check while the user types.
    static const QRegularExpression allowed(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9\\.\\*\\?\\(\\)\\+\\/\\-\\#]{0,7}")));
    if (!allowed.match(text).hasMatch())
        return false;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(8);
    return QFontMetrics(font).horizontalAdvance(text) < 33;
}
