#pragma once

#include "engine/keysheet.h"
#include "midi/midinumbers.h"

#include <QGraphicsPixmapItem>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <array>
#include <optional>

class AnchorItem;
class AnchorsGroup;
class QGraphicsItemGroup;

// Every key of both keyboards, every header and the power button. The power
// item also carries the key lists and anchors on which the mapping runs.
class ResizableItem : public QGraphicsPixmapItem
{
public:
    ResizableItem();
    ~ResizableItem() override;

    // Who pressed a key: the MIDI input and the mouse hold a key independently,
    // and each release ends what its own press sounded.
    enum PressSource { pressByMidi = 0, pressByMouse = 1 };

    // Press and release with their MIDI output.
    void sendOutMidi(int status, int note);
    void pushKey(PressSource source = pressByMidi);
    void releaseKey(PressSource source = pressByMidi);
    void pushOUTbyIN(int note);
    void releaseOUTbyIN(int note);
    void setAllBlackBlue(bool on);

    // Note mapping.
    void changeScaleByTonic();
    int getCurTonicModifier();
    void changeColorOut(bool power);
    void setOutForIn(int tonic, bool power);
    void setKeysDeactive();
    void setAllKeysActive();
    QList<int> findDeactiveAsc();
    QList<int> findDeactiveDes();

    // Anchor axis and degree digits.
    void redrawAnchorAxis(int tonic);
    // The marks, the scale squares and the degree digits of the axis.
    void drawAnchorAxis(int tonic);
    int getCurScaleCount(bool draw);
    void drawIndexesIN(int count);
    // Where the input bar's degree digits go: painted x to degree number.
    QMap<int, int> inBarDigitPlaces(int count);
    void drawIndexesOUT();
    static int correctCoordAnchorOutByTonic(int tonic, int degree, int count);
    void findPosForAnchor(QGraphicsItemGroup* group);

    // Cells of the key sprite sheets by key name; a null rectangle for a name
    // that fits no key shape.
    static QRect restingCell(const QString& name);
    static QRect pressedCell(const QString& name);

    // What a keyboard key is, given once when the keyboards are built.
    void setKey(const QString& kind, int note, const QString& name);
    bool isInKey() const { return keyKind == KeyKind::in; }
    bool isOutKey() const { return keyKind == KeyKind::out; }
    int keyNote() const { return noteOfKey; }
    const QString& keyName() const { return nameOfKey; }
    bool isBlackKey() const { return blackKey; }
    // Its cells in the key sheets, at rest and pressed.
    const QRect& restCell() const { return cellAtRest; }
    const QRect& pressCell() const { return cellPressed; }

    // The mapping of an input key: the note it plays, -1 for none, kept as a
    // number or, where the axis shift decided it, as text. An output key's
    // mapping says only whether it is lit. 0 when no mapping was ever given.
    void setMapping(int note);
    void setMappingText(int note);
    int mapping() const
    {
        return mappingForm == MappingForm::number || mappingForm == MappingForm::text ? mappedNote : 0;
    }
    bool mappingIsText() const { return mappingForm == MappingForm::text; }
    void setLit(bool on);
    bool isLit() const { return mappingForm == MappingForm::lit; }
    void setInScale(bool on);
    bool isInScale() const { return inScaleMark.value_or(false); }
    void setActive(bool active);
    bool isActive() const { return activeMark.value_or(false); }
    bool isDeactive() const { return !activeMark.value_or(true); }

    bool pushed = false;
    bool pressedByMouse = false;
    // The velocity of the MIDI note-on that presses the key, while it does;
    // 0 otherwise.
    int pressVelocity = 0;
    ResizableItem* partner = nullptr;
    QPixmap spriteNormal;
    QPixmap spriteIn;
    QPixmap spriteOut;
    QPixmap spriteDeactive;
    QPixmap spriteLearn;
    bool powerDragging = false;
    bool powerHotPress = false;
    QList<QGraphicsItem*> tonicItems;
    QList<QGraphicsItem*> outKeys;
    QList<QGraphicsItem*> inKeys;
    // The keys of those lists by note, given with them: the road looks keys
    // up by note on every message and every remap.
    QMap<int, QGraphicsItem*> outKeysByNote;
    QMap<int, QGraphicsItem*> inKeysByNote;
    QGraphicsPixmapItem* inAnchorBar = nullptr;
    QGraphicsPixmapItem* outAnchorBar = nullptr;
    AnchorItem* mainInAnchor = nullptr;
    QList<QGraphicsItemGroup*> inAnchorsPositive;
    QList<QGraphicsItemGroup*> inAnchorsNegative;
    QGraphicsItemGroup* mainOutAnchor = nullptr;
    QList<QGraphicsItemGroup*> outAnchorsPositive;
    QList<QGraphicsItemGroup*> outAnchorsNegative;
    AnchorsGroup* anchorsGroup = nullptr;
    // The output note that each source's press sounded and its release has
    // to end; -1 while that source sounds nothing on this key.
    int soundedNote[2] = {-1, -1};
    // Which sources hold the key; it stays drawn pressed while either does.
    bool heldBy[2] = {false, false};

    static constexpr int pivotNote = 60;
    static constexpr int whiteKeyWidth = KeySheet::whiteKeyWidth;

    // The outline of the picture, as a pixmap item finds it; kept per picture,
    // since the anchor digits look for the keys under every mark on each remap.
    QPainterPath shape() const override;
    // The keys of the given kind among the items, by note.
    static QMap<int, QGraphicsItem*> keysByNote(const QList<QGraphicsItem*>& items, const QString& kind);

protected:
    void endSoundedNote(int note);
    void soundOUTbyIN(int note, PressSource source);
    void togglePowerByKey();
    static bool isPowerOn();

    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    enum class KeyKind : quint8 { other, in, out };
    enum class MappingForm : quint8 { unset, number, text, lit, unlit };
    void storeMapping(MappingForm form, int note);

    // The input keys' mapping by note while a remap works it out; it is
    // stored once at the end, so that keys whose mapping stays are not written.
    struct PlannedMapping {
        int note = -1;
        bool text = false;
    };
    using MappingPlan = std::array<PlannedMapping, midi::noteCount>;
    // The axis shift, applied to the mapping being worked out.
    void setOutForIntByPitch(MappingPlan& plan) const;
    void storeMappingPlan(const MappingPlan& plan);

    // The road reads these on every message and every remap; the item data
    // under the same roles, which the rest of the window reads, is written
    // along with them and only when a value changes. A read of item data
    // looks the item up in one table shared by all items and copies the value.
    KeyKind keyKind = KeyKind::other;
    int noteOfKey = 0;
    QString nameOfKey;
    bool blackKey = false;
    QRect cellAtRest;
    QRect cellPressed;
    MappingForm mappingForm = MappingForm::unset;
    int mappedNote = 0;
    std::optional<bool> inScaleMark;
    std::optional<bool> activeMark;
};
