#include "artwork.h"

// Keys, key sheets, shines, digit strips, anchors, switches, power button,
// headers and the window backgrounds.
void drawKeyboardArt(ArtSink&)
{
}
