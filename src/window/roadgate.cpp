#include "window/roadgate.h"

#include <QAbstractEventDispatcher>
#include <QThread>

#include <mutex>

namespace {

std::mutex gate;
// Only the window's thread reads or writes these two.
bool held = false;
bool isInstalled = false;
// Read by receive threads while they hold the gate, written by the window's
// thread while it holds it.
bool open = false;

void letGo()
{
    if (held) {
        held = false;
        gate.unlock();
    }
}

} // namespace

void RoadGate::install()
{
    if (isInstalled)
        return;
    isInstalled = true;
    hold();
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, &letGo,
                         Qt::DirectConnection);
}

void RoadGate::setOpen(bool on)
{
    if (!isInstalled)
        return;
    hold();
    open = on;
}

void RoadGate::hold()
{
    if (isInstalled && !held) {
        gate.lock();
        held = true;
    }
}

bool RoadGate::tryEnter()
{
    if (!gate.try_lock())
        return false;
    if (!open) {
        gate.unlock();
        return false;
    }
    return true;
}

void RoadGate::leave()
{
    gate.unlock();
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
