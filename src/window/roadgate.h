#pragma once

#include <QApplication>

// Everything the MIDI road touches (the keys, their notes, the ports) belongs
// to the window's thread. Waking that thread for every message costs time,
// and on a loaded or virtual machine the wake-up alone can outlast a short
// JACK period. So while the window's thread waits for events, a receive
// thread may run the road itself and send at once. The window's thread holds
// the gate whenever it is not waiting: from start-up, again before every
// event it handles, until it waits once more. A receive thread only ever
// tries the gate; it never waits for it, and the gate is no lock that could
// put it to sleep: only an atomic exchange.
class RoadGate
{
public:
    // Window thread: the gate is held from now on and let go only while this
    // thread's event loop waits.
    static void install();
    // Window thread: whether receive threads may run the road (the window is
    // whole and its global pointer set).
    static void setOpen(bool open);
    // Window thread: whether a receive thread, on JACK a realtime one, may
    // send to every open output (only ours on JACK never block or throw).
    // While it may not, the road runs on the window's thread alone.
    static void setOutputsTakeRealtime(bool take);
    // Window thread, before each event it handles.
    static void hold();
    // Receive thread: true when the road is now this thread's; leave() ends
    // it, after which the thread looks for what was handed over meanwhile.
    static bool tryEnter();
    static void leave();
    // Any thread: whether the window's thread holds the road now. It looks
    // for handed-over messages each time it lets go: a receive thread that
    // hands one over while it holds need not wake it.
    static bool windowHolds();
    // Any thread: whether any thread is on the road now. A receive thread
    // too looks for handed-over messages once it has let go, so another
    // input's receive thread that hands one over meanwhile need not wake the
    // window's thread either.
    static bool taken();
    // True on the thread that installed the gate: the window's.
    static bool onWindowThread();
};

// The application object of the program: it holds the road's gate around
// every event of the window's thread.
class Application : public QApplication
{
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
