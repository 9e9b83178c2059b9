#pragma once

#include <QMap>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariant>

// The fixed setting keys and the two port key prefixes; every lookup of one of
// them goes through this list.
extern const QStringList defaultKeys;

// The program's settings: one process-wide table from key to value, in memory
// only. Readers pass their own default for an absent key.
class SettingsStore : private QObject
{
public:
    // Positions in defaultKeys.
    enum DefaultKeyIndex
    {
        DatabasePathKey,
        PowerOnStateKey,
        TonicOnStateKey,
        ScaleOnStateKey,
        TonicModifierKey,
        ScaleModifierKey,
        ActiveHeaderKey,
        CurrentSceneKey,
        LibViewOpenedKey,
        AnchorPosXKey,
        MidiInPortPrefix,
        MidiOutPortPrefix
    };

    SettingsStore() = delete;

    static void registerDefaultValues();
    static bool registerSettingProperty(const QString& key, const QVariant& value);
    static bool containsProperty(const QString& key);
    static QVariant settingsProperty(const QString& key, const QVariant& defaultValue = QVariant());
    static void setSettingsProperty(const QString& key, const QVariant& value);

    static bool getMidiInPortSelected(const QString& portName, bool defaultSelected);
    static void setMidiInPortSelected(const QString& portName, bool selected);
    static bool getMidiOutPortSelected(const QString& portName, bool defaultSelected);
    static void setMidiOutPortSelected(const QString& portName, bool selected);

    static QString getDbFileName();
    static void setDbFileName(QString path);
    static bool getPowerState();
    static void setPowerState(bool on);

    static QPointF getPointFProperty(const QString& name, const QPointF& defaultPoint);
    static void setPointFProperty(const QString& name, const QPointF& point);

    // Settings live only while the program runs: these hooks read and write nothing.
    static void loadAllSettings();
    static void saveAllSettings();

    // The database file. save and exportDatabase return whether the file is
    // in place; a failed save leaves the previous file as it was.
    static void load(const QString& path);
    static bool save(const QString& path);
    static void processBeforeSave();
    static void processAfterLoad();
    static void importDatabase(const QString& path);
    static bool exportDatabase(const QString& path);

private:
    static QMap<QString, QVariant> properties;
};
