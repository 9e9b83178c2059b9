#pragma once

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
// Holds no state beyond one delivery, so one splitter per delivery is safe
// on any number of receive threads.
class MidiMessageSplitter
{
public:
    MidiMessageSplitter(const unsigned char* data, size_t size);
    explicit MidiMessageSplitter(const std::vector<unsigned char>& bytes);

    // Moves to the next whole message; false once the delivery is used up.
    bool next();
    const std::vector<unsigned char>& message() const { return current; }

    // Every whole message of one delivery.
    static std::vector<std::vector<unsigned char>> split(const std::vector<unsigned char>& bytes);

    // The length of a message that starts with this status byte, data bytes
    // included; 0 for a byte that starts no message of a known length (a data
    // byte, SysEx, its end, and the undefined status bytes).
    static int messageLength(int status);

private:
    // Whether a data byte comes next, real-time bytes skipped.
    bool spareByteFollows() const;

    const unsigned char* data;
    size_t size;
    size_t pos = 0;
    std::vector<unsigned char> pending;
    size_t expected = 0; // length of the pending message; 0 while in a SysEx
    std::vector<unsigned char> finished; // whole, unless data bytes follow
    std::vector<unsigned char> current;
};
