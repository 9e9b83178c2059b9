#include "engine/roaddrawing.h"

#include "centre/centerscreen.h"
#include "engine/poweritem.h"
#include "engine/scalekeycontroller.h"
#include "headers/headercontroller.h"
#include "headers/headeritem.h"
#include "headers/anchorsgroup.h"
#include "window/mainwnd.h"

#include <QGraphicsPixmapItem>
#include <QHash>
#include <QElapsedTimer>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <utility>

namespace {

// A cell of a sheet, or with no cell the whole sheet as it is.
struct Recipe
{
    QPixmap sheet;
    QRect cell;
    RoadDrawing::Shine shine = RoadDrawing::noShine;
};

// Players follow a header key with notes within a few milliseconds: the
// drawing waits until the road has been quiet that long, so those notes do
// not queue up behind it, but never longer than a few frames of the screen.
constexpr int quietMs = 4;
constexpr int longestWaitMs = 40;

// Pictures drawn between two looks at the MIDI queue: a few dozen
// microseconds, a small part of the shortest period players use.
constexpr int sliceSize = 16;

std::atomic<int> queuedMessages{0};
std::atomic<bool> scheduleAsked{false};
int depth = 0;
int passes = 0;
QHash<QGraphicsPixmapItem*, Recipe> waiting;
QHash<QGraphicsItem*, qreal> opacities;
QHash<QGraphicsItem*, QRectF> repaints;
QPointer<QTimer> timer;
QElapsedTimer waitingSince;

void setIfChanged(QGraphicsPixmapItem* item, const QPixmap& picture)
{
    if (item->pixmap().cacheKey() != picture.cacheKey())
        item->setPixmap(picture);
}

void schedule()
{
    if (!mainWnd)
        return;
    // A receive thread that took the road leaves the timer to the window's
    // thread, asking once until it has been seen to.
    if (QThread::currentThread() != mainWnd->thread()) {
        if (!scheduleAsked.exchange(true))
            QMetaObject::invokeMethod(mainWnd, [] {
                scheduleAsked = false;
                schedule();
            }, Qt::QueuedConnection);
        return;
    }
    if (!timer) {
        // A child of the window, so that it goes with it.
        timer = new QTimer(mainWnd);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, [] { RoadDrawing::drawSlices(); });
    }
    if (!timer->isActive()) {
        waitingSince.start();
        timer->start(quietMs);
    } else if (waitingSince.elapsed() + quietMs <= longestWaitMs) {
        timer->start(quietMs);
    }
}

// What the scale-match follow-up reads: the scale, the active header's
// preset, the library's selection and whether the browser shows.
QStringList scaleMatchInputs(bool refresh)
{
    QStringList inputs;
    auto* scale = mainWnd->scaleKeyController();
    inputs << (scale ? scale->scaleModifier() : QString()) << QString::number(refresh);
    if (HeaderController* headers = mainWnd->headerController; headers && headers->activeHeader) {
        const header_data& d = headers->activeHeader->data;
        inputs << QString::number(quintptr(headers->activeHeader)) << d.NameScenic1 << d.NameScenic2 << d.NameTonic
               << QString::number(d.TonicOn) << d.TonicData << QString::number(d.ScaleOn) << d.ScaleData
               << QString::number(d.AnchorValid) << QString::number(d.AnchorPos);
    }
    const QString category = mainWnd->library.currentCategory();
    inputs << category << QString::number(mainWnd->library.currentScaleIndex(category));
    if (mainWnd->centerScreen)
        inputs << QString::number(mainWnd->centerScreen->libraryShown);
    return inputs;
}

} // namespace

RoadDrawing::Scope::Scope()
{
    ++depth;
}

RoadDrawing::Scope::~Scope()
{
    if (--depth == 0 && RoadDrawing::pending())
        schedule();
}

bool RoadDrawing::deferring()
{
    return depth > 0;
}

bool RoadDrawing::pending()
{
    return passes != 0 || !waiting.isEmpty() || !opacities.isEmpty() || !repaints.isEmpty();
}

QPixmap RoadDrawing::picture(const QPixmap& sheet, const QRect& cell, Shine shine)
{
    if (shine != noShine && mainWnd)
        return mainWnd->shinedCell(sheet, cell, shine == blueShine);
    // Plain cells are few (the pressed ones); keep them like the shined ones,
    // so an unchanged picture is recognised by its key.
    static QHash<QPair<qint64, quint64>, QPixmap> plainCells;
    const quint64 place = quint64(cell.x() & 0xFFFF) | quint64(cell.y() & 0xFFFF) << 16
                          | quint64(cell.width() & 0xFFFF) << 32 | quint64(cell.height() & 0xFFFF) << 48;
    const QPair<qint64, quint64> key(sheet.cacheKey(), place);
    auto found = plainCells.constFind(key);
    if (found != plainCells.constEnd())
        return *found;
    const QPixmap cut = sheet.copy(cell);
    plainCells.insert(key, cut);
    return cut;
}

QPixmap RoadDrawing::loaded(const QString& path)
{
    static QHash<QString, QPixmap> pictures;
    auto found = pictures.constFind(path);
    if (found != pictures.constEnd())
        return *found;
    const QPixmap picture(path);
    pictures.insert(path, picture);
    return picture;
}

void RoadDrawing::show(QGraphicsPixmapItem* item, const QPixmap& sheet, const QRect& cell, Shine shine)
{
    if (!item || cell.isNull())
        return;
    if (deferring()) {
        waiting.insert(item, Recipe{sheet, cell, shine});
        return;
    }
    showPicture(item, picture(sheet, cell, shine));
}

void RoadDrawing::showPicture(QGraphicsPixmapItem* item, const QPixmap& picture)
{
    if (!item)
        return;
    if (deferring()) {
        waiting.insert(item, Recipe{picture, QRect(), noShine});
        return;
    }
    // A later immediate picture replaces one that still waits.
    waiting.remove(item);
    setIfChanged(item, picture);
}

void RoadDrawing::setOpacity(QGraphicsItem* item, qreal opacity)
{
    if (!item)
        return;
    if (deferring()) {
        opacities.insert(item, opacity);
        return;
    }
    opacities.remove(item);
    item->setOpacity(opacity);
}

void RoadDrawing::update(QGraphicsItem* item, const QRectF& area)
{
    if (!item)
        return;
    if (deferring()) {
        QRectF& waitingArea = repaints[item];
        waitingArea = waitingArea.united(area);
        return;
    }
    item->update(area);
}

bool RoadDrawing::postpone(Pass pass)
{
    if (!deferring())
        return false;
    passes |= pass;
    return true;
}

namespace {

void drawPictures(int most)
{
    for (auto it = waiting.begin(); it != waiting.end() && most != 0; --most) {
        const QPixmap next = it->cell.isNull() ? it->sheet : RoadDrawing::picture(it->sheet, it->cell, it->shine);
        QGraphicsPixmapItem* item = it.key();
        it = waiting.erase(it);
        setIfChanged(item, next);
    }
}

void drawLooks()
{
    for (auto it = opacities.cbegin(); it != opacities.cend(); ++it)
        it.key()->setOpacity(it.value());
    opacities.clear();
    for (auto it = repaints.cbegin(); it != repaints.cend(); ++it)
        it.key()->update(it.value());
    repaints.clear();
}

void drawAnchorAxis()
{
    passes &= ~RoadDrawing::anchorAxis;
    if (PowerItem* power = mainWnd ? mainWnd->powerItem : nullptr) {
        power->drawAnchorAxis(-1);
        if (power->anchorsGroup)
            power->anchorsGroup->refresh();
    }
}

// The active header's names, which the library's follow-up reads.
void drawHeaderScenic()
{
    passes &= ~RoadDrawing::headerScenic;
    if (HeaderController* headers = mainWnd ? mainWnd->headerController : nullptr; headers && headers->activeHeader)
        headers->activeHeader->updateScenic();
}

void followScaleMatches()
{
    const bool refresh = (passes & RoadDrawing::scaleMatchesRefresh) != 0;
    passes &= ~(RoadDrawing::scaleMatches | RoadDrawing::scaleMatchesRefresh);
    if (!mainWnd)
        return;
    // Every key press asks for it; with the library browser open it
    // rebuilds the browser's lists. Run again on what it ran on before,
    // it would only show the same, so then it is left out.
    static QStringList lastRun;
    const QStringList inputs = scaleMatchInputs(refresh);
    if (inputs != lastRun) {
        mainWnd->checkScaleMatches(refresh);
        lastRun = scaleMatchInputs(refresh);
    }
}

} // namespace

void RoadDrawing::flush()
{
    if (timer)
        timer->stop();
    drawPictures(-1);
    drawLooks();
    if (passes & anchorAxis)
        drawAnchorAxis();
    if (passes & headerScenic)
        drawHeaderScenic();
    if (passes & (scaleMatches | scaleMatchesRefresh))
        followScaleMatches();
    passes = 0;
}

void RoadDrawing::drawSlices()
{
    // One step per pass of the event loop: the toolkit updates and paints
    // what the step changed before the next one, so that neither the steps
    // nor the painting grow into one long block. A message that has come in
    // meanwhile goes before the next step.
    if (timer)
        timer->stop();
    if (messagesWaiting()) {
        if (timer)
            timer->start(0);
        return;
    }
    if (!waiting.isEmpty())
        drawPictures(sliceSize);
    else if (!opacities.isEmpty() || !repaints.isEmpty())
        drawLooks();
    else if (passes & anchorAxis)
        drawAnchorAxis();
    else if (passes & headerScenic)
        drawHeaderScenic();
    else if (passes & (scaleMatches | scaleMatchesRefresh))
        followScaleMatches();
    if (pending() && timer)
        timer->start(0);
}

void RoadDrawing::messageQueued()
{
    queuedMessages.fetch_add(1, std::memory_order_release);
}

void RoadDrawing::messageTaken()
{
    // Tests and the mouse call the road without the receive thread.
    int count = queuedMessages.load(std::memory_order_acquire);
    while (count > 0 && !queuedMessages.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel)) {
    }
}

bool RoadDrawing::messagesWaiting()
{
    return queuedMessages.load(std::memory_order_acquire) > 0;
}
