#pragma once

#include <QGraphicsPixmapItem>
#include <QObject>

class KeyControllerBase;

enum tonic_key_type { tonic_key = 0, scale_key = 1 };

// One key of the tonic keyboard (a pitch) or of the scale keyboard (an
// interval above the tonic). Lit keys are opaque, unlit ones nearly invisible.
class TonicKeyItem : public QObject, public QGraphicsPixmapItem
{
    Q_OBJECT
public:
    TonicKeyItem(tonic_key_type type, KeyControllerBase* parentCtrl, int index, QGraphicsItem* parent = nullptr);

    void setOn();
    void setOff();
    void changeState(bool apply);
    void handleHiddenMouseMove();
    // Pitch name of a tonic key, interval name of a scale key.
    QString name() const;

    tonic_key_type type;
    KeyControllerBase* parentCtrl;
    bool on = false;
    int index;

signals:
    void mousePressed(TonicKeyItem* key);
    void mouseReleased(TonicKeyItem* key);
    void mouseHoverEntered(TonicKeyItem* key);

protected:
    // The keyboards are display-only: a press is taken and dropped here.
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
};
