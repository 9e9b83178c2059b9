#pragma once

// Shared colours and drawing helpers of the display pictures.
#include "artwork.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace ScreenArt {

// The centre display is a backlit liquid-crystal glass: the program writes
// its lists and texts on it in dark ink (#575450), a selected row in pale ink
// (#c1c0b3) on a dark bar, and covers scrolled-away credits with a strip of
// the glass colour itself, so the glass matches that strip.
const QColor lcd(200, 203, 192);
const QColor lcdLight(216, 219, 208);
const QColor lcdShade(176, 179, 166);
const QColor ink(0x57, 0x54, 0x50);
const QColor inkFaint(0x89, 0x88, 0x7f);
const QColor inkPale(0xc1, 0xc0, 0xb3);
const QColor inkBar(0x47, 0x46, 0x40);
const QColor inkBarLight(0x66, 0x65, 0x5c);

// Marks of the game note, written in ink like the line through three.
const QColor noughtInk(48, 62, 128);
const QColor crossInk(128, 40, 58);

QImage newImage(int width, int height);
QFont arial(qreal pixelSize, bool bold = false, qreal letterSpacing = 0.0);

// The glass of the display: a faint vertical light fall-off with a soft
// diagonal glare, recessed by a thin shadow along the top and left edges.
void drawGlass(QPainter& p, const QRectF& r, qreal radius);

// A thin engraved line on the glass, from a to b.
void engrave(QPainter& p, const QPointF& a, const QPointF& b);

// A small dark hardware key beside the display; pressed sinks it.
void drawKeyPlate(QPainter& p, const QRectF& r, qreal radius, bool pressed);

// The dark brushed faceplate of the dialogs, with a bevel and four screws.
void drawFaceplate(QPainter& p, const QRectF& r);

// Fills a path with a backlit colour and a soft halo around it.
void glow(QPainter& p, const QPainterPath& path, const QColor& colour, qreal halo);

// Text centred in r.
void centredText(QPainter& p, const QRectF& r, const QString& text, const QFont& font, const QColor& colour);

} // namespace ScreenArt

void drawCentreArt(ArtSink& sink);
void drawLibraryArt(ArtSink& sink);
void drawPortArt(ArtSink& sink);
void drawDialogArt(ArtSink& sink);
void drawGameArt(ArtSink& sink);
