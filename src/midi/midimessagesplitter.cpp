/*
 * Splits one delivery byte by byte: next() moves pos forward, take() gathers the bytes of the
 * message being read into kept while taken counts them, and finish() decides whether that message
 * comes out. It comes out from kept, or, for a SysEx longer than three bytes, as a span of the
 * delivery itself. A status byte sets taken back to 0, so an unfinished message is forgotten.
 * split() only copies out each message next() yields.
 */
#include "midi/midimessagesplitter.h"

MidiMessageSplitter::MidiMessageSplitter(const unsigned char* bytes, size_t size) noexcept
    : delivery(bytes), deliverySize(size)
{
}

MidiMessageSplitter::MidiMessageSplitter(const std::vector<unsigned char>& bytes) noexcept
    : MidiMessageSplitter(bytes.data(), bytes.size())
{
}

void MidiMessageSplitter::take(unsigned char byte) noexcept
{
    if (taken < kept.size())
        kept[taken] = byte;
    ++taken;
}

bool MidiMessageSplitter::finish() noexcept
{
    const size_t whole = taken;
    taken = 0;
    if (spareByteFollows())
        return false;
    // Past three bytes, kept holds only the start, so the message is the delivery's own span from
    // F0 through the F7 just read, since pos already stands past that F7: F0 at index 2 and F7 at
    // index 9 leave pos at 10, giving length 8.
    if (whole > kept.size()) {
        inDelivery = delivery + sysExStart;
        length = pos - sysExStart;
    } else {
        length = whole;
    }
    return true;
}

bool MidiMessageSplitter::spareByteFollows() const noexcept
{
    size_t ahead = pos;
    while (ahead < deliverySize && midi::isRealTime(delivery[ahead]))
        ++ahead;
    return ahead < deliverySize && midi::isDataByte(delivery[ahead]);
}

bool MidiMessageSplitter::next() noexcept
{
    inDelivery = nullptr;
    length = 0;
    while (pos < deliverySize) {
        const unsigned char byte = delivery[pos++];
        if (midi::isRealTime(byte)) {
            // Out on its own, leaving the message it stands in as it is.
            if (messageLength(byte) == 0)
                continue;
            inDelivery = delivery + pos - 1;
            length = 1;
            return true;
        }
        if (midi::isDataByte(byte)) {
            if (taken == 0)
                continue; // nothing it belongs to
            take(byte);
            // Reaching the expected count closes the message, but finish() still rejects it if a
            // data byte comes next.
            if (taken == expected && finish())
                return true;
            continue;
        }
        // A status byte ends whatever is being read.
        const bool inSysEx = taken != 0 && expected == 0;
        // Inside a SysEx expected stays 0, so only F7 closes it; any other status drops it below.
        if (inSysEx && byte == midi::sysExEnd) {
            take(byte);
            if (finish())
                return true;
            continue;
        }
        taken = 0;
        if (byte == midi::sysExStart) {
            sysExStart = pos - 1;
            expected = 0;
            take(byte);
            continue;
        }
        const int messageSize = messageLength(byte);
        if (messageSize == 0)
            continue;
        expected = size_t(messageSize);
        take(byte);
        if (taken == expected && finish())
            return true;
    }
    // The delivery ended inside a message: it never finished.
    taken = 0;
    return false;
}

std::vector<std::vector<unsigned char>> MidiMessageSplitter::split(const std::vector<unsigned char>& bytes)
{
    std::vector<std::vector<unsigned char>> messages;
    MidiMessageSplitter splitter(bytes);
    while (splitter.next())
        messages.emplace_back(splitter.data(), splitter.data() + splitter.size());
    return messages;
}
