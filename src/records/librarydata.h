#pragma once

#include <QString>

// One library scale. The mask is also the scale's key in the library.
struct scale_data
{
    QString Scale;   // twelve characters, 'x' in the scale, 'o' not; position 0 is the tonic
    QString Abbr1;   // group tag, a header's first caption
    QString Abbr2;   // short name, a header's second caption
    QString Title;   // full name
    QString LibBody; // description shown by the library browser
};

// Built-in library: category names, the number of filled cells in each row of
// the scale table, and the scale table itself (row c + 1 holds category c).
constexpr int resetCategoryCount = 10;
constexpr int resetCategorySlots = 16; // the names beyond resetCategoryCount are empty
constexpr int resetScaleRows = 11;
constexpr int resetScaleColumns = 13;

extern const char* const resetCatrgoryData[resetCategorySlots];
extern const int numResetScales[resetScaleRows];
extern const scale_data resetScaleData[resetScaleRows][resetScaleColumns];
