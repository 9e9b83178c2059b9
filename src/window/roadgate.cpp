#include "window/roadgate.h"

#include "engine/roaddrawing.h"
#include "window/roadwake.h"

#include <QAbstractEventDispatcher>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

enum Owner : int { nobody, theWindow, aReceiver };

// Who is on the road. A receive thread runs on JACK's realtime thread, which
// must never wait for a thread of lower priority: it only ever tries to take
// the road, and a lock that can put it to sleep is no use to it. The window's
// thread, which can wait, waits here for a receive thread to leave; that is
// never long, since a receive thread stays only within its budget.
std::atomic<int> owner{nobody};
// Read by receive threads while they are on the road, written by the
// window's thread while it is.
std::atomic<bool> open{false};
std::atomic<bool> outputsTakeRealtime{true};
// Only the window's thread reads or writes these.
bool held = false;
bool isInstalled = false;
thread_local bool isWindowThread = false;

void letGo()
{
    if (!held)
        return;
    held = false;
    // Sequentially consistent with the receive threads' count of what they
    // hand over and their look at the owner (MainWnd::inSigReceived): either
    // a receive thread sees that this thread no longer holds and wakes it,
    // or this thread sees what was handed over and wakes itself.
    owner.store(nobody);
    if (RoadDrawing::messagesWaiting())
        RoadWake::ask();
}

// Each pass of the event loop, whether it is to wait or not (a loop that
// only looks for events never lets go of the road): what was handed over
// meanwhile is taken in this pass.
void lookForHandedOver()
{
    if (RoadDrawing::messagesWaiting())
        RoadWake::ask();
}

} // namespace

void RoadGate::install()
{
    if (isInstalled)
        return;
    isInstalled = true;
    isWindowThread = true;
    hold();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, &letGo, Qt::DirectConnection);
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, &lookForHandedOver,
                     Qt::DirectConnection);
}

void RoadGate::setOpen(bool on)
{
    if (!isInstalled)
        return;
    hold();
    open.store(on, std::memory_order_relaxed);
}

void RoadGate::hold()
{
    if (!isInstalled || held)
        return;
    int expected = nobody;
    while (!owner.compare_exchange_weak(expected, theWindow, std::memory_order_acquire, std::memory_order_relaxed)) {
        expected = nobody;
        std::this_thread::yield();
    }
    held = true;
}

void RoadGate::setOutputsTakeRealtime(bool take)
{
    if (!isInstalled)
        return;
    hold();
    outputsTakeRealtime.store(take, std::memory_order_relaxed);
}

bool RoadGate::tryEnter()
{
    int expected = nobody;
    if (!owner.compare_exchange_strong(expected, aReceiver, std::memory_order_acquire, std::memory_order_relaxed))
        return false;
    if (!open.load(std::memory_order_relaxed) || !outputsTakeRealtime.load(std::memory_order_relaxed)) {
        owner.store(nobody, std::memory_order_release);
        return false;
    }
    return true;
}

void RoadGate::leave()
{
    // Sequentially consistent, as letGo(): either the receive thread that
    // hands a message over sees the road free and takes it itself, or the
    // one leaving sees what was handed over.
    owner.store(nobody);
}

bool RoadGate::windowHolds()
{
    return owner.load() == theWindow;
}

bool RoadGate::taken()
{
    return owner.load() != nobody;
}

bool RoadGate::onWindowThread()
{
    // Tests that make a plain application install no gate.
    if (!isInstalled)
        return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    return isWindowThread;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    RoadGate::install();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    if (QThread::currentThread() == thread())
        RoadGate::hold();
    return QApplication::notify(receiver, event);
}
