/*
 * Builds the two keyboard scenes, their anchor marks and the pixmaps they show. Digit glyphs are
 * cut once from four strips into maps, and getDigitalPix composes numbers from them for anchor
 * labels. Key pictures come from one sheet and get a blue or yellow shine by keyboard kind;
 * shinedCell keeps each shined cell so it is made once. createSceneIn and createSceneOut must run
 * before createAnchorIN and createAnchorOUT, which add marks to those views' scenes and hand them
 * to powerItem.
 */
#include "window/mainwnd.h"

#include "engine/itemroles.h"
#include "engine/poweritem.h"
#include "headers/anchoritem.h"
#include "headers/anchorsgroup.h"
#include "headers/diagramscene.h"
#include "midi/midinumbers.h"

#include <QCursor>
#include <QGraphicsPixmapItem>
#include <QPainter>

namespace {

// One glyph's column and width in pixels within an 8-pixel-high strip; key -1 is the minus sign.
struct GlyphCell {
    int key;
    int x;
    int width;
};

// Place of every glyph in the four digit strips: minus, 1 to 9, then 0.
const GlyphCell glyphCells[] = {{-1, 0, 3}, {1, 4, 3},  {2, 8, 4},  {3, 13, 5}, {4, 19, 5}, {5, 25, 4},
                                {6, 30, 6}, {7, 37, 5}, {8, 43, 6}, {9, 50, 6}, {0, 57, 6}};

// Cuts every glyph of one strip into a map keyed by digit, with -1 for minus; with squeeze set
// each glyph is scaled from 8 to 7 pixels high, keeping its width.
QMap<int, QPixmap> cutStrip(const QString& path, bool squeeze)
{
    QMap<int, QPixmap> glyphs;
    const QPixmap strip(path);
    for (const GlyphCell& cell : glyphCells) {
        QPixmap glyph = strip.copy(cell.x, 0, cell.width, 8);
        if (squeeze)
            glyph = glyph.scaled(cell.width, 7, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        glyphs.insert(cell.key, glyph);
    }
    return glyphs;
}

const char* const pitchLetters = "C#D#EF#G#A#B";

// pitchLetters is indexed by note % 12, and the octave is note / 12 - 1, so note 60 gives C4 and
// 69 gives A4; every sharp gives just "#", which callers test to tell black keys from white.
QString keyName(int note)
{
    const QChar letter = QLatin1Char(pitchLetters[note % 12]);
    if (letter == '#')
        return QStringLiteral("#");
    return QString(letter) + QString::number(note / 12 - 1);
}

} // namespace

void MainWnd::createDigits()
{
    anchorInDigits = cutStrip(QStringLiteral(":/Resources/Numb0.png"), false);
    anchorOutDigits = cutStrip(QStringLiteral(":/Resources/Numb1.png"), false);
    scaleCountDigits = cutStrip(QStringLiteral(":/Resources/Numb2.png"), false);
    // Only the key-index strip is squeezed to 7 pixels high.
    keyIndexDigits = cutStrip(QStringLiteral(":/Resources/Numb3.png"), true);
}

// Numbers 0 to 9 return their glyph as is; 10 and above draw their first two digits side by side
// on a 13x8 canvas, e.g. 12 puts the 3-pixel 1 at x 0 and the 4-pixel 2 at x 3.
QPixmap MainWnd::getDigitalPix(digit_type t, int v)
{
    QMap<int, QPixmap> glyphs;
    switch (t) {
    case digit_anchor_in:
        glyphs = anchorInDigits;
        break;
    case digit_anchor_out:
        glyphs = anchorOutDigits;
        break;
    case digit_scale_count:
        glyphs = scaleCountDigits;
        break;
    case digit_key_index:
        glyphs = keyIndexDigits;
        break;
    }

    if (v >= 0 && v <= 9)
        return glyphs.value(v);

    const QString text = QString::number(v);
    if (v >= 10) {
        QPixmap canvas(13, 8);
        canvas.fill(Qt::transparent);
        const QPixmap first = glyphs.value(text.at(0).digitValue());
        const QPixmap second = glyphs.value(text.at(1).digitValue());
        QPainter painter(&canvas);
        painter.drawPixmap(0, 0, first);
        painter.drawPixmap(first.width(), 0, second);
        painter.end();
        return canvas;
    }

    // Below zero the minus fills x 0 to 2 and the digits follow: -12 puts the 1 at x 4 and the 2
    // at 3 + 5 = 8, one blank column apart; -3 draws only the minus and the 3.
    QPixmap canvas(16, 8);
    canvas.fill(Qt::transparent);
    const QPixmap first = glyphs.value(text.at(1).digitValue());
    QPainter painter(&canvas);
    painter.drawPixmap(QRect(0, 0, 3, 8), glyphs.value(-1));
    painter.drawPixmap(4, 0, first);
    if (text.size() >= 3)
        painter.drawPixmap(first.width() + 5, 0, glyphs.value(text.at(2).digitValue()));
    painter.end();
    return canvas;
}

// Draws the rect part of overlay over a copy of base at its top-left corner; the result keeps
// base's size, so overlay parts beyond it are clipped.
QPixmap MainWnd::overlayTwoPixmaps(QPixmap base, QPixmap overlay, QRect rect)
{
    QPixmap result = base.copy();
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawPixmap(QPoint(0, 0), overlay.copy(rect));
    painter.end();
    return result;
}

// Only the top-left 34x44 of the shine picture is used.
QPixmap MainWnd::addBlueShine(QPixmap picture)
{
    return overlayTwoPixmaps(picture, QPixmap(QStringLiteral(":/Resources/INPUTblueShine.png")), QRect(0, 0, 34, 44));
}

QPixmap MainWnd::addYellowShine(QPixmap picture)
{
    return overlayTwoPixmaps(picture, QPixmap(QStringLiteral(":/Resources/OUTPUTyellowShine.png")), QRect(0, 0, 34, 44));
}

QPixmap MainWnd::shinedCell(const QPixmap& sheet, const QRect& cell, bool blue)
{
    // Cells lie well inside 16-bit coordinates.
    const quint64 place = quint64(cell.x() & 0xFFFF) | quint64(cell.y() & 0xFFFF) << 16
                          | quint64(cell.width() & 0xFFFF) << 32 | quint64(cell.height() & 0x7FFF) << 48
                          | quint64(blue) << 63;
    // The sheet's cache key plus the cell form the key, so each cell of a sheet is shined once per
    // colour; x, y and width take 16 bits each, height 15, colour the top bit: (24, 0, 34, 44) in
    // blue packs to 24 | 34 << 32 | 44 << 48 | 1 << 63.
    const QPair<qint64, quint64> key(sheet.cacheKey(), place);
    auto found = shinedCells.constFind(key);
    if (found != shinedCells.constEnd())
        return *found;
    const QPixmap picture = blue ? addBlueShine(sheet.copy(cell)) : addYellowShine(sheet.copy(cell));
    shinedCells.insert(key, picture);
    return picture;
}

// Every item starts in scale; an "in" key gets the blue shine and an "out" key the yellow one, and
// any other kind keeps the picture as given.
ResizableItem* MainWnd::createResItem(QString kind, QString name, int note, QPixmap picture, QPoint position)
{
    auto* item = new ResizableItem();
    item->setPixmap(picture);
    item->setPos(QPointF(position));
    item->setKey(kind, note, name);
    item->setInScale(true);
    if (kind == QLatin1String("in"))
        item->setPixmap(addBlueShine(picture));
    if (kind == QLatin1String("out"))
        item->setPixmap(addYellowShine(picture));
    return item;
}

namespace {

// Fills one keyboard scene: white keys letter by letter in rising octaves,
// then the black keys upwards, so that every black key lies above its
// neighbours' notches.
void fillKeyboard(MainWnd* window, QGraphicsScene* scene, const QString& kind)
{
    const QPixmap sheet(QStringLiteral(":/Resources/Keyboard/keyboardB.png"));
    // Counts white keys only, from the lowest key up, giving each its column on the keyboard.
    QMap<int, int> whiteIndex;
    int k = 0;
    for (int note = midi::lowestKey; note <= midi::highestKey; ++note)
        if (keyName(note) != QLatin1String("#"))
            whiteIndex.insert(note, k++);

    auto add = [&](int note) {
        const QString name = keyName(note);
        const bool black = name == QLatin1String("#");
        const int white = black ? whiteIndex.value(note - 1) : whiteIndex.value(note);
        // A black key takes the column of the key one semitone lower, shifted 12 pixels right:
        // with white index 3 it lies at 8 + 3 * whiteKeyWidth + 12. All keys share y 46.
        const QPoint pos(8 + ResizableItem::whiteKeyWidth * white + (black ? 12 : 0), 46);
        scene->addItem(window->createResItem(kind, name, note, sheet.copy(ResizableItem::restingCell(name)), pos));
    };

    // A sharp's name starts with '#', so no letter pass adds it; the last loop does.
    for (const char letter : {'A', 'B', 'C', 'D', 'E', 'F', 'G'})
        for (int note = midi::lowestKey; note <= midi::highestKey; ++note)
            if (keyName(note).at(0) == QLatin1Char(letter))
                add(note);
    for (int note = midi::lowestKey; note <= midi::highestKey; ++note)
        if (keyName(note) == QLatin1String("#"))
            add(note);
}

} // namespace

void MainWnd::createSceneOut()
{
    auto* scene = new DiagramScene(powerItem, nullptr);
    scene->setSceneRect(0, -20, 930, 145);
    fillKeyboard(this, scene, QStringLiteral("out"));
    ui.outKeyboardGraphicsView->setScene(scene);
}

void MainWnd::createSceneIn()
{
    auto* scene = new DiagramScene(powerItem, this);
    scene->setSceneRect(-15, -4, 153, 190);
    fillKeyboard(this, scene, QStringLiteral("in"));
    ui.inKeyboardGraphicsView->setScene(scene);
}

// Returns null when no key is kept for the note or the kept item is not a ResizableItem.
ResizableItem* MainWnd::findInNote(int note)
{
    // Looked up for every MIDI message: the kept map, not a pass over the keys.
    return dynamic_cast<ResizableItem*>(inKeysByNote.value(note));
}

namespace {

QCursor anchorCursor()
{
    const QPixmap picture(QStringLiteral(":/Resources/Cursor/cursorHr.png"));
    return QCursor(picture, picture.width() / 2, picture.height() / 2);
}

} // namespace

void MainWnd::createAnchorIN()
{
    const QPixmap mark(QStringLiteral(":/Resources/INPUTAnchor2.png"));
    const QPixmap tail = mark.copy(0, 36, 23, 20);
    const QCursor cursor = anchorCursor();

    // Every mark is built at the same place, 388 by 110; only the main mark, number 0, carries
    // roleKind 59 and note "0", and every other mark carries its number as its mapping. A negative
    // label starts 2 pixels further left, to make room for the minus.
    auto makeMark = [&](int number) {
        auto* picture = new QGraphicsPixmapItem(mark);
        picture->setPos(388, 110);
        picture->setCursor(cursor);
        auto* label = new QGraphicsPixmapItem(getDigitalPix(digit_anchor_in, number));
        label->setPos(number < 0 ? 395 : 397, 165);
        label->setCursor(cursor);
        auto* tailItem = new QGraphicsPixmapItem(tail);
        tailItem->setPos(388, 145);
        tailItem->setCursor(cursor);
        auto* anchor = new AnchorItem();
        if (number == 0) {
            picture->setData(roleNote, QStringLiteral("0"));
            anchor->setData(roleKind, 59);
            anchor->setData(roleMapping, QStringLiteral("main"));
        } else {
            anchor->setData(roleMapping, QString::number(number));
        }
        anchor->addToGroup(picture);
        anchor->addToGroup(label);
        anchor->addToGroup(tailItem);
        return anchor;
    };

    AnchorItem* mainAnchor = makeMark(0);
    QList<QGraphicsItemGroup*> positive;
    QList<QGraphicsItemGroup*> negative;
    for (int k = 1; k <= 4; ++k)
        positive.append(makeMark(k));
    for (int k = -1; k >= -4; --k)
        negative.append(makeMark(k));

    powerItem->mainInAnchor = mainAnchor;
    powerItem->inAnchorsNegative = negative;
    powerItem->inAnchorsPositive = positive;

    auto* group = new AnchorsGroup();
    group->power = powerItem;
    // Needs createSceneIn to have run, since the group goes into the in keyboard's scene.
    group->keyboardScene = ui.inKeyboardGraphicsView->scene();
    for (QGraphicsItemGroup* anchor : negative)
        group->addToGroup(anchor);
    group->addToGroup(mainAnchor);
    for (QGraphicsItemGroup* anchor : positive)
        group->addToGroup(anchor);
    ui.inKeyboardGraphicsView->scene()->addItem(group);
    group->setPos(0, 0);
    // Only the group is movable, so all the in marks move together.
    group->setFlags(QGraphicsItem::ItemIsMovable);
    powerItem->anchorsGroup = group;
}

void MainWnd::createAnchorOUT()
{
    // Needs createSceneOut to have run. These marks stay loose groups in the scene, not in a
    // movable group, and all but the main one start hidden.
    QGraphicsScene* scene = ui.outKeyboardGraphicsView->scene();
    const QPixmap mark(QStringLiteral(":/Resources/OUTPUTAnchor2.png"));

    auto makeMark = [&](int number) {
        QGraphicsPixmapItem* picture = scene->addPixmap(mark);
        picture->setPos(12, -15);
        auto* label = new QGraphicsPixmapItem(getDigitalPix(digit_anchor_out, number));
        // Label x: 21 for 0, 22 for positive numbers, 20 for negative ones with their minus.
        label->setPos(number == 0 ? 21 : (number > 0 ? 22 : 20), -8);
        auto* group = new QGraphicsItemGroup();
        group->addToGroup(picture);
        group->addToGroup(label);
        if (number == 0) {
            group->setData(roleKind, 59);
            group->setData(roleMapping, QStringLiteral("main"));
        } else {
            group->setData(roleMapping, QString::number(number));
        }
        scene->addItem(group);
        return group;
    };

    QGraphicsItemGroup* mainAnchor = makeMark(0);
    QList<QGraphicsItemGroup*> positive;
    QList<QGraphicsItemGroup*> negative;
    for (int k = 1; k <= 4; ++k) {
        positive.append(makeMark(k));
        positive.last()->hide();
    }
    for (int k = -1; k >= -4; --k) {
        negative.append(makeMark(k));
        negative.last()->hide();
    }
    powerItem->mainOutAnchor = mainAnchor;
    powerItem->outAnchorsPositive = positive;
    powerItem->outAnchorsNegative = negative;
}
