/*
 * Works out which note each input key plays, and keeps the key colours and axis in step with it.
 * changeScaleByTonic marks each input key in or out of the scale from the scale controller's
 * degrees counted from the tonic. It then lights the output partners, plans and stores the
 * mapping, redraws the axis and recolours the black keys. The order matters: setOutForIn reads the
 * in-scale marks, the axis shift reads the partners' lit state, and setKeysDeactive reads the
 * stored mappings. findDeactiveAsc and findDeactiveDes list the white input notes beyond two named
 * anchor marks.
 */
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

// Every item of the key lists and note maps is a key.
ResizableItem* asKey(QGraphicsItem* item)
{
    return dynamic_cast<ResizableItem*>(item);
}

bool inScale(QGraphicsItem* item)
{
    const ResizableItem* key = asKey(item);
    return key && key->isInScale();
}

} // namespace

void ResizableItem::changeScaleByTonic()
{
    const bool power = mainWnd->powerItem->isSwitchOn();
    const int t = getCurTonicModifier();

    if (auto* scale = mainWnd->scaleKeyController()) {
        // One pass over the keys: where two scale keys share a degree, the later one counts.
        int degreeOn[12];
        // A degree left at -1 was not given by any scale key, and keys on that degree keep their
        // earlier mark.
        std::fill(std::begin(degreeOn), std::end(degreeOn), -1);
        for (TonicKeyItem* degree : qAsConst(scale->keys)) {
            if (degree->index < 0 || degree->index > 11) {
                for (int i = 0; i < inKeys.size(); ++i)
                    qDebug() << "ResizableItem::changeScaleByTonic() - empty cycle: foreach(auto inNote, listItemsIN)";
                continue;
            }
            degreeOn[degree->index] = degree->on ? 1 : 0;
        }
        for (QGraphicsItem* item : qAsConst(inKeys)) {
            ResizableItem* c = asKey(item);
            if (!c)
                continue;
            // The double modulo keeps negative differences in 0 to 11. With t = 2, note 62 is
            // degree 0 and note 61 is degree 11, since (-1 % 12 + 12) % 12 = 11.
            const int state = degreeOn[((c->keyNote() - t) % 12 + 12) % 12];
            if (state >= 0)
                c->setInScale(state != 0);
        }
    }

    // changeColorOut must run before setOutForIn, whose axis shift searches for lit output keys.
    // redrawAnchorAxis must run after it, since it reads the new mappings.
    changeColorOut(power);
    setOutForIn(t, power);
    redrawAnchorAxis(t);
    setAllBlackBlue(power);
    if (anchorsGroup && !RoadDrawing::postpone(RoadDrawing::anchorAxis))
        anchorsGroup->refresh();
}

int ResizableItem::getCurTonicModifier()
{
    // With no power item, or the power off, there is no tonic shift.
    if (!mainWnd->powerItem || !mainWnd->powerItem->isSwitchOn())
        return 0;
    auto* tonic = mainWnd->tonicKeyController();
    if (!tonic || !tonic->activeKey)
        return 0;
    return tonic->activeKey->index;
}

void ResizableItem::changeColorOut(bool power)
{
    // While the power is off, lit and unlit partners are both drawn from spriteNormal.
    const QPixmap& litSheet = power ? spriteOut : spriteNormal;
    for (QGraphicsItem* item : qAsConst(inKeys)) {
        auto* c = asKey(item);
        if (!c || !c->partner)
            continue;
        const bool lit = c->isInScale();
        c->partner->setLit(lit);
        // The partner is drawn with the input key's rest cell, so both keys share one sprite cell.
        RoadDrawing::show(c->partner, lit ? litSheet : spriteNormal, c->restCell(), RoadDrawing::yellowShine);
    }
}

void ResizableItem::setOutForIn(int tonic, bool power)
{
    const int t = tonic == -1 ? getCurTonicModifier() : tonic;

    // With the power off each input key plays its own note, sits in the scale and lights its
    // partner.
    if (!power) {
        for (QGraphicsItem* item : qAsConst(inKeys)) {
            ResizableItem* c = asKey(item);
            if (!c)
                continue;
            c->setMapping(c->keyNote());
            c->setInScale(true);
            if (c->partner)
                c->partner->setLit(true);
        }
        return;
    }

    // The whole mapping is worked out first and stored once, so that a key
    // whose mapping stays the same is not written at all.
    const QMap<int, QGraphicsItem*>& keys = inKeysByNote;
    // Entries not assigned below keep note -1, so their keys are stored as silent.
    MappingPlan plan;
    auto assign = [&keys, &plan](int k, int note) {
        // Notes without an input key are dropped from the plan.
        if (keys.contains(k))
            plan[k] = {note, false};
    };
    auto blackAt = [&keys](int k) {
        const ResizableItem* key = asKey(keys.value(k));
        return key && key->isBlackKey();
    };

    const int tonicNote = pivotNote + t;
    assign(pivotNote, tonicNote);

    // Each white key above the pivot takes the next scale note upwards. The
    // windows (n + 49 up, n - 59 down) only bound one search: when it finds
    // nothing, n moves on by one, so the note found is the nearest one anyway.
    int n = tonicNote;
    // k walks the keys above the pivot; a black key at k is skipped, so only white keys are given
    // notes. With tonic 0 and a C major scale, 61 is skipped and 62 gets 62, 63 is skipped and 64
    // gets 64, and 65 gets 65.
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
    // The downward walk mirrors the upward one and ends once n passes midi::lowestKey.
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

    // The axis shift may overwrite planned entries before anything is stored.
    setOutForIntByPitch(plan);
    storeMappingPlan(plan);
}

void ResizableItem::storeMappingPlan(const MappingPlan& plan)
{
    for (QGraphicsItem* item : qAsConst(inKeys)) {
        ResizableItem* c = asKey(item);
        // Keys whose note cannot index the plan are left unchanged.
        if (!c || c->keyNote() < 0 || c->keyNote() >= midi::noteCount)
            continue;
        const PlannedMapping& m = plan[c->keyNote()];
        if (m.text)
            c->setMappingText(m.note);
        else
            c->setMapping(m.note);
    }
}

void ResizableItem::setOutForIntByPitch(MappingPlan& plan) const
{
    const QMap<int, QGraphicsItem*>& inByNote = inKeysByNote;
    const QMap<int, QGraphicsItem*>& outByNote = outKeysByNote;
    QList<int> white;
    for (auto it = inByNote.cbegin(); it != inByNote.cend(); ++it)
        if (const ResizableItem* key = asKey(it.value()); key && !key->isBlackKey())
            white.append(it.key());
    const int last = white.size() - 1;
    if (last < 0 || !mainInAnchor)
        return;

    // The shift is the number of white keys that the main input anchor has moved left of x = 0,
    // truncated toward zero. At -2 * whiteKeyWidth the shift is 2, so white key i takes the plan
    // of white key i + 2.
    const int shift = static_cast<int>(mainInAnchor->scenePos().x() / -double(whiteKeyWidth));
    // What the axis shift moves along is kept as text; a note it finds
    // further on, as a number.
    auto copyMapping = [&plan](int to, int from) {
        plan[to] = {plan[from].note, true};
        return plan[from].note;
    };
    auto setNone = [&plan](int note) { plan[note] = {-1, true}; };
    auto outOn = [&outByNote](int note) {
        const ResizableItem* key = asKey(outByNote.value(note));
        return key && key->isLit();
    };
    const int none = -1;

    if (shift > 0) {
        int lastValue = none;
        int lastNote = -1;
        for (int i = 0; i + shift <= last; ++i) {
            lastValue = copyMapping(white[i], white[i + shift]);
            lastNote = white[i];
        }
        // The top white keys left without a source each take the next lit output note above the
        // last copied value. With the last copied value 84 and lit notes 86 and 88, the next two
        // keys get 86 and 88. If the last copied value was "none", these keys stay silent.
        int c = lastValue + 1;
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
                setNone(p);
                continue;
            }
            if (lastValue == none)
                setNone(p);
            else
                plan[p] = {found, false};
            c = found + 1;
        }
    } else if (shift < 0) {
        // An axis moved past the top of the keyboard leaves no key to play,
        // just as one moved past the bottom does.
        if (-shift > last) {
            for (int p : qAsConst(white))
                setNone(p);
            return;
        }
        int lastValue = none;
        int lastNote = -1;
        // Copies run from the top down, each white key taking the plan of the key -shift white
        // keys below it.
        for (int i = last; i >= 0 && i + shift >= 0; --i) {
            lastValue = copyMapping(white[i], white[i + shift]);
            lastNote = white[i];
        }
        // The bottom keys then take lit output notes searched downward from below the last copied
        // value; keys with nothing lit below them become silent.
        if (lastNote - 1 >= midi::lowestKey) {
            int c = lastValue - 1;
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
                    setNone(p);
                    continue;
                }
                plan[p] = {found, false};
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
    // Only white keys whose stored mapping is -1 count as silent. An unset mapping reads as 0, so
    // such a key is not silent.
    const QMap<int, QGraphicsItem*>& keys = inKeysByNote;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        const ResizableItem* key = asKey(it.value());
        if (key && !key->isBlackKey() && key->mapping() == -1)
            silent.insert(it.key());
    }

    for (QGraphicsItem* item : qAsConst(inKeys)) {
        auto* c = asKey(item);
        if (!c)
            continue;
        const QPixmap* whiteSheet = &c->spriteNormal;
        const QPixmap* blackSheet = &c->spriteIn;
        if (silent.contains(c->keyNote())) {
            c->setActive(false);
            whiteSheet = &c->spriteDeactive;
            blackSheet = &c->spriteDeactive;
        } else {
            c->setActive(true);
        }
        // A pushed key keeps its pressed sheet whatever its state, so remapping mid-press does not
        // redraw it as released.
        if (c->pushed) {
            whiteSheet = &c->spriteIn;
            blackSheet = &c->spriteIn;
        }
        // Black keys never enter the silent set, so they always stay active and are drawn from
        // spriteIn.
        RoadDrawing::show(c, c->isBlackKey() ? *blackSheet : *whiteSheet, c->restCell(), RoadDrawing::blueShine);
    }
}

void ResizableItem::setAllKeysActive()
{
    for (QGraphicsItem* item : qAsConst(inKeys)) {
        auto* c = asKey(item);
        if (!c)
            continue;
        c->setActive(true);
        const QPixmap& sheet = c->isBlackKey() ? c->spriteIn : c->spriteNormal;
        RoadDrawing::show(c, sheet, c->restCell(), RoadDrawing::blueShine);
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
    // Without anchorsGroup, without this mark, or with no white key under it, the list is empty.
    const QList<int> under = whiteKeysUnder(anchorsGroup ? anchorsGroup->findAnchorByName(QStringLiteral("4")) : nullptr);
    if (under.isEmpty())
        return result;
    // Starts at the higher of the two covered keys and returns every white input note from there
    // up, in ascending order.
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
    // Starts at the lower of the two covered keys under the "-3" mark and returns every white
    // input note from there down, highest first.
    const int from = *std::min_element(under.begin(), under.end());
    const QList<int> notes = whiteNotes(inKeys);
    for (auto it = notes.crbegin(); it != notes.crend(); ++it)
        if (*it <= from)
            result.append(*it);
    return result;
}
