#pragma once

// What the tests of the centre screen and of library editing both do with
// its lists and buttons.

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QListWidget>
#include <QStringList>
#include <QtTest>

#include "centre/librarybutton.h"

namespace centre {

inline QStringList rowTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// A left-button event at the button's centre, as the scene delivers a click.
inline void sendMouse(LibraryButton* button, QEvent::Type type)
{
    QGraphicsSceneMouseEvent event(type);
    event.setButton(Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMousePress ? Qt::LeftButton : Qt::NoButton);
    event.setScenePos(button->sceneBoundingRect().center());
    event.setPos(button->boundingRect().center());
    if (button->scene())
        button->scene()->sendEvent(button, &event);
    else
        QFAIL("button outside a scene");
}

inline void pressAndRelease(LibraryButton* button)
{
    sendMouse(button, QEvent::GraphicsSceneMousePress);
    sendMouse(button, QEvent::GraphicsSceneMouseRelease);
}

} // namespace centre
