#pragma once

#include <QWidget>

class ScaleListWidget;

// A thin strip at the scale list's right edge: the pointer may rest on it
// without cancelling a pick-up, but leaving it elsewhere cancels.
class RightTracker : public QWidget
{
    Q_OBJECT
public:
    RightTracker(ScaleListWidget* scaleList, QWidget* parent);

    ScaleListWidget* scaleList;

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
