#pragma once

#include "logger/loggermodel.h"

#include <QString>
#include <QTime>

#include <atomic>

// One log entry as the model keeps it.
class LoggerItem
{
public:
    LoggerItem(QString const& message, QTime const& time, LoggerModel::LoggerModelLogLevel level,
               unsigned long long id);

    unsigned long long id;
    LoggerModel::LoggerModelLogLevel level;
    QString message;
    QTime time;
    // A delivery pass sets it while a history replay may read it.
    std::atomic<bool> fired;
};
