/*
 * Converts between the live program state and the database file's root object. Export copies the
 * library through a LibraryInfo codec and the headers with their positions through a HeaderInfo
 * codec into JSON arrays, then records the x coordinates of the power item and its anchors group.
 * Import reverses this for each member the root holds. Both do nothing unless the main window, its
 * header controller, its power item and that item's anchors group all exist.
 */
#include "library/dbreadwriter.h"

#include "engine/poweritem.h"
#include "headers/anchorsgroup.h"
#include "headers/headercontroller.h"
#include "library/headerinfo.h"
#include "library/libraryinfo.h"
#include "window/mainwnd.h"

// The save code in the settings store skips these members when it copies the settings table, so
// the values written here always come from the live state.
const QString scalesArrayKey = QStringLiteral("MelvarionDefaultScalesArray");
const QString headersArrayKey = QStringLiteral("MelvarionDefaultHeadersArray");
const QString powerButtonPositionKey = QStringLiteral("MelvarionPowerButtonPosition");
const QString anchorPositionKey = QStringLiteral("MelvarionAnchorPosition");

void DbReadWriter::exportJsonDatabase(QJsonObject& root)
{
    if (!mainWnd || !mainWnd->headerController || !mainWnd->powerItem || !mainWnd->powerItem->anchorsGroup)
        return;

    QMap<QString, scale_data> scales;
    mainWnd->library.getData(scales);
    LibraryInfo libraryInfo;
    libraryInfo.setData(scales);
    QJsonArray scalesArray;
    libraryInfo.write(scalesArray);

    QList<header_data> headers;
    QList<QPointF> positions;
    mainWnd->headerController->getHeadersData(headers);
    mainWnd->headerController->getHeadersPosition(positions);
    // True, so each header object also carries its XPos and YPos.
    HeaderInfo headerInfo(true);
    headerInfo.setData(headers);
    headerInfo.setPositions(positions);
    QJsonArray headersArray;
    headerInfo.write(headersArray);

    // Only x is stored for these two items; import keeps their current y.
    root.insert(powerButtonPositionKey, mainWnd->powerItem->x());
    root.insert(anchorPositionKey, mainWnd->powerItem->anchorsGroup->x());
    root.insert(scalesArrayKey, scalesArray);
    root.insert(headersArrayKey, headersArray);
}

void DbReadWriter::importJsonDatabase(const QJsonObject& root)
{
    if (!mainWnd || !mainWnd->headerController || !mainWnd->powerItem || !mainWnd->powerItem->anchorsGroup)
        return;
    PowerItem* power = mainWnd->powerItem;
    AnchorsGroup* anchors = power->anchorsGroup;

    // Each member is applied only when present, so an absent one leaves that part of the live
    // state as it was.
    if (root.contains(scalesArrayKey)) {
        LibraryInfo libraryInfo;
        libraryInfo.read(root.value(scalesArrayKey).toArray());
        QMap<QString, scale_data> scales;
        libraryInfo.getData(scales);
        mainWnd->library.setData(scales);
    }
    if (root.contains(headersArrayKey)) {
        HeaderInfo headerInfo(true);
        // The current positions are loaded first because read replaces them by index. With five
        // positions and three headers in the file, positions 0 to 2 are replaced and 3 and 4 are
        // kept.
        QList<QPointF> positions;
        mainWnd->headerController->getHeadersPosition(positions);
        headerInfo.setPositions(positions);
        headerInfo.read(root.value(headersArrayKey).toArray());
        QList<header_data> headers;
        headerInfo.getPositions(positions);
        headerInfo.getData(headers);
        mainWnd->headerController->updatePostions(positions);
        mainWnd->headerController->reloadHeaders(headers);
    }
    if (root.contains(powerButtonPositionKey)) {
        // A value that is not a number, or is beyond the integer range, arrives here as 0.
        const double x = JsonInfo::readCoordinate(root.value(powerButtonPositionKey));
        mainWnd->findPowerItemPosition(QPointF(x, power->y()));
    }
    if (root.contains(anchorPositionKey)) {
        const double x = JsonInfo::readCoordinate(root.value(anchorPositionKey));
        anchors->setPos(x, anchors->y());
        anchors->refresh();
    }
}
