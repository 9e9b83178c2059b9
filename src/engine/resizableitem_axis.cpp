/*
 * Draws the anchor axis: it shows or hides the anchor marks by the power state, places the main
 * and octave output marks over the input keys a tonic away from the main input anchor, and paints
 * degree digits onto the input and output anchor bars. redrawAnchorAxis first recomputes which
 * input keys are silent and then draws, unless RoadDrawing postpones it. drawAnchorAxis counts the
 * scale keys, positions every mark, and only then calls drawIndexesIN and drawIndexesOUT, because
 * both read where the marks now sit. The input digits also depend on the active marks that
 * setKeysDeactive writes, and the output digits on the lit state of the output keys.
 */
#include "engine/resizableitem.h"

#include "engine/itemroles.h"
#include "engine/poweritem.h"
#include "engine/roaddrawing.h"
#include "engine/scalekeycontroller.h"
#include "engine/tonickeyitem.h"
#include "headers/anchoritem.h"
#include "headers/anchorsgroup.h"
#include "midi/midinumbers.h"
#include "window/mainwnd.h"

#include <QPainter>
#include <algorithm>

namespace {

// White keys with a black key to their right (and C8) sit a few pixels
// further left under a mark than B and E.
bool hasRightNeighbourLetter(const QString& name)
{
    // The test is containment, not equality, so the letter may appear anywhere in the key's name.
    for (const char letter : {'A', 'C', 'D', 'F', 'G'})
        if (name.contains(QLatin1Char(letter)))
            return true;
    return false;
}

} // namespace

void ResizableItem::redrawAnchorAxis(int tonic)
{
    // Which keys are silent decides what the next message plays; the marks
    // and digits only show it and may wait.
    setKeysDeactive();
    // When postpone returns true the drawing is left to RoadDrawing; otherwise the axis is drawn
    // at once with the given tonic.
    if (!RoadDrawing::postpone(RoadDrawing::anchorAxis))
        drawAnchorAxis(tonic);
}

void ResizableItem::drawAnchorAxis(int tonic)
{
    const bool power = isPowerOn();
    // A tonic of -1 means the current one, which getCurTonicModifier gives as 0 while the power is
    // off.
    const int t = tonic == -1 ? getCurTonicModifier() : tonic;

    if (mainOutAnchor)
        mainOutAnchor->setVisible(power);
    if (mainInAnchor)
        mainInAnchor->setVisible(power);

    // Passing true also repaints the scale squares; the count sets the spacing of the marks and
    // digits below.
    const int n = getCurScaleCount(true);

    if (anchorsGroup) {
        const QList<QGraphicsItem*> marks = anchorsGroup->childItems();
        for (int i = 0; i < marks.size(); ++i) {
            QGraphicsItem* mark = marks[i];
            if (!power) {
                mark->hide();
                continue;
            }
            mark->show();
            // The sign of a mark's stored mapping picks its side. With n = 7, a positive mark at
            // child index 5 goes to 7 * whiteKeyWidth and one at index 6 to 14 * whiteKeyWidth. A
            // negative mark at index 0 goes to -7 * whiteKeyWidth. A mark whose mapping is 0 keeps
            // its position.
            const int v = mark->data(roleMapping).toInt();
            if (v > 0)
                mark->setPos(whiteKeyWidth * n * (i - 4), mark->y());
            else if (v < 0)
                mark->setPos(-whiteKeyWidth * n * (i + 1), mark->y());
        }
    }

    const QMap<int, QGraphicsItem*>& keys = inKeysByNote;
    if (!mainInAnchor || !mainOutAnchor)
        return;

    // The main input anchor keeps its note under roleKind; adding the tonic gives the input key
    // that the main output mark covers. A stored 60 with tonic 2 gives 62.
    const int base = mainInAnchor->data(roleKind).toInt() + t;
    if (QGraphicsItem* key = keys.value(base)) {
        const QString name = key->data(roleName).toString();
        // For a key at x = 100 this gives 91 when the name is "#", 104 when it contains one of the
        // listed letters, and 109 otherwise.
        int x = static_cast<int>(key->x() + 9);
        if (name == QLatin1String("#"))
            x -= 9;
        else if (hasRightNeighbourLetter(name))
            x -= 5;
        mainOutAnchor->setPos(x, mainOutAnchor->y());
    }
    // The base is stored even when no key was found, so readers of the mark always see the current
    // note.
    mainOutAnchor->setData(roleKind, base);

    // Octave marks on the output keyboard; a list stops at the first mark
    // that would fall off the keyboard, together with its input twin.
    auto placeMarks = [&](const QList<QGraphicsItemGroup*>& list, int direction) {
        for (int i = 0; i < list.size(); ++i) {
            QGraphicsItemGroup* mark = list[i];
            if (!power) {
                mark->hide();
                continue;
            }
            // Each mark in a list is one octave further out. With base 62 the positive list asks
            // for 74, 86, …, and the negative list for 50, 38, ….
            const int note = base + direction * 12 * (i + 1);
            if ((direction > 0 && note >= midi::highestKey) || (direction < 0 && note <= 47)) {
                mark->hide();
                if (anchorsGroup) {
                    // The input twin lives in anchorsGroup and is found by the name that the
                    // output mark keeps under roleMapping.
                    if (QGraphicsItem* twin = anchorsGroup->findAnchorByName(mark->data(roleMapping).toString()))
                        twin->hide();
                }
                break;
            }
            QGraphicsItem* key = keys.value(note);
            // With no input key at that note the mark keeps its old position and visibility, and
            // the loop moves on.
            if (!key)
                continue;
            const QString name = key->data(roleName).toString();
            int x = static_cast<int>(key->x() + 9);
            // The octave marks sit one pixel further right than the main mark for the same key
            // name.
            if (name == QLatin1String("#"))
                x -= 8;
            else if (hasRightNeighbourLetter(name))
                x -= 4;
            mark->setPos(x, mark->y());
            mark->show();
        }
    };
    placeMarks(outAnchorsPositive, 1);
    placeMarks(outAnchorsNegative, -1);

    // These calls must come last: the output digits are found through the keys colliding with the
    // marks just placed.
    drawIndexesIN(n);
    drawIndexesOUT();
}

int ResizableItem::getCurScaleCount(bool draw)
{
    // With no scale controller there is no count and nothing is drawn.
    auto* scale = mainWnd->scaleKeyController();
    if (!scale)
        return 0;

    int count = 0;
    for (TonicKeyItem* key : qAsConst(scale->keys))
        if (key->on)
            ++count;

    if (draw) {
        const QPixmap squares = RoadDrawing::loaded(QStringLiteral(":/Resources/SquareButton.png"));
        int c = 0;
        for (TonicKeyItem* key : qAsConst(scale->keys)) {
            if (!key->on)
                continue;
            // The degree-0 key keeps its picture but still advances c, so the keys after it get
            // the next numbers.
            if (key->index == 0) {
                ++c;
                continue;
            }
            QPixmap picture = squares.copy(QRect(KeySheet::scaleSquare(key->index), KeySheet::scaleSquareSize));
            // The digit image asked for is c + 2, where c counts the on keys before this one, the
            // degree-0 key included.
            const QPixmap digit = mainWnd->getDigitalPix(MainWnd::digit_scale_count, c + 2);
            {
                QPainter painter(&picture);
                // Values of 10 and up are drawn 2 pixels further left.
                painter.drawPixmap(c + 2 < 10 ? QPoint(8, 6) : QPoint(6, 6), digit);
            }
            key->setPixmap(picture);
            ++c;
        }
    }
    return count;
}

QMap<int, int> ResizableItem::inBarDigitPlaces(int count)
{
    QMap<int, int> places;
    // While the power is off the map stays empty and the bar is drawn without digits.
    if (!isPowerOn())
        return places;
    const int n = count == -1 ? getCurScaleCount(false) : count;
    const QMap<int, QGraphicsItem*>& keys = inKeysByNote;

    // Digits run from the lowest white key that plays a note up to the first
    // silent white key above it.
    int left = 0;
    // 0 and 900 act as "not found yet": left becomes the x of the first active white key, and
    // right the x of the first silent white key after it. Keys come in note order, so the walk
    // goes left to right.
    int right = 900;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        const auto* key = dynamic_cast<const ResizableItem*>(it.value());
        if (!key || key->isBlackKey())
            continue;
        if (left == 0) {
            if (key->isActive())
                left = static_cast<int>(key->x());
        } else if (right == 900) {
            if (key->isDeactive())
                right = static_cast<int>(key->x());
        }
    }

    QGraphicsItem* reference = nullptr;
    if (anchorsGroup) {
        for (QGraphicsItem* child : anchorsGroup->childItems()) {
            const qreal x = child->scenePos().x();
            // The reference is the first visible mark whose scene x lies strictly between -380 and
            // 480.
            if (child->isVisible() && x > -380 && x < 480) {
                reference = child;
                break;
            }
        }
    }
    QGraphicsItem* key60 = keys.value(pivotNote);
    if (!reference || !key60)
        return places;
    // Subtracting the mark's own octave shift (its mapping × n × whiteKeyWidth) gives the offset
    // of the octave-0 position, so every degree can be laid out from key 60.
    const int offset = static_cast<int>(reference->scenePos().x()) - reference->data(roleMapping).toInt() * n * whiteKeyWidth;
    const qreal x60 = key60->x();

    for (int j = -5; j <= 5; ++j) {
        for (int i = 0; i < n; ++i) {
            // Eleven scale-wide rows around key 60. With n = 7, j = 1 and i = 2, z = 9 *
            // whiteKeyWidth + x60 + offset + 6, and the digit drawn there is 3.
            int z = static_cast<int>(whiteKeyWidth * (j * n + i) + x60 + offset + 6);
            if (z <= left || z >= right)
                continue;
            // Two-digit labels are wider; pull them back over their key.
            if (i == 9 || i == 11)
                z -= 3;
            else if (i == 10)
                z -= 2;
            // Keyed by x, so two places that land on the same pixel keep only the later degree.
            places.insert(z, i + 1);
        }
    }
    return places;
}

void ResizableItem::drawIndexesIN(int count)
{
    if (!inAnchorBar)
        return;
    // A fresh copy of the bar image is loaded each time, so digits from an earlier draw never
    // remain.
    QPixmap bar = RoadDrawing::loaded(QStringLiteral(":/Resources/INPUTanchorbar.png"));
    const QMap<int, int> places = inBarDigitPlaces(count);
    if (!places.isEmpty()) {
        QPainter painter(&bar);
        for (auto it = places.cbegin(); it != places.cend(); ++it)
            painter.drawPixmap(it.key(), 5, mainWnd->getDigitalPix(MainWnd::digit_key_index, it.value()));
    }
    inAnchorBar->setPixmap(bar);
}

void ResizableItem::drawIndexesOUT()
{
    if (!outAnchorBar)
        return;
    const QMap<int, QGraphicsItem*>& keys = outKeysByNote;
    QPixmap bar = RoadDrawing::loaded(QStringLiteral(":/Resources/OUTPUTanchorbar.png"));

    // n counts the selected scale items, and t is the note of the selected tonic item, 0 if none
    // is selected.
    int n = 0;
    int t = 0;
    for (QGraphicsItem* item : qAsConst(tonicItems)) {
        if (item->data(roleSelected).toString() != QLatin1String("on"))
            continue;
        const QString kind = item->data(roleKind).toString();
        if (kind == QLatin1String("scale"))
            ++n;
        else if (kind == QLatin1String("tonic"))
            t = item->data(roleNote).toInt();
    }

    auto inScale = [&keys](int note) {
        const auto* key = dynamic_cast<const ResizableItem*>(keys.value(note));
        return key && key->isLit();
    };
    // A white key's digit sits 6 pixels into the key, a black key's 3 pixels.
    auto digitX = [&keys](int note) {
        QGraphicsItem* key = keys.value(note);
        if (!isBlack(key))
            return static_cast<int>(key->x() - whiteKeyWidth) + 8;
        QGraphicsItem* below = keys.value(note - 1);
        return below ? static_cast<int>(below->x()) : 0;
    };

    // Marks are taken from the lowest octave up: the negative list, then the main mark, then the
    // positive list.
    QList<QGraphicsItemGroup*> marks = outAnchorsNegative;
    if (mainOutAnchor)
        marks.append(mainOutAnchor);
    marks.append(outAnchorsPositive);

    QList<int> starts;
    {
        QPainter painter(&bar);
        for (QGraphicsItemGroup* mark : qAsConst(marks)) {
            if (!mark->isVisible())
                continue;
            QList<int> under;
            // Only the first two non-black output keys that collide with the mark count; missing
            // ones are padded with 0, and the larger note becomes the start.
            for (QGraphicsItem* item : mark->collidingItems(Qt::IntersectsItemShape)) {
                if (item->data(roleName).toString() != QLatin1String("#")
                    && item->data(roleKind).toString() == QLatin1String("out"))
                    under.append(item->data(roleNote).toInt());
                if (under.size() == 2)
                    break;
            }
            while (under.size() < 2)
                under.append(0);
            int s = std::max(under[0], under[1]);
            // For tonics 1, 3, 6, 8 and 10 the walk starts one note lower.
            if (t == 1 || t == 3 || t == 6 || t == 8 || t == 10)
                s -= 1;

            int degree = 1;
            // Lit output keys in the twelve notes from s get degrees 1 to n in order. With s = 60
            // and lit keys 60, 62 and 64, those keys get 1, 2 and 3.
            for (int note = s; note <= s + 11; ++note) {
                if (!inScale(note))
                    continue;
                if (degree > n)
                    break;
                const QPixmap digit = mainWnd->getDigitalPix(MainWnd::digit_key_index, degree);
                painter.drawPixmap(digitX(note) + correctCoordAnchorOutByTonic(t, degree, n), 9, digit);
                ++degree;
            }
            starts.append(s);
        }

        // The octave below the lowest mark, numbered downwards.
        if (!starts.isEmpty()) {
            // Below the lowest start the numbering runs down from n. With n = 7 and lit keys 59
            // and 57, those keys get 7 and 6.
            const int s0 = *std::min_element(starts.begin(), starts.end());
            int degree = n;
            for (int note = s0 - 1; note >= s0 - 12; --note) {
                if (!inScale(note))
                    continue;
                const QPixmap digit = mainWnd->getDigitalPix(MainWnd::digit_key_index, degree);
                int x = digitX(note);
                if (degree == 10)
                    x -= 2;
                painter.drawPixmap(x + correctCoordAnchorOutByTonic(t, degree, n), 9, digit);
                --degree;
            }
        }
    }
    outAnchorBar->setPixmap(bar);
}

int ResizableItem::correctCoordAnchorOutByTonic(int tonic, int degree, int count)
{
    // Pixel nudges that centre each degree digit on its key, by tonic.
    static const int table[12][12] = {
        {0, 0, 0, 0, 0, -1, 0, 0, -1, -2, -1, 0},    {1, 0, 0, 0, 0, -1, -1, -1, -1, -2, 1, -5},
        {1, -1, 0, -1, 0, -1, 0, -1, -1, -3, -3, -3}, {1, 0, 0, 0, 0, -1, 0, -1, -1, -3, -2, -1},
        {3, 0, 0, -1, 0, -1, -1, -1, -1, -3, -2, -2}, {-1, 0, 0, 0, 0, -1, 1, 0, -1, -1, 0, 0},
        {1, 0, 0, 0, 1, -1, -1, -1, -1, -2, -1, -2},  {1, 0, 0, -1, 0, -1, -1, -2, -2, -3, -2, -3},
        {1, 0, 0, 0, 0, -1, 0, -1, 0, -3, -2, -2},    {1, 0, 0, -1, 0, -1, -1, 1, -1, -3, -2, -3},
        {1, 0, 0, 0, 0, -1, 0, -1, -1, -2, -2, -3},   {2, -1, 0, 0, 0, -1, -1, -1, -1, -3, -2, -3}};
    // Any argument out of range gives no nudge at all.
    if (count <= 0 || tonic < 0 || tonic > 11 || degree < 1 || degree > 12)
        return 0;
    // This one case gives -1 in place of the table's value for tonic 1, degree 11.
    if (tonic == 1 && degree == 11 && count == 11)
        return -1;
    // The rows are by tonic and the columns by degree minus one.
    return table[tonic][degree - 1];
}

void ResizableItem::findPosForAnchor(QGraphicsItemGroup* group)
{
    if (!group)
        return;
    QList<qreal> xs;
    // The group is placed by the larger x of the first two white input keys that it overlaps.
    for (QGraphicsItem* item : group->collidingItems(Qt::IntersectsItemShape)) {
        if (item->data(roleName).toString() != QLatin1String("#")
            && item->data(roleKind).toString() == QLatin1String("in"))
            xs.append(item->x());
        if (xs.size() == 2)
            break;
    }
    const qreal m = xs.isEmpty() ? 0 : *std::max_element(xs.begin(), xs.end());
    // With no key found, or the larger x under 9, the group goes to -390; otherwise a key at x =
    // 500 puts it at 101.
    group->setPos(m < 9 ? -390 : m - 399, 0);
}
