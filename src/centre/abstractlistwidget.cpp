/*
 * Lets the library lists carry a picked-up scale on the system clipboard in a private MIME format
 * instead of a Qt drag. dragStart puts the record on the clipboard and pushes a cursor override
 * with mouse tracking. isDragging and supportedDropActions read the clipboard back on each call,
 * and dragCancel undoes all three. The record is three variants and an action, read back by hand
 * so that only an int-or-empty row and string-or-empty texts count. A label marks the drop row
 * while dragging.
 */
#include "centre/abstractlistwidget.h"

#include "centre/centerscreen.h"
#include "window/mainwnd.h"

#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>

AbstractListWidget::AbstractListWidget(QWidget* parent) : QListWidget(parent)
{
    indicator = new QLabel(this);
    indicator->setFocusPolicy(Qt::NoFocus);
    indicator->setAutoFillBackground(true);
    indicator->setStyleSheet(QStringLiteral("QLabel { background-color : #91957f; }"));
    // itemHeight_ is still 0 here, so the label has no height until showIndicator gives it one.
    indicator->setGeometry(0, -1, 156, itemHeight_);
    indicator->hide();
    indicator->setMouseTracking(false);

    setAttribute(Qt::WA_Hover, true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAcceptDrops(true);
}

QByteArray AbstractListWidget::writeTransferRecord(const QVariant& row, const QVariant& category,
                                                   const QVariant& title, int action)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // readTransferRecord reads these fields back in this same order; the action goes out as 32
    // bits.
    out << row << category << title << qint32(action);
    return bytes;
}

namespace {

// One variant of the transfer record, read by hand: the data stream's own
// variant reader trusts the counts it finds and would size lists of any
// claimed length. Only the expected type, or an empty variant, is accepted.
bool readVariant(QDataStream& in, int expectedType, QVariant& value)
{
    quint32 type = 0;
    qint8 isNull = 0;
    in >> type >> isNull;
    if (in.status() != QDataStream::Ok)
        return false;
    // An empty variant is accepted without reading any value; readTransferRecord turns an empty
    // row into -1.
    if (type == QMetaType::UnknownType) {
        value = QVariant();
        return true;
    }
    if (int(type) != expectedType)
        return false;
    // Only Int and QString get this far, because readTransferRecord asks for nothing else.
    if (type == QMetaType::Int) {
        qint32 number = 0;
        in >> number;
        value = int(number);
    } else {
        QString text;
        in >> text;
        value = text;
    }
    return in.status() == QDataStream::Ok;
}

} // namespace

AbstractListWidget::TransferRecord AbstractListWidget::readTransferRecord(const QByteArray& bytes)
{
    QDataStream in(bytes);
    QVariant row;
    QVariant category;
    QVariant title;
    qint32 action = 0;
    TransferRecord record;
    // Any failure returns the record with valid false, which every caller treats as no pick-up.
    if (!readVariant(in, QMetaType::Int, row) || !readVariant(in, QMetaType::QString, category)
        || !readVariant(in, QMetaType::QString, title))
        return record;
    in >> action;
    if (in.status() != QDataStream::Ok)
        return record;
    record.valid = true;
    record.row = row.isValid() ? row.toInt() : -1;
    record.category = category.toString();
    record.title = title.toString();
    record.action = action;
    return record;
}

Qt::DropActions AbstractListWidget::supportedDropActions() const
{
    // The action comes from the clipboard record, not from a drag event. A record with action 2
    // (MoveAction) gives MoveAction, while any other action, or a clipboard without the format,
    // gives IgnoreAction.
    const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasFormat(customMimeType()))
        return Qt::IgnoreAction;
    const TransferRecord record = readTransferRecord(data->data(customMimeType()));
    if (record.valid && (record.action == Qt::CopyAction || record.action == Qt::MoveAction))
        return Qt::DropAction(record.action);
    return Qt::IgnoreAction;
}

void AbstractListWidget::dragCancel()
{
    if (!isDragging())
        return;
    setMouseTracking(false);
    showIndicator(false, -1);
    // Pops every stacked override cursor, since each dragStart pushes one more.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // Clearing the clipboard is what ends the drag, because isDragging reads only the clipboard.
    QApplication::clipboard()->clear(QClipboard::Clipboard);
    if (mainWnd && mainWnd->centerScreen)
        mainWnd->centerScreen->setGhostCopyButtonsEnabled(true);
}

void AbstractListWidget::showIndicator(bool show, int height)
{
    indicator->setVisible(show);
    // A negative height keeps the current one.
    if (height >= 0 && height != indicator->height())
        indicator->resize(indicator->width(), height);
}

void AbstractListWidget::trackIndicator(const QPoint& point, int offset)
{
    if (!isDragging())
        return;
    // With rows 20 high, a point at y 45 and offset 1, the index is 2, y is 60 and the label goes
    // to 59, one pixel above the boundary; a boundary at 0 stays at 0.
    const int y = itemHeight_ * (availableIndex(point) + offset);
    indicator->move(indicator->x(), y == 0 ? 0 : y - 1);
}

int AbstractListWidget::availableIndex(const QPoint& point) const
{
    // Without a row height the row under the point stands in for the division.
    int index = 0;
    if (itemHeight_ > 0) {
        index = point.y() / itemHeight_;
    } else {
        const QModelIndex under = indexAt(point);
        index = under.isValid() ? under.row() : count();
    }
    // count() itself is allowed: it is the place after the last row.
    return qBound(0, index, count());
}

QString AbstractListWidget::customMimeType() const
{
    return QStringLiteral("melvarion/scaleitemmodeldata");
}

// Typing never selects a row.
void AbstractListWidget::keyboardSearch(const QString&) {}

bool AbstractListWidget::isDragging() const
{
    const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // The record is parsed on every call, so anything else written to the clipboard ends the drag.
    return data && data->hasFormat(customMimeType()) && readTransferRecord(data->data(customMimeType())).valid;
}

void AbstractListWidget::dragStart(QMimeData* data, QPixmap pixmap)
{
    // The clipboard takes ownership of data; mouse tracking lets moves reach the list with no
    // button held.
    QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    QApplication::setOverrideCursor(QCursor(pixmap, 0, 0));
    setMouseTracking(true);
}

int AbstractListWidget::itemHeight() const
{
    return itemHeight_;
}

void AbstractListWidget::setItemHeight(int height)
{
    itemHeight_ = height;
}
