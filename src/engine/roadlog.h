#pragma once

#include <cstdint>

class ResizableItem;

// The debug lines of a key press and release. Formatting a line and queueing
// it for the terminal allocate and lock, which the MIDI road must not do on a
// receive thread: the road notes a fixed record instead, and the window's
// thread writes the lines, as they always read, once the road is quiet.
// Whoever is on the road notes; the window's thread writes while it holds
// the road, so the records need no lock of their own.
class RoadLog
{
public:
    enum Line : uint8_t { pushKey, pushKeyMapping, pushKeyDeactive, releaseKey };

    static void note(Line line, const ResizableItem* key, int value = 0);
    // Before any receive thread runs: its storage is made ready.
    static void prepare();
    // Window's thread: writes every line noted so far, in order.
    static void write();
    static bool pending();
};
