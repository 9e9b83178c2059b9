#include "records/librarydata.h"

namespace {

scale_data builtIn(const char* scale, const char* abbr1, const char* abbr2, const char* title,
                   const char* body)
{
    // The texts are UTF-8; decode them as such whatever the string defaults are.
    return { QString::fromUtf8(scale), QString::fromUtf8(abbr1), QString::fromUtf8(abbr2),
             QString::fromUtf8(title), QString::fromUtf8(body) };
}

const char lydianText[] =
    "The Lydian scale. Example: none yet";

const char ionianText[] =
    "The Ionian scale. Example: none yet";

const char mixolydianText[] =
    "The Mixolydian scale. Example: none yet";

const char dorianText[] =
    "The Dorian scale. Example: none yet";

const char aeolianText[] =
    "The Aeolian scale. Example: none yet";

const char phrygianText[] =
    "The Phrygian scale. Example: none yet";

const char locrianText[] =
    "The Locrian scale. Example: none yet";

const char lydianAugmentedText[] =
    "The Lydian Augmented scale. Example: none yet";

const char lydianDominantText[] =
    "The Lydian Dominant scale. Example: none yet";

const char fifthModeText[] =
    "The Fifth Mode scale. Example: none yet";

const char melodicMinorAscendingText[] =
    "The Melodic Minor (ascending) scale. Example: none yet";

const char locrian2Text[] =
    "The Locrian #2 scale. Example: none yet";

const char phrygian6Text[] =
    "The Phrygian #6 scale. Example: none yet";

const char alteredText[] =
    "The Altered scale. Example: none yet";

const char wholeToneText[] =
    "The Whole Tone scale. Example: none yet";

const char diminishedWholeHalfToneText[] =
    "The Diminished Whole-/Half Tone scale. Example: none yet";

const char diminishedHalfWholeToneText[] =
    "The Diminished Half-/Whole Tone scale. Example: none yet";

const char manGongText[] =
    "The Man Gong scale. Example: none yet";

const char minorPentatonicText[] =
    "The Minor Pentatonic scale. Example: none yet";

const char suspendedPentatonicText[] =
    "The Suspended Pentatonic scale. Example: none yet";

const char yoText[] =
    "The Yo scale. Example: none yet";

const char dominantPentatonicText[] =
    "The Dominant Pentatonic scale. Example: none yet";

const char majorPentatonicText[] =
    "The Major Pentatonic scale. Example: none yet";

const char bluesText[] =
    "The Blues scale. Example: none yet";

const char bebopDominantText[] =
    "The Bebop Dominant scale. Example: none yet";

const char bebopMajorText[] =
    "The Bebop Major scale. Example: none yet";

const char bebopMelodicMinorText[] =
    "The Bebop Melodic Minor scale. Example: none yet";

const char bebopMinorText[] =
    "The Bebop Minor scale. Example: none yet";

const char harmonicMajorText[] =
    "The Harmonic Major scale. Example: none yet";

const char harmonicMinorText[] =
    "The Harmonic Minor scale. Example: none yet";

const char doubleHarmonicMajorText[] =
    "The Double Harmonic Major scale. Example: none yet";

const char hungarianMajorText[] =
    "The Hungarian Major scale. Example: none yet";

const char prometheusText[] =
    "The Prometheus scale. Example: none yet";

const char majorLocrianText[] =
    "The Major Locrian scale. Example: none yet";

const char hungarianGypsyText[] =
    "The Hungarian Gypsy scale. Example: none yet";

const char traditionalJapaneseText[] =
    "The Traditional Japanese scale. Example: none yet";

const char iwatoText[] =
    "The Iwato scale. Example: none yet";

const char enigmaticText[] =
    "The Enigmatic scale. Example: none yet";

const char phrygianDominantText[] =
    "The Phrygian Dominant scale. Example: none yet";

const char orientalText[] =
    "The Oriental scale. Example: none yet";

const char balinesePelogText[] =
    "The Balinese Pelog scale. Example: none yet";

const char neapolitanMajorText[] =
    "The Neapolitan Major scale. Example: none yet";

const char neapolitanMinorText[] =
    "The Neapolitan Minor scale. Example: none yet";

const char eightToneSpanishText[] =
    "The Eight-tone Spanish scale. Example: none yet";

const char augmentedText[] =
    "The Augmented scale. Example: none yet";

const char lydianMinorText[] =
    "The Lydian Minor scale. Example: none yet";

const char chromaticText[] =
    "The Chromatic scale. Example: none yet";

} // namespace

const char* const resetCatrgoryData[resetCategorySlots] = {
    "1 - Major Scale Modes",
    "2 - Melodic Minor Modes",
    "3 - Symmetric Scales",
    "4 - Pentatonic Scales",
    "5 - Blues Scales",
    "6 - Bebop Scales",
    "7 - Harmonic Scales",
    "8 - Exotic Scales",
    "9 - Miscellaneous",
    "10 - User Scales",
    // Spare slots for further built-in categories; nothing reads them.
    "", "", "", "", "", "",
};

const int numResetScales[resetScaleRows] = { 0, 7, 7, 3, 6, 1, 4, 3, 13, 6, 0 };

// Row c + 1 holds category c in display order; row 0 and the user row stay empty.
const scale_data resetScaleData[resetScaleRows][resetScaleColumns] = {
    {},
    {
        builtIn("xoxoxoxxoxox", "MAJOR", "Lydian", "Lydian", lydianText),
        builtIn("xoxoxxoxoxox", "MAJOR", "Ionian", "Ionian", ionianText),
        builtIn("xoxoxxoxoxxo", "MAJOR", "Mixol", "Mixolydian", mixolydianText),
        builtIn("xoxxoxoxoxxo", "MINOR", "Dorian", "Dorian", dorianText),
        builtIn("xoxxoxoxxoxo", "MINOR", "Aeol.", "Aeolian", aeolianText),
        builtIn("xxoxoxoxxoxo", "MINOR", "Phryg.", "Phrygian", phrygianText),
        builtIn("xxoxoxxoxoxo", "MINOR", "Locr.", "Locrian", locrianText),
    },
    {
        builtIn("xoxoxoxoxxox", "Mel.MIN", "Ly.Aug", "Lydian Augmented", lydianAugmentedText),
        builtIn("xoxoxoxxoxxo", "Mel.MIN", "Ly.Dom", "Lydian Dominant", lydianDominantText),
        builtIn("xoxoxxoxxoxo", "Mel.MIN", "5thMode", "Fifth Mode", fifthModeText),
        builtIn("xoxxoxoxoxox", "Mel.MIN", "Asc.(+)", "Melodic Minor (ascending)", melodicMinorAscendingText),
        builtIn("xoxxoxxoxoxo", "Mel.MIN", "Locr#2", "Locrian #2", locrian2Text),
        builtIn("xxoxoxoxoxxo", "Mel.MIN", "Phry#6", "Phrygian #6", phrygian6Text),
        builtIn("xxoxxoxoxoxo", "Mel.MIN", "Altered", "Altered", alteredText),
    },
    {
        builtIn("xoxoxoxoxoxo", "SYMM", "WholeT.", "Whole Tone", wholeToneText),
        builtIn("xoxxoxxoxxox", "SYMM", "Dim.WH", "Diminished Whole-/Half Tone", diminishedWholeHalfToneText),
        builtIn("xxoxxoxxoxxo", "SYMM", "Dim.HW", "Diminished Half-/Whole Tone", diminishedHalfWholeToneText),
    },
    {
        builtIn("xooxoxooxoxo", "PENTA", "MGong", "Man Gong", manGongText),
        builtIn("xooxoxoxooxo", "PENTA", "Min.Pt", "Minor Pentatonic", minorPentatonicText),
        builtIn("xoxooxoxooxo", "PENTA", "Susp.Pt", "Suspended Pentatonic", suspendedPentatonicText),
        builtIn("xoxooxoxoxoo", "PENTA", "Yo", "Yo", yoText),
        builtIn("xoxoxooxooxo", "PENTA", "Dom.Pt", "Dominant Pentatonic", dominantPentatonicText),
        builtIn("xoxoxooxoxoo", "PENTA", "Maj.Pt", "Major Pentatonic", majorPentatonicText),
    },
    {
        builtIn("xooxoxxxooxo", "BLUES", "6Tone", "Blues", bluesText),
    },
    {
        builtIn("xoxoxxoxoxxx", "BEBOP", "Bep.Dom", "Bebop Dominant", bebopDominantText),
        builtIn("xoxoxxoxxxox", "BEBOP", "Bep.Maj", "Bebop Major", bebopMajorText),
        builtIn("xoxxoxoxxxox", "BEBOP", "Mel.Min", "Bebop Melodic Minor", bebopMelodicMinorText),
        builtIn("xoxxxxoxoxxo", "BEBOP", "Bep.Minor", "Bebop Minor", bebopMinorText),
    },
    {
        builtIn("xoxoxxoxxoox", "HARM", "Major", "Harmonic Major", harmonicMajorText),
        builtIn("xoxxoxoxxoox", "HARM", "Minor", "Harmonic Minor", harmonicMinorText),
        builtIn("xxooxxoxxoox", "HARM", "2xMaj", "Double Harmonic Major", doubleHarmonicMajorText),
    },
    {
        builtIn("xooxxoxxoxxo", "EXOTIC", "Hun.Maj", "Hungarian Major", hungarianMajorText),
        builtIn("xoxoxoxooxxo", "EXOTIC", "Promth.", "Prometheus", prometheusText),
        builtIn("xoxoxxxoxoxo", "EXOTIC", "MajLocr", "Major Locrian", majorLocrianText),
        builtIn("xoxxooxxxoox", "EXOTIC", "H.Gypsy", "Hungarian Gypsy", hungarianGypsyText),
        builtIn("xxoooxoxooxo", "EXOTIC", "Trad.Jap", "Traditional Japanese", traditionalJapaneseText),
        builtIn("xxoooxxoooxo", "EXOTIC", "Iwato", "Iwato", iwatoText),
        builtIn("xxooxoxoxoxx", "EXOTIC", "Enigma", "Enigmatic", enigmaticText),
        builtIn("xxooxxoxxoxo", "EXOTIC", "PhrygDom", "Phrygian Dominant", phrygianDominantText),
        builtIn("xxooxxxooxxo", "EXOTIC", "Orient", "Oriental", orientalText),
        builtIn("xxoxooxxxoxo", "EXOTIC", "Bal.Pel", "Balinese Pelog", balinesePelogText),
        builtIn("xxoxoxoxoxox", "EXOTIC", "Neap.Maj", "Neapolitan Major", neapolitanMajorText),
        builtIn("xxoxoxoxxoox", "EXOTIC", "Neap.Min", "Neapolitan Minor", neapolitanMinorText),
        builtIn("xxoxxxxoxoxo", "EXOTIC", "8.Span", "Eight-tone Spanish", eightToneSpanishText),
    },
    {
        builtIn("xoxooxoxoooo", "ZEB", "Scale1", "ZEB 2 Scale Name", "ZEB 2 Scale Description Text"),
        builtIn("xoxxoooxxoxo", "ZEB", "Scale2", "ZEB 1 Scale Name", "ZEB 1 Scale Description Text"),
        builtIn("xooxxooxxoox", "MISC", "Augm.", "Augmented", augmentedText),
        builtIn("xoxoxoxxxoxo", "MISC", "Ly.Min", "Lydian Minor", lydianMinorText),
        builtIn("xxxxxxxxxxxx", "MISC", "Chrom", "Chromatic", chromaticText),
        builtIn("xooooooooooo", "MISC", "Oct.", "Octaves Only", "..."),
    },
    {},
};
