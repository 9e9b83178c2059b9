#pragma once

// The MIDI numbers the program speaks: the 88-key range, the status bytes and
// the tests that decide which road a message takes.
namespace midi {

// The piano range of both drawn keyboards: A0 to C8.
constexpr int lowestKey = 21;
constexpr int highestKey = 108;
constexpr int keyCount = highestKey - lowestKey + 1;

constexpr int noteOff = 0x80;
constexpr int noteOn = 0x90;
constexpr int controlChange = 0xB0;
constexpr int sysExStart = 0xF0;
constexpr int sysExEnd = 0xF7;
// Status bytes from here up are real-time messages, which may appear anywhere,
// even inside a SysEx, without ending it.
constexpr int firstRealTime = 0xF8;

constexpr int statusMask = 0xF0;
constexpr int channelMask = 0x0F;
constexpr int dataMask = 0x7F;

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
