#include "engine/roaddrawing.h"

#include "centre/centerscreen.h"
#include "engine/poweritem.h"
#include "engine/itemroles.h"
#include "engine/roadlog.h"
#include "midi/realtime.h"
#include "engine/scalekeycontroller.h"
#include "headers/headercontroller.h"
#include "headers/headeritem.h"
#include "headers/anchorsgroup.h"
#include "window/mainwnd.h"
#include "window/roadgate.h"
#include "window/roadwake.h"

#include <QGraphicsPixmapItem>
#include <QHash>
#include <QElapsedTimer>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <array>
#include <atomic>
#include <chrono>
#include <optional>
#include <utility>

namespace {

// A table from item to what waits for it, made once with room for more
// items than the window has: a receive thread fills it while on the road,
// where nothing may allocate. Open addressing, so that a look-up is a probe
// or two.
template<class Item, class Value, size_t Capacity>
class ItemTable
{
    static_assert((Capacity & (Capacity - 1)) == 0, "the capacity must be a power of two");

public:
    struct Slot
    {
        Item* item = nullptr;
        Value value{};
    };

    bool isEmpty() const { return count == 0; }
    void touch() { realtime::touchPages(cells.data(), sizeof cells); }
    // The value kept for the item, made if need be; null when the table is full.
    Value* at(Item* item)
    {
        for (size_t i = home(item);; i = next(i)) {
            Slot& slot = cells[i];
            if (slot.item == item)
                return &slot.value;
            if (!slot.item) {
                if (count == Capacity - 1)
                    return nullptr;
                slot.item = item;
                ++count;
                return &slot.value;
            }
        }
    }
    void remove(Item* item)
    {
        for (size_t i = home(item); cells[i].item; i = next(i))
            if (cells[i].item == item) {
                removeAt(i);
                return;
            }
    }
    // Takes out up to `most` entries (all of them for -1), giving each to `use`.
    template<class Use>
    void take(int most, Use use)
    {
        for (size_t i = 0; i < Capacity && count != 0 && most != 0;) {
            if (!cells[i].item) {
                ++i;
                continue;
            }
            Slot taken = std::move(cells[i]);
            removeAt(i); // may move a later entry here: look at this slot again
            use(taken.item, taken.value);
            --most;
        }
    }

private:
    static size_t home(const Item* item) { return (quintptr(item) >> 4) * 0x9E3779B97F4A7C15ull >> 40 & (Capacity - 1); }
    static size_t next(size_t i) { return (i + 1) & (Capacity - 1); }
    // Closes the gap by moving back the entries that would no longer be found.
    void removeAt(size_t gap)
    {
        cells[gap] = Slot();
        --count;
        for (size_t i = next(gap); cells[i].item; i = next(i)) {
            const size_t want = home(cells[i].item);
            const bool staysFindable = gap <= i ? (want > gap && want <= i) : (want > gap || want <= i);
            if (staysFindable)
                continue;
            cells[gap] = std::move(cells[i]);
            cells[i] = Slot();
            gap = i;
        }
    }

    std::array<Slot, Capacity> cells;
    size_t count = 0;
};

// A cell of a sheet, or with no cell the whole sheet as it is. The road on a
// receive thread points at a sheet that lives as long as the window; the
// window's thread keeps a copy, which may be a picture made just for it.
struct Look
{
    const QPixmap* sheet = nullptr;
    // Empty until the window's thread keeps a picture: the table is made
    // before the application, when no pixmap may be made yet.
    std::optional<QPixmap> kept;
    bool keptSheet = false;
    QRect cell;
    RoadDrawing::Shine shine = RoadDrawing::noShine;

    const QPixmap& theSheet() const { return keptSheet ? *kept : *sheet; }
};

// Players follow a header key with notes within a few milliseconds: the
// drawing waits until the road has been quiet that long, so those notes do
// not queue up behind it, but never longer than a few frames of the screen.
constexpr int quietMs = 4;
constexpr int longestWaitMs = 40;

// Pictures drawn between two looks at the MIDI queue: a few dozen
// microseconds, a small part of the shortest period players use.
constexpr int sliceSize = 16;

using Clock = std::chrono::steady_clock;

// Whoever is on the road reads and writes these (see RoadGate), except
// for the atomics.
std::atomic<int> queuedMessages{0};
// A receive thread has asked the window's thread to see to the drawing.
std::atomic<bool> scheduleAsked{false};
// The window's thread has the drawing in hand (its timer runs, or it draws
// slice by slice) until nothing waits: a receive thread then wakes nobody.
std::atomic<bool> drawingArmed{false};
// When the road was last left, for the quiet the drawing waits for.
std::atomic<Clock::rep> lastRoadEnd{0};
// Receive thread: the wake-up it owes the window's thread, made once it has
// left the road (RoadDrawing::takeOwedWake).
thread_local bool wakeOwed = false;
int depth = 0;
int passes = 0;
ItemTable<QGraphicsPixmapItem, Look, 1024> waiting;
ItemTable<QGraphicsItem, qreal, 256> opacities;
ItemTable<QGraphicsItem, QRectF, 256> repaints;
ItemTable<QGraphicsItem, int, 256> soundingNotes;
// The window's thread only.
QPointer<QTimer> timer;
QElapsedTimer waitingSince;
bool slicing = false;

void writeSoundingNotes()
{
    soundingNotes.take(-1, [](QGraphicsItem* key, int note) { key->setData(roleSoundingNote, note); });
}

void setIfChanged(QGraphicsPixmapItem* item, const QPixmap& picture)
{
    if (item->pixmap().cacheKey() != picture.cacheKey())
        item->setPixmap(picture);
}

qint64 msSinceTheRoad()
{
    const Clock::time_point end{Clock::duration(lastRoadEnd.load(std::memory_order_relaxed))};
    const Clock::duration since = Clock::now() - end;
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

// Window's thread: the drawing starts once the road has been quiet a while.
void whenQuiet()
{
    if (!slicing) {
        const qint64 quiet = msSinceTheRoad();
        const qint64 waited = waitingSince.elapsed();
        if (quiet < quietMs && waited < longestWaitMs) {
            timer->start(int(qMin<qint64>(quietMs - quiet, longestWaitMs - waited)));
            return;
        }
        slicing = true;
    }
    RoadDrawing::drawSlices();
}

// Window's thread.
void schedule()
{
    if (!mainWnd)
        return;
    if (!timer) {
        // A child of the window, so that it goes with it.
        timer = new QTimer(mainWnd);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, &whenQuiet);
    }
    drawingArmed.store(true, std::memory_order_relaxed);
    if (!timer->isActive() && !slicing) {
        waitingSince.start();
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
    if (--depth != 0)
        return;
    lastRoadEnd.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    if (RoadGate::onWindowThread()) {
        RoadLog::write();
        if (RoadDrawing::pending())
            schedule();
        return;
    }
    // A receive thread starts no timer: the window's thread does, woken
    // once, unless it has the drawing in hand already. Waking it while on
    // the road would only hand it the processor to wait for the road.
    if ((RoadDrawing::pending() || RoadLog::pending()) && !drawingArmed.load(std::memory_order_relaxed)
        && !scheduleAsked.exchange(true))
        wakeOwed = true;
}

bool RoadDrawing::takeOwedWake()
{
    const bool owed = wakeOwed;
    wakeOwed = false;
    return owed;
}

bool RoadDrawing::deferring()
{
    return depth > 0;
}

bool RoadDrawing::pending()
{
    return passes != 0 || !waiting.isEmpty() || !opacities.isEmpty() || !repaints.isEmpty()
           || !soundingNotes.isEmpty();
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
        // The table has room for every item of the window; were it full, the
        // window's thread would draw at once.
        if (Look* look = waiting.at(item)) {
            if (RoadGate::onWindowThread()) {
                look->kept = sheet;
                look->keptSheet = true;
            } else {
                // A receive thread copies no picture: the sheet outlives the drawing.
                look->sheet = &sheet;
                look->keptSheet = false;
            }
            look->cell = cell;
            look->shine = shine;
            return;
        }
        if (!RoadGate::onWindowThread())
            return;
    }
    showPicture(item, picture(sheet, cell, shine));
}

void RoadDrawing::showPicture(QGraphicsPixmapItem* item, const QPixmap& picture)
{
    if (!item)
        return;
    if (deferring()) {
        if (Look* look = waiting.at(item)) {
            look->kept = picture;
            look->keptSheet = true;
            look->cell = QRect();
            look->shine = noShine;
            return;
        }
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
        if (qreal* waitingOpacity = opacities.at(item)) {
            *waitingOpacity = opacity;
            return;
        }
    }
    opacities.remove(item);
    item->setOpacity(opacity);
}

void RoadDrawing::update(QGraphicsItem* item, const QRectF& area)
{
    if (!item)
        return;
    if (deferring()) {
        if (QRectF* waitingArea = repaints.at(item)) {
            *waitingArea = waitingArea->united(area);
            return;
        }
    }
    item->update(area);
}

void RoadDrawing::prepare()
{
    waiting.touch();
    opacities.touch();
    repaints.touch();
    soundingNotes.touch();
    RoadLog::prepare();
}

void RoadDrawing::setSoundingNote(QGraphicsItem* key, int note)
{
    if (!RoadGate::onWindowThread()) {
        // There is room for every key.
        if (int* waitingNote = soundingNotes.at(key))
            *waitingNote = note;
        return;
    }
    soundingNotes.remove(key);
    key->setData(roleSoundingNote, note);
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
    waiting.take(most, [](QGraphicsPixmapItem* item, const Look& look) {
        setIfChanged(item, look.cell.isNull() ? look.theSheet()
                                              : RoadDrawing::picture(look.theSheet(), look.cell, look.shine));
    });
}

void drawLooks()
{
    opacities.take(-1, [](QGraphicsItem* item, qreal opacity) { item->setOpacity(opacity); });
    repaints.take(-1, [](QGraphicsItem* item, const QRectF& area) { item->update(area); });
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
    slicing = false;
    drawingArmed.store(false, std::memory_order_relaxed);
    RoadLog::write();
    writeSoundingNotes();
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
    RoadLog::write();
    writeSoundingNotes();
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
    if (pending() || RoadLog::pending()) {
        if (timer)
            timer->start(0);
        return;
    }
    slicing = false;
    drawingArmed.store(false, std::memory_order_relaxed);
}

void RoadDrawing::wakeUp()
{
    if (!scheduleAsked.exchange(false))
        return;
    RoadLog::write();
    if (pending())
        schedule();
}

void RoadDrawing::messageQueued()
{
    // Sequentially consistent: see RoadGate's letting go.
    queuedMessages.fetch_add(1);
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
    return queuedMessages.load() > 0;
}
