#pragma once

#include <QObject>

class QSocketNotifier;

// Wakes the window's thread from a receive thread, which may neither post an
// event (that allocates and locks) nor wait. One wake-up stands for every
// request until the window's thread has seen it.
class RoadWake : public QObject
{
    Q_OBJECT
public:
    explicit RoadWake(QObject* parent = nullptr);
    ~RoadWake() override;

    // Any thread; nothing happens while no RoadWake exists.
    static void ask();

signals:
    // On the window's thread, once for one or more requests.
    void woken();

private:
    void readWake();

    int fd = -1;
    QSocketNotifier* notifier = nullptr;
};
