#pragma once

#include "midi/midinumbers.h"

#include <array>
#include <cstddef>
#include <vector>

// Cuts what one MIDI input delivers into whole, well-formed messages, in
// order. An input may hand over several messages glued together (RtMidi's
// JACK input appends every later event to a SysEx that never ended), a
// message cut short, or bytes with no status at all. As MIDI 1.0 has it, a
// status byte other than real-time ends whatever came before it: an unfinished
// message or SysEx is dropped and the new message starts. Real-time bytes may
// stand anywhere, even inside another message, and come out on their own, in
// their place; the bytes around them are judged as if they were not there.
// Data bytes without a status of their own are dropped, and so is a message
// that they follow: JACK carries no running status, so a message with bytes
// to spare is malformed, and running status would only turn junk into
// messages.
//
// It runs inside the MIDI service's realtime callback, so once constructed it
// allocates nothing, frees nothing and throws nothing. A message of up to
// three bytes (every message but SysEx) is kept in the splitter itself. A
// longer SysEx is not copied: its bytes are the delivery's own, from F0 to F7,
// so the real-time bytes inside it stay in it as well (after they came out on
// their own) and it comes out longer by as many; the road drops every message
// longer than three bytes, so that changes nothing it does. A SysEx that fits
// in three bytes without its real-time bytes comes out without them, as if
// they had not been there. What data() points to holds till the next call of
// next(), and no longer than the delivery.
//
// Holds no state beyond one delivery, so one splitter per delivery is safe
// on any number of receive threads.
class MidiMessageSplitter
{
public:
    MidiMessageSplitter(const unsigned char* bytes, size_t size) noexcept;
    explicit MidiMessageSplitter(const std::vector<unsigned char>& bytes) noexcept;

    // Moves to the next whole message; false once the delivery is used up.
    bool next() noexcept;
    const unsigned char* data() const noexcept { return inDelivery ? inDelivery : kept.data(); }
    size_t size() const noexcept { return length; }

    // Every whole message of one delivery, copied: for tests and tools, never
    // on the receive thread.
    static std::vector<std::vector<unsigned char>> split(const std::vector<unsigned char>& bytes);

    // The length of a message that starts with this status byte, data bytes
    // included; 0 for a byte that starts no message of a known length (a data
    // byte, SysEx, its end, and the undefined status bytes).
    static constexpr int messageLength(int status) noexcept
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

private:
    // Adds a byte to the message being read; past three only counts it.
    void take(unsigned char byte) noexcept;
    // Makes the message just read the current one, unless bytes to spare
    // follow it; either way, nothing is being read after.
    bool finish() noexcept;
    // Whether a data byte comes next, real-time bytes skipped.
    bool spareByteFollows() const noexcept;

    const unsigned char* delivery;
    size_t deliverySize;
    size_t pos = 0;
    std::array<unsigned char, 3> kept{}; // the longest message but SysEx
    size_t taken = 0; // bytes of the message being read, real-time ones left out; 0 between messages
    size_t expected = 0; // its length; 0 while in a SysEx
    size_t sysExStart = 0;
    const unsigned char* inDelivery = nullptr; // the current message, unless it is kept
    size_t length = 0;
};
