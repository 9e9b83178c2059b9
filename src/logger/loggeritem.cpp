/*
 * Fills an entry from the given fields; it starts as not yet delivered.
 */
#include "logger/loggeritem.h"

LoggerItem::LoggerItem(QString const& message, QTime const& time,
                       LoggerModel::LoggerModelLogLevel level, unsigned long long id)
    : id(id), level(level), message(message), time(time), fired(false)
{
}
