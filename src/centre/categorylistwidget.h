#pragma once

#include "centre/abstractlistwidget.h"

// The library's categories. While a scale is picked up, the row under the
// pointer is tinted through the style sheet.
class CategoryListWidget : public AbstractListWidget
{
    Q_OBJECT
public:
    explicit CategoryListWidget(QWidget* parent);

    QListWidgetItem* insertItem(int row, const QString& name);
    void updateItem(QListWidgetItem* item, int row, const QString& name);

    void showIndicator(bool show, int height) override;
    int availableIndex(const QPoint& point) const override;
    void dragCancel() override;
    bool dropData(const QPoint& point) override;
    bool dropData(int row, const QMimeData* data);

    QString baseStyleSheet;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
