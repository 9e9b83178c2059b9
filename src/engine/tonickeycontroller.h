/*
 * Declares the tonic keyboard's controller, which keeps one key as the tonic and writes its name
 * into the active header.
 */
#pragma once

#include "engine/keycontrollerbase.h"

#include <QString>

// Keeps exactly one tonic key lit: the tonic.
class TonicKeyController : public KeyControllerBase
{
public:
    explicit TonicKeyController(QObject* parent = nullptr);

    void addKey(TonicKeyItem* key) override;
    bool shouldChangeState(TonicKeyItem* key) override;
    void setSwitchOn(bool writeHeader) override;
    void setSwitchOff(bool writeHeader) override;

    void setActiveKey(TonicKeyItem* key);
    QString tonicModifier() const;
    int tonicModifierIndex() const;
    bool setTonicModifier(QString name, bool apply, bool force);

    // The key last made tonic, which tonicModifier hides while the switch is off.
    TonicKeyItem* activeKey = nullptr;
};
