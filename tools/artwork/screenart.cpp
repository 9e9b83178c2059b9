#include "screenart_draw.h"

// Centre screen, library browser, port lists, dialogs and the game note.
void drawScreenArt(ArtSink& sink)
{
    drawCentreArt(sink);
    drawLibraryArt(sink);
    drawPortArt(sink);
    drawDialogArt(sink);
    drawGameArt(sink);
}
