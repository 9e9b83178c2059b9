#include "window/logfile.h"

#include "logger/loggerfile.h"
#include "logger/loggermodel.h"

#include <QCoreApplication>
#include <QDate>
#include <QDebug>
#include <QDir>
#include <QStandardPaths>

void initializeLogFile()
{
    QString path = QStandardPaths::standardLocations(QStandardPaths::AppLocalDataLocation).value(0);
    if (!path.endsWith('/'))
        path += '/';
    qDebug() << "Log file path " << path;
    QDir().mkpath(path);
    const QString fileName = path + QStringLiteral("%1.log").arg(QCoreApplication::applicationName());

    auto* file = new LoggerFile(fileName, LoggerModel::LogLevelError, 512, 5, true);
    LoggerModel::getInstance()->registerObserver(file);

    const QString rule(86, QLatin1Char('-'));
    LoggerModel::getInstance()->log(LoggerModel::LogLevelInfo, 0) << rule;
    LoggerModel::getInstance()->log(LoggerModel::LogLevelInfo, 0)
        << QStringLiteral("Melvarion app started : ") << QDate::currentDate().toString(QStringLiteral("ddMMMMyyyy"));
    LoggerModel::getInstance()->log(LoggerModel::LogLevelInfo, 0) << rule;
}
