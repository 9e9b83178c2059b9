#include "window/logfile.h"

#include "logger/loggerfile.h"
#include "logger/loggermodel.h"

#include <QCoreApplication>
#include <QDate>
#include <QDebug>
#include <QDir>
#include <QStandardPaths>

namespace {

LoggerFile* logFile = nullptr;

// The model only refers to its observers; the file goes when the application
// does, under the model's lock, so no pass can still be writing to it.
void closeLogFile()
{
    if (!logFile)
        return; // a null observer would mean all of them
    LoggerModel::getInstance()->removeObserver(logFile, true);
    logFile = nullptr;
}

} // namespace

void initializeLogFile()
{
    QString path = QStandardPaths::standardLocations(QStandardPaths::AppLocalDataLocation).value(0);
    if (!path.endsWith('/'))
        path += '/';
    qDebug() << "Log file path " << path;
    QDir().mkpath(path);
    const QString fileName = path + QStringLiteral("%1.log").arg(QCoreApplication::applicationName());

    if (logFile)
        closeLogFile();
    else
        qAddPostRoutine(&closeLogFile);
    logFile = new LoggerFile(fileName, LoggerModel::LogLevelError, 512, 5, true);
    LoggerModel::getInstance()->registerObserver(logFile);

    const QString rule(86, QLatin1Char('-'));
    LoggerModel::getInstance()->log(LoggerModel::LogLevelInfo, 0) << rule;
    LoggerModel::getInstance()->log(LoggerModel::LogLevelInfo, 0)
        << QStringLiteral("Melvarion app started : ") << QDate::currentDate().toString(QStringLiteral("ddMMMMyyyy"));
    LoggerModel::getInstance()->log(LoggerModel::LogLevelInfo, 0) << rule;
}
