#pragma once

#include <QList>
#include <QMutex>
#include <QReadWriteLock>
#include <QString>

#include <atomic>

class LoggerItem;
class LoggerObserver;
class LoggerObserverThread;
class LoggerStream;

// The process-wide log: keeps the most recent entries and hands them to the
// registered observers, either inside log() or from the observer thread.
class LoggerModel
{
public:
    enum LoggerModelLogLevel : int {
        LogLevelNone = -1,
        LogLevelAll = 0,
        LogLevelDebug = 1,
        LogLevelDiag = 2,
        LogLevelInfo = 3,
        LogLevelWarn = 4,
        LogLevelError = 5,
        LogLevelFatal = 6
    };

    enum LoggerModelMode : int {
        ModeQueued = 0,
        ModeImmediate = 1
    };

    // Id bits: class A and class B select the filter mask, the thread-tag bit
    // says the low bits carry the logging thread's identifier.
    static constexpr unsigned long long idClassA = 1ULL << 63;
    static constexpr unsigned long long idThreadTag = 1ULL << 61;
    static constexpr unsigned long long idClassB = 1ULL << 60;
    static constexpr unsigned long long idValueMask = (1ULL << 60) - 1;

    static LoggerModel* getInstance();
    static void deleteInstance();

    void registerObserver(LoggerObserver* observer);
    void removeObserver(LoggerObserver* observer, bool deleteObserver);

    void setQueueLength(unsigned int length);
    unsigned int getQueueLength();

    void setObserverUpdateInterval(unsigned int milliseconds);
    unsigned int getObserverUpdateInterval();

    void log(LoggerModelLogLevel level, QString const& message, unsigned long long id);
    void log(QString const& message, unsigned long long id);
    LoggerStream log(LoggerModelLogLevel level, unsigned long long id);

    void fireLogEntries();
    void fireLogEntries(LoggerObserver* observer);
    void resetFired();

    void setMode(LoggerModelMode newMode);
    LoggerModelMode getMode();

    static LoggerModelLogLevel logLevelFromString(QString const& text);
    static QString logLevelToString(LoggerModelLogLevel level);

private:
    LoggerModel();
    ~LoggerModel();
    Q_DISABLE_COPY(LoggerModel)

    // Hands every undelivered entry to the observers; the caller holds itemsLock.
    void deliverPending();

    // Atomic so that the observer thread can reach the model while another
    // thread is creating or deleting it.
    static std::atomic<LoggerModel*> smpHandle;

    QList<LoggerItem*> items;
    QList<LoggerObserver*> observers;
    unsigned int queueLength;
    QReadWriteLock itemsLock;
    QReadWriteLock observersLock;
    LoggerObserverThread* observerThread;
    // Read by getMode() without a lock while setMode() may change it.
    std::atomic<LoggerModelMode> mode;
    // Keeps two delivery passes from handing the same entry out twice.
    QMutex passMutex;
};

// log(level, id) returns a stream by value, so users of the model need it whole.
#include "logger/loggerstream.h"
