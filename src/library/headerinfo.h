#pragma once

#include "library/jsoninfo.h"
#include "records/headerdata.h"

#include <QList>
#include <QPointF>

// The header presets as an array of header objects in slot order, with the
// header positions when asked for.
class HeaderInfo : private JsonInfo
{
public:
    explicit HeaderInfo(bool withPositions);

    void getData(QList<header_data>& data) const;
    void setData(const QList<header_data>& data);
    void getPositions(QList<QPointF>& list);
    void setPositions(const QList<QPointF>& list);
    void read(const QJsonArray& array) override;
    void write(QJsonArray& array) const override;

private:
    enum Key
    {
        NameScenic1Key,
        NameScenic2Key,
        NameTonicKey,
        TonicOnKey,
        TonicDataKey,
        ScaleOnKey,
        ScaleDataKey,
        AnchorValidKey,
        AnchorPosKey,
        XPosKey,
        YPosKey
    };

    bool withPositions;
    QList<header_data> headers;
    QList<QPointF> positions;
};
