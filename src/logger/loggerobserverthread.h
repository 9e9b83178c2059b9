#pragma once

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

// Delivers the model's pending entries every interval milliseconds while the
// model is in queued mode.
class LoggerObserverThread : public QThread
{
public:
    explicit LoggerObserverThread(unsigned int interval);
    ~LoggerObserverThread() override;

    // Ends the thread after the pass in progress, if any; a pass is never cut
    // short, since it holds the model's locks and maybe an observer's.
    void stopThread();

protected:
    void run() override;

private:
    friend class LoggerModel;

    std::atomic<unsigned int> interval;
    std::atomic<bool> running;
    // The pause between passes waits on this, so that stopping need not sit
    // out a long interval.
    QMutex pauseMutex;
    QWaitCondition pauseCondition;
};
