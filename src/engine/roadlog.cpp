/*
 * A fixed ring of debug records that the road fills through note and the window's thread empties
 * through write, oldest first. When the ring is full, note drops the record and only counts it, so
 * noting never grows the storage; prepare touches the pages before any receive thread runs.
 * pending stays true while records or a drop count remain.
 */
#include "engine/roadlog.h"

#include "engine/resizableitem.h"
#include "midi/realtime.h"

#include <QDebug>

#include <array>

namespace {

struct Record
{
    RoadLog::Line line;
    const ResizableItem* key;
    int value;
};

// A few seconds of a flood; what does not fit is counted.
constexpr size_t capacity = 8192;
std::array<Record, capacity> records;
size_t first = 0;
size_t count = 0;
uint64_t dropped = 0;

} // namespace

void RoadLog::note(Line line, const ResizableItem* key, int value)
{
    if (count == capacity) {
        ++dropped;
        return;
    }
    // The slot after the newest record wraps round: with first at 8190 and count 5, the record
    // goes to (8190 + 5) % 8192 = 3.
    records[(first + count) % capacity] = Record{line, key, value};
    ++count;
}

void RoadLog::prepare()
{
    realtime::touchPages(records.data(), sizeof records);
}

bool RoadLog::pending()
{
    return count != 0 || dropped != 0;
}

void RoadLog::write()
{
    while (count != 0) {
        const Record record = records[first];
        first = (first + 1) % capacity;
        --count;
        // The key's note, name and sprite size are read when the line is written, not when it was
        // noted, so the line shows the key as it is now.
        const ResizableItem* key = record.key;
        switch (record.line) {
        case pushKey:
            qDebug() << "Push key:" << key->keyNote() << key->keyName();
            break;
        case pushKeyMapping:
            qDebug() << "ResizableItem::pushKey :: mainPixIn" << record.value;
            break;
        case pushKeyDeactive:
            qDebug() << "ResizableItem::pushKey :: deactive" << key->spriteDeactive.size();
            break;
        case releaseKey:
            qDebug() << "Release key:" << key->keyNote() << key->keyName();
            break;
        }
    }
    // The drop count is written after the kept lines and then cleared, so it covers only the
    // records lost since the last write.
    if (dropped != 0) {
        qDebug() << "Road debug lines dropped:" << dropped;
        dropped = 0;
    }
}
