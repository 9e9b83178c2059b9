#pragma once

#include <QPixmap>
#include <QRect>
#include <QRectF>
#include <QString>

class QGraphicsItem;
class QGraphicsPixmapItem;

// While a MIDI message is on its way through the window, the pictures it
// changes wait: what each key is to show is noted, and the anchor axis and
// the library's follow-up are marked. All of it is drawn once the road has
// been quiet for a few milliseconds (or has kept the drawing waiting for a
// few frames of the screen), and only where a picture changes, so that no
// message waits for drawing. Outside the road everything is drawn at once.
class RoadDrawing
{
public:
    enum Shine { noShine, blueShine, yellowShine };
    enum Pass { anchorAxis = 1, scaleMatches = 2, scaleMatchesRefresh = 4, headerScenic = 8 };

    // Held by the MIDI slot while it handles one message.
    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    static bool deferring();
    // Before any receive thread runs: what the road fills in is made ready.
    static void prepare();
    // The cell of a sheet, with the shine of its keyboard, on an item. On a
    // receive thread the sheet must live as long as the window: a key's own.
    static void show(QGraphicsPixmapItem* item, const QPixmap& sheet, const QRect& cell, Shine shine);
    // A whole picture, an opacity, a part to paint again: the looks of the
    // headers, switches and scale keys, which wait on the road like the keys.
    // The window's thread only.
    static void showPicture(QGraphicsPixmapItem* item, const QPixmap& picture);
    static void setOpacity(QGraphicsItem* item, qreal opacity);
    static void update(QGraphicsItem* item, const QRectF& area);
    // The note a key sounds, in its item data: written at once on the
    // window's thread, after the road on a receive thread.
    static void setSoundingNote(QGraphicsItem* key, int note);
    // True when the pass waits until after the road; the caller skips it then.
    static bool postpone(Pass pass);
    // Draws whatever waits, now.
    static void flush();
    // Draws one slice of what waits and lets the event loop paint it before
    // the next; a MIDI message that has come in goes before any slice. Run
    // by the timer.
    static void drawSlices();
    // Window's thread, woken by a receive thread that left drawing or debug
    // lines behind on the road.
    static void wakeUp();
    // Receive thread, once it has left the road: whether it owes the
    // window's thread a wake-up for what the road left to draw.
    static bool takeOwedWake();
    // The receive thread counts each message before it queues it; the road
    // counts it off when it takes it.
    static void messageQueued();
    static void messageTaken();
    static bool messagesWaiting();
    static bool pending();
    // A compiled-in picture, loaded once: every load asks the resource for
    // its date, which costs more than drawing the picture.
    static QPixmap loaded(const QString& path);
    // The cell as the item is to show it, kept so that an unchanged picture
    // is recognised by its key.
    static QPixmap picture(const QPixmap& sheet, const QRect& cell, Shine shine);
};
