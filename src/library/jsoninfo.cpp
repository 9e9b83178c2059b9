/*
 * Implements the lenient readers the codecs share. Each one returns a zero value instead of
 * failing.
 */
#include "library/jsoninfo.h"

#include <cmath>
#include <limits>

QString JsonInfo::readString(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

bool JsonInfo::readBool(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isBool() && value.toBool();
}

qint32 JsonInfo::readWhole(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // This rejects fractions, so 2.5 reads as 0; NaN also fails the test.
    if (std::trunc(number) != number)
        return 0;
    // Both bounds are accepted, and an infinity that passed the truncation test stops here.
    if (number < double(std::numeric_limits<qint32>::min()) || number > double(std::numeric_limits<qint32>::max()))
        return 0;
    return static_cast<qint32>(number);
}

double JsonInfo::readCoordinate(const QJsonValue& value)
{
    return value.isDouble() ? readCoordinate(value.toDouble()) : 0.0;
}

double JsonInfo::readCoordinate(double value)
{
    // The comparison also turns a NaN into 0.
    if (!(std::fabs(value) <= double(std::numeric_limits<qint32>::max())))
        return 0.0;
    return value;
}
