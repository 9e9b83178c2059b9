#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

// What the program should send for each MIDI message it receives, worked out
// from the documented behaviour alone: power switch, key mapping by tonic and
// scale, header presets on the black keys, held notes and pass-through. The
// transposition axis stays at its home place (nothing here moves it).
class MelvarionModel
{
public:
    using Bytes = std::vector<unsigned char>;

    static constexpr int powerKey = 49;

    MelvarionModel();

    // The messages that come out for one incoming message, in order.
    std::vector<Bytes> feed(const Bytes& message);

    bool power() const { return powerOn; }
    int tonic() const { return tonicIndex; }
    const std::string& scale() const { return mask; }
    int activeHeaderSlot() const { return activeSlot; }
    // Notes held by MIDI input (a note-on seen, its release not yet).
    const std::set<int>& heldNotes() const { return held; }

    // The output note of every input key 21..108 under the given tonic and
    // scale with the power on; -1 where a key plays nothing.
    static std::array<int, 128> mapping(int tonic, const std::string& mask);
    static bool isBlack(int note);
    // Header slot of a black key (0..35), -1 for any other note.
    static int slotOfKey(int note);
    static int keyOfSlot(int slot);

private:
    struct Header
    {
        bool tonicOn = false;
        int tonic = -1; // -1: no tonic name stored
        bool scaleOn = false;
        std::string mask;
    };

    void press(int note, int velocity, std::vector<Bytes>& out);
    void release(int note, std::vector<Bytes>& out);
    void activate(int slot);
    int soundFor(int note) const;

    bool powerOn = false;
    int tonicIndex = 0;
    std::string mask = "xoxoxxoxoxox";
    bool tonicSwitch = false;
    bool scaleSwitch = false;
    int activeSlot = 17;
    std::array<Header, 36> headers;
    std::set<int> held;
    std::map<int, int> sounding; // input key -> output note its press sounded
};
