#include "records/headerdata.h"

#include <utility>

header_data::header_data(QString nameScenic1, QString nameScenic2, QString nameTonic, bool tonicOn,
                         QString tonicData, bool scaleOn, QString scaleData)
    : NameScenic1(std::move(nameScenic1))
    , NameScenic2(std::move(nameScenic2))
    , NameTonic(std::move(nameTonic))
    , TonicOn(tonicOn)
    , TonicData(std::move(tonicData))
    , ScaleOn(scaleOn)
    , ScaleData(std::move(scaleData))
{
    // The anchor fields keep their defaults: a new preset carries no stored axis position.
}

void header_data::erase()
{
    // Empty, but still playable: tonic C with only the tonic in the scale.
    *this = header_data(QString(), QString(), QStringLiteral("C"), true, QStringLiteral("C"), true,
                        QStringLiteral("xooooooooooo"));
}

void header_data::reset()
{
    // The captions are placeholders; the caller replaces them with the library's names.
    *this = header_data(QStringLiteral("ION"), QStringLiteral("Major"), QStringLiteral("C"), true,
                        QStringLiteral("C"), true, QStringLiteral("xoxoxxoxoxox"));
}

void header_data::clearNames()
{
    // C Ionian is kept so that switching the header back on gives a sensible scale.
    *this = header_data(QString(), QString(), QStringLiteral("C"), false, QStringLiteral("C"), false,
                        QStringLiteral("xoxoxxoxoxox"));
}

namespace {

header_data preset(const char* nameScenic1, const char* nameScenic2, const char* nameTonic,
                   bool tonicOn, const char* tonicData, bool scaleOn, const char* scaleData)
{
    return header_data(QString::fromUtf8(nameScenic1), QString::fromUtf8(nameScenic2),
                       QString::fromUtf8(nameTonic), tonicOn, QString::fromUtf8(tonicData), scaleOn,
                       QString::fromUtf8(scaleData));
}

} // namespace

// Slot 21 keeps its own captions for the second placeholder scale and slot 26 a pair of
// captions that no library scale carries; the headers take the library's names when built.
const header_data resetHeaderData[headerCount] = {
    preset("", "", "", false, "", false, ""), // 0
    preset("", "", "", false, "", false, ""), // 1
    preset("", "", "", false, "", false, ""), // 2
    preset("", "", "", false, "", false, ""), // 3
    preset("", "", "", false, "", false, ""), // 4
    preset("", "", "", false, "", false, ""), // 5
    preset("", "", "", false, "", false, ""), // 6
    preset("", "", "", false, "", false, ""), // 7
    preset("", "", "", false, "", false, ""), // 8
    preset("", "", "", false, "", false, ""), // 9
    preset("", "", "", false, "", false, ""), // 10
    preset("", "", "", false, "", false, ""), // 11
    preset("", "", "D#", true, "D#", false, ""), // 12
    preset("", "", "F#", true, "F#", false, ""), // 13
    preset("", "", "G", true, "G", false, ""), // 14
    preset("MAJOR", "Lydian", "C", true, "C", true, "xoxoxoxxoxox"), // 15
    preset("ZEB", "Scale1", "G", true, "G", true, "xoxooxoxoooo"), // 16
    preset("", "", "", false, "", false, ""), // 17
    preset("MINOR", "Aeol.", "", false, "", true, "xoxxoxoxxoxo"), // 18
    preset("MAJOR", "Ionian", "", false, "", true, "xoxoxxoxoxox"), // 19
    preset("MAJOR", "Lydian", "", false, "", true, "xoxoxoxxoxox"), // 20
    preset("ZEB", "Scale1", "C#", true, "C#", true, "xoxxoooxxoxo"), // 21
    preset("EXOTIC", "Iwato", "D#", true, "D#", true, "xxoooxxoooxo"), // 22
    preset("MAJOR", "Lydian", "F#", true, "F#", true, "xoxoxoxxoxox"), // 23
    preset("BLUES", "6Tone", "", false, "", true, "xooxoxxxooxo"), // 24
    preset("PENTA", "Yo", "", false, "", true, "xoxooxoxoxoo"), // 25
    preset("MyScale", "ZEB1", "D#", true, "D#", true, "xoxooxoxoooo"), // 26
    preset("MISC", "Chrom", "C", true, "C", true, "xxxxxxxxxxxx"), // 27
    preset("BEBOP", "Bep.Maj", "F#", true, "F#", true, "xoxoxxoxxxox"), // 28
    preset("MISC", "Ly.Min", "G", true, "G", true, "xoxoxoxxxoxo"), // 29
    preset("MAJOR", "Lydian", "C", true, "C", true, "xoxoxoxxoxox"), // 30
    preset("", "", "", false, "", false, ""), // 31
    preset("", "", "", false, "", false, ""), // 32
    preset("", "", "", false, "", false, ""), // 33
    preset("", "", "", false, "", false, ""), // 34
    preset("", "", "", false, "", false, ""), // 35
};
