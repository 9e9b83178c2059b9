#include "midi/midimessagesplitter.h"

#include "midi/midinumbers.h"

MidiMessageSplitter::MidiMessageSplitter(const unsigned char* data, size_t size) : data(data), size(size) {}

MidiMessageSplitter::MidiMessageSplitter(const std::vector<unsigned char>& bytes)
    : MidiMessageSplitter(bytes.data(), bytes.size())
{
}

int MidiMessageSplitter::messageLength(int status)
{
    if (!midi::isStatusByte(status) || status > 0xFF)
        return 0;
    if (status < midi::sysExStart) {
        const int kind = status & midi::statusMask;
        return kind == midi::programChange || kind == midi::channelPressure ? 2 : 3;
    }
    switch (status) {
    case midi::timeCodeQuarterFrame:
    case midi::songSelect:
        return 2;
    case midi::songPosition:
        return 3;
    case midi::tuneRequest:
    case midi::timingClock:
    case midi::start:
    case midi::continueSequence:
    case midi::stop:
    case midi::activeSensing:
    case midi::systemReset:
        return 1;
    default:
        return 0;
    }
}

bool MidiMessageSplitter::spareByteFollows() const
{
    size_t ahead = pos;
    while (ahead < size && midi::isRealTime(data[ahead]))
        ++ahead;
    return ahead < size && midi::isDataByte(data[ahead]);
}

bool MidiMessageSplitter::next()
{
    current.clear();
    while (pos < size) {
        const int byte = data[pos];
        // A whole message stands once a status byte or the end follows it;
        // real-time bytes between them do not count.
        if (!finished.empty() && !spareByteFollows()) {
            current.swap(finished);
            finished.clear();
            return true;
        }
        ++pos;
        if (midi::isRealTime(byte)) {
            if (messageLength(byte) == 0)
                continue;
            current.assign(1, static_cast<unsigned char>(byte));
            return true;
        }
        if (midi::isDataByte(byte)) {
            // Data bytes after a whole message: it was not what it seemed.
            if (!finished.empty())
                finished.clear();
            else if (!pending.empty()) {
                pending.push_back(static_cast<unsigned char>(byte));
                if (expected != 0 && pending.size() == expected) {
                    finished.swap(pending);
                    pending.clear();
                }
            }
            continue;
        }
        // A status byte ends whatever is pending.
        const bool inSysEx = !pending.empty() && expected == 0;
        if (inSysEx && byte == midi::sysExEnd) {
            pending.push_back(static_cast<unsigned char>(byte));
            finished.swap(pending);
            pending.clear();
            continue;
        }
        pending.clear();
        if (byte == midi::sysExStart) {
            pending.push_back(static_cast<unsigned char>(byte));
            expected = 0;
            continue;
        }
        const int length = messageLength(byte);
        if (length == 0)
            continue;
        if (length == 1) {
            finished.assign(1, static_cast<unsigned char>(byte));
            continue;
        }
        pending.push_back(static_cast<unsigned char>(byte));
        expected = size_t(length);
    }
    // The delivery ended inside a message: it never finished.
    pending.clear();
    if (finished.empty())
        return false;
    current.swap(finished);
    finished.clear();
    return true;
}

std::vector<std::vector<unsigned char>> MidiMessageSplitter::split(const std::vector<unsigned char>& bytes)
{
    std::vector<std::vector<unsigned char>> messages;
    MidiMessageSplitter splitter(bytes);
    while (splitter.next())
        messages.push_back(splitter.message());
    return messages;
}
