/*
 * Builds the centre display scene: a background with a digit stamped in, a smoke animation, twelve
 * tonic keys and eleven scale keys, each field with its own controller and switch.
 * createTonicKeyItem pads each key picture, registers the key with its controller and in
 * tonicKeyItems, and sets its starting lit state.
 */
#include "window/mainwnd.h"

#include "engine/itemroles.h"
#include "engine/keysheet.h"
#include "engine/scalekeycontroller.h"
#include "engine/switchitem.h"
#include "engine/tonicbackview.h"
#include "engine/tonickeycontroller.h"
#include "engine/tonicscene.h"
#include "records/tonickeydata.h"

#include <QBitmap>
#include <QLabel>
#include <QMovie>
#include <QPainter>

namespace {

// One tonic key: its cell in the keyboard picture and its place in the scene; the 7x26 cells at
// indexes 1, 3, 6, 8 and 10 are the narrow keys, the rest 16x50.
struct TonicKeyCell {
    QRect picture;
    QPoint position;
};

const TonicKeyCell tonicCells[12] = {
    {{1, 0, 16, 50}, {15, 50}},   {{18, 0, 7, 26}, {28, 50}},   {{26, 0, 16, 50}, {37, 50}},
    {{43, 0, 7, 26}, {54, 50}},   {{51, 0, 16, 50}, {58, 50}},  {{68, 0, 16, 50}, {80, 50}},
    {{85, 0, 7, 26}, {93, 50}},   {{93, 0, 16, 50}, {102, 50}}, {{110, 0, 7, 26}, {119, 50}},
    {{118, 0, 16, 50}, {126, 50}}, {{135, 0, 7, 26}, {145, 50}}, {{143, 0, 16, 50}, {149, 50}}};

} // namespace

void MainWnd::createSceneTonic()
{
    auto* scene = new TonicScene();
    scene->setSceneRect(-15, -15, 900, 128);

    QPixmap background(QStringLiteral(":/Resources/Background/GlareDisplaySilkscreen.png"));
    background.setMask(background.mask());

    auto* smoke = new QLabel(this);
    auto* movie = new QMovie(QStringLiteral(":/Resources/Background/smoke.gif"), QByteArray(), smoke);
    smoke->move(-14, 146);
    smoke->setMovie(movie);
    // Speed is a percentage, so the smoke plays at a quarter of its own pace.
    movie->setSpeed(25);
    movie->start();

    {
        // Columns 4 to 6 of the scale-count strip hold the 1 glyph, stamped into the background
        // before the view takes it; the painter ends with the block.
        const QPixmap one = QPixmap(QStringLiteral(":/Resources/Numb2.png")).copy(4, 0, 3, 8);
        QPainter painter(&background);
        painter.drawPixmap(729, 75, one);
    }

    auto* back = new TonicBackView(background);
    scene->addItem(back);
    scene->setBackgroundBrush(QBrush(Qt::black, Qt::SolidPattern));
    ui.centerGraphicsView->setScene(scene);

    const QPixmap tonicPicture(QStringLiteral(":/Resources/KeyboardTonic.png"));
    tonicController = new TonicKeyController(this);
    for (int index = 0; index < 12; ++index) {
        TonicKeyItem* key = createTonicKeyItem(tonic_key, tonicController, index,
                                               tonicPicture.copy(tonicCells[index].picture), tonicCells[index].position);
        scene->addItem(key);
    }
    tonicSwitch = new SwitchItem(tonicController, SwitchItem::switch_tonic);
    tonicSwitch->setPos(-14, -20);
    scene->addItem(tonicSwitch);

    const QPixmap scalePicture(QStringLiteral(":/Resources/SquareButton.png"));
    scaleController = new ScaleKeyController(this);
    // Scale keys start at 1: no scale key with index 0 is made.
    for (int index = 1; index <= 11; ++index) {
        const QPoint square = KeySheet::scaleSquare(index);
        const QPoint position = square + QPoint(732, 47);
        TonicKeyItem* key = createTonicKeyItem(scale_key, scaleController, index,
                                               scalePicture.copy(QRect(square, KeySheet::scaleSquareSize)), position);
        scene->addItem(key);
    }
    scaleSwitch = new SwitchItem(scaleController, SwitchItem::switch_scale);
    scaleSwitch->setPos(826, -20);
    scene->addItem(scaleSwitch);
}

TonicKeyItem* MainWnd::createTonicKeyItem(tonic_key_type type, KeyControllerBase* controller, int index,
                                          QPixmap picture, QPoint position)
{
    // The picture is drawn at 1,1 on a transparent canvas 9 pixels larger each way, leaving a
    // 1-pixel margin left and top and 8 right and bottom.
    QPixmap canvas = QPixmap(QStringLiteral(":/Resources/Background/transparent.png"))
                         .copy(0, 0, picture.width() + 9, picture.height() + 9);
    {
        QPainter painter(&canvas);
        painter.drawPixmap(1, 1, picture);
    }

    auto* key = new TonicKeyItem(type, controller, index, nullptr);
    controller->addKey(key);
    tonicKeyItems.append(key);
    key->setPixmap(canvas);
    key->setPos(position);
    key->setData(roleNote, index);

    // An unlit key stays in the scene at 0.01 opacity rather than being hidden.
    auto light = [key](bool on) {
        key->on = on;
        key->setOpacity(on ? 1.0 : 0.01);
        key->setData(roleSelected, on ? QStringLiteral("on") : QStringLiteral("off"));
    };
    if (type == scale_key) {
        key->setData(roleKind, QStringLiteral("scale"));
        key->setData(roleName, scaleModifierName[index]);
        // Scale keys 2, 4, 5, 7, 9 and 11 start lit and 1, 3, 6, 8 and 10 unlit; only tonic key 0
        // starts lit.
        if (index != 0)
            light(index == 2 || index == 4 || index == 5 || index == 7 || index == 9 || index == 11);
    } else if (type == tonic_key) {
        key->setData(roleKind, QStringLiteral("tonic"));
        key->setData(roleName, tonicModifierName[index]);
        light(index == 0);
    }
    return key;
}

// createSceneTonic makes each field's controller of its own type and nothing
// else assigns them.
TonicKeyController* MainWnd::tonicKeyController() const
{
    return static_cast<TonicKeyController*>(tonicController);
}

ScaleKeyController* MainWnd::scaleKeyController() const
{
    return static_cast<ScaleKeyController*>(scaleController);
}
