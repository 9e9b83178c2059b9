#pragma once

#include <QJsonObject>

// Moves the library, the headers, the power button and the anchors into and
// out of the database file's root object.
class DbReadWriter
{
public:
    DbReadWriter() = delete;

    static void exportJsonDatabase(QJsonObject& root);
    static void importJsonDatabase(const QJsonObject& root);
};

// The root members that carry the live data rather than a setting.
extern const QString scalesArrayKey;
extern const QString headersArrayKey;
extern const QString powerButtonPositionKey;
extern const QString anchorPositionKey;
