#pragma once

#include <QGraphicsItem>
#include <QString>

// Keys of the per-item data store shared by keys, headers, the power item,
// the tonic and scale keys and the anchors.
enum ItemRole {
    roleKind = 1,
    roleNote = 2,
    roleName = 3,
    roleSelected = 4,
    roleSoundingNote = 7,
    roleInScale = 8,
    roleHeaderKey = 12,
    roleActive = 44,
    roleMapping = 99,
    rolePlayState = 100,
    roleVelocity = 555
};

// Black keys carry the name "#"; white keys their note name.
inline bool isBlack(const QGraphicsItem* item)
{
    return item->data(roleName).toString() == QLatin1String("#");
}
