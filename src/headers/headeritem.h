#pragma once

#include "engine/resizableitem.h"
#include "records/headerdata.h"

#include <QFont>
#include <QPointF>
#include <QRect>

class HeaderController;

// Place in the octave of the black key a header sits on.
enum header_type { header_cs = 0, header_ds = 1, header_fs = 2, header_gs = 3, header_as = 4 };
// A header's slot, 0 to 35 from the lowest black key.
typedef int header_index;

// One of the 36 presets, drawn over a black key of the input keyboard.
class HeaderItem : public ResizableItem
{
public:
    enum header_status {
        status_unset = -1,
        status_deactive = 0,
        status_active = 1,
        status_drop_shadow = 2,
        status_switch = 3,
        status_switch_active = 4
    };

    HeaderItem(HeaderController* controller, header_type type, const header_data& data);
    ~HeaderItem() override;

    void setStatus(header_status status);
    void updateScenic();
    void setNameScenic1(QString name);
    void setNameScenic2(QString name);
    void setNameTonic(QString name);
    void overlayContextMenu(bool on);
    void restorePos();
    void swapHeadersData(HeaderItem* other);
    void copyHeadersData(HeaderItem* source);
    header_status swapHeadersStatus(HeaderItem* other);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    HeaderController* controller;
    int key = -1;
    header_type type;
    header_status status = status_unset;
    header_data data;
    QPointF homePos;
    QRect name1Rect;
    QRect name2Rect;
    QRect tonicRect;
    QPixmap savedPixmap;
    QFont font;

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
};
