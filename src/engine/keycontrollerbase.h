#pragma once

#include <QList>
#include <QObject>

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

    bool switchOn = false;
    SwitchItem* switchItem = nullptr;
    TonicKeyItem* pressedKey = nullptr;
    QList<TonicKeyItem*> keys;
    QList<TonicKeyItem*> touched;

protected slots:
    void onKeyPressed(TonicKeyItem* key);
    void onKeyRelased(TonicKeyItem* key);
    void onMouseHoverEntered(TonicKeyItem* key);
};
