/*
 * Keeps the process-wide settings table in one static map and provides typed accessors over it.
 * Fixed keys are found by their DefaultKeyIndex position in defaultKeys. A MIDI port key is a
 * prefix plus the port name, and a point uses two keys per name. Defaults are only ever added,
 * never overwritten. Setters insert or replace.
 */
#include "library/settingsstore.h"

#include <QStandardPaths>

// The order must match DefaultKeyIndex. The last two entries are prefixes: port "A" is stored
// under "MidiInPort-A".
const QStringList defaultKeys = {
    QStringLiteral("DatabasePath"),
    QStringLiteral("PowerOnState"),
    QStringLiteral("TonicOnState"),
    QStringLiteral("ScaleOnState"),
    QStringLiteral("TonicModifier"),
    QStringLiteral("ScaleModifier"),
    QStringLiteral("ActiveHeader"),
    QStringLiteral("CurrentScene"),
    QStringLiteral("LibViewOpened"),
    QStringLiteral("AnchorPosX"),
    QStringLiteral("MidiInPort-"),
    QStringLiteral("MidiOutPort-"),
};

QMap<QString, QVariant> SettingsStore::properties;

namespace {

QString pointXKey(const QString& name)
{
    // For example, the name "Main" gives "Main-PointFX", and pointYKey gives "Main-PointFY".
    return QStringLiteral("%1-PointFX").arg(name);
}

QString pointYKey(const QString& name)
{
    return QStringLiteral("%1-PointFY").arg(name);
}

} // namespace

void SettingsStore::registerDefaultValues()
{
    const QString databasePath = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
        + QStringLiteral("/") + QStringLiteral("melvarion.mvdb");

    // Each default keeps the type it has always had: the header and the
    // anchor position start out as an empty string and an integer.
    registerSettingProperty(defaultKeys.at(DatabasePathKey), databasePath);
    registerSettingProperty(defaultKeys.at(PowerOnStateKey), false);
    registerSettingProperty(defaultKeys.at(TonicOnStateKey), false);
    registerSettingProperty(defaultKeys.at(ScaleOnStateKey), false);
    registerSettingProperty(defaultKeys.at(TonicModifierKey), QString(""));
    registerSettingProperty(defaultKeys.at(ScaleModifierKey), QString(""));
    registerSettingProperty(defaultKeys.at(ActiveHeaderKey), QString(""));
    registerSettingProperty(defaultKeys.at(CurrentSceneKey), 0);
    registerSettingProperty(defaultKeys.at(LibViewOpenedKey), false);
    registerSettingProperty(defaultKeys.at(AnchorPosXKey), 0);
}

bool SettingsStore::registerSettingProperty(const QString& key, const QVariant& value)
{
    // A key already present keeps its value, so registering defaults after a load changes nothing
    // that was loaded. An empty key is refused.
    if (key.isEmpty() || properties.contains(key))
        return false;
    properties.insert(key, value);
    return true;
}

bool SettingsStore::containsProperty(const QString& key)
{
    return properties.contains(key);
}

QVariant SettingsStore::settingsProperty(const QString& key, const QVariant& defaultValue)
{
    return properties.value(key, defaultValue);
}

void SettingsStore::setSettingsProperty(const QString& key, const QVariant& value)
{
    // One lookup serves both cases. An equal value leaves the entry untouched.
    auto it = properties.find(key);
    if (it == properties.end())
        properties.insert(key, value);
    else if (it.value() != value)
        it.value() = value;
}

bool SettingsStore::getMidiInPortSelected(const QString& portName, bool defaultSelected)
{
    // A port never stored yields the caller's default, not false.
    return settingsProperty(defaultKeys.at(MidiInPortPrefix) + portName, defaultSelected).toBool();
}

void SettingsStore::setMidiInPortSelected(const QString& portName, bool selected)
{
    setSettingsProperty(defaultKeys.at(MidiInPortPrefix) + portName, selected);
}

bool SettingsStore::getMidiOutPortSelected(const QString& portName, bool defaultSelected)
{
    return settingsProperty(defaultKeys.at(MidiOutPortPrefix) + portName, defaultSelected).toBool();
}

void SettingsStore::setMidiOutPortSelected(const QString& portName, bool selected)
{
    setSettingsProperty(defaultKeys.at(MidiOutPortPrefix) + portName, selected);
}

QString SettingsStore::getDbFileName()
{
    // Gives an empty string when the defaults were never registered.
    return settingsProperty(defaultKeys.at(DatabasePathKey), QString()).toString();
}

void SettingsStore::setDbFileName(QString path)
{
    setSettingsProperty(defaultKeys.at(DatabasePathKey), path);
}

bool SettingsStore::getPowerState()
{
    return settingsProperty(defaultKeys.at(PowerOnStateKey), false).toBool();
}

void SettingsStore::setPowerState(bool on)
{
    setSettingsProperty(defaultKeys.at(PowerOnStateKey), on);
}

QPointF SettingsStore::getPointFProperty(const QString& name, const QPointF& defaultPoint)
{
    // Each coordinate falls back on its own, so a stored X with no Y gives (X, defaultPoint.y()).
    const qreal x = settingsProperty(pointXKey(name), defaultPoint.x()).toDouble();
    const qreal y = settingsProperty(pointYKey(name), defaultPoint.y()).toDouble();
    return QPointF(x, y);
}

void SettingsStore::setPointFProperty(const QString& name, const QPointF& point)
{
    // Both coordinates are stored as double, so they read back the same way whatever qreal is.
    setSettingsProperty(pointXKey(name), double(point.x()));
    setSettingsProperty(pointYKey(name), double(point.y()));
}

void SettingsStore::loadAllSettings()
{
}

void SettingsStore::saveAllSettings()
{
}
