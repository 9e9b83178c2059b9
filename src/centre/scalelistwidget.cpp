/*
 * Lists one category's scales and carries the pick-up and drop used to copy or move a scale.
 * dragStart packs an item's row, category and title with the action into a transfer record and
 * passes it, with a cursor picture, to the base list. A later mouse press drops it either onto the
 * category list or into this list, where dropData changes the library and redraws the browser.
 * Escape, leaving the list away from its right edge, or unreadable data cancels the pick-up.
 */
#include "centre/scalelistwidget.h"

#include "centre/categorylistwidget.h"
#include "centre/centerscreen.h"
#include "window/mainwnd.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDebug>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// The arrow at the left of the cursor picture.
const int arrowWidth = 13;
// Size of the arrow in the cursor picture: the title bar starts to its right and halfway down it.
const int arrowHeight = 21;

} // namespace

ScaleListWidget::ScaleListWidget(AbstractListWidget* categoryList, QWidget* parent)
    : AbstractListWidget(parent), categoryList(qobject_cast<CategoryListWidget*>(categoryList))
{
    setItemHeight(12);
    showIndicator(true, 1);
    showIndicator(false, -1);
    const QString sheet = CenterScreen::readStyleSheet(QStringLiteral(":/Resources/LibraryScreen/Library_list-mac.qss"));
    setStyleSheet(sheet);
    verticalScrollBar()->setStyleSheet(sheet);
    if (mainWnd)
        connect(mainWnd, &MainWnd::specialKeyPressed, this, &ScaleListWidget::specialKeyPress);
}

QListWidgetItem* ScaleListWidget::insertItem(int row, const QString& title, const QString& category)
{
    // Rows outside 0..count() are refused with null; row count() appends.
    if (row < 0 || row > count())
        return nullptr;
    auto* item = new QListWidgetItem();
    QListWidget::insertItem(row, item);
    updateItem(item, row, title, category);
    return item;
}

void ScaleListWidget::updateItem(QListWidgetItem* item, int row, const QString& title, const QString& category)
{
    if (!item)
        return;
    // An empty category marks the placeholder item, which has no flags, so it cannot be selected
    // and dragStart refuses it.
    if (category.isEmpty()) {
        item->setText(tr("(no records)"));
        item->setFlags(Qt::NoItemFlags);
    } else {
        // Numbering is one-based: row 0 titled "Major" reads "1 - Major".
        item->setText(QStringLiteral("%1 - %2").arg(row + 1).arg(title));
    }
    // Row, category and title are stored in three user roles so dragStart can pack them without
    // the library.
    item->setData(Qt::UserRole, row);
    item->setData(Qt::UserRole + 1, category);
    item->setData(Qt::UserRole + 2, title);
}

QPixmap ScaleListWidget::pixmapForDragging(int row, const QSize& size) const
{
    const int w = arrowWidth;
    const int h = arrowHeight;
    // Example: a 13-pixel-high title gives a height of max(21, 10 + 13) = 23, and the width is the
    // arrow's 13 pixels plus the title width.
    QPixmap picture(w + size.width(), qMax(h, h / 2 + size.height()));
    picture.fill(Qt::transparent);

    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPixmap(0, 0, QPixmap(QStringLiteral(":/Resources/Cursor/cursor-arrow-black.png")));

    QColor bar(QStringLiteral("#87887e"));
    bar.setAlpha(180);
    // The bar runs from x = 18 to the given width minus 1, starting at the arrow's middle; the
    // text starts 10 pixels further in, at x = 28.
    painter.fillRect(QRect(QPoint(w + 5, h / 2), QPoint(size.width() - 1, h / 2 + size.height() - 1)), bar);

    painter.setPen(QPen(QColor(QStringLiteral("#aaae9a")), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    if (const QListWidgetItem* it = item(row))
        painter.drawText(QRect(QPoint(w + 15, h / 2), QPoint(size.width() - 1, h / 2 + size.height() - 4)),
                         Qt::AlignLeft, it->text());
    return picture;
}

bool ScaleListWidget::dragStart(int row, Qt::DropAction action)
{
    QListWidgetItem* it = item(row);
    // Returns false without starting when the row is missing or is the placeholder.
    if (!it || it->flags() == Qt::NoItemFlags)
        return false;

    auto* data = new QMimeData();
    data->setData(customMimeType(), writeTransferRecord(it->data(Qt::UserRole), it->data(Qt::UserRole + 1),
                                                        it->data(Qt::UserRole + 2), int(action)));
    const QPixmap cursor = pixmapForDragging(row, QSize(width() - 6, 13));
    // The ghost copy buttons are disabled and the category list's indicator is shown for as long
    // as the pick-up lasts.
    if (mainWnd && mainWnd->centerScreen)
        mainWnd->centerScreen->setGhostCopyButtonsEnabled(false);
    if (categoryList)
        categoryList->showIndicator(true, -1);
    AbstractListWidget::dragStart(data, cursor);
    return true;
}

void ScaleListWidget::dragCancel()
{
    AbstractListWidget::dragCancel();
    if (categoryList)
        categoryList->showIndicator(false, -1);
}

bool ScaleListWidget::dropData(const QPoint& point)
{
    qDebug() << "ScaleListWidget::dropData" << point;
    if (isDragging()) {
        const QModelIndex under = indexAt(point);
        // A press below the last item gives row count(), so the scale is dropped at the end.
        const int row = under.isValid() ? under.row() : count();
        // The transfer data is read back from the clipboard, not carried by this call.
        return dropData(row, QApplication::clipboard()->mimeData(QClipboard::Clipboard));
    }
    dragCancel();
    return false;
}

bool ScaleListWidget::dropData(int row, const QMimeData* data)
{
    if (!data) {
        dragCancel();
        return false;
    }
    const TransferRecord record = readTransferRecord(data->data(customMimeType()));
    if (!record.valid) {
        dragCancel();
        return false;
    }
    // The pick-up ends before the library changes; the clipboard data goes with it.
    dragCancel();

    DatabaseLibrary& library = mainWnd->library;
    // The key is looked up by source category and row before anything in the library changes.
    const QString key = library.scaleFromCategory(record.category, record.row);
    int index = row;
    if (record.action == Qt::CopyAction) {
        // A record that names no listed scale (a stale one, or one from
        // another copy of the program) must not list an empty key.
        index = key.isEmpty() ? -1 : library.insertScaleToCategory(record.category, row, key);
    } else if (record.action == Qt::MoveAction) {
        library.moveScale(record.row, row, record.category);
    } else {
        qDebug() << "ScaleListWidget::wrong drop data";
    }
    // Both copy and move act inside the record's own category; only the target row comes from this
    // list.
    library.setCurrentScaleIndex(record.category, index);
    mainWnd->centerScreen->updateBrowser();
    mainWnd->checkScaleMatches(false);
    return true;
}

void ScaleListWidget::mousePressEvent(QMouseEvent* event)
{
    // Without a pick-up a press does nothing, which is why clicks select no row.
    if (!isDragging())
        return;
    const QPoint global = mapToGlobal(event->pos());
    // The press is tested in global coordinates against the category list's rectangle. A hit there
    // hands the drop to the category list, with the point mapped into its coordinates.
    if (categoryList && QRect(categoryList->mapToGlobal(QPoint(0, 0)), categoryList->size()).contains(global)) {
        categoryList->dropData(categoryList->mapFromGlobal(global));
        categoryList->showIndicator(false, -1);
    } else {
        dropData(event->pos());
    }
}

void ScaleListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    AbstractListWidget::mouseReleaseEvent(event);
}

// Mouse moves and key presses are swallowed without calling the base list, so they cannot move a
// selection.
void ScaleListWidget::mouseMoveEvent(QMouseEvent*) {}

void ScaleListWidget::keyPressEvent(QKeyEvent*) {}

void ScaleListWidget::enterEvent(QEvent* event)
{
    if (isDragging()) {
        showIndicator(true, 1);
        setMouseTracking(true);
    }
    AbstractListWidget::enterEvent(event);
}

void ScaleListWidget::leaveEvent(QEvent* event)
{
    if (isDragging()) {
        const QPoint p = mapFromGlobal(QCursor::pos());
        const int w = width();
        const int h = height();
        // Example with width 200: leaving to x = 205 lands on the right strip and keeps the
        // pick-up, while x = 209 or any point above or below the list cancels it.
        if (p.x() >= w + 9 || p.y() < 0 || p.y() >= h) {
            dragCancel();
        } else if (p.x() >= w - 1) {
            // Onto the strip at the right edge: the pick-up stays, untouched.
            return;
        } else {
            // Off to the left, towards the category list.
            showIndicator(false, -1);
            setMouseTracking(false);
        }
    }
    AbstractListWidget::leaveEvent(event);
}

// Escape comes through the main window's special-key signal. It cancels the pick-up and also
// resets the category list's indicator and mouse tracking.
void ScaleListWidget::specialKeyPress(int key)
{
    if (key != Qt::Key_Escape)
        return;
    dragCancel();
    if (categoryList) {
        categoryList->showIndicator(false, -1);
        categoryList->setMouseTracking(false);
    }
}
