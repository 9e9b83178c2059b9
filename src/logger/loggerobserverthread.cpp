/*
 * Runs the model's delivery passes on a thread of its own, pausing interval milliseconds between
 * passes until stopThread clears running.
 */
#include "logger/loggerobserverthread.h"

#include "logger/loggermodel.h"

LoggerObserverThread::LoggerObserverThread(unsigned int interval)
    : interval(interval), running(true)
{
}

LoggerObserverThread::~LoggerObserverThread()
{
    stopThread();
}

void LoggerObserverThread::run()
{
    while (running) {
        LoggerModel::getInstance()->fireLogEntries();
        QMutexLocker locker(&pauseMutex);
        // Checked under the lock that stopThread also takes, so a stop that lands between the pass
        // and the wait is seen rather than slept through.
        if (!running)
            break;
        pauseCondition.wait(&pauseMutex, interval);
    }
}

void LoggerObserverThread::stopThread()
{
    {
        QMutexLocker locker(&pauseMutex);
        running = false;
        pauseCondition.wakeAll();
    }
    // Waiting on ourselves would never end.
    if (QThread::currentThread() != this)
        wait();
}
