/*
 * Converts the scale library to and from a JSON array of scale objects. write emits one object per
 * map entry, with the category as a member. read groups objects by category, skips those without
 * one and replaces the whole map.
 */
#include "library/libraryinfo.h"

#include "engine/scalekeycontroller.h"

#include <QMultiMap>

LibraryInfo::LibraryInfo()
{
    // The order must match the Key enum, which lists Category, Abbr1, Abbr2, Scale, Title and
    // LibBody in that order.
    jsonKeys = QStringList{QStringLiteral("Category"), QStringLiteral("Abbr1"), QStringLiteral("Abbr2"),
                           QStringLiteral("Scale"), QStringLiteral("Title"), QStringLiteral("LibBody")};
}

void LibraryInfo::setData(const QMap<QString, scale_data>& data)
{
    scales = data;
}

void LibraryInfo::getData(QMap<QString, scale_data>& data) const
{
    data = scales;
}

void LibraryInfo::read(const QJsonArray& array)
{
    // A multi-map, so that several records can share one category name; every record per category
    // is kept in the member map.
    QMultiMap<QString, scale_data> view;
    for (const QJsonValue& element : array) {
        const QJsonObject object = element.toObject();
        const QString category = readString(object, jsonKeys.at(CategoryKey));
        // This also drops array elements that are not objects, since they convert to an empty
        // object.
        if (category.isEmpty())
            continue;
        scale_data record;
        record.Scale = readString(object, jsonKeys.at(ScaleKey));
        // A mask the scale keys cannot take would reach them when the scale
        // is chosen; such a record counts as one without a mask.
        if (!ScaleKeyController::acceptsScaleModifier(record.Scale))
            record.Scale.clear();
        record.Abbr1 = readString(object, jsonKeys.at(Abbr1Key));
        record.Abbr2 = readString(object, jsonKeys.at(Abbr2Key));
        record.Title = readString(object, jsonKeys.at(TitleKey));
        record.LibBody = readString(object, jsonKeys.at(LibBodyKey));
        // Goes in front of the category's earlier records.
        view.insert(category, record);
    }
    // The earlier contents are replaced, so an empty array leaves an empty library.
    scales = view;
}

void LibraryInfo::write(QJsonArray& array) const
{
    // Objects follow map order: categories ascending, and within a category the record inserted
    // last comes first.
    for (auto it = scales.cbegin(); it != scales.cend(); ++it) {
        const scale_data& record = it.value();
        QJsonObject object;
        object.insert(jsonKeys.at(CategoryKey), it.key());
        object.insert(jsonKeys.at(ScaleKey), record.Scale);
        object.insert(jsonKeys.at(Abbr1Key), record.Abbr1);
        object.insert(jsonKeys.at(Abbr2Key), record.Abbr2);
        object.insert(jsonKeys.at(TitleKey), record.Title);
        object.insert(jsonKeys.at(LibBodyKey), record.LibBody);
        array.append(object);
    }
}
