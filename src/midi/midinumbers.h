#pragma once

#include <array>

// The MIDI numbers the program speaks: the 88-key range, the status bytes and
// the tests that decide which road a message takes.
namespace midi {

// The piano range of both drawn keyboards: A0 to C8.
constexpr int lowestKey = 21;
constexpr int highestKey = 108;
constexpr int keyCount = highestKey - lowestKey + 1;

constexpr int noteOff = 0x80;
constexpr int noteOn = 0x90;
constexpr int polyPressure = 0xA0;
constexpr int controlChange = 0xB0;
constexpr int programChange = 0xC0;
constexpr int channelPressure = 0xD0;
constexpr int pitchBend = 0xE0;
constexpr int sysExStart = 0xF0;
constexpr int timeCodeQuarterFrame = 0xF1;
constexpr int songPosition = 0xF2;
constexpr int songSelect = 0xF3;
constexpr int tuneRequest = 0xF6;
constexpr int sysExEnd = 0xF7;
constexpr int timingClock = 0xF8;
constexpr int start = 0xFA;
constexpr int continueSequence = 0xFB;
constexpr int stop = 0xFC;
constexpr int activeSensing = 0xFE;
constexpr int systemReset = 0xFF;
// Status bytes from here up are real-time messages, which may appear anywhere,
// even inside a SysEx, without ending it.
constexpr int firstRealTime = 0xF8;

constexpr int statusMask = 0xF0;
constexpr int channelMask = 0x0F;
constexpr int dataMask = 0x7F;
constexpr int channelCount = 16;
constexpr int noteCount = 128;
// The messages the road acts on: status and two data bytes.
constexpr int roadMessageLength = 3;
using RoadMessage = std::array<unsigned char, roadMessageLength>;

// Outgoing notes carry this velocity when a mouse click played them.
constexpr int clickVelocity = 75;

constexpr bool isKey(int note)
{
    return note >= lowestKey && note <= highestKey;
}

constexpr bool isStatusByte(int byte)
{
    return (byte & 0x80) != 0;
}

constexpr bool isDataByte(int byte)
{
    return byte >= 0 && byte <= dataMask;
}

constexpr bool isRealTime(int byte)
{
    return byte >= firstRealTime && byte <= 0xFF;
}

// C#, D#, F#, G# and A# of every octave.
constexpr bool isBlackKey(int note)
{
    const int degree = note % 12;
    return degree == 1 || degree == 3 || degree == 6 || degree == 8 || degree == 10;
}

// A note-on or note-off of any channel.
constexpr bool isNoteMessage(int status)
{
    return (status & 0xE0) == noteOff;
}

// A note-on or note-off of channel 1: these play the input keyboard and are
// never passed through.
constexpr bool isChannelOneNote(int status)
{
    return (status | 0x10) == noteOn;
}

// A note-off, or a note-on with velocity 0, of any channel.
constexpr bool isNoteRelease(int status, int velocity)
{
    return (status & statusMask) == noteOff || ((status & statusMask) == noteOn && velocity == 0);
}

} // namespace midi
