#pragma once

// Keys and clicks the way the window system gives them: to the top-level
// window first, which hands a key to its focus widget and a click to the
// widget under the pointer. Every step passes the application-wide filters.

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <QtTest>

namespace windowinput {

inline QWindow* handleOf(QWidget* widget)
{
    return widget->window()->windowHandle();
}

// Types text as single key strokes into whichever widget has the focus.
inline void type(QWidget* window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(handleOf(window), c.toLatin1());
}

inline void key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(handleOf(window), key, modifiers);
}

// A left click at a point of the widget, given in its own coordinates;
// whatever lies on top there takes it.
inline void click(QWidget* widget, const QPoint& local)
{
    QTest::mouseClick(handleOf(widget), Qt::LeftButton, {}, widget->mapTo(widget->window(), local));
}

inline void click(QWidget* widget)
{
    click(widget, widget->rect().center());
}

// A left click at the centre of a graphics item, through the visible view
// that shows its scene.
inline void click(QGraphicsItem* item)
{
    QGraphicsScene* scene = item->scene();
    if (!scene)
        QFAIL("item outside a scene");
    for (QGraphicsView* view : scene->views()) {
        if (!view->isVisible())
            continue;
        const QPoint at = view->mapFromScene(item->sceneBoundingRect().center());
        click(view->viewport(), at);
        return;
    }
    QFAIL("no visible view shows the item");
}

} // namespace windowinput
