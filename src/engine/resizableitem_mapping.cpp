#include "engine/resizableitem.h"

#include "engine/itemroles.h"
#include "engine/poweritem.h"
#include "engine/roaddrawing.h"
#include "engine/scalekeycontroller.h"
#include "engine/tonickeycontroller.h"
#include "engine/tonickeyitem.h"
#include "headers/anchoritem.h"
#include "headers/anchorsgroup.h"
#include "midi/midinumbers.h"
#include "window/mainwnd.h"

#include <QDebug>
#include <QSet>
#include <algorithm>
#include <iterator>

namespace {

const QString on = QStringLiteral("on");
const QString off = QStringLiteral("off");

bool inScale(const QGraphicsItem* item)
{
    return item && item->data(roleInScale).toString() == on;
}

} // namespace

void ResizableItem::changeScaleByTonic()
{
    const bool power = mainWnd->powerItem->isSwitchOn();
    const int t = getCurTonicModifier();

    if (auto* scale = mainWnd->scaleKeyController()) {
        // One pass over the keys: where two scale keys share a degree, the later one counts.
        int degreeOn[12];
        std::fill(std::begin(degreeOn), std::end(degreeOn), -1);
        for (TonicKeyItem* degree : qAsConst(scale->keys)) {
            if (degree->index < 0 || degree->index > 11) {
                for (int i = 0; i < inKeys.size(); ++i)
                    qDebug() << "ResizableItem::changeScaleByTonic() - empty cycle: foreach(auto inNote, listItemsIN)";
                continue;
            }
            degreeOn[degree->index] = degree->on ? 1 : 0;
        }
        for (QGraphicsItem* c : qAsConst(inKeys)) {
            const int state = degreeOn[((c->data(roleNote).toInt() - t) % 12 + 12) % 12];
            if (state >= 0)
                c->setData(roleInScale, state ? on : off);
        }
    }

    changeColorOut(power);
    setOutForIn(t, power);
    redrawAnchorAxis(t);
    setAllBlackBlue(power);
    if (anchorsGroup && !RoadDrawing::postpone(RoadDrawing::anchorAxis))
        anchorsGroup->refresh();
}

int ResizableItem::getCurTonicModifier()
{
    if (!mainWnd->powerItem || !mainWnd->powerItem->isSwitchOn())
        return 0;
    auto* tonic = mainWnd->tonicKeyController();
    if (!tonic || !tonic->activeKey)
        return 0;
    return tonic->activeKey->index;
}

void ResizableItem::changeColorOut(bool power)
{
    const QPixmap& litSheet = power ? spriteOut : spriteNormal;
    for (QGraphicsItem* item : qAsConst(inKeys)) {
        auto* c = dynamic_cast<ResizableItem*>(item);
        if (!c || !c->partner)
            continue;
        const bool lit = inScale(c);
        c->partner->setData(roleMapping, lit ? on : off);
        RoadDrawing::show(c->partner, lit ? litSheet : spriteNormal, restingCell(c->data(roleName).toString()),
                          RoadDrawing::yellowShine);
    }
}

void ResizableItem::setOutForIn(int tonic, bool power)
{
    const int t = tonic == -1 ? getCurTonicModifier() : tonic;

    if (!power) {
        for (QGraphicsItem* item : qAsConst(inKeys)) {
            item->setData(roleMapping, item->data(roleNote).toInt());
            item->setData(roleInScale, on);
            if (auto* c = dynamic_cast<ResizableItem*>(item); c && c->partner)
                c->partner->setData(roleMapping, on);
        }
        return;
    }

    for (QGraphicsItem* item : qAsConst(inKeys))
        item->setData(roleMapping, -1);
    const QMap<int, QGraphicsItem*>& keys = inKeysByNote;
    auto assign = [&keys](int k, int note) {
        if (QGraphicsItem* key = keys.value(k))
            key->setData(roleMapping, note);
    };
    auto blackAt = [&keys](int k) {
        QGraphicsItem* key = keys.value(k);
        return key && key->data(roleName).toString().contains('#');
    };

    const int tonicNote = pivotNote + t;
    assign(pivotNote, tonicNote);

    // Each white key above the pivot takes the next scale note upwards. The
    // windows (n + 49 up, n - 59 down) only bound one search: when it finds
    // nothing, n moves on by one, so the note found is the nearest one anyway.
    int n = tonicNote;
    int k = pivotNote + 1;
    while (n <= midi::highestKey) {
        int found = -1;
        for (int u = n + 1; u <= std::min(n + 49, midi::highestKey); ++u)
            if (inScale(keys.value(u))) {
                found = u;
                break;
            }
        if (found == -1) {
            ++n;
            continue;
        }
        if (blackAt(k))
            ++k;
        assign(k, found);
        ++k;
        n = found;
    }

    // And each white key below it the next scale note downwards.
    n = tonicNote;
    k = pivotNote - 1;
    while (n >= midi::lowestKey) {
        int found = -1;
        for (int d = n - 1; d >= std::max(n - 59, midi::lowestKey); --d)
            if (inScale(keys.value(d))) {
                found = d;
                break;
            }
        if (found == -1) {
            --n;
            continue;
        }
        if (blackAt(k))
            --k;
        assign(k, found);
        --k;
        n = found;
    }

    setOutForIntByPitch();
}

void ResizableItem::setOutForIntByPitch()
{
    const QMap<int, QGraphicsItem*>& inByNote = inKeysByNote;
    const QMap<int, QGraphicsItem*>& outByNote = outKeysByNote;
    QList<int> white;
    for (auto it = inByNote.cbegin(); it != inByNote.cend(); ++it)
        if (!isBlack(it.value()))
            white.append(it.key());
    const int last = white.size() - 1;
    if (last < 0 || !mainInAnchor)
        return;

    const int shift = static_cast<int>(mainInAnchor->scenePos().x() / -double(whiteKeyWidth));
    auto mappingOf = [&inByNote](int note) { return inByNote.value(note)->data(roleMapping).toString(); };
    auto setMapping = [&inByNote](int note, const QVariant& value) { inByNote.value(note)->setData(roleMapping, value); };
    auto outOn = [&outByNote](int note) {
        QGraphicsItem* key = outByNote.value(note);
        return key && key->data(roleMapping).toString() == on;
    };
    const QString none = QStringLiteral("-1");

    if (shift > 0) {
        QString lastValue = none;
        int lastNote = -1;
        for (int i = 0; i + shift <= last; ++i) {
            lastValue = mappingOf(white[i + shift]);
            setMapping(white[i], lastValue);
            lastNote = white[i];
        }
        int c = lastValue.toInt() + 1;
        for (int p : qAsConst(white)) {
            if (p <= lastNote)
                continue;
            int found = -1;
            for (int s = c; s <= midi::highestKey; ++s)
                if (outOn(s)) {
                    found = s;
                    break;
                }
            if (found == -1) {
                setMapping(p, none);
                continue;
            }
            setMapping(p, lastValue == none ? QVariant(none) : QVariant(found));
            c = found + 1;
        }
    } else if (shift < 0) {
        // An axis moved past the top of the keyboard leaves no key to play,
        // just as one moved past the bottom does.
        if (-shift > last) {
            for (int p : qAsConst(white))
                setMapping(p, none);
            return;
        }
        QString lastValue = none;
        int lastNote = -1;
        for (int i = last; i >= 0 && i + shift >= 0; --i) {
            lastValue = mappingOf(white[i + shift]);
            setMapping(white[i], lastValue);
            lastNote = white[i];
        }
        if (lastNote - 1 >= midi::lowestKey) {
            int c = lastValue.toInt() - 1;
            for (int idx = last; idx >= 0; --idx) {
                const int p = white[idx];
                if (p >= lastNote)
                    continue;
                int found = -1;
                for (int s = c; s >= midi::lowestKey; --s)
                    if (outOn(s)) {
                        found = s;
                        break;
                    }
                if (found == -1) {
                    setMapping(p, none);
                    continue;
                }
                setMapping(p, found);
                c = found - 1;
            }
        }
    }
}

void ResizableItem::setKeysDeactive()
{
    // Silent white input keys, by note. Runs twice in every header change:
    // the kept note map spares reading each key's kind and note again.
    QSet<int> silent;
    const QMap<int, QGraphicsItem*>& keys = inKeysByNote;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        if (!isBlack(it.value()) && it.value()->data(roleMapping).toString() == QLatin1String("-1"))
            silent.insert(it.key());

    for (QGraphicsItem* item : qAsConst(inKeys)) {
        auto* c = dynamic_cast<ResizableItem*>(item);
        if (!c)
            continue;
        const QPixmap* whiteSheet = &c->spriteNormal;
        const QPixmap* blackSheet = &c->spriteIn;
        if (silent.contains(c->data(roleNote).toInt())) {
            c->setData(roleActive, QStringLiteral("deactive"));
            whiteSheet = &c->spriteDeactive;
            blackSheet = &c->spriteDeactive;
        } else {
            c->setData(roleActive, QStringLiteral("active"));
        }
        if (c->pushed) {
            whiteSheet = &c->spriteIn;
            blackSheet = &c->spriteIn;
        }
        const QString name = c->data(roleName).toString();
        const bool black = name == QLatin1String("#");
        RoadDrawing::show(c, black ? *blackSheet : *whiteSheet, restingCell(name), RoadDrawing::blueShine);
    }
}

void ResizableItem::setAllKeysActive()
{
    for (QGraphicsItem* item : qAsConst(inKeys)) {
        auto* c = dynamic_cast<ResizableItem*>(item);
        if (!c)
            continue;
        c->setData(roleActive, QStringLiteral("active"));
        const QString name = c->data(roleName).toString();
        const QPixmap& sheet = isBlack(c) ? c->spriteIn : c->spriteNormal;
        RoadDrawing::show(c, sheet, restingCell(name), RoadDrawing::blueShine);
    }
}

namespace {

// The notes of the first two white input keys under an anchor mark.
QList<int> whiteKeysUnder(const QGraphicsItem* anchor)
{
    QList<int> notes;
    if (!anchor)
        return notes;
    const QList<QGraphicsItem*> under = anchor->collidingItems(Qt::IntersectsItemShape);
    for (QGraphicsItem* item : under) {
        if (item->data(roleKind).toString() == QLatin1String("in") && !isBlack(item))
            notes.append(item->data(roleNote).toInt());
        if (notes.size() == 2)
            break;
    }
    return notes;
}

QList<int> whiteNotes(const QList<QGraphicsItem*>& keys)
{
    QList<int> notes;
    for (QGraphicsItem* item : keys)
        if (item->data(roleKind).toString() == QLatin1String("in") && !isBlack(item))
            notes.append(item->data(roleNote).toInt());
    std::sort(notes.begin(), notes.end());
    return notes;
}

} // namespace

QList<int> ResizableItem::findDeactiveAsc()
{
    QList<int> result;
    const QList<int> under = whiteKeysUnder(anchorsGroup ? anchorsGroup->findAnchorByName(QStringLiteral("4")) : nullptr);
    if (under.isEmpty())
        return result;
    const int from = *std::max_element(under.begin(), under.end());
    for (int note : whiteNotes(inKeys))
        if (note >= from)
            result.append(note);
    return result;
}

QList<int> ResizableItem::findDeactiveDes()
{
    QList<int> result;
    const QList<int> under = whiteKeysUnder(anchorsGroup ? anchorsGroup->findAnchorByName(QStringLiteral("-3")) : nullptr);
    if (under.isEmpty())
        return result;
    const int from = *std::min_element(under.begin(), under.end());
    const QList<int> notes = whiteNotes(inKeys);
    for (auto it = notes.crbegin(); it != notes.crend(); ++it)
        if (*it <= from)
            result.append(*it);
    return result;
}
