/*
 * Keeps an observer's log level and two bitmask filters, one per id class. Setting, unsetting and
 * matching each pick the class from the id's class bits, trying class A first, and act only on the
 * id's value bits.
 */
#include "logger/loggerobserver.h"

LoggerObserver::LoggerObserver(LoggerModel::LoggerModelLogLevel level)
    : filterA(0), filterB(0), logLevel(level)
{
}

LoggerObserver::~LoggerObserver() = default;

void LoggerObserver::mpSetLogLevel(LoggerModel::LoggerModelLogLevel level)
{
    logLevel = level;
}

LoggerModel::LoggerModelLogLevel LoggerObserver::mfGetLogLevel()
{
    return logLevel;
}

// An id with neither class bit changes nothing; an id of class A with value bit 0x4 adds 0x4 to
// filterA.
void LoggerObserver::mpSetFilter(unsigned long long id)
{
    if (id & LoggerModel::idClassA)
        filterA |= id & LoggerModel::idValueMask;
    else if (id & LoggerModel::idClassB)
        filterB |= id & LoggerModel::idValueMask;
}

void LoggerObserver::mpUnsetFilter(unsigned long long id)
{
    if (id & LoggerModel::idClassA)
        filterA &= ~(id & LoggerModel::idValueMask);
    else if (id & LoggerModel::idClassB)
        filterB &= ~(id & LoggerModel::idValueMask);
}

bool LoggerObserver::mfMatchFilter(unsigned long long id)
{
    // A match needs at least one value bit shared with that class's filter; an id of neither class
    // never matches.
    if (id & LoggerModel::idClassA)
        return (filterA & id & LoggerModel::idValueMask) != 0;
    if (id & LoggerModel::idClassB)
        return (filterB & id & LoggerModel::idValueMask) != 0;
    return false;
}

unsigned int LoggerObserver::mfMatchPID(unsigned long long id)
{
    // Ids carrying the thread tag give their low 32 bits; all others give 0.
    if (id & LoggerModel::idThreadTag)
        return static_cast<unsigned int>(id & 0xffffffffULL);
    return 0;
}
