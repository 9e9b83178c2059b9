#pragma once

#include <QString>

// One header preset: what a header on a black key stores and recalls.
struct header_data
{
    header_data() = default;
    header_data(QString nameScenic1, QString nameScenic2, QString nameTonic, bool tonicOn,
                QString tonicData, bool scaleOn, QString scaleData);

    void erase();
    void reset();
    void clearNames();

    QString NameScenic1;
    QString NameScenic2;
    QString NameTonic;
    bool TonicOn = false;
    QString TonicData;
    bool ScaleOn = false;
    QString ScaleData;
    bool AnchorValid = false;
    qint32 AnchorPos = 0;
};

constexpr int headerCount = 36;

// The built-in presets, entry i for header slot i.
extern const header_data resetHeaderData[headerCount];
