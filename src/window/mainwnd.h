#pragma once

#include "engine/floatingbutton.h"
#include "engine/tonickeyitem.h"
#include "library/databaselibrary.h"
#include "midi/soundingnotes.h"
#include "ui_melvarion.h"

#include <QDialog>
#include <QHash>
#include <QPair>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QShortcut>
#include <functional>
#include <memory>
#include <vector>

class CenterScreen;
class HeaderController;
class KeyControllerBase;
class ScaleKeyController;
class TonicKeyController;
class PowerItem;
class QGraphicsItem;
class QGraphicsPixmapItem;
class QListWidgetItem;
class ResizableItem;
class RtMidiIn;
class RtMidiOut;
class RoadInlet;
class RoadWake;
class SwitchItem;

// The one window of the program: both keyboards, the centre display, the
// headers and the MIDI road.
class MainWnd : public QDialog
{
    Q_OBJECT
public:
    enum digit_type { digit_anchor_in = 0, digit_anchor_out = 1, digit_scale_count = 2, digit_key_index = 3 };

    MainWnd();
    ~MainWnd() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // MIDI road. The user data of a receive callback is the input's RoadInlet.
    void inSigReceived(double timeStamp, std::vector<unsigned char>* message, void* userData);
    void sendMidiOut(const QList<int>* message);
    // The same for the road itself, which builds no list.
    void sendMidiBytes(const midi::RoadMessage& message);
    bool checkActiveMidiOut() const;
    // After an output row opened, failed or closed: refreshes anyMidiOutOpen
    // and whether receive threads may take the road to the outputs.
    void outputsChanged();
    void scanMIDIPorts();
    // Closes a row's port; an output first ends the notes it still sounds.
    void closeInEntry(RtMidiIn*& entry);
    void closeOutEntry(RtMidiOut*& entry);
    // Window's thread: takes down the road what receive threads handed over,
    // in the order it came: a slice of a few milliseconds, the rest after
    // the window's other events, or everything.
    void takeHandedOver(bool everything = false);
    // At quit: what still waits goes unplayed; the outputs end what sounds.
    void dropHandedOver();
    // Before the process ends: stops every input callback, then closes
    // every port and its client.
    void closeAllMidiPorts();

    // Power switch.
    void setPower(bool on);
    void switchPower();

    // Scene builders and drawing helpers.
    void createDigits();
    void createSceneOut();
    void createSceneIn();
    void createSceneBack();
    void createSceneTonic();
    void createSceneCenter();
    void createHeaders();
    QGraphicsItem* createHeaderItem(QString kind, int key, int index, int type, QPoint pos, int status);
    void createAnchorIN();
    void createAnchorOUT();
    void createFloatingSwitches();
    TonicKeyItem* createTonicKeyItem(tonic_key_type type, KeyControllerBase* controller, int index, QPixmap picture, QPoint position);
    ResizableItem* createResItem(QString kind, QString name, int note, QPixmap picture, QPoint position);
    QPixmap addBlueShine(QPixmap picture);
    QPixmap addYellowShine(QPixmap picture);
    // A cell of a key sheet with the shine of its keyboard; the few distinct
    // results are kept, since every remapping redraws all 176 keys.
    QPixmap shinedCell(const QPixmap& sheet, const QRect& cell, bool blue);
    QPixmap overlayTwoPixmaps(QPixmap base, QPixmap overlay, QRect rect);
    QPixmap getDigitalPix(digit_type t, int v);
    ResizableItem* findInNote(int note);

    // State followers.
    void checkScaleMatches(bool refresh);
    void setBackgroundSwitches(bool on);
    void didCenterSceneChange();
    bool findPowerItemPosition(QPointF point);
    void showLibraryScreen(bool shown);

    CenterScreen* centerScreen = nullptr;
    DatabaseLibrary library;
    PowerItem* powerItem = nullptr;
    bool dialogOpen = false;
    // Edit and learn modes that this program never enters.
    bool headerEditMode = false;
    bool headerEraseCopyMode = false;
    bool tonicLearnMode = false;
    bool scaleLearnMode = false;
    QList<QGraphicsItem*> tonicItems;
    QList<TonicKeyItem*> tonicKeyItems;
    SwitchItem* tonicSwitch = nullptr;
    SwitchItem* scaleSwitch = nullptr;
    KeyControllerBase* tonicController = nullptr;
    KeyControllerBase* scaleController = nullptr;
    // The two controllers by their own types (null before createSceneTonic).
    TonicKeyController* tonicKeyController() const;
    ScaleKeyController* scaleKeyController() const;
    HeaderController* headerController = nullptr;
    QList<int> noteState;
    QList<RtMidiIn*> midiIns;
    QList<RtMidiOut*> midiOuts;
    bool anyMidiOutOpen = false;
    // What each open output still sounds, for the note-offs when it closes;
    // made when the output opens, so that the road only looks it up.
    QHash<const RtMidiOut*, SoundingNotes*> soundingNotes;
    // What each open input hands over to this thread, made before it opens;
    // ownInlet takes what a callback without an inlet brings.
    QHash<const RtMidiIn*, RoadInlet*> inlets;
    std::unique_ptr<RoadInlet> ownInlet;
    // Sees every outgoing message before the ports do; lets tests listen.
    std::function<void(const QList<int>&)> midiOutSpy;
    QList<QGraphicsItem*> inKeyItems;
    QMap<int, QGraphicsItem*> inKeysByNote;
    QList<QGraphicsItem*> outKeyItems;
    QMap<int, QPixmap> anchorInDigits;
    QMap<int, QPixmap> anchorOutDigits;
    QMap<int, QPixmap> keyIndexDigits;
    QMap<int, QPixmap> scaleCountDigits;
    FloatingButton floatingButton;
    QShortcut newWindowShortcut;
    QGraphicsPixmapItem* backgroundOn = nullptr;
    QGraphicsPixmapItem* backgroundOff = nullptr;
    Ui_MelvarionClass ui;

private:
    void endSoundingNotes(RtMidiOut* port);
    bool nextHandedOver(midi::RoadMessage& message);
    // The inlet whose first message came first; null when none waits.
    RoadInlet* oldestInlet();
    // Receive thread: takes what waits down the road while the budget
    // allows; false when the window's thread has to be woken for it.
    bool takeWaitingHere();
    // The same with the road already held: true once nothing waits.
    bool takeWaiting();
    // One message down the whole road: the keys it plays, then what passes through.
    void takeRoad(const midi::RoadMessage& message);
    void playKey(const midi::RoadMessage& message);
    void passThrough(const midi::RoadMessage& message);

    RoadWake* roadWake = nullptr;
    // The window is going: messages handed over are no longer played.
    bool closing = false;

    QHash<QPair<qint64, quint64>, QPixmap> shinedCells;

signals:
    void signalKey(QList<int> message);
    // Declared for the dialogs and lists that listen to it; never emitted.
    void specialKeyPressed(int key);
    void itemClicked(QListWidgetItem* item);

public slots:
    void done(int result) override;
    void accept() override;
    void reject() override;
    void openNewWindow();
    void inPortSelectionChange();
    void outPortSelectionChange();
    void inPortChanged(QListWidgetItem* item);
    void outPortChanged(QListWidgetItem* item);
    void updateEditionLabel();
    void on_buttonMIDIinOut_clicked(bool checked);
    void on_buttonCredits_clicked(bool checked);
    void on_buttonManual_clicked();
    void on_buttonExport_clicked();
    void on_buttonImport_clicked();
    void on_buttonReset_clicked();
    void on_scene1Button_clicked();
    void on_scene2Button_clicked();
    void on_scene34LeftButton_clicked();
    void on_scene34TopButton_clicked();
    void on_scene3RightButton_clicked();
    void on_scene4RightButton_clicked();
    void midiThru(QList<int> message);
    void pushKeySlot(QList<int> message);

protected:
    void closeEvent(QCloseEvent* event) override;
};

extern MainWnd* mainWnd;
