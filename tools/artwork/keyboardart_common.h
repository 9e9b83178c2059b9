#pragma once

#include "artwork.h"

#include <QColor>
#include <QImage>
#include <QRect>

// Small drawing helpers shared by the keyboard, panel and control pictures.
namespace KeyArt {

QImage canvas(int w, int h);
QColor mix(const QColor& a, const QColor& b, double t);
QColor withAlpha(QColor c, int alpha);
// Source-over blend of one pixel; outside the image it does nothing.
void blendPixel(QImage& img, int x, int y, const QColor& c);
void setPixel(QImage& img, int x, int y, const QColor& c);
void clearRect(QImage& img, const QRect& r);
// Rounded box with a one-pixel frame, drawn without antialiasing at the corners
// beyond a single softened pixel so that it stays crisp at small sizes.
void plate(QImage& img, const QRect& r, const QColor& fill, const QColor& frame);
// Faint horizontal grain, the look of brushed metal.
void brush(QImage& img, const QRect& r, int strength, unsigned seed);

// The pixel digits: 8 rows high, drawn in the cells of the digit strips.
// key is -1 for the minus sign or 0 to 9.
QRect glyphCell(int key);
// Alpha pattern (0..255) of one glyph, rows x columns, cell width wide.
QImage glyph(int key, const QColor& colour, int maxAlpha, bool sevenRows = false);

void drawKeySheets(ArtSink& sink);
void drawShines(ArtSink& sink);
void drawDigitStrips(ArtSink& sink);
void drawAnchorArt(ArtSink& sink);
void drawPowerArt(ArtSink& sink);
void drawSwitchArt(ArtSink& sink);
void drawHeaderArt(ArtSink& sink);
void drawContextMenuArt(ArtSink& sink);
void drawCentrePanel(ArtSink& sink);
void drawBackgrounds(ArtSink& sink);
bool drawSmoke(ArtSink& sink);

} // namespace KeyArt
