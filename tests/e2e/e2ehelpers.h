#pragma once

#include "jacktestclient.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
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

// Channel-1 notes, each ended two messages later, with a controller between,
// sent from a thread of its own until the flood goes: a player who never
// stops, while the test closes what the notes go through.
class Flood
{
public:
    Flood(JackTestClient& client, double messagesPerSecond) : client(client)
    {
        client.setRate(messagesPerSecond);
        sender = std::thread([this, messagesPerSecond] {
            // Played as it is sent, not queued up ahead: what the flood
            // plays ends with it.
            const uint64_t ahead = uint64_t(messagesPerSecond / 100) + 3;
            for (int round = 0; !stop; ++round) {
                const int note = 36 + 2 * (round % 24);
                this->client.send(noteOn(note, 100));
                this->client.send({0xB0, 7, static_cast<unsigned char>(round % 128)});
                this->client.send(noteOff(note));
                while (!stop && this->client.waitingToLeave() > ahead)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~Flood()
    {
        stop = true;
        sender.join();
        client.setRate(0);
    }
    Flood(const Flood&) = delete;
    Flood& operator=(const Flood&) = delete;

private:
    JackTestClient& client;
    std::atomic<bool> stop{false};
    std::thread sender;
};

// The notes that the events leave sounding, with how many note-ons each
// still lacks a note-off for; empty when every note-on was ended. Counts the
// note-ons in *notes. Note-offs without a note-on count too, unless the
// listener joined in the middle of a note (an output opened while a key was
// down), when only notes left sounding do.
inline QStringList notesLeftOpen(const std::vector<JackTestClient::Event>& events, int* notes = nullptr,
                                 bool joinedMidNote = false)
{
    std::map<int, int> open;
    for (const JackTestClient::Event& event : events) {
        const Bytes& m = event.bytes;
        if (m.size() != 3 || (m[0] & 0xE0) != 0x80)
            continue;
        const bool on = (m[0] & 0xF0) == 0x90 && m[2] != 0;
        const int key = (m[0] & 0x0F) * 128 + m[1];
        open[key] += on ? 1 : -1;
        if (on && notes)
            ++*notes;
    }
    QStringList left;
    for (const auto& entry : open)
        if (entry.second > 0 || (entry.second < 0 && !joinedMidNote))
            left << QStringLiteral("channel %1 note %2: %3").arg(entry.first / 128 + 1).arg(entry.first % 128).arg(entry.second);
    return left;
}

// How many note-ons the events hold, on any channel.
inline int notesStruck(const std::vector<JackTestClient::Event>& events)
{
    int notes = 0;
    notesLeftOpen(events, &notes);
    return notes;
}

} // namespace e2e

#define E2E_COMPARE(actual, expected)                                                                            \
    do {                                                                                                         \
        const e2e::Messages actual_ = (actual);                                                                  \
        const e2e::Messages expected_ = (expected);                                                              \
        if (actual_ != expected_)                                                                                \
            QFAIL(qPrintable(QStringLiteral("got %1, expected %2").arg(e2e::show(actual_), e2e::show(expected_)))); \
    } while (false)
