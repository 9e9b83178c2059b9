#pragma once

#include <QList>
#include <QObject>

class HeaderItem;
class SwitchItem;
class TonicKeyItem;

// A keyboard of tonic or scale keys with its on/off switch. While the switch
// is on, the active header carries the controller's value.
class KeyControllerBase : public QObject
{
    Q_OBJECT
public:
    explicit KeyControllerBase(QObject* parent = nullptr);

    virtual void addKey(TonicKeyItem* key);
    virtual bool shouldChangeState(TonicKeyItem* key) = 0;
    virtual void setSwitchOn(bool writeHeader);
    virtual void setSwitchOff(bool writeHeader);
    TonicKeyItem* findKey(int index) const;

    // The header that receives the controllers' changes; null before the
    // headers exist.
    static HeaderItem* activeHeader();
    // Recomputes the note mapping from the lit keys and redraws both keyboards.
    static void remapKeyboards();

    bool switchOn = false;
    SwitchItem* switchItem = nullptr;
    // Press-and-drag sweep state. No key reports a press, so it stays empty.
    TonicKeyItem* pressedKey = nullptr;
    QList<TonicKeyItem*> keys;
    QList<TonicKeyItem*> touched;

protected slots:
    void onKeyPressed(TonicKeyItem* key);
    void onKeyRelased(TonicKeyItem* key);
    void onMouseHoverEntered(TonicKeyItem* key);
};
