/*
 * Keeps one process-wide, bounded list of log entries and hands each to the registered observers.
 * In immediate mode log() delivers a new entry itself; in queued mode it only appends, and
 * fireLogEntries() later delivers what is not yet marked fired. itemsLock guards the entries and
 * mode changes, observersLock the observer list, passMutex keeps delivery passes apart.
 * getInstance() makes the single instance lazily and deleteInstance() frees it at process exit.
 */
#include "logger/loggermodel.h"

#include "logger/loggeritem.h"
#include "logger/loggerobserver.h"
#include "logger/loggerobserverthread.h"

#include <QBasicMutex>
#include <QThread>

#include <cstdlib>

std::atomic<LoggerModel*> LoggerModel::smpHandle{nullptr};

namespace {
// Constant-initialised, so it is usable before any static constructor runs.
QBasicMutex instanceMutex;
// Keeps a getInstance() after deleteInstance() from registering the exit handler twice.
bool exitHandlerRegistered = false;
}

// Starts in immediate mode with room for 512 entries; the observer thread is only started by
// setMode(ModeQueued).
LoggerModel::LoggerModel()
    : queueLength(512), observerThread(new LoggerObserverThread(1000)), mode(ModeImmediate)
{
}

LoggerModel::~LoggerModel()
{
    // Stopping the thread first keeps a pass from running on a half-destroyed model.
    delete observerThread;
    observerThread = nullptr;
    {
        QWriteLocker locker(&itemsLock);
        // Entries are freed under their write lock; observers are only forgotten, not deleted.
        qDeleteAll(items);
        items.clear();
    }
    QWriteLocker locker(&observersLock);
    observers.clear();
}

LoggerModel* LoggerModel::getInstance()
{
    // The acquire load pairs with the release store below, so a caller that sees the handle also
    // sees the finished model.
    LoggerModel* handle = smpHandle.load(std::memory_order_acquire);
    if (handle)
        return handle;
    // Two first calls at once must not make two models.
    QMutexLocker locker(&instanceMutex);
    // Relaxed is enough here: the mutex orders this load after any earlier creator's store.
    handle = smpHandle.load(std::memory_order_relaxed);
    if (!handle) {
        handle = new LoggerModel;
        smpHandle.store(handle, std::memory_order_release);
        if (!exitHandlerRegistered) {
            std::atexit(&LoggerModel::deleteInstance);
            exitHandlerRegistered = true;
        }
    }
    return handle;
}

void LoggerModel::deleteInstance()
{
    QMutexLocker locker(&instanceMutex);
    LoggerModel* handle = smpHandle.load(std::memory_order_acquire);
    if (!handle)
        return;
    // The handle stays set while the model stops its observer thread, which
    // reaches the model through getInstance() until its last pass is over.
    delete handle;
    smpHandle.store(nullptr, std::memory_order_release);
}

void LoggerModel::registerObserver(LoggerObserver* observer)
{
    QWriteLocker locker(&observersLock);
    if (!observers.contains(observer))
        observers.append(observer);
}

void LoggerModel::removeObserver(LoggerObserver* observer, bool deleteObserver)
{
    QWriteLocker locker(&observersLock);
    // A null observer means all of them; only a registered observer is deleted, so an unknown one
    // is left alone.
    if (!observer) {
        if (deleteObserver)
            qDeleteAll(observers);
        observers.clear();
        return;
    }
    if (observers.removeAll(observer) > 0 && deleteObserver)
        delete observer;
}

void LoggerModel::setQueueLength(unsigned int length)
{
    // Zero is ignored; shrinking drops the oldest entries at once, e.g. 512 entries cut to 100
    // deletes the first 412.
    if (length == 0)
        return;
    QWriteLocker locker(&itemsLock);
    while (static_cast<unsigned int>(items.size()) > length)
        delete items.takeFirst();
    queueLength = length;
}

unsigned int LoggerModel::getQueueLength()
{
    return queueLength;
}

void LoggerModel::setObserverUpdateInterval(unsigned int milliseconds)
{
    if (observerThread)
        observerThread->interval = milliseconds;
}

unsigned int LoggerModel::getObserverUpdateInterval()
{
    return observerThread ? observerThread->interval.load() : 0;
}

void LoggerModel::log(LoggerModelLogLevel level, QString const& message, unsigned long long id)
{
    // Id 0 becomes the calling thread's identifier with the tag bit set, e.g. thread id 42 gives
    // idThreadTag | 42.
    if (id == 0)
        id = static_cast<unsigned long long>(reinterpret_cast<quintptr>(QThread::currentThreadId()))
             | idThreadTag;

    QWriteLocker locker(&itemsLock);
    // Read under the lock, so that the times rise in queue order and two
    // threads that log never convert the local time at once: the C library
    // guards its time-zone state with a lock ThreadSanitizer cannot see.
    QTime const now = QTime::currentTime();
    LoggerItem* item;
    // Once queueLength entries are kept, each new entry takes the oldest one's place, so the count
    // stays at queueLength.
    if (static_cast<unsigned int>(items.size()) == queueLength) {
        // A full queue reuses its oldest entry, so logging stops allocating.
        item = items.takeFirst();
        item->level = level;
        item->message = message;
        item->id = id;
        item->time = now;
        item->fired = false;
    } else {
        item = new LoggerItem(message, now, level, id);
    }
    items.append(item);

    // Delivery runs while itemsLock is still held for writing, so observers get entries one by one
    // in queue order; fired is set only after all of them had it.
    if (mode == ModeImmediate) {
        QReadLocker observersLocker(&observersLock);
        for (LoggerObserver* observer : qAsConst(observers)) {
            if (observer)
                observer->mpLogEvent(*item);
        }
        observersLocker.unlock();
        item->fired = true;
    }
}

void LoggerModel::log(QString const& message, unsigned long long id)
{
    log(LogLevelNone, message, id);
}

LoggerStream LoggerModel::log(LoggerModelLogLevel level, unsigned long long id)
{
    return LoggerStream(this, level, id);
}

void LoggerModel::deliverPending()
{
    // The count is read once; callers hold itemsLock, so log() cannot append mid-pass, and
    // observers may be added or removed between entries.
    int const count = items.size();
    for (int i = 0; i < count; ++i) {
        LoggerItem* item = items.at(i);
        if (item->fired)
            continue;
        QReadLocker observersLocker(&observersLock);
        for (LoggerObserver* observer : qAsConst(observers)) {
            if (observer)
                observer->mpLogEvent(*item);
        }
        observersLocker.unlock();
        item->fired = true;
    }
}

void LoggerModel::fireLogEntries()
{
    // Replays may run beside this pass under their read locks, which is why fired is atomic; log()
    // waits until the pass ends.
    QMutexLocker passLocker(&passMutex);
    QReadLocker locker(&itemsLock);
    deliverPending();
}

// Hands one observer every entry already delivered, in queue order, without changing fired; newer
// entries reach it through the next pass if it is registered.
void LoggerModel::fireLogEntries(LoggerObserver* observer)
{
    if (!observer)
        return;
    QReadLocker locker(&itemsLock);
    for (LoggerItem* item : qAsConst(items)) {
        if (item->fired)
            observer->mpLogEvent(*item);
    }
}

void LoggerModel::resetFired()
{
    QWriteLocker locker(&itemsLock);
    for (LoggerItem* item : qAsConst(items))
        item->fired = false;
}

void LoggerModel::setMode(LoggerModelMode newMode)
{
    if (newMode == mode)
        return;
    if (newMode == ModeImmediate) {
        if (observerThread)
            observerThread->stopThread();
        // Delivering the leftovers and switching under one write lock leaves
        // no gap in which a concurrent log() could queue an entry that nobody
        // would deliver any more.
        QWriteLocker locker(&itemsLock);
        deliverPending();
        mode = ModeImmediate;
        return;
    }
    {
        // Switched under the lock, so a log() running now has either delivered its entry or queued
        // it for the thread.
        QWriteLocker locker(&itemsLock);
        mode = ModeQueued;
    }
    if (observerThread) {
        observerThread->running = true;
        observerThread->start(QThread::InheritPriority);
    }
}

LoggerModel::LoggerModelMode LoggerModel::getMode()
{
    return mode;
}

LoggerModel::LoggerModelLogLevel LoggerModel::logLevelFromString(QString const& text)
{
    // Case does not matter; any unknown name gives LogLevelError.
    QString const name = text.toLower();
    if (name == QLatin1String("all"))
        return LogLevelAll;
    if (name == QLatin1String("debug"))
        return LogLevelDebug;
    if (name == QLatin1String("diag"))
        return LogLevelDiag;
    if (name == QLatin1String("info"))
        return LogLevelInfo;
    if (name == QLatin1String("warn"))
        return LogLevelWarn;
    if (name == QLatin1String("error"))
        return LogLevelError;
    if (name == QLatin1String("fatal"))
        return LogLevelFatal;
    return LogLevelError;
}

QString LoggerModel::logLevelToString(LoggerModelLogLevel level)
{
    // LogLevelNone and values outside the enum map to error, so logLevelFromString turns them back
    // into LogLevelError.
    switch (level) {
    case LogLevelAll:
        return QStringLiteral("all");
    case LogLevelDebug:
        return QStringLiteral("debug");
    case LogLevelDiag:
        return QStringLiteral("diag");
    case LogLevelInfo:
        return QStringLiteral("info");
    case LogLevelWarn:
        return QStringLiteral("warn");
    case LogLevelError:
        return QStringLiteral("error");
    case LogLevelFatal:
        return QStringLiteral("fatal");
    default:
        return QStringLiteral("error");
    }
}
