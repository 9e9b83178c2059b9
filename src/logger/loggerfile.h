#pragma once

#include "logger/loggerobserver.h"

#include <QMutex>
#include <QString>

#include <cstdio>

class QFile;
class QFileInfo;
class QTextStream;

// Writes the entries it accepts as lines into a file and rotates the file into
// numbered backups (name_1.ext, name_2.ext, ...) when it passes its size limit.
class LoggerFile : public LoggerObserver
{
public:
    LoggerFile(QString const& fileName, LoggerModel::LoggerModelLogLevel level, unsigned int maxSizeKb,
               unsigned int backupCount, bool append);
    LoggerFile(char const* fileName, LoggerModel::LoggerModelLogLevel level, unsigned int maxSizeKb,
               unsigned int backupCount, bool append);
    // Writes into a stream its caller opened and keeps open; never rotates.
    LoggerFile(FILE* openStream, LoggerModel::LoggerModelLogLevel level, QString const& name);
    // Stands for a log port: accepts every entry and writes nothing.
    LoggerFile(unsigned short port, LoggerModel::LoggerModelLogLevel level);

    void mpLogEvent(LoggerItem& item) override;
    ~LoggerFile() override;

    virtual bool mfIsValid();
    virtual QString mfGetLogFileName() const;
    virtual void mpSetFileSize(unsigned int maxSizeKb);
    virtual unsigned int mfGetFileSize() const;
    virtual void mpSetBackupFileCount(unsigned int count);
    virtual unsigned int mfGetBackupFileCount() const;

private:
    Q_DISABLE_COPY(LoggerFile)

    void openNamedFile(QString const& name, bool append);
    QString backupFileName(unsigned int number) const;
    void mpRenewLogFile();
    void mpCheckForSimpleLogging();

    QFile* file;
    QTextStream* stream;
    QMutex mutex;
    QString fileName;
    qint64 maxSize;
    unsigned int backupCount;
    QFileInfo* fileInfo;
    QString absolutePath;
    QString baseName;
    QString completeSuffix;
    bool simpleLogging;
};
