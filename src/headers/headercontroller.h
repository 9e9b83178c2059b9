#pragma once

#include "headers/headeritem.h"
#include "records/headerdata.h"

#include <QList>
#include <QObject>
#include <QPointF>

class QAction;
class QGraphicsSceneContextMenuEvent;
class QMenu;

// Keeps the 36 headers, decides which one is active, and owns the header
// context menu with its one-preset clipboard.
class HeaderController : public QObject
{
    Q_OBJECT
public:
    explicit HeaderController(QObject* parent = nullptr);
    ~HeaderController() override;

    void setActiveHeader(HeaderItem* item, bool apply);
    // False while a header made active with the power off waits for its preset.
    bool activePresetLoaded() const { return activeHeader && activeHeader == liveHeader; }
    void removeUnusedTempRecords();
    int findMinUserNum() const;
    void updateHeaderScenics(QString mask);
    HeaderItem* findHeader(int key) const;
    HeaderItem* findHeader(HeaderItem::header_status status) const;
    void setActiveHeaderPrev();
    void setActiveHeaderNext();

    void setHeadersStatus(bool visible);
    void getHeadersData(QList<header_data>& list) const;
    void getHeadersPosition(QList<QPointF>& list) const;
    void updatePostions(const QList<QPointF>& list);
    void reloadHeaders(const QList<header_data>& list);
    int storePitchPosition(header_data& data, bool valid);
    void restorePitchPosition(const header_data data);

    void contextMenuEvent(HeaderItem* item, QGraphicsSceneContextMenuEvent* event);

    HeaderItem* contextHeader = nullptr;
    QMenu* menu = nullptr;
    QAction* copyAction = nullptr;
    QAction* pasteAction = nullptr;
    QAction* lockTonicAction = nullptr;
    QAction* unlockTonicAction = nullptr;
    QAction* lockScaleAction = nullptr;
    QAction* unlockScaleAction = nullptr;
    QAction* lockBothAction = nullptr;
    QAction* unlockBothAction = nullptr;
    QAction* eraseAction = nullptr;
    QAction* resetAction = nullptr;
    QAction* eraseAllAction = nullptr;
    HeaderItem* activeHeader = nullptr;
    // The header whose preset the live tonic, scale and axis are: the one
    // loaded last, or put in place as the live state stood, or written back
    // last. Only it may take the live state back.
    HeaderItem* liveHeader = nullptr;
    QList<HeaderItem*> headerItems;
    bool clipboardValid = false;
    header_data clipboard;

public slots:
    void eraseHdr();
    void resetHdr();
    // Would bring every header back to its built-in preset; nothing connects it.
    void resetAll();

private slots:
    void copyHdr();
    void pasteHdr();
    void lockTonic();
    void unlockTonic();
    void lockScale();
    void unlockScale();
    void lockBoth();
    void unlockBoth();
    void eraseAll();

private:
    void createMenuActions();
    void activate(HeaderItem* item, bool apply, bool load);
    void loadPreset(HeaderItem* item);
    void loadActivePreset();
    // Shared body of the lock and unlock entries.
    void setTonicLock(bool on);
    void setScaleLock(bool on);
};
