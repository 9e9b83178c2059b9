#pragma once

#include <QString>

// Pitch names by pitch class (sharps only) and interval names by semitone.
extern const QString tonicModifierName[12];
extern const QString scaleModifierName[12];
