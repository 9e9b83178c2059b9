#pragma once

#include "jacktestclient.h"

#include <QString>
#include <QStringList>

#include <vector>

// Small helpers shared by the end-to-end tests.
namespace e2e {

using Bytes = JackTestClient::Bytes;
using Messages = std::vector<Bytes>;

inline QString show(const Messages& messages)
{
    QStringList parts;
    for (const Bytes& m : messages) {
        QStringList bytes;
        for (unsigned char b : m)
            bytes << QString::number(b, 16).rightJustified(2, QLatin1Char('0'));
        parts << bytes.join(QLatin1Char(' '));
    }
    return QLatin1Char('[') + parts.join(QStringLiteral("], [")) + QLatin1Char(']');
}

inline Bytes noteOn(int note, int velocity, int channel = 1)
{
    return {static_cast<unsigned char>(0x90 | (channel - 1)), static_cast<unsigned char>(note),
            static_cast<unsigned char>(velocity)};
}

inline Bytes noteOff(int note, int velocity = 0x40, int channel = 1)
{
    return {static_cast<unsigned char>(0x80 | (channel - 1)), static_cast<unsigned char>(note),
            static_cast<unsigned char>(velocity)};
}

// The toolkit's complaints when something that belongs to the window's
// thread is used from another one (a timer started, a child object made).
// A receive thread that takes the road itself must cause none.
inline QStringList offThreadWarnings(const QByteArray& output)
{
    QStringList found;
    for (const QByteArray& line : output.split('\n'))
        if (line.contains("another thread") || line.contains("different thread")
            || line.contains("outside the GUI thread"))
            found << QString::fromLocal8Bit(line);
    return found;
}

} // namespace e2e

#define E2E_COMPARE(actual, expected)                                                                            \
    do {                                                                                                         \
        const e2e::Messages actual_ = (actual);                                                                  \
        const e2e::Messages expected_ = (expected);                                                              \
        if (actual_ != expected_)                                                                                \
            QFAIL(qPrintable(QStringLiteral("got %1, expected %2").arg(e2e::show(actual_), e2e::show(expected_)))); \
    } while (false)
