/*
 * Builds one log entry from chained insertions into a string buffer and hands it to the model when
 * the stream is destroyed. Each overload calls the base operator and returns this stream, so the
 * rest of a chain keeps reaching these overloads rather than the plain QTextStream ones.
 */
#include "logger/loggerstream.h"

LoggerStream::LoggerStream(LoggerModel* model, LoggerModel::LoggerModelLogLevel level,
                           unsigned long long id)
    : model(model), level(level), id(id)
{
    // Opened for reading as well as writing, so that the destructor can read back what was
    // inserted.
    setString(&buffer, QIODevice::ReadWrite);
}

LoggerStream::~LoggerStream()
{
    // Without a model the text is dropped; otherwise it goes out with the level and id given at
    // construction.
    if (model)
        model->log(level, readAll(), id);
}

LoggerStream& LoggerStream::operator<<(QTextStream& (*manipulator)(QTextStream&))
{
    // Manipulators such as hex change this stream's settings, and later insertions in the same
    // chain keep them.
    manipulator(*this);
    return *this;
}

LoggerStream& LoggerStream::operator<<(unsigned long value)
{
    QTextStream::operator<<(value);
    return *this;
}

LoggerStream& LoggerStream::operator<<(long value)
{
    QTextStream::operator<<(value);
    return *this;
}

LoggerStream& LoggerStream::operator<<(unsigned int value)
{
    QTextStream::operator<<(value);
    return *this;
}

LoggerStream& LoggerStream::operator<<(int value)
{
    QTextStream::operator<<(value);
    return *this;
}

LoggerStream& LoggerStream::operator<<(unsigned short value)
{
    QTextStream::operator<<(value);
    return *this;
}

LoggerStream& LoggerStream::operator<<(short value)
{
    QTextStream::operator<<(value);
    return *this;
}

// A byte is a small number here, as a plain text stream would print it.
LoggerStream& LoggerStream::operator<<(unsigned char value)
{
    // So a byte of 65 prints as "65", not as the letter.
    QTextStream::operator<<(static_cast<unsigned int>(value));
    return *this;
}

LoggerStream& LoggerStream::operator<<(char value)
{
    QTextStream::operator<<(value);
    return *this;
}

// Bytes of a NUL-terminated string, read as 8-bit text like char const*.
LoggerStream& LoggerStream::operator<<(unsigned char const* text)
{
    QTextStream::operator<<(reinterpret_cast<char const*>(text));
    return *this;
}

LoggerStream& LoggerStream::operator<<(char const* text)
{
    QTextStream::operator<<(text);
    return *this;
}

LoggerStream& LoggerStream::operator<<(QString const& text)
{
    QTextStream::operator<<(text);
    return *this;
}

LoggerStream& LoggerStream::operator<<(QByteArray const& text)
{
    QTextStream::operator<<(text);
    return *this;
}

LoggerStream& LoggerStream::operator<<(void const* pointer)
{
    QTextStream::operator<<(pointer);
    return *this;
}

// A NUL-terminated UTF-16 string.
LoggerStream& LoggerStream::operator<<(unsigned short const* text)
{
    // A null pointer writes nothing.
    if (text)
        QTextStream::operator<<(QString::fromUtf16(text));
    return *this;
}
