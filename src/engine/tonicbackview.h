#pragma once

#include <QGraphicsPixmapItem>

// Background picture of the centre display.
class TonicBackView : public QGraphicsPixmapItem
{
public:
    explicit TonicBackView(const QPixmap& pixmap);
};
