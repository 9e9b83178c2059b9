#pragma once

#include <array>
#include <bitset>
#include <vector>

#include "midi/midinumbers.h"

// The notes that one output port is sounding: every note-on that went out
// through it, on any channel, until its note-off (or zero-velocity note-on)
// follows. When the port closes, these are the notes that need an end.
class SoundingNotes
{
public:
    using Message = std::array<unsigned char, midi::roadMessageLength>;

    // Follows one outgoing three-byte message; other messages change nothing.
    void sent(const Message& message);
    bool isEmpty() const { return notes.none(); }
    // A note-off with velocity 0 for every sounding note, by channel and then
    // by note, as the keyboard sends its own.
    std::vector<Message> noteOffs() const;
    void clear() { notes.reset(); }

private:
    std::bitset<midi::channelCount * midi::noteCount> notes;
};
