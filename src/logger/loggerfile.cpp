/*
 * Writes log entries as text lines into a named file or into a stream its caller opened, keeping a
 * named file under a size limit by rotating it into numbered backups. A constructor opens the
 * target and decides once whether the short simple layout is used. mpLogEvent then filters each
 * entry, lets mpRenewLogFile rotate under the mutex, and writes and flushes one line. The setters
 * change the limit and the backup count under that same mutex.
 */
#include "logger/loggerfile.h"

#include "logger/loggeritem.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTextStream>
#include <QTime>

namespace {

// With no name given, the log goes to the working directory; e.g. application demo at 14:05:09
// gives demo14_05_09.log.
QString defaultLogFileName()
{
    return QCoreApplication::applicationName()
           + QTime::currentTime().toString(QStringLiteral("hh_mm_ss")) + QStringLiteral(".log");
}

QString levelWord(LoggerModel::LoggerModelLogLevel level)
{
    switch (level) {
    case LoggerModel::LogLevelAll:
        return QStringLiteral("All\t");
    case LoggerModel::LogLevelDebug:
        return QStringLiteral("Debug\t");
    case LoggerModel::LogLevelDiag:
        return QStringLiteral("Diag\t");
    case LoggerModel::LogLevelInfo:
        return QStringLiteral("Info\t");
    case LoggerModel::LogLevelWarn:
        return QStringLiteral("Warn\t");
    case LoggerModel::LogLevelError:
        return QStringLiteral("Error\t");
    case LoggerModel::LogLevelFatal:
        return QStringLiteral("Fatal\t");
    default:
        return QStringLiteral("Unknown\t");
    }
}

} // namespace

// maxSizeKb is widened before multiplying, so 100 becomes 102400 bytes; a null name picks the
// default name, an empty one does not.
LoggerFile::LoggerFile(QString const& fileName, LoggerModel::LoggerModelLogLevel level,
                       unsigned int maxSizeKb, unsigned int backupCount, bool append)
    : LoggerObserver(level), file(nullptr), stream(nullptr), fileName(fileName),
      maxSize(qint64(maxSizeKb) * 1024), backupCount(backupCount), fileInfo(nullptr),
      simpleLogging(false)
{
    openNamedFile(fileName.isNull() ? defaultLogFileName() : fileName, append);
}

// A null pointer leaves fileName null, so the default name is used while mfGetLogFileName returns
// an empty name.
LoggerFile::LoggerFile(char const* fileName, LoggerModel::LoggerModelLogLevel level,
                       unsigned int maxSizeKb, unsigned int backupCount, bool append)
    : LoggerObserver(level), file(nullptr), stream(nullptr),
      fileName(fileName ? QFile::decodeName(fileName) : QString()),
      maxSize(qint64(maxSizeKb) * 1024), backupCount(backupCount), fileInfo(nullptr),
      simpleLogging(false)
{
    openNamedFile(this->fileName.isNull() ? defaultLogFileName() : this->fileName, append);
}

LoggerFile::LoggerFile(FILE* openStream, LoggerModel::LoggerModelLogLevel level, QString const& name)
    : LoggerObserver(level), file(new QFile), stream(nullptr), fileName(name), maxSize(0),
      backupCount(0), fileInfo(nullptr), simpleLogging(false)
{
    // DontCloseHandle leaves the FILE open for its owner when the destructor closes the QFile;
    // with maxSize 0 and no fileInfo it never rotates.
    file->open(openStream, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
    mpCheckForSimpleLogging();
    if (file->isWritable())
        stream = new QTextStream(file);
}

// file and stream stay null, so mpLogEvent returns at once and both setters do nothing.
LoggerFile::LoggerFile(unsigned short port, LoggerModel::LoggerModelLogLevel level)
    : LoggerObserver(level), file(nullptr), stream(nullptr),
      fileName(QStringLiteral("socket:") + QString::number(port)), maxSize(0), backupCount(0),
      fileInfo(nullptr), simpleLogging(false)
{
    mpCheckForSimpleLogging();
}

LoggerFile::~LoggerFile()
{
    delete stream;
    delete fileInfo;
    if (file)
        file->close();
    delete file;
}

void LoggerFile::openNamedFile(QString const& name, bool append)
{
    file = new QFile(name);
    QIODevice::OpenMode openMode = QIODevice::WriteOnly;
    if (append)
        openMode |= QIODevice::Append;
    else
        openMode |= QIODevice::Truncate;
    // If opening fails, the file is not writable, stream stays null and every entry is ignored.
    file->open(openMode);

    fileInfo = new QFileInfo(*file);
    absolutePath = fileInfo->absolutePath();
    baseName = fileInfo->baseName();
    completeSuffix = fileInfo->completeSuffix();

    mpCheckForSimpleLogging();
    if (file->isWritable())
        stream = new QTextStream(file);
}

// Example: /tmp/run.log with number 2 gives /tmp/run_2.log; baseName stops at the first dot, so
// a.b.log gives a_2.b.log, and a name without suffix ends in a bare dot.
QString LoggerFile::backupFileName(unsigned int number) const
{
    return absolutePath + QLatin1Char('/') + baseName + QLatin1Char('_') + QString::number(number)
           + QLatin1Char('.') + completeSuffix;
}

void LoggerFile::mpCheckForSimpleLogging()
{
    QStringList const environment = QProcessEnvironment::systemEnvironment().toStringList();
    for (QString const& entry : environment) {
        // Any entry starting with this name, in any case, turns it on; the value after the name is
        // not looked at.
        if (entry.toLower().startsWith(QLatin1String("zq_simple_logging"))) {
            simpleLogging = true;
            return;
        }
    }
}

void LoggerFile::mpLogEvent(LoggerItem& item)
{
    if (!stream)
        return;
    unsigned int const tag = mfMatchPID(item.id);
    // The filters leave out what they match, but never a thread-tagged entry.
    if (tag == 0 && mfMatchFilter(item.id))
        return;

    QMutexLocker locker(&mutex);
    // Entries below this observer's level are skipped, but LogLevelNone entries always pass.
    if (item.level != LoggerModel::LogLevelNone && item.level < logLevel)
        return;
    // Only files opened by name have fileInfo, so only they rotate; the check runs before writing,
    // so a file can pass maxSize by one line.
    if (fileInfo)
        mpRenewLogFile();
    if (!mfIsValid())
        return;

    // Examples: Info\t\t: 12:00:00.123\tmsg untagged, Info\tPID 42 : 12:00:00.123\tmsg tagged,
    // Info\t: msg in simple mode; a LogLevelNone entry prints only its message.
    if (item.level >= 0) {
        *stream << levelWord(item.level);
        if (simpleLogging) {
            *stream << ": ";
        } else {
            if (tag != 0)
                *stream << "PID " << tag << " : ";
            else
                *stream << "\t: ";
            *stream << item.time.toString(QStringLiteral("hh:mm:ss.zzz")) << '\t';
        }
    }
    *stream << item.message << '\n';
    stream->flush();
}

void LoggerFile::mpRenewLogFile()
{
    // Below 1 means no limit; with 102400 bytes, rotation starts once the file holds 102401.
    if (maxSize < 1 || file->size() <= maxSize)
        return;

    if (backupCount == 0) {
        file->resize(0);
        return;
    }

    // Shifts backups up from the oldest down, so none is overwritten before being copied:
    // backupCount 3 copies _2 over _3, then _1 over _2; a missing number is skipped.
    for (unsigned int i = backupCount; i >= 2; --i) {
        QString const older = backupFileName(i - 1);
        if (!QFile::exists(older))
            continue;
        QString const newer = backupFileName(i);
        if (QFile::exists(newer))
            QFile::remove(newer);
        QFile::copy(older, newer);
    }

    *stream << QString(48, QLatin1Char('-')) << '\n'
            << "Maximum file size reached (" << maxSize / 1024 << " kB)." << '\n';
    // Flushed first so that the copy made into backup _1 ends with this note.
    stream->flush();

    QString const first = backupFileName(1);
    if (QFile::exists(first))
        QFile::remove(first);
    file->copy(first);

    if (file->isOpen())
        file->close();
    file->open(QIODevice::WriteOnly);
}

bool LoggerFile::mfIsValid()
{
    return file && file->isOpen() && file->isWritable();
}

QString LoggerFile::mfGetLogFileName() const
{
    return fileName;
}

// Locked so a new limit never changes in the middle of a rotation.
void LoggerFile::mpSetFileSize(unsigned int maxSizeKb)
{
    if (!file)
        return;
    QMutexLocker locker(&mutex);
    maxSize = qint64(maxSizeKb) * 1024;
}

unsigned int LoggerFile::mfGetFileSize() const
{
    return static_cast<unsigned int>(maxSize / 1024);
}

void LoggerFile::mpSetBackupFileCount(unsigned int count)
{
    if (!file)
        return;
    QMutexLocker locker(&mutex);
    backupCount = count;
}

unsigned int LoggerFile::mfGetBackupFileCount() const
{
    return backupCount;
}
