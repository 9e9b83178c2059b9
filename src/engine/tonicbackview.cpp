/*
 * Builds the centre display's background picture, which takes left presses.
 */
#include "engine/tonicbackview.h"

TonicBackView::TonicBackView(const QPixmap& pixmap) : QGraphicsPixmapItem(pixmap)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}
