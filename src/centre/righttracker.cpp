#include "centre/righttracker.h"

#include "centre/scalelistwidget.h"

#include <QCursor>

RightTracker::RightTracker(ScaleListWidget* scaleList, QWidget* parent) : QWidget(parent), scaleList(scaleList)
{
    resize(3, 74);
    setStyleSheet(QStringLiteral("QWidget { background : transparent; }"));
    setMouseTracking(true);
}

void RightTracker::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
}

void RightTracker::leaveEvent(QEvent* event)
{
    const QPoint p = mapFromGlobal(QCursor::pos());
    // Back to the left is back into the scale list; any other way out cancels.
    if (scaleList && (p.y() <= 0 || p.x() >= width() - 1 || p.y() >= height() - 1))
        scaleList->dragCancel();
    QWidget::leaveEvent(event);
}
