/*
 * Declares the scale list: item insertion and labelling, the cursor picture, and the pick-up and
 * drop entry points, overriding the base list's cancel and point drop. categoryList is the list
 * passed in, cast to CategoryListWidget, and is null when that cast fails. The shown code checks
 * it before each use.
 */
#pragma once

#include "centre/abstractlistwidget.h"

class CategoryListWidget;

// The scales of the current category. Clicking selects nothing: the browser
// shows the library's selection. A press drops a picked-up scale.
class ScaleListWidget : public AbstractListWidget
{
    Q_OBJECT
public:
    ScaleListWidget(AbstractListWidget* categoryList, QWidget* parent);

    QListWidgetItem* insertItem(int row, const QString& title, const QString& category);
    void updateItem(QListWidgetItem* item, int row, const QString& title, const QString& category);
    QPixmap pixmapForDragging(int row, const QSize& size) const;
    bool dragStart(int row, Qt::DropAction action);

    void dragCancel() override;
    bool dropData(const QPoint& point) override;
    bool dropData(int row, const QMimeData* data);

    CategoryListWidget* categoryList = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private slots:
    void specialKeyPress(int key);
};
