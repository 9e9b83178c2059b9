/*
 * Models what the program under test should emit for each three-byte MIDI message. feed filters
 * note messages on keys 21..108 and tracks which keys are held. It sends channel-1 presses to
 * press, which toggles power, switches header slots on black keys or sounds a mapped note. Each
 * release ends the note its press recorded in sounding. mapping lays out the white keys from
 * tonicIndex and mask, and activate swaps that state with the 36 per-slot headers.
 */
#include "melvarionmodel.h"

namespace {

struct Preset
{
    int slot;
    const char* tonic; // "" for none
    const char* mask;  // "" for none
};

// The presets that carry a tonic or a scale; every other slot is empty.
const Preset presets[] = {
    {12, "D#", ""},
    {13, "F#", ""},
    {14, "G", ""},
    {15, "C", "xoxoxoxxoxox"},
    {16, "G", "xoxooxoxoooo"},
    {18, "", "xoxxoxoxxoxo"},
    {19, "", "xoxoxxoxoxox"},
    {20, "", "xoxoxoxxoxox"},
    {21, "C#", "xoxxoooxxoxo"},
    {22, "D#", "xxoooxxoooxo"},
    {23, "F#", "xoxoxoxxoxox"},
    {24, "", "xooxoxxxooxo"},
    {25, "", "xoxooxoxoxoo"},
    {26, "D#", "xoxooxoxoooo"},
    {27, "C", "xxxxxxxxxxxx"},
    {28, "F#", "xoxoxxoxxxox"},
    {29, "G", "xoxoxoxxxoxo"},
    {30, "C", "xoxoxoxxoxox"},
};

// Returns 0..11 for a sharp-spelled name and -1 for anything else, including the empty tonic of a
// preset.
int pitchIndex(const std::string& name)
{
    static const char* names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    for (int i = 0; i < 12; ++i)
        if (name == names[i])
            return i;
    return -1;
}

} // namespace

MelvarionModel::MelvarionModel()
{
    for (const Preset& preset : presets) {
        Header& header = headers[size_t(preset.slot)];
        header.tonic = pitchIndex(preset.tonic);
        // A preset without a tonic name gets -1, so its tonic switch starts off; an empty mask
        // likewise leaves the scale switch off.
        header.tonicOn = header.tonic >= 0;
        header.mask = preset.mask;
        header.scaleOn = !header.mask.empty();
    }
}

bool MelvarionModel::isBlack(int note)
{
    switch (note % 12) {
    case 1: case 3: case 6: case 8: case 10:
        return true;
    default:
        return false;
    }
}

// Slots climb the black keys from 22: slot 1 is 12+13 = 25, slot 6 is 24+13 = 37, slot 12 is 36+15
// = 51 and slot 35 is 84+22 = 106.
int MelvarionModel::keyOfSlot(int slot)
{
    if (slot == 0)
        return 22;
    static const int inOctave[] = {13, 15, 18, 20, 22};
    return 12 * ((slot - 1) / 5 + 1) + inOctave[(slot - 1) % 5];
}

int MelvarionModel::slotOfKey(int note)
{
    for (int slot = 0; slot < 36; ++slot)
        if (keyOfSlot(slot) == note)
            return slot;
    return -1;
}

std::array<int, 128> MelvarionModel::mapping(int tonic, const std::string& mask)
{
    std::array<int, 128> result;
    result.fill(-1);
    std::vector<int> scaleNotes; // ascending notes 21..108 of the scale
    for (int n = 21; n <= 108; ++n) {
        const int degree = ((n - tonic) % 12 + 12) % 12;
        // Degree 0 always counts, so the first mask character is never read.
        if (degree == 0 || mask[size_t(degree)] == 'x')
            scaleNotes.push_back(n);
    }
    std::vector<int> whites;
    for (int n = 21; n <= 108; ++n)
        if (!isBlack(n))
            whites.push_back(n);

    // C4 plays the tonic in its own octave; the white keys on each side walk
    // through the scale one note per key.
    const int pivot = 60 + tonic;
    // The pivot is in 60..71 and has degree 0, so this search always finds it.
    size_t pivotPos = 0;
    while (scaleNotes[pivotPos] != pivot)
        ++pivotPos;
    size_t c4 = 0;
    while (whites[c4] != 60)
        ++c4;
    for (size_t w = 0; w < whites.size(); ++w) {
        // White keys step through the scale relative to C4. With tonic 3 and the default mask, key
        // 62 is one white key above 60, so it gets the scale note after 63, which is 65. Keys
        // beyond either end of the list stay -1.
        const long pos = long(pivotPos) + (long(w) - long(c4));
        if (pos >= 0 && pos < long(scaleNotes.size()))
            result[size_t(whites[w])] = scaleNotes[size_t(pos)];
    }
    return result;
}

int MelvarionModel::soundFor(int note) const
{
    // With the power off, every key sounds itself, black keys included.
    if (!powerOn)
        return note;
    if (isBlack(note))
        return -1;
    return mapping(tonicIndex, mask)[size_t(note)];
}

void MelvarionModel::activate(int slot)
{
    if (slot < 0 || slot == activeSlot)
        return;
    // The outgoing slot keeps the live switches and mask, so a later activate of it can load them
    // back.
    Header& former = headers[size_t(activeSlot)];
    former.tonicOn = tonicSwitch;
    former.tonic = tonicSwitch ? tonicIndex : -1;
    former.scaleOn = scaleSwitch;
    former.mask = mask;

    activeSlot = slot;
    // With the power off, only the slot number changes and the new header is not loaded.
    if (!powerOn)
        return;
    Header& header = headers[size_t(slot)];
    tonicSwitch = header.tonicOn;
    // A header without a stored tonic or a 12-character mask keeps the current one. Slot 12 (key
    // 51), for example, sets D# but keeps the default mask.
    if (header.tonicOn && header.tonic >= 0)
        tonicIndex = header.tonic;
    scaleSwitch = header.scaleOn;
    if (header.scaleOn && header.mask.size() == 12)
        mask = header.mask;
}

void MelvarionModel::press(int note, int velocity, std::vector<Bytes>& out)
{
    // The power key toggles power in either state and never reaches activate.
    if (note == powerKey && isBlack(note)) {
        powerOn = !powerOn;
        return;
    }
    if (powerOn && isBlack(note)) {
        activate(slotOfKey(note));
        return;
    }
    const int sound = soundFor(note);
    if (sound < 0)
        return;
    sounding[note] = sound;
    out.push_back({0x90, static_cast<unsigned char>(sound), static_cast<unsigned char>(velocity)});
}

void MelvarionModel::release(int note, std::vector<Bytes>& out)
{
    // A release ends exactly what its press sounded, whatever changed meanwhile.
    const auto it = sounding.find(note);
    if (it == sounding.end())
        return;
    out.push_back({0x80, static_cast<unsigned char>(it->second), 0});
    sounding.erase(it);
}

std::vector<MelvarionModel::Bytes> MelvarionModel::feed(const Bytes& message)
{
    std::vector<Bytes> out;
    if (message.size() != 3)
        return out;
    const int status = message[0];
    const int note = message[1];
    const int velocity = message[2];

    // Matches note-off and note-on on any channel, status 0x80 to 0x9F.
    if ((status & 0xE0) == 0x80 && note >= 21 && note <= 108) {
        const bool isHeld = held.count(note) > 0;
        // Only a channel-1 note-on with nonzero velocity presses, and a repeated note-on of a held
        // key is ignored.
        if (!isHeld && velocity != 0 && status == 0x90) {
            press(note, velocity, out);
            held.insert(note);
        } else if (isHeld && ((status & 0xF0) == 0x80 || velocity == 0)) {
            release(note, out);
            held.erase(note);
        }
    }
    // Channel-1 note messages are consumed. Everything else, including notes on other channels, is
    // echoed after any output of its own.
    if ((status | 0x10) != 0x90)
        out.push_back(message);
    return out;
}
