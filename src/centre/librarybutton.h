/*
 * Declares the library browser's picture button: a graphics pixmap item whose Code selects its
 * release action. Its public pressed, enabled and text fields are read by paint, and it holds the
 * two pixmaps it swaps between. The font pointer is static and shared by all instances.
 */
#pragma once

#include <QGraphicsPixmapItem>
#include <QPixmap>
#include <QString>

class QFont;

// Small picture button of the library browser; acts on a release while enabled.
class LibraryButton : public QGraphicsPixmapItem
{
public:
    // Explicit values starting at 1; mouseReleaseEvent switches on them to pick the action.
    enum Code {
        CategoryAdd = 1,
        CategoryRemove = 2,
        CategoryRename = 3,
        ScaleCopy = 4,
        ScaleMove = 5,
        ScaleDelete = 6,
        Abbreviation1 = 7,
        Abbreviation2 = 8,
        ScaleAdd = 9,
        ExclamationMark = 10,
        ScaleLabel = 11,
        AccessOpen = 12,
        AccessClose = 13
    };

    LibraryButton(Code code, QPoint pos, QPixmap normal, QPixmap active, QGraphicsItem* parent = nullptr);
    ~LibraryButton() override;

    void setEnabled(bool enable);
    static QFont* libraryFont();

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    bool pressed = false;
    bool enabled = true;
    Code code;
    QString text;
    QPixmap normalPixmap;
    QPixmap activePixmap;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    static QFont* font;
};
