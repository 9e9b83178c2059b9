#pragma once

#include "logger/loggermodel.h"

#include <atomic>

class LoggerItem;

// Receives every entry of the model; the level and filter tests are there for
// the observer to apply to what it keeps.
class LoggerObserver
{
public:
    explicit LoggerObserver(LoggerModel::LoggerModelLogLevel level);

    virtual void mpLogEvent(LoggerItem& item) = 0;
    virtual void mpSetLogLevel(LoggerModel::LoggerModelLogLevel level);
    virtual LoggerModel::LoggerModelLogLevel mfGetLogLevel();
    virtual void mpSetFilter(unsigned long long id);
    virtual void mpUnsetFilter(unsigned long long id);
    virtual bool mfMatchFilter(unsigned long long id);
    virtual unsigned int mfMatchPID(unsigned long long id);
    virtual ~LoggerObserver();

protected:
    // Set by the GUI thread while the observer thread reads them in a pass.
    std::atomic<unsigned long long> filterA;
    std::atomic<unsigned long long> filterB;
    std::atomic<LoggerModel::LoggerModelLogLevel> logLevel;

private:
    Q_DISABLE_COPY(LoggerObserver)
};
