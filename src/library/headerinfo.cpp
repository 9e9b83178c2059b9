/*
 * Converts header presets to and from a JSON array with one object per header, in list order.
 * Members are reached through jsonKeys by Key position. read replaces the header list and, when
 * withPositions is set, updates the position list index by index. Missing or mistyped members fall
 * back to "", false or 0.
 */
#include "library/headerinfo.h"

#include "engine/scalekeycontroller.h"

HeaderInfo::HeaderInfo(bool withPositions)
    : withPositions(withPositions)
{
    // The order must match the Key enum, because every member is fetched as jsonKeys.at(Key);
    // XPosKey is position 9, which is "XPos".
    jsonKeys = QStringList{QStringLiteral("NameScenic1"), QStringLiteral("NameScenic2"), QStringLiteral("NameTonic"),
                           QStringLiteral("TonicOn"),     QStringLiteral("TonicData"),   QStringLiteral("ScaleOn"),
                           QStringLiteral("ScaleData"),   QStringLiteral("AnchorValid"), QStringLiteral("AnchorPos"),
                           QStringLiteral("XPos"),        QStringLiteral("YPos")};
}

void HeaderInfo::getData(QList<header_data>& data) const
{
    data = headers;
}

void HeaderInfo::setData(const QList<header_data>& data)
{
    headers = data;
}

void HeaderInfo::getPositions(QList<QPointF>& list)
{
    list = positions;
}

void HeaderInfo::setPositions(const QList<QPointF>& list)
{
    positions = list;
}

void HeaderInfo::read(const QJsonArray& array)
{
    // Only the headers are cleared; positions beyond the array's length survive a read.
    headers.clear();
    for (int i = 0; i < array.size(); ++i) {
        const QJsonObject object = array.at(i).toObject();
        header_data record;
        record.NameScenic1 = readString(object, jsonKeys.at(NameScenic1Key));
        record.NameScenic2 = readString(object, jsonKeys.at(NameScenic2Key));
        record.NameTonic = readString(object, jsonKeys.at(NameTonicKey));
        record.TonicOn = readBool(object, jsonKeys.at(TonicOnKey));
        record.TonicData = readString(object, jsonKeys.at(TonicDataKey));
        record.ScaleOn = readBool(object, jsonKeys.at(ScaleOnKey));
        record.ScaleData = readString(object, jsonKeys.at(ScaleDataKey));
        // Activating the header hands its mask to the scale keys; one they
        // cannot take whole counts as no mask at all.
        if (!ScaleKeyController::acceptsScaleModifier(record.ScaleData))
            record.ScaleData.clear();
        record.AnchorValid = readBool(object, jsonKeys.at(AnchorValidKey));
        // A fractional value or one beyond the 32-bit range reads as 0, the same as a missing one.
        record.AnchorPos = readWhole(object.value(jsonKeys.at(AnchorPosKey)));
        // A header object that lacks XPos or YPos gets 0 for that coordinate rather than its
        // earlier position.
        if (withPositions) {
            const QPointF point(readCoordinate(object.value(jsonKeys.at(XPosKey))),
                                readCoordinate(object.value(jsonKeys.at(YPosKey))));
            // An existing entry is overwritten at the same slot, and a header beyond the list's
            // end appends one. The list therefore never ends up shorter than the array.
            if (i < positions.size())
                positions[i] = point;
            else
                positions.append(point);
        }
        headers.append(record);
    }
}

void HeaderInfo::write(QJsonArray& array) const
{
    for (int i = 0; i < headers.size(); ++i) {
        const header_data& record = headers.at(i);
        QJsonObject object;
        object.insert(jsonKeys.at(NameScenic1Key), record.NameScenic1);
        object.insert(jsonKeys.at(NameScenic2Key), record.NameScenic2);
        object.insert(jsonKeys.at(NameTonicKey), record.NameTonic);
        object.insert(jsonKeys.at(TonicOnKey), record.TonicOn);
        object.insert(jsonKeys.at(TonicDataKey), record.TonicData);
        object.insert(jsonKeys.at(ScaleOnKey), record.ScaleOn);
        object.insert(jsonKeys.at(ScaleDataKey), record.ScaleData);
        object.insert(jsonKeys.at(AnchorValidKey), record.AnchorValid);
        object.insert(jsonKeys.at(AnchorPosKey), record.AnchorPos);
        // A header with no matching position is written without XPos and YPos, so reading the file
        // back puts it at (0, 0).
        if (withPositions && i < positions.size()) {
            object.insert(jsonKeys.at(XPosKey), positions.at(i).x());
            object.insert(jsonKeys.at(YPosKey), positions.at(i).y());
        }
        array.append(object);
    }
}
