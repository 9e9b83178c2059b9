/*
 * On a left press the button shows its active picture and asks the main window for a new window,
 * then it restores the resting picture on release.
 */
#include "engine/floatingbutton.h"

#include "window/mainwnd.h"

#include <QGraphicsSceneMouseEvent>

FloatingButton::FloatingButton()
{
    setPixmap(QPixmap(QStringLiteral(":/Resources/Switch/OpenWnd.png")));
    setAcceptedMouseButtons(Qt::LeftButton);
}

void FloatingButton::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // The press stays accepted, so the item also receives the matching release.
    if (event->button() != Qt::LeftButton)
        return;
    setPixmap(QPixmap(QStringLiteral(":/Resources/Switch/OpenWnd_active.png")));
    if (mainWnd)
        mainWnd->openNewWindow();
}

void FloatingButton::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setPixmap(QPixmap(QStringLiteral(":/Resources/Switch/OpenWnd.png")));
}
