#pragma once

#include "engine/keycontrollerbase.h"

#include <QString>

// Keeps any set of interval keys lit: the scale, read and written as a
// twelve-character mask.
class ScaleKeyController : public KeyControllerBase
{
    Q_OBJECT
public:
    explicit ScaleKeyController(QObject* parent = nullptr);

    void addKey(TonicKeyItem* key) override;
    bool shouldChangeState(TonicKeyItem* key) override;
    void setSwitchOn(bool writeHeader) override;
    void setSwitchOff(bool writeHeader) override;

    QString scaleModifier() const;
    // Whether setScaleModifier would take the whole mask: twelve characters
    // or more, and 'x' or 'o' at positions 1 to 11.
    static bool acceptsScaleModifier(const QString& mask);
    bool setScaleModifier(QString mask, bool force);
    bool setAllOff();
    bool setIonicMajor();
    bool toggleKey(QString name);
    int curScaleNumber() const;
};
