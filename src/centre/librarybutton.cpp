#include "centre/librarybutton.h"

#include <QFont>

QFont* LibraryButton::font = nullptr;

LibraryButton::LibraryButton(Code code, QPoint pos, QPixmap normal, QPixmap active, QGraphicsItem* parent)
    : QGraphicsPixmapItem(normal, parent), code(code), normalPixmap(normal), activePixmap(active) { setPos(pos); }
LibraryButton::~LibraryButton() {}
void LibraryButton::setEnabled(bool enable) { enabled = enable; }
QFont* LibraryButton::libraryFont() { return font; }
void LibraryButton::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) { QGraphicsPixmapItem::paint(painter, option, widget); }
void LibraryButton::mousePressEvent(QGraphicsSceneMouseEvent*) {}
void LibraryButton::mouseReleaseEvent(QGraphicsSceneMouseEvent*) {}
