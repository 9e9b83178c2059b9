// The settings store's side of the database file: reading and writing it,
// and moving the live state into and out of the store.
#include "library/settingsstore.h"

#include "centre/centerscreen.h"
#include "engine/poweritem.h"
#include "engine/scalekeycontroller.h"
#include "engine/tonickeycontroller.h"
#include "headers/anchorsgroup.h"
#include "headers/headercontroller.h"
#include "library/dbreadwriter.h"
#include "library/jsoninfo.h"
#include "window/mainwnd.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <cmath>

namespace {

// Beyond any library a musician keeps (50,000 scales take 17 MB). Reading
// takes about ten times the file's size in memory, so a larger file is not
// read at all.
constexpr qint64 largestDatabaseFile = 64 * 1024 * 1024;

// The whole file, or nothing when it cannot be read or is too large. Only a
// regular file is opened: a pipe or a device could block or never end.
bool readDatabaseFile(const QString& path, QByteArray& bytes)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() > largestDatabaseFile) {
        qWarning() << "SettingsStore::load file too large:" << path << file.size();
        return true;
    }
    bytes.reserve(int(file.size()));
    char chunk[1 << 16];
    while (bytes.size() <= largestDatabaseFile) {
        const qint64 n = file.read(chunk, sizeof chunk);
        if (n <= 0)
            break;
        bytes.append(chunk, int(n));
    }
    if (bytes.size() > largestDatabaseFile) {
        qWarning() << "SettingsStore::load file too large:" << path;
        bytes.clear();
    }
    return true;
}

// The file's values as the store keeps them: every number as a floating-point
// value, whatever digits it was written with.
QVariant storedValue(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        QVariantList list;
        list.reserve(array.size());
        for (const QJsonValue& element : array)
            list.append(storedValue(element));
        return list;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        QVariantMap map;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            map.insert(it.key(), storedValue(it.value()));
        return map;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QVariant();
    default:
        return value.toVariant();
    }
}

bool isDataMember(const QString& key)
{
    return key == scalesArrayKey || key == headersArrayKey || key == powerButtonPositionKey
        || key == anchorPositionKey;
}

// A stored setting read as an integer. Numbers from the file are floating
// point; one beyond the integer range reads as 0 instead of overflowing.
int settingAsInt(const QString& key, int defaultValue)
{
    const QVariant value = SettingsStore::settingsProperty(key, defaultValue);
    if (value.userType() == QMetaType::Double || value.userType() == QMetaType::Float) {
        const double number = std::round(value.toDouble());
        return std::fabs(number) <= 2147483647.0 ? int(number) : 0;
    }
    return value.toInt();
}

TonicKeyController* tonicKeys()
{
    return mainWnd->tonicKeyController();
}

ScaleKeyController* scaleKeys()
{
    return mainWnd->scaleKeyController();
}

AnchorsGroup* inputAnchors()
{
    return mainWnd->powerItem ? mainWnd->powerItem->anchorsGroup : nullptr;
}

} // namespace

void SettingsStore::load(const QString& path)
{
    if (properties.isEmpty())
        registerDefaultValues();

    QByteArray bytes;
    if (!readDatabaseFile(path, bytes))
        return;

    QJsonObject root;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError && document.isObject())
        root = document.object();

    for (auto it = root.constBegin(); it != root.constEnd(); ++it)
        setSettingsProperty(it.key(), storedValue(it.value()));

    DbReadWriter::importJsonDatabase(root);
}

bool SettingsStore::save(const QString& path)
{
    // The new file is written beside the old one and takes its place only
    // when every byte is on disk: a full disk or a crash keeps the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "SettingsStore::save cannot open" << path << file.errorString();
        return false;
    }

    QJsonObject root;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        // Written from the live state below, whatever the store holds.
        if (!isDataMember(it.key()))
            root.insert(it.key(), QJsonValue::fromVariant(it.value()));
    }
    DbReadWriter::exportJsonDatabase(root);

    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    if (file.write(bytes) != bytes.size()) {
        // The unfinished copy goes with the save file; the old file stays.
        qWarning() << "SettingsStore::save cannot write" << path << file.errorString();
        return false;
    }
    if (!file.commit()) {
        qWarning() << "SettingsStore::save cannot write" << path << file.errorString();
        return false;
    }
    qDebug() << "Success Write File" << path;
    return true;
}

void SettingsStore::processBeforeSave()
{
    if (!mainWnd)
        return;
    HeaderController* headers = mainWnd->headerController;
    AnchorsGroup* anchors = inputAnchors();

    if (mainWnd->powerItem)
        setSettingsProperty(defaultKeys.at(PowerOnStateKey), mainWnd->powerItem->isSwitchOn());
    if (headers && headers->activeHeader)
        setSettingsProperty(defaultKeys.at(ActiveHeaderKey), headers->activeHeader->key);
    if (mainWnd->tonicController)
        setSettingsProperty(defaultKeys.at(TonicOnStateKey), mainWnd->tonicController->switchOn);
    if (mainWnd->scaleController)
        setSettingsProperty(defaultKeys.at(ScaleOnStateKey), mainWnd->scaleController->switchOn);
    if (TonicKeyController* tonic = tonicKeys())
        setSettingsProperty(defaultKeys.at(TonicModifierKey), tonic->tonicModifier());
    if (ScaleKeyController* scale = scaleKeys())
        setSettingsProperty(defaultKeys.at(ScaleModifierKey), scale->scaleModifier());
    if (anchors)
        setSettingsProperty(defaultKeys.at(AnchorPosXKey), double(anchors->x()));
    if (mainWnd->centerScreen) {
        setSettingsProperty(defaultKeys.at(CurrentSceneKey), mainWnd->centerScreen->sceneType);
        setSettingsProperty(defaultKeys.at(LibViewOpenedKey), mainWnd->centerScreen->libraryShown);
    }
}

void SettingsStore::processAfterLoad()
{
    if (!mainWnd)
        return;
    HeaderController* headers = mainWnd->headerController;
    TonicKeyController* tonic = tonicKeys();
    ScaleKeyController* scale = scaleKeys();
    AnchorsGroup* anchors = inputAnchors();
    CenterScreen* centre = mainWnd->centerScreen;

    // An absent key applies the live state again.
    if (headers) {
        const int current = headers->activeHeader ? headers->activeHeader->key : 0;
        const int note = settingAsInt(defaultKeys.at(ActiveHeaderKey), current);
        if (note >= 22)
            headers->setActiveHeader(headers->findHeader(note), true);
    }
    if (tonic) {
        if (settingsProperty(defaultKeys.at(TonicOnStateKey), tonic->switchOn).toBool())
            tonic->setSwitchOn(true);
        else
            tonic->setSwitchOff(true);
    }
    if (scale) {
        if (settingsProperty(defaultKeys.at(ScaleOnStateKey), scale->switchOn).toBool())
            scale->setSwitchOn(true);
        else
            scale->setSwitchOff(true);
    }
    if (tonic) {
        const QString name = settingsProperty(defaultKeys.at(TonicModifierKey), tonic->tonicModifier()).toString();
        if (!name.isEmpty())
            tonic->setTonicModifier(name, true, true);
    }
    if (scale) {
        // A mask the scale keys cannot take whole changes nothing, like an empty one.
        const QString mask = settingsProperty(defaultKeys.at(ScaleModifierKey), scale->scaleModifier()).toString();
        if (ScaleKeyController::acceptsScaleModifier(mask))
            scale->setScaleModifier(mask, true);
    }
    if (anchors) {
        const double x = JsonInfo::readCoordinate(settingsProperty(defaultKeys.at(AnchorPosXKey), anchors->x()).toDouble());
        anchors->setPos(x, anchors->y());
        anchors->refresh();
    }
    // The state just applied is the active header's own: the power coming on
    // must not load its stored preset over it.
    if (headers)
        headers->liveHeader = headers->activeHeader;
    mainWnd->setPower(getPowerState());
    if (centre) {
        switch (settingAsInt(defaultKeys.at(CurrentSceneKey), centre->sceneType)) {
        case CenterScreen::SceneDefault:
            centre->setSceneDefault();
            break;
        case CenterScreen::SceneClean:
            centre->setSceneClean();
            break;
        case CenterScreen::SceneMIDIinOut:
            centre->setSceneMIDIinOut();
            break;
        case CenterScreen::SceneCredits:
            centre->setSceneCredits();
            break;
        default:
            break;
        }
        mainWnd->showLibraryScreen(settingsProperty(defaultKeys.at(LibViewOpenedKey), centre->libraryShown).toBool());
    }
}

void SettingsStore::importDatabase(const QString& path)
{
    // The stored state is applied even when the file could not be read.
    load(path);
    processAfterLoad();
}

bool SettingsStore::exportDatabase(const QString& path)
{
    processBeforeSave();
    return save(path);
}
