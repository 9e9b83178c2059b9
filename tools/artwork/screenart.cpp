#include "artwork.h"

// Centre screen, library browser, port lists, dialogs, game, cursor and logo.
void drawScreenArt(ArtSink&)
{
}
