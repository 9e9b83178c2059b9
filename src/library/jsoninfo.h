#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

// Reads and writes one kind of record as an array of JSON objects. Codecs
// live only as local objects of one file operation.
class JsonInfo
{
public:
    virtual void read(const QJsonArray& array) = 0;
    virtual void write(QJsonArray& array) const = 0;

    // Member readers with the fallback of the file format: a member that is
    // missing or of another JSON type reads as "", false or 0.
    static QString readString(const QJsonObject& object, const QString& key);
    static bool readBool(const QJsonObject& object, const QString& key);
    // A whole number that fits a 32-bit integer; anything else reads as 0.
    static qint32 readWhole(const QJsonValue& value);
    // A position in a scene. Positions become whole pixels (the axis offset,
    // a header's anchor position), so one beyond the integer range reads as
    // 0, like a value that is not a number.
    static double readCoordinate(const QJsonValue& value);
    static double readCoordinate(double value);

protected:
    JsonInfo() = default;
    ~JsonInfo() = default;

    // The member names of this record kind, in the order the subclass sets.
    QStringList jsonKeys;
};
