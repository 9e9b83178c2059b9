// The gate between the window's thread and the MIDI receive threads: a
// receive thread may run the road only while the window's thread waits for
// events, and never waits for the gate itself.
#include "window/roadgate.h"

#include <QEventLoop>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

constexpr int attempts = 2000;

// Tries the gate from a thread of its own, as a MIDI input's callback does,
// until it gets in or the attempts run out. The window's thread meanwhile
// runs an event loop, or handles an event, as `during` arranges.
struct Receiver
{
    std::atomic<bool> entered{false};
    std::atomic<bool> done{false};
    std::thread thread;

    explicit Receiver(QEventLoop* loop)
    {
        thread = std::thread([this, loop] {
            for (int i = 0; i < attempts && !entered; ++i) {
                if (RoadGate::tryEnter()) {
                    entered = true;
                    RoadGate::leave();
                } else {
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                }
            }
            done = true;
            if (loop)
                QMetaObject::invokeMethod(loop, "quit", Qt::QueuedConnection);
        });
    }
    ~Receiver()
    {
        if (thread.joinable())
            thread.join();
    }
};

bool entersWhileTheLoopWaits()
{
    QEventLoop loop;
    Receiver receiver(&loop);
    loop.exec();
    receiver.thread.join();
    return receiver.entered;
}

} // namespace

class TestRoadGate : public QObject
{
    Q_OBJECT

private slots:
    void init() { RoadGate::setOpen(true); }

    void receiverEntersWhileTheWindowWaits() { QVERIFY(entersWhileTheLoopWaits()); }

    void neverWhileTheWindowHandlesAnEvent()
    {
        QEventLoop loop;
        bool entered = true;
        QTimer::singleShot(0, &loop, [&] {
            // Inside an event: the receiver must be turned away every time.
            Receiver receiver(nullptr);
            receiver.thread.join();
            entered = receiver.entered;
            loop.quit();
        });
        loop.exec();
        QVERIFY(!entered);
    }

    void heldOutsideTheEventLoop()
    {
        // Start-up and shutdown run outside the event loop: the gate stays held.
        QVERIFY(entersWhileTheLoopWaits());
        Receiver receiver(nullptr);
        receiver.thread.join();
        QVERIFY(!receiver.entered);
    }

    void closedGateTurnsEveryoneAway()
    {
        RoadGate::setOpen(false);
        QVERIFY(!entersWhileTheLoopWaits());
        RoadGate::setOpen(true);
        QVERIFY(entersWhileTheLoopWaits());
    }
};

int main(int argc, char* argv[])
{
    Application application(argc, argv);
    TestRoadGate test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_roadgate.moc"
