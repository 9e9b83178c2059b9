#include "centre/abstractlistwidget.h"

AbstractListWidget::AbstractListWidget(QWidget* parent) : QListWidget(parent) {}
Qt::DropActions AbstractListWidget::supportedDropActions() const { return Qt::IgnoreAction; }
void AbstractListWidget::dragCancel() {}
void AbstractListWidget::showIndicator(bool, int) {}
void AbstractListWidget::trackIndicator(const QPoint&, int) {}
int AbstractListWidget::availableIndex(const QPoint&) const { return 0; }
QString AbstractListWidget::customMimeType() const { return "melvarion/scaleitemmodeldata"; }
void AbstractListWidget::keyboardSearch(const QString&) {}
bool AbstractListWidget::isDragging() const { return false; }
void AbstractListWidget::dragStart(QMimeData*, QPixmap) {}
int AbstractListWidget::itemHeight() const { return itemHeight_; }
void AbstractListWidget::setItemHeight(int height) { itemHeight_ = height; }
