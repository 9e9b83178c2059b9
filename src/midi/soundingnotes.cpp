#include "midi/soundingnotes.h"

void SoundingNotes::sent(const Message& message)
{
    const int status = message[0];
    if (!midi::isNoteMessage(status) || !midi::isDataByte(message[1]))
        return;
    const size_t index = size_t(status & midi::channelMask) * midi::noteCount + message[1];
    notes.set(index, !midi::isNoteRelease(status, message[2]));
}

std::vector<SoundingNotes::Message> SoundingNotes::noteOffs() const
{
    std::vector<Message> offs;
    for (size_t index = 0; index < notes.size(); ++index)
        if (notes.test(index))
            offs.push_back({static_cast<unsigned char>(midi::noteOff | int(index / midi::noteCount)),
                            static_cast<unsigned char>(index % midi::noteCount), 0});
    return offs;
}
