/*
 * Defines the two name tables declared in the header, each holding twelve entries indexed 0 to 11:
 * pitch classes from C for the tonic names, semitones above the tonic for the interval names.
 */
#include "records/tonickeydata.h"

const QString tonicModifierName[12] = {
    QStringLiteral("C"),  QStringLiteral("C#"), QStringLiteral("D"),  QStringLiteral("D#"),
    QStringLiteral("E"),  QStringLiteral("F"),  QStringLiteral("F#"), QStringLiteral("G"),
    QStringLiteral("G#"), QStringLiteral("A"),  QStringLiteral("A#"), QStringLiteral("B"),
};

// Entry 0 names the hidden first-degree key that the window's constructor makes.
const QString scaleModifierName[12] = {
    QStringLiteral("P1"), QStringLiteral("m2"), QStringLiteral("M2"), QStringLiteral("m3"),
    QStringLiteral("M3"), QStringLiteral("P4"), QStringLiteral("^"),  QStringLiteral("P5"),
    QStringLiteral("m6"), QStringLiteral("M6"), QStringLiteral("m7"), QStringLiteral("M7"),
};
