#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "midi/midinumbers.h"

// The notes that one output port is sounding: every note-on that went out
// through it, on any channel, until a note-off (or zero-velocity note-on)
// follows. A note struck twice, by two keys that map onto it, is open twice
// until two note-offs have left. When the port closes, these are the notes
// that need an end. Its storage is fixed: the road keeps it on a receive thread.
class SoundingNotes
{
public:
    using Message = midi::RoadMessage;

    // Follows one outgoing three-byte message; other messages change nothing.
    void sent(const Message& message);
    bool isEmpty() const;
    // A note-off with velocity 0 for every note-on still open, by channel
    // and then by note, as the keyboard sends its own: a note struck twice
    // gets two.
    std::vector<Message> noteOffs() const;
    void clear() { open.fill(0); }

private:
    std::array<uint16_t, midi::channelCount * midi::noteCount> open{};
};
