/*
 * Lists the library's categories as folder rows and takes drops of scales onto them. Each row
 * keeps its position and raw category name in the item's user roles, which the drop code and the
 * centre screen read back. A drop comes from a press during a drag or from the pointer drop hook,
 * reads its payload from the clipboard, and every drop path ends in dragCancel, which also removes
 * the hover tint. After a drop the library's current category and scale are set and the centre
 * screen rebuilds the browser.
 */
#include "centre/categorylistwidget.h"

#include "centre/centerscreen.h"
#include "window/mainwnd.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDebug>
#include <QIcon>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

CategoryListWidget::CategoryListWidget(QWidget* parent) : AbstractListWidget(parent)
{
    indicator->hide();
    // The plain sheet is kept so that showIndicator can append the hover tint and later restore
    // it; the extra rule moves item text 4 px left.
    baseStyleSheet = CenterScreen::readStyleSheet(QStringLiteral(":/Resources/LibraryScreen/Library_list-mac.qss"))
                     + QStringLiteral("QListWidget::text { left: -4px; }");
    setStyleSheet(baseStyleSheet);
    verticalScrollBar()->setStyleSheet(baseStyleSheet);
}

QListWidgetItem* CategoryListWidget::insertItem(int row, const QString& name)
{
    // Rows 0 to count() are accepted, count() appending; any other row inserts nothing and returns
    // null.
    if (row < 0 || row > count())
        return nullptr;
    QIcon folder(QStringLiteral(":/Resources/LibraryScreen/LibListFolderIcon_neutral.png"));
    folder.addPixmap(QPixmap(QStringLiteral(":/Resources/LibraryScreen/LibListFolderIcon_active.png")),
                     QIcon::Selected, QIcon::Off);
    auto* item = new QListWidgetItem(folder, QString());
    QListWidget::insertItem(row, item);
    updateItem(item, row, name);
    return item;
}

void CategoryListWidget::updateItem(QListWidgetItem* item, int row, const QString& name)
{
    if (!item)
        return;
    // An empty name is shown as a placeholder, while UserRole keeps the row and UserRole + 1 the
    // name as given, for the click handler and dropData to read back.
    item->setText(name.isEmpty() ? tr("(no records)") : name);
    item->setData(Qt::UserRole, row);
    item->setData(Qt::UserRole + 1, name);
}

void CategoryListWidget::showIndicator(bool show, int)
{
    if (show)
        setStyleSheet(baseStyleSheet
                      + QStringLiteral("QListWidget::item:hover { background-color : rgba(145, 149, 127, 128); }"));
    else
        setStyleSheet(baseStyleSheet);
}

int CategoryListWidget::availableIndex(const QPoint& point) const
{
    // A point below the last row gives count() from the base; it is mapped onto the last row, so
    // with 5 rows a 5 becomes 4.
    const int index = AbstractListWidget::availableIndex(point);
    return index == count() ? index - 1 : index;
}

void CategoryListWidget::dragCancel()
{
    AbstractListWidget::dragCancel();
    showIndicator(false, -1);
}

bool CategoryListWidget::dropData(const QPoint& point)
{
    // Outside a drag the call only cancels and fails; inside, a point below the rows drops onto
    // the last row.
    if (isDragging()) {
        const QModelIndex under = indexAt(point);
        const int row = under.isValid() ? under.row() : count() - 1;
        return dropData(row, QApplication::clipboard()->mimeData(QClipboard::Clipboard));
    }
    dragCancel();
    return false;
}

bool CategoryListWidget::dropData(int row, const QMimeData* data)
{
    if (row < 0 || !data) {
        dragCancel();
        return false;
    }
    const TransferRecord record = readTransferRecord(data->data(customMimeType()));
    if (!record.valid) {
        dragCancel();
        return false;
    }

    if (QListWidgetItem* target = item(row)) {
        DatabaseLibrary& library = mainWnd->library;
        const QString category = target->data(Qt::UserRole + 1).toString();
        // n is the target's count before any change and the scale index selected afterwards,
        // except after a copy, which selects the index the append returns, or an empty key, which
        // selects -1.
        const int n = library.scalesCountFromCategory(category);
        const QString key = library.scaleFromCategory(record.category, record.row);
        int index = n;
        if (key.isEmpty()) {
            // A record that names no listed scale (a stale one, or one from
            // another copy of the program) must not list an empty key.
            index = -1;
        } else if (category == record.category) {
            library.appendScaleToCategory(record.category, key);
        } else if (record.action == Qt::CopyAction) {
            index = library.appendScaleToCategory(category, key);
        } else if (record.action == Qt::MoveAction) {
            // A move sends the scale from its old row to position n of the target.
            library.moveScale(record.row, n, record.category, category);
        } else {
            qDebug() << "CategoryListWidget:: wrong drop data";
        }
        library.setCurrentCategoryIndex(row);
        library.setCurrentScaleIndex(category, index);
        mainWnd->centerScreen->updateBrowser();
        mainWnd->checkScaleMatches(false);
    }
    dragCancel();
    return true;
}

void CategoryListWidget::mousePressEvent(QMouseEvent* event)
{
    // Every stacked override cursor is popped, so none outlives the press.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // A press while dragging drops at the press point before the normal selection handling.
    if (isDragging())
        dropData(event->pos());
    AbstractListWidget::mousePressEvent(event);
}

void CategoryListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    AbstractListWidget::mouseReleaseEvent(event);
}

void CategoryListWidget::mouseMoveEvent(QMouseEvent* event)
{
    AbstractListWidget::mouseMoveEvent(event);
}

// Keys are swallowed, so the keyboard never moves the category selection.
void CategoryListWidget::keyPressEvent(QKeyEvent*) {}

void CategoryListWidget::enterEvent(QEvent* event)
{
    if (isDragging()) {
        showIndicator(true, -1);
        setMouseTracking(true);
    }
    AbstractListWidget::enterEvent(event);
}

void CategoryListWidget::leaveEvent(QEvent* event)
{
    if (isDragging()) {
        const QPoint p = mapFromGlobal(QCursor::pos());
        // A pointer at x >= 0 and within the height can only have gone out through the right edge;
        // exits at the left, top or bottom cancel the drag.
        if (p.x() >= 0 && p.y() >= 0 && p.y() <= height() - 1) {
            // Out through the right edge, towards the scale list.
            showIndicator(false, -1);
            setMouseTracking(false);
        } else {
            dragCancel();
        }
    }
    AbstractListWidget::leaveEvent(event);
}
