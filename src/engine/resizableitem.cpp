/*
 * Draws and plays one key of the keyboard scene, and also the power button through PowerItem.
 * setKey fixes the kind, note, name and sheet cells once. pushKey and releaseKey then switch
 * between cells of the five key sheets and send MIDI. A pressed in key sounds the out key of its
 * mapping, and each press source remembers the note it sounded so that its release ends that note.
 * The mapping and the marks go into the item data, written only when they change.
 */
#include "engine/resizableitem.h"

#include "engine/itemroles.h"
#include "engine/poweritem.h"
#include "engine/roaddrawing.h"
#include "engine/roadlog.h"
#include "headers/headercontroller.h"
#include "headers/headeritem.h"
#include "midi/midinumbers.h"
#include "window/mainwnd.h"

#include <QCache>
#include <QDebug>
#include <QPainterPath>

namespace {

const QString keyboardNormalPath = QStringLiteral(":/Resources/Keyboard/keyboardB.png");
const QString keyboardOutPath = QStringLiteral(":/Resources/Keyboard/keyboardB_OUT.png");

// Shows a cell of a sheet; a name that fits no key shape keeps its picture.
void showCell(QGraphicsPixmapItem* item, const QPixmap& sheet, const QRect& cell)
{
    RoadDrawing::show(item, sheet, cell, RoadDrawing::noShine);
}

} // namespace

// Every key loads all five sheets, so a state change only has to cut a cell from one of them.
ResizableItem::ResizableItem()
    : spriteNormal(keyboardNormalPath)
    , spriteIn(QStringLiteral(":/Resources/Keyboard/keyboardB_IN.png"))
    , spriteOut(keyboardOutPath)
    , spriteDeactive(QStringLiteral(":/Resources/Keyboard/keyboardB_deactive.png"))
    , spriteLearn(QStringLiteral(":/Resources/Keyboard/keyboardB_LEARN.png"))
{
    setCacheMode(QGraphicsItem::NoCache);
    setAcceptedMouseButtons(Qt::LeftButton);
}

ResizableItem::~ResizableItem() = default;

void ResizableItem::setKey(const QString& kind, int note, const QString& name)
{
    // "in" and "out" get their own kinds and every other string becomes other; the original string
    // still goes into the item data.
    keyKind = kind == QLatin1String("in") ? KeyKind::in : kind == QLatin1String("out") ? KeyKind::out : KeyKind::other;
    noteOfKey = note;
    nameOfKey = name;
    blackKey = name == QLatin1String("#");
    cellAtRest = restingCell(name);
    cellPressed = pressedCell(name);
    setData(roleKind, kind);
    setData(roleNote, note);
    setData(roleName, name);
}

void ResizableItem::storeMapping(MappingForm form, int note)
{
    // Nothing is written when the form and note are unchanged, so repeated calls leave the item
    // data as it is.
    if (form == mappingForm && note == mappedNote)
        return;
    mappingForm = form;
    mappedNote = note;
    switch (form) {
    case MappingForm::number:
        setData(roleMapping, note);
        break;
    case MappingForm::text:
        setData(roleMapping, QString::number(note));
        break;
    case MappingForm::lit:
        setData(roleMapping, QStringLiteral("on"));
        break;
    case MappingForm::unlit:
        setData(roleMapping, QStringLiteral("off"));
        break;
    case MappingForm::unset:
        setData(roleMapping, QVariant());
        break;
    }
}

void ResizableItem::setMapping(int note)
{
    storeMapping(MappingForm::number, note);
}

void ResizableItem::setMappingText(int note)
{
    storeMapping(MappingForm::text, note);
}

void ResizableItem::setLit(bool on)
{
    // Both light states pass note 0, so switching between lit and unlit is decided by the form
    // alone.
    storeMapping(on ? MappingForm::lit : MappingForm::unlit, 0);
}

void ResizableItem::setInScale(bool on)
{
    if (inScaleMark == on)
        return;
    inScaleMark = on;
    setData(roleInScale, on ? QStringLiteral("on") : QStringLiteral("off"));
}

void ResizableItem::setActive(bool active)
{
    if (activeMark == active)
        return;
    activeMark = active;
    setData(roleActive, active ? QStringLiteral("active") : QStringLiteral("deactive"));
}

QRect ResizableItem::restingCell(const QString& name)
{
    using namespace KeySheet;
    // A0 and C8 are tested before the letter rules, because "A0" would match A and "C8" would
    // match C. For example, "G4" has no B, E, C or F, so it gets QRect(53, 0, 17, 99), and its
    // pressed cell starts at x 70.
    if (name == QLatin1String("A0"))
        return whiteCell(whiteRightNotchX);
    if (name == QLatin1String("C8"))
        return whiteCell(whiteNoNotchX);
    if (name.contains('B') || name.contains('E'))
        return whiteCell(whiteLeftNotchX);
    if (name.contains('C') || name.contains('F'))
        return whiteCell(whiteRightNotchX);
    if (name.contains('D') || name.contains('G') || name.contains('A'))
        return whiteCell(whiteBothNotchesX);
    if (name == QLatin1String("#"))
        return blackCell();
    // A name that fits no rule gets a null rect, and its pressed cell stays null too.
    return QRect();
}

QPainterPath ResizableItem::shape() const
{
    // Outlines are shared by pixmap cache key, so keys showing the same picture compute the
    // outline only once. The cache holds up to 512 entries and owns the copies it stores.
    static QCache<qint64, QPainterPath> outlines(512);
    const qint64 key = pixmap().cacheKey();
    if (const QPainterPath* known = outlines.object(key))
        return *known;
    const QPainterPath outline = QGraphicsPixmapItem::shape();
    outlines.insert(key, new QPainterPath(outline));
    return outline;
}

QRect ResizableItem::pressedCell(const QString& name)
{
    return KeySheet::pressed(restingCell(name));
}

QMap<int, QGraphicsItem*> ResizableItem::keysByNote(const QList<QGraphicsItem*>& items, const QString& kind)
{
    QMap<int, QGraphicsItem*> keys;
    for (QGraphicsItem* item : items)
        if (item && item->data(roleKind).toString() == kind)
            keys.insert(item->data(roleNote).toInt(), item);
    return keys;
}

bool ResizableItem::isPowerOn()
{
    return mainWnd && mainWnd->powerItem && mainWnd->powerItem->isSwitchOn();
}

void ResizableItem::sendOutMidi(int status, int note)
{
    // A note of -1 means the key's own note, taken from the item data.
    const int n = note == -1 ? data(roleNote).toInt() : note;
    int velocity = 0;
    if (status != midi::noteOff) {
        // A press from MIDI gives its velocity with it; the item data is
        // for whoever presses a key by hand.
        velocity = pressVelocity != 0 ? pressVelocity : data(roleVelocity).toInt();
        // When neither source gives a value, for example a mouse press on a key with no velocity
        // data, the click velocity is used.
        if (velocity == 0)
            velocity = midi::clickVelocity;
    }
    // A note of 0 is treated as no key, and nothing is sent.
    if (n == 0)
        return;
    mainWnd->sendMidiBytes({static_cast<unsigned char>(status), static_cast<unsigned char>(n),
                            static_cast<unsigned char>(velocity)});
}

void ResizableItem::pushKey(PressSource source)
{
    RoadLog::note(RoadLog::pushKey, this);
    // pushed covers any source, while heldBy records which sources hold the key, so releaseKey can
    // tell when the last one lets go.
    pushed = true;
    heldBy[source] = true;
    const int m = mapping();
    RoadLog::note(RoadLog::pushKeyMapping, this, m);

    // Being deactive only changes the pressed picture here; soundOUTbyIN itself refuses to sound
    // from a deactive key.
    const bool deactive = isDeactive();
    if (deactive)
        RoadLog::note(RoadLog::pushKeyDeactive, this);
    const QPixmap& pressSheet = deactive ? spriteDeactive : spriteIn;

    if (isInKey()) {
        showCell(this, pressSheet, cellPressed);
        // The in key under the power button is the power key: it sounds nothing and, if black,
        // toggles the power.
        const bool powerKey = noteOfKey == mainWnd->powerItem->coveredNote();
        if (!powerKey)
            soundOUTbyIN(m, source);
        if (blackKey) {
            if (powerKey) {
                togglePowerByKey();
            } else if (isPowerOn()) {
                // The header takes over within this press: the next message
                // must already find its mapping. The pressed picture above is
                // painted with the rest once the event loop gets to it.
                HeaderController* headers = mainWnd->headerController;
                if (headers)
                    headers->setActiveHeader(headers->findHeader(noteOfKey), true);
                setAllBlackBlue(true);
            }
        }
    } else if (isOutKey()) {
        showCell(this, spriteIn, cellPressed);
        if (mainWnd->anyMidiOutOpen)
            sendOutMidi(midi::noteOn, noteOfKey);
        setData(rolePlayState, QStringLiteral("pushed"));
    }

    // RoadDrawing can postpone the header redraw, but the scale matching runs on every press.
    if (mainWnd->headerController && mainWnd->headerController->activeHeader
        && !RoadDrawing::postpone(RoadDrawing::headerScenic))
        mainWnd->headerController->activeHeader->updateScenic();
    mainWnd->checkScaleMatches(true);
}

void ResizableItem::togglePowerByKey()
{
    PowerItem* power = mainWnd->powerItem;
    // Turning the power off darkens the black keys before the switches and headers change; turning
    // it on lights them last, after the headers are on.
    if (power->isSwitchOn()) {
        power->setPixmap(QPixmap(QStringLiteral(":/Resources/Power/POWERBUTTONOff.png")));
        power->switchOn = false;
        setAllBlackBlue(false);
        mainWnd->setBackgroundSwitches(false);
        if (mainWnd->headerController)
            mainWnd->headerController->setHeadersStatus(false);
    } else {
        power->setPixmap(QPixmap(QStringLiteral(":/Resources/Power/POWERBUTTONOn.png")));
        power->switchOn = true;
        mainWnd->setBackgroundSwitches(true);
        if (mainWnd->headerController)
            mainWnd->headerController->setHeadersStatus(true);
        setAllBlackBlue(true);
    }
    power->changeScaleByTonic();
}

void ResizableItem::pushOUTbyIN(int note)
{
    soundOUTbyIN(note, pressByMidi);
}

void ResizableItem::soundOUTbyIN(int note, PressSource source)
{
    if (isDeactive())
        return;
    // A note with no out key does nothing, so no note is recorded for the release to end.
    if (QGraphicsItem* item = outKeysByNote.value(note)) {
        if (mainWnd->anyMidiOutOpen)
            sendOutMidi(midi::noteOn, note);
        RoadDrawing::setSoundingNote(this, note);
        soundedNote[source] = note;
        if (auto* out = dynamic_cast<ResizableItem*>(item))
            showCell(out, spriteIn, out->pressCell());
    }
}

void ResizableItem::releaseKey(PressSource source)
{
    RoadLog::note(RoadLog::releaseKey, this);
    heldBy[source] = false;
    // For example, with the key held by both mouse and MIDI, a MIDI release leaves pushed true, so
    // the resting picture is not drawn, yet the MIDI press's note still ends below.
    pushed = heldBy[pressByMidi] || heldBy[pressByMouse];
    if (noteOfKey == 0)
        return;

    const bool power = isPowerOn();

    if (isInKey()) {
        // The resting sheet is the blue press sheet for a black key while the power is on, the
        // deactive sheet for a deactive white key, and the normal sheet for anything else.
        const QPixmap* sheet = &spriteNormal;
        if (blackKey && power)
            sheet = &spriteIn;
        else if (!blackKey && isDeactive())
            sheet = &spriteDeactive;
        if (!pushed)
            RoadDrawing::show(this, *sheet, cellAtRest, RoadDrawing::blueShine);
        // The release ends exactly what the press sounded, whatever the key's
        // mapping, its activity or the power did while it was held.
        if (soundedNote[source] != -1) {
            const int note = soundedNote[source];
            soundedNote[source] = -1;
            endSoundedNote(note);
        }
    } else {
        // Out keys and other keys rest on the lit sheet only while the power is on and their
        // mapping is lit.
        const bool lit = power && isLit();
        RoadDrawing::show(this, lit ? spriteOut : spriteNormal, cellAtRest, RoadDrawing::yellowShine);
    }

    // The play state ensures the note-off goes out once, however many times the key is released.
    if (isOutKey() && data(rolePlayState).toString() != QLatin1String("released")) {
        setData(rolePlayState, QStringLiteral("released"));
        if (mainWnd->anyMidiOutOpen)
            sendOutMidi(midi::noteOff, noteOfKey);
    }
}

void ResizableItem::releaseOUTbyIN(int note)
{
    if (isDeactive())
        return;
    endSoundedNote(note);
}

void ResizableItem::endSoundedNote(int note)
{
    const bool power = isPowerOn();
    if (QGraphicsItem* item = outKeysByNote.value(note)) {
        // The note-off is sent even when the out item is not a ResizableItem; only the repaint
        // needs the cast.
        if (mainWnd->anyMidiOutOpen)
            sendOutMidi(midi::noteOff, note);
        auto* out = dynamic_cast<ResizableItem*>(item);
        if (!out)
            return;
        const bool lit = power && out->isLit();
        RoadDrawing::show(out, lit ? out->spriteOut : out->spriteNormal, out->restCell(), RoadDrawing::yellowShine);
    }
}

void ResizableItem::setAllBlackBlue(bool on)
{
    for (QGraphicsItem* item : qAsConst(inKeys)) {
        auto* key = dynamic_cast<ResizableItem*>(item);
        if (!key || !key->isBlackKey())
            continue;
        // A held black key keeps its pressed picture, and only resting black keys switch between
        // blue and normal.
        if (key->pushed)
            RoadDrawing::show(key, spriteIn, key->pressCell(), RoadDrawing::noShine);
        else
            RoadDrawing::show(key, on ? spriteIn : spriteNormal, key->restCell(), RoadDrawing::blueShine);
    }
}
