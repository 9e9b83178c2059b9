#pragma once

#include "library/jsoninfo.h"
#include "records/librarydata.h"

#include <QMap>
#include <QString>

// The scale library as an array of scale objects, one per listed scale and
// one blank object per empty category.
class LibraryInfo : private JsonInfo
{
public:
    LibraryInfo();

    void setData(const QMap<QString, scale_data>& data);
    void getData(QMap<QString, scale_data>& data) const;
    void read(const QJsonArray& array) override;
    void write(QJsonArray& array) const override;

private:
    enum Key { CategoryKey, Abbr1Key, Abbr2Key, ScaleKey, TitleKey, LibBodyKey };

    // Category name to records, used as a multi-map: names ascending, within
    // a name the record inserted last first.
    QMap<QString, scale_data> scales;
};
