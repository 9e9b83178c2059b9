/*
 * Counts open notes in one flat array indexed by channel times 128 plus note: sent() raises or
 * lowers a count, and noteOffs() turns each count into that many note-offs.
 */
#include "midi/soundingnotes.h"

#include <algorithm>
#include <limits>

void SoundingNotes::sent(const Message& message)
{
    const int status = message[0];
    if (!midi::isNoteMessage(status) || !midi::isDataByte(message[1]))
        return;
    uint16_t& count = open[size_t(status & midi::channelMask) * midi::noteCount + message[1]];
    if (midi::isNoteRelease(status, message[2])) {
        if (count > 0)
            --count;
    } else if (count < std::numeric_limits<uint16_t>::max()) {
        ++count;
    }
}

bool SoundingNotes::isEmpty() const
{
    return std::all_of(open.begin(), open.end(), [](uint16_t count) { return count == 0; });
}

std::vector<SoundingNotes::Message> SoundingNotes::noteOffs() const
{
    std::vector<Message> offs;
    for (size_t index = 0; index < open.size(); ++index)
        for (uint16_t n = 0; n < open[index]; ++n)
            offs.push_back({static_cast<unsigned char>(midi::noteOff | int(index / midi::noteCount)),
                            static_cast<unsigned char>(index % midi::noteCount), 0});
    return offs;
}
