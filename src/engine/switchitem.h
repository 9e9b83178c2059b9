#pragma once

#include <QGraphicsPixmapItem>

class KeyControllerBase;

// The on/off switch shown beside the tonic and the scale keyboard. A display
// item: it follows the power and its controller, and a click does nothing.
class SwitchItem : public QGraphicsPixmapItem
{
public:
    enum switch_type { switch_type0 = 0, switch_type1 = 1, switch_tonic = 2, switch_scale = 3 };
    enum switch_status { switch_uninitialized = -1, switch_neutral = 0, switch_off = 1, switch_on = 2 };

    SwitchItem(KeyControllerBase* ctrl, switch_type type);

    void setStatus(switch_status status, bool writeHeader);
    void setStatusCtrl();
    bool switchStatus(bool writeHeader);

    switch_type type;
    switch_status status = switch_uninitialized;
    KeyControllerBase* ctrl;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // The neutral picture, with the on or off picture over it when `overlay`
    // names one; only the tonic and scale types have pictures.
    void showPicture(const char* overlay);
};
