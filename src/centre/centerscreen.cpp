#include "centre/centerscreen.h"

#include "window/mainwnd.h"

#include <QDebug>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>

namespace {

// The selection is confirmed to the window a moment after each row is added.
constexpr int delayedSelectMs = 200;

QListWidget* newPortList(const QString& styleSheet, const QPoint& position)
{
    auto* list = new QListWidget(mainWnd);
    list->move(position);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    // The window's keyboard shortcuts must keep working after a click on a port.
    list->setFocusPolicy(Qt::NoFocus);
    list->verticalScrollBar()->setStyleSheet(styleSheet);
    return list;
}

} // namespace

CenterScreen::CenterScreen(QGraphicsScene* scene) : scene(scene) {}
void CenterScreen::setSceneDefault() {}
void CenterScreen::setSceneClean() {}
void CenterScreen::setSceneMIDIinOut() {}
void CenterScreen::setSceneCredits() {}
void CenterScreen::setSceneLibrary() {}
void CenterScreen::setScenePrevious() {}
void CenterScreen::addMidiPortsListView()
{
    portsBackground = scene->addPixmap(QPixmap(QStringLiteral(":/Resources/MidiIoScreen/MIDI_IO_portBG.png")));
    portsBackground->setPos(320.0, 15.0);

    QFile file(QStringLiteral(":/Resources/MidiIoScreen/MIDI_Ports_list-mac.qss"));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const QString styleSheet = QString::fromLatin1(bytes.constData(), int(qstrnlen(bytes.constData(), uint(bytes.size()))));

    midiInList = newPortList(styleSheet, QPoint(214, 196));
    midiOutList = newPortList(styleSheet, QPoint(411, 196));
    midiInList->setStyleSheet(styleSheet);
    midiOutList->setStyleSheet(styleSheet);
}

void CenterScreen::addInPort(QString name, bool select)
{
    auto* item = new QListWidgetItem(name);
    midiInList->addItem(item);
    item->setSelected(select);
    QTimer::singleShot(delayedSelectMs, this, &CenterScreen::delayedSelect);
}

void CenterScreen::addOutPort(QString name, bool select)
{
    auto* item = new QListWidgetItem(name);
    midiOutList->addItem(item);
    item->setSelected(select);
    QTimer::singleShot(delayedSelectMs, this, &CenterScreen::delayedSelect);
}

void CenterScreen::delayedSelect()
{
    qDebug() << "CenterScreen::delayedSelect";
    for (int row = 0; row < midiInList->count(); ++row) {
        QListWidgetItem* item = midiInList->item(row);
        if (item->isSelected())
            mainWnd->inPortChanged(item);
    }
    for (int row = 0; row < midiOutList->count(); ++row) {
        QListWidgetItem* item = midiOutList->item(row);
        if (item->isSelected())
            mainWnd->outPortChanged(item);
    }
}

QString CenterScreen::getInPort(int row)
{
    return midiInList->item(row)->text();
}

QString CenterScreen::getOutPort(int row)
{
    return midiOutList->item(row)->text();
}

void CenterScreen::setMidiInputItems()
{
    midiInList->clear();
}

void CenterScreen::setMidiOutputItems()
{
    midiOutList->clear();
}

void CenterScreen::showMIDIPortsListView(bool show)
{
    portsBackground->setVisible(show);
    midiInList->setVisible(show);
    midiOutList->setVisible(show);
}
void CenterScreen::addLibraryView() {}
void CenterScreen::showLibraryView(bool) {}
void CenterScreen::updateBrowser() {}
void CenterScreen::updateCategoryItems() {}
void CenterScreen::updateNameItems(QString, int) {}
void CenterScreen::updateSceneDescr(QString) {}
void CenterScreen::showExclamationMark(bool) {}
void CenterScreen::setGhostCopyButtonsEnabled(bool) {}
void CenterScreen::openEditSceneDlg(QString, int) {}
void CenterScreen::categoryListItemClicked(QListWidgetItem*) {}
void CenterScreen::scaleListItemClicked(QListWidgetItem*) {}
void CenterScreen::scaleListItemDblClicked(QListWidgetItem*) {}
void CenterScreen::descrButtonClicked() {}
