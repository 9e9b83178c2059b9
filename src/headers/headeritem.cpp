#include "headers/headeritem.h"

HeaderItem::HeaderItem(HeaderController* controller, header_type type, const header_data& data)
    : controller(controller), type(type), data(data) {}
HeaderItem::~HeaderItem() {}
void HeaderItem::setStatus(header_status s) { status = s; }
void HeaderItem::updateScenic() {}
void HeaderItem::setNameScenic1(QString) {}
void HeaderItem::setNameScenic2(QString) {}
void HeaderItem::setNameTonic(QString) {}
void HeaderItem::overlayContextMenu(bool) {}
void HeaderItem::restorePos() {}
void HeaderItem::swapHeadersData(HeaderItem*) {}
void HeaderItem::copyHeadersData(HeaderItem*) {}
HeaderItem::header_status HeaderItem::swapHeadersStatus(HeaderItem*) { return status; }
void HeaderItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) { ResizableItem::paint(painter, option, widget); }
void HeaderItem::contextMenuEvent(QGraphicsSceneContextMenuEvent*) {}
