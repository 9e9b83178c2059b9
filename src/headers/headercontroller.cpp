#include "headers/headercontroller.h"

HeaderController::HeaderController(QObject* parent) : QObject(parent) {}
HeaderController::~HeaderController() {}
void HeaderController::setActiveHeader(HeaderItem*, bool) {}
void HeaderController::removeUnusedTempRecords() {}
int HeaderController::findMinUserNum() const { return 0; }
void HeaderController::updateHeaderScenics(QString) {}
HeaderItem* HeaderController::findHeader(int) const { return nullptr; }
HeaderItem* HeaderController::findHeader(HeaderItem::header_status) const { return nullptr; }
void HeaderController::setActiveHeaderPrev() {}
void HeaderController::setActiveHeaderNext() {}
void HeaderController::setHeadersStatus(bool) {}
void HeaderController::getHeadersData(QList<header_data>&) const {}
void HeaderController::getHeadersPosition(QList<QPointF>&) const {}
void HeaderController::updatePostions(const QList<QPointF>&) {}
void HeaderController::reloadHeaders(const QList<header_data>&) {}
int HeaderController::storePitchPosition(header_data&, bool) { return 0; }
void HeaderController::restorePitchPosition(const header_data) {}
void HeaderController::contextMenuEvent(HeaderItem*, QGraphicsSceneContextMenuEvent*) {}
void HeaderController::eraseHdr() {}
void HeaderController::resetHdr() {}
void HeaderController::resetAll() {}
void HeaderController::copyHdr() {}
void HeaderController::pasteHdr() {}
void HeaderController::lockTonic() {}
void HeaderController::unlockTonic() {}
void HeaderController::lockScale() {}
void HeaderController::unlockScale() {}
void HeaderController::lockBoth() {}
void HeaderController::unlockBoth() {}
void HeaderController::eraseAll() {}
void HeaderController::createMenuActions() {}
