/*
 * Builds the main window and takes it down again. The constructor makes the power item, runs the
 * scene builders in a fixed order and prepares the MIDI road (drawing, own inlet, wake-up) before
 * any port can open. It then gathers the key items from the keyboard scenes, gives each key the
 * shared lists and note maps, and pairs input and output keys by list position. After that it adds
 * decoration, headers and anchors, starts switched off, installs the event filter, loads settings
 * and scans ports. The destructor closes the road and the ports first, then deletes the parentless
 * centre screen, the scenes and the items in no scene. Every way of closing the dialog saves
 * settings first.
 */
#include "window/mainwnd.h"

#include "centre/centerscreen.h"
#include "engine/itemroles.h"
#include "engine/keycontrollerbase.h"
#include "engine/poweritem.h"
#include "engine/scalekeycontroller.h"
#include "headers/headercontroller.h"
#include "library/settingsstore.h"
#include "midi/connecter.h"
#include "midi/midinumbers.h"
#include "records/tonickeydata.h"
#include "engine/roaddrawing.h"
#include "window/roadgate.h"
#include "window/roadinlet.h"
#include "window/roadwake.h"
#include "window/websettings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QListWidget>
#include <QMetaType>

#include <RtMidi.h>

// Set by the constructor before any builder runs, so it already points at this window while the
// scenes are made.
MainWnd* mainWnd = nullptr;

namespace {

int noteOf(const QGraphicsItem* item)
{
    // QVariant::toInt gives 0 when the data is missing or not a number; the first-degree key
    // stores the string "0", which also reads as 0.
    return item->data(roleNote).toInt();
}

// Stable ascending order by note, as a plain exchange sort: neighbours swap
// only when the later one is strictly smaller.
void sortByNote(QList<QGraphicsItem*>& items)
{
    // Example with notes 3, 1, 2: in the first pass i=0 swaps to 1, 3, 2 and i=1 swaps to 1, 2, 3;
    // the second pass swaps nothing. With n-1 passes every list ends sorted; lists of zero or one
    // item get no pass.
    const int n = items.size();
    for (int pass = 0; pass < n - 1; ++pass)
        for (int i = 0; i + 1 < n; ++i)
            if (noteOf(items[i + 1]) < noteOf(items[i]))
                items.swapItemsAt(i, i + 1);
}

} // namespace

// Ctrl+N is given no member slot here, so pressing it calls nothing unless something connects to
// the shortcut's activated signal.
MainWnd::MainWnd()
    : QDialog(nullptr)
    , newWindowShortcut(QKeySequence(QStringLiteral("Ctrl+N"), QKeySequence::NativeText), this, nullptr, nullptr,
                        Qt::WindowShortcut)
{
    mainWnd = this;
    ui.setupUi(this);
    setObjectName(QStringLiteral("mainDialog"));
    setStyleSheet(QStringLiteral(
        "QDialog#mainDialog {background-image: url(:/Resources/Background/BG_off.png);background-position: bottom left; "
        "background-repeat: no-repeat;}QGraphicsView {background: transparent}"));
    setWindowFlags(Qt::Window);

    // The power item exists before the scenes are built, but it goes into the input scene only
    // after createHeaders further down, once tonicItems is complete.
    powerItem = new PowerItem();
    powerItem->setPixmap(QPixmap(QStringLiteral(":/Resources/Power/POWERBUTTONOff.png")));
    powerItem->setFlags(QGraphicsItem::ItemIsMovable);
    powerItem->setLastPos(QPointF(288, 28));
    powerItem->setData(roleKind, QStringLiteral("power"));
    powerItem->setCoveredNote(49);
    powerItem->setData(roleName, QStringLiteral("power"));
    powerItem->setAcceptHoverEvents(true);

    // createSceneCenter has to run before the port-list connections below, because it is what
    // makes centerScreen.
    createDigits();
    createSceneOut();
    createSceneIn();
    createSceneBack();
    createSceneTonic();
    createSceneCenter();
    connecter::setPtr(this);
    // Lets QList<int> travel through queued signal connections and QVariant under the name
    // IntList.
    qRegisterMetaType<QList<int>>("IntList");

    // One zero per MIDI note, midi::noteCount entries in all.
    for (int i = 0; i < midi::noteCount; ++i)
        noteState.append(0);

    // What receive threads hand over comes in through their inlets, and the
    // wake-up tells this thread it is there. Both are made before any port
    // opens.
    RoadDrawing::prepare();
    ownInlet = std::make_unique<RoadInlet>();
    // Parented to the window, so it is deleted with it; each wake takes a slice of what waits
    // (everything=false) and then lets the drawing catch up.
    roadWake = new RoadWake(this);
    connect(roadWake, &RoadWake::woken, this, [this] {
        takeHandedOver();
        RoadDrawing::wakeUp();
    });
    connect(centerScreen->midiInList, &QListWidget::itemSelectionChanged, this, &MainWnd::inPortSelectionChange);
    connect(centerScreen->midiOutList, &QListWidget::itemSelectionChanged, this, &MainWnd::outPortSelectionChange);
    // Stays false until an output opens and outputsChanged refreshes it.
    anyMidiOutOpen = false;

    QGraphicsScene* inScene = ui.inKeyboardGraphicsView->scene();
    QGraphicsScene* outScene = ui.outKeyboardGraphicsView->scene();
    // Taken before the decorative pixmaps, headers and anchors are added below, so these lists
    // hold only what the scene builders placed.
    inKeyItems = inScene->items();
    outKeyItems = outScene->items();
    tonicItems = ui.centerGraphicsView->scene()->items();
    sortByNote(tonicItems);

    // The first degree is always in the scale; this key stands for it and is
    // never drawn.
    auto* firstDegree = new TonicKeyItem(scale_key, scaleController, 0, nullptr);
    scaleController->addKey(firstDegree);
    firstDegree->setData(roleKind, QStringLiteral("scale"));
    firstDegree->setData(roleNote, QStringLiteral("0"));
    firstDegree->setData(roleName, scaleModifierName[0]);
    firstDegree->setOn();
    // Appended after the sort, so it ends tonicItems instead of taking its place by note; having
    // no scene, it is deleted by the destructor's pass over unplaced items.
    tonicItems.append(firstDegree);

    // The keys never change their notes: map them once, for every key.
    inKeysByNote = ResizableItem::keysByNote(inKeyItems, QStringLiteral("in"));
    const QMap<int, QGraphicsItem*> outKeysByNote = ResizableItem::keysByNote(outKeyItems, QStringLiteral("out"));
    // Each key gets its own copies of the lists and maps; Qt's implicit sharing keeps one buffer
    // until one of them is changed.
    const auto giveKeyLists = [&](ResizableItem* key) {
        key->inKeys = inKeyItems;
        key->outKeys = outKeyItems;
        key->inKeysByNote = inKeysByNote;
        key->outKeysByNote = outKeysByNote;
    };
    giveKeyLists(powerItem);
    for (int i = 0; i < inKeyItems.size(); ++i) {
        auto* in = dynamic_cast<ResizableItem*>(inKeyItems[i]);
        // Pairing goes by position in the two lists; value(i) gives null when the output list is
        // shorter, and such positions, like items that are not ResizableItem, get no partner and
        // no lists.
        auto* out = dynamic_cast<ResizableItem*>(outKeyItems.value(i));
        if (!in || !out)
            continue;
        in->partner = out;
        giveKeyLists(in);
        in->tonicItems = tonicItems;
        out->tonicItems = tonicItems;
        // Output keys move 15 right and 20 up, matching the 15-pixel shift that the output scene's
        // bar and shines get below compared with the input scene's.
        out->moveBy(15, -20);
    }

    const QPixmap blueShine(QStringLiteral(":/Resources/INPUTblueShine.png"));
    inScene->addPixmap(QPixmap(QStringLiteral(":/Resources/INPUTheaderBG.png")))->setPos(0, 0);
    QGraphicsPixmapItem* inAnchorBar = inScene->addPixmap(QPixmap(QStringLiteral(":/Resources/INPUTanchorbar.png")));
    inAnchorBar->setPos(0, 145);
    inScene->addPixmap(QPixmap(QStringLiteral(":/Resources/hlineIn.png")))->setPos(2, -4);
    // The same left 8x44 strip of the shine marks both ends of the input keyboard, at x 0 and x
    // 892.
    inScene->addPixmap(blueShine.copy(0, 0, 8, 44))->setPos(0, 46);
    inScene->addPixmap(blueShine.copy(0, 0, 8, 44))->setPos(892, 46);
    inScene->setBackgroundBrush(QBrush(Qt::black, Qt::SolidPattern));

    createHeaders();
    inScene->addItem(powerItem);
    powerItem->tonicItems = tonicItems;

    const QPixmap yellowShine(QStringLiteral(":/Resources/OUTPUTyellowShine.png"));
    QGraphicsPixmapItem* outAnchorBar = outScene->addPixmap(QPixmap(QStringLiteral(":/Resources/OUTPUTanchorbar.png")));
    outAnchorBar->setPos(15, 0);
    outScene->addPixmap(QPixmap(QStringLiteral(":/Resources/hlineOut.png")))->setPos(15, 21);
    outScene->addPixmap(yellowShine.copy(0, 0, 8, 44))->setPos(15, 26);
    outScene->addPixmap(yellowShine.copy(0, 0, 8, 44))->setPos(907, 26);
    outScene->setBackgroundBrush(QBrush(Qt::black, Qt::SolidPattern));

    createAnchorIN();
    createAnchorOUT();
    powerItem->inAnchorBar = inAnchorBar;
    powerItem->outAnchorBar = outAnchorBar;

    setBackgroundSwitches(false);
    headerController->setHeadersStatus(false);
    powerItem->changeScaleByTonic();

    // Filters the application's present children as well as qApp itself; the filter on qApp sees
    // events sent to any object in the application.
    const QObjectList children = qApp->children();
    for (QObject* child : children)
        if (child)
            child->installEventFilter(this);
    qApp->installEventFilter(this);

    SettingsStore::loadAllSettings();
    scanMIDIPorts();
}

MainWnd::~MainWnd()
{
    // No receive thread may take the road into a window that is going away,
    // and what they handed over is not played any more.
    RoadGate::setOpen(false);
    closing = true;
    closeAllMidiPorts();
    dropHandedOver();
    // Runs after the ports are closed and the waiting messages dropped.
    RoadDrawing::flush();
    // Nothing may reopen a port while the lists go.
    disconnect(centerScreen->midiInList, nullptr, this, nullptr);
    disconnect(centerScreen->midiOutList, nullptr, this, nullptr);
    // The scenes and the centre screen have no parent: they go here, while
    // the controllers and items that they point at are still alive.
    delete centerScreen;
    centerScreen = nullptr;
    // Items in no scene (the hidden first-degree key) are nobody's either.
    QList<QGraphicsItem*> unplaced;
    // Gathered before any scene goes, because deleting a scene deletes its items, after which
    // scene() could no longer be asked.
    for (QGraphicsItem* item : qAsConst(tonicItems))
        if (!item->scene())
            unplaced.append(item);
    QList<QGraphicsScene*> scenes;
    // Two views may show the same scene; the contains check keeps a scene from being deleted
    // twice.
    for (QGraphicsView* view : {ui.outKeyboardGraphicsView, ui.inKeyboardGraphicsView, ui.backgroundGraphicsView,
                                ui.centerGraphicsView})
        if (view->scene() && !scenes.contains(view->scene()))
            scenes.append(view->scene());
    qDeleteAll(scenes);
    // Deleted last, as no scene owned them.
    qDeleteAll(unplaced);
}

void MainWnd::closeEvent(QCloseEvent* event)
{
    // Settings are saved on every way out: closeEvent, done, accept and reject. QDialog's accept
    // and reject end in the virtual done, so one close can save more than once.
    SettingsStore::saveAllSettings();
    QDialog::closeEvent(event);
}

void MainWnd::done(int result)
{
    qDebug() << "MainWnd::done" << result;
    SettingsStore::saveAllSettings();
    QDialog::done(result);
}

void MainWnd::accept()
{
    qDebug() << "MainWnd::accept";
    SettingsStore::saveAllSettings();
    QDialog::accept();
}

void MainWnd::reject()
{
    qDebug() << "MainWnd::reject";
    SettingsStore::saveAllSettings();
    QDialog::reject();
}

void MainWnd::updateEditionLabel()
{
    // The edition text is HTML-escaped before it goes into the rich-text label; the link address
    // and host are escaped too.
    const QString line = QStringLiteral("Melvarion %1 Version ").arg(WebSettings::editionName()).toHtmlEscaped();
    ui.editionLabel->setText(QStringLiteral("<span>%1</span><br><span><a href=\"%2\">%3</a></span>")
                                 .arg(line, WebSettings::editionUrl().toHtmlEscaped(),
                                      WebSettings::editionHost().toHtmlEscaped()));
}

// Has an empty body, so calling it has no effect.
void MainWnd::openNewWindow() {}

void MainWnd::createFloatingSwitches() {}
