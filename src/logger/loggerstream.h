#pragma once

#include "logger/loggermodel.h"

#include <QByteArray>
#include <QString>
#include <QTextStream>

// Collects text with the insertion operators and logs it as one entry when it
// goes out of scope, typically at the end of the statement that made it.
class LoggerStream : public QTextStream
{
public:
    LoggerStream(LoggerModel* model, LoggerModel::LoggerModelLogLevel level, unsigned long long id);
    ~LoggerStream() override;

    LoggerStream& operator<<(QTextStream& (*manipulator)(QTextStream&));
    LoggerStream& operator<<(unsigned long value);
    LoggerStream& operator<<(long value);
    LoggerStream& operator<<(unsigned int value);
    LoggerStream& operator<<(int value);
    LoggerStream& operator<<(unsigned short value);
    LoggerStream& operator<<(short value);
    LoggerStream& operator<<(unsigned char value);
    LoggerStream& operator<<(char value);
    LoggerStream& operator<<(unsigned char const* text);
    LoggerStream& operator<<(char const* text);
    LoggerStream& operator<<(QString const& text);
    LoggerStream& operator<<(QByteArray const& text);
    LoggerStream& operator<<(void const* pointer);
    LoggerStream& operator<<(unsigned short const* text);

private:
    Q_DISABLE_COPY(LoggerStream)

    LoggerModel* model;
    QString buffer;
    LoggerModel::LoggerModelLogLevel level;
    unsigned long long id;
};
