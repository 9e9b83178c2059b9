#pragma once

#include "logger/loggermodel.h"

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
    unsigned long long filterA;
    unsigned long long filterB;
    LoggerModel::LoggerModelLogLevel logLevel;

private:
    Q_DISABLE_COPY(LoggerObserver)
};
