#pragma once

#include <QListWidget>

class QLabel;
class QMimeData;

// Common base of the library lists. A picked-up scale travels on the system
// clipboard in a private format until it is dropped on a list; the clipboard
// is the only record of a pick-up.
class AbstractListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit AbstractListWidget(QWidget* parent = nullptr);

    Qt::DropActions supportedDropActions() const override;
    virtual void dragCancel();
    virtual bool dropData(const QPoint& point) = 0;
    virtual void showIndicator(bool show, int height);
    virtual void trackIndicator(const QPoint& point, int offset);
    virtual int availableIndex(const QPoint& point) const;
    virtual QString customMimeType() const;
    void keyboardSearch(const QString& search) override;

    bool isDragging() const;
    void dragStart(QMimeData* data, QPixmap pixmap);
    int itemHeight() const;
    void setItemHeight(int height);

    // The record of a picked-up scale as it lies on the clipboard. Any
    // program can write the clipboard: a record that does not read back
    // whole and well-formed is no transfer at all.
    struct TransferRecord
    {
        bool valid = false;
        int row = -1;
        QString category;
        QString title;
        int action = 0;
    };
    static QByteArray writeTransferRecord(const QVariant& row, const QVariant& category, const QVariant& title,
                                          int action);
    static TransferRecord readTransferRecord(const QByteArray& bytes);

protected:
    int itemHeight_ = 0;
    QLabel* indicator = nullptr;
};
