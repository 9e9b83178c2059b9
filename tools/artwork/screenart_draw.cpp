/*
 * Paints the pieces of the display artwork with QPainter: newImage gives a transparent
 * premultiplied canvas, arial builds the label fonts, and the other helpers draw LCD glass,
 * engraved lines, key plates, the brushed faceplate, glowing paths and centred text onto a
 * caller's painter. Every painter helper saves the painter state on entry and restores it on
 * return. That leaves the caller's pen, brush, clipping and render hints as they were, so several
 * helpers can be layered onto one image.
 */
#include "screenart_draw.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

namespace ScreenArt {

QImage newImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared to transparent before anything is
    // drawn on it.
    image.fill(Qt::transparent);
    return image;
}

QFont arial(qreal pixelSize, bool bold, qreal letterSpacing)
{
    QFont font("Arial");
    // setPixelSize takes an int, so fractional sizes round: 8.6 becomes 9.
    font.setPixelSize(qRound(pixelSize));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    // A zero spacing leaves the font's default spacing untouched instead of forcing an absolute
    // value.
    if (letterSpacing != 0.0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

void drawGlass(QPainter& p, const QRectF& r, qreal radius)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(r, radius, radius);

    QLinearGradient fall(r.topLeft(), r.bottomLeft());
    fall.setColorAt(0.0, lcdShade);
    fall.setColorAt(0.12, lcd);
    fall.setColorAt(0.55, lcdLight);
    fall.setColorAt(1.0, lcd);
    p.fillPath(shape, fall);
    // Clipping to the rounded shape keeps the glare and recess shadows from spilling past the
    // corners.
    p.setClipPath(shape);

    // Glare: a broad pale band across the upper left, fading out to the right.
    QPainterPath band;
    const qreal w = r.width();
    const qreal h = r.height();
    band.moveTo(r.left(), r.top());
    // The band is a trapezoid 42% of the width at the top and 30% at the bottom: for w 517 it
    // reaches about x 217 at the top and 155 at the bottom.
    band.lineTo(r.left() + w * 0.42, r.top());
    band.lineTo(r.left() + w * 0.30, r.top() + h);
    band.lineTo(r.left(), r.top() + h);
    band.closeSubpath();
    QLinearGradient glare(r.topLeft(), QPointF(r.left() + w * 0.42, r.top() + h * 0.4));
    glare.setColorAt(0.0, QColor(255, 255, 255, 46));
    glare.setColorAt(0.8, QColor(255, 255, 255, 14));
    glare.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillPath(band, glare);

    // Recess: shadow falls on the glass from the top and left bezel.
    QLinearGradient top(r.topLeft(), r.topLeft() + QPointF(0, 4));
    top.setColorAt(0.0, QColor(40, 42, 36, 90));
    top.setColorAt(1.0, QColor(40, 42, 36, 0));
    // Only a 4-pixel strip is filled; the gradient fades it from alpha 90 to 0 across those
    // pixels.
    p.fillRect(QRectF(r.left(), r.top(), w, 4), top);
    QLinearGradient left(r.topLeft(), r.topLeft() + QPointF(3, 0));
    left.setColorAt(0.0, QColor(40, 42, 36, 60));
    left.setColorAt(1.0, QColor(40, 42, 36, 0));
    p.fillRect(QRectF(r.left(), r.top(), 3, h), left);

    // Clipping is turned off so the outline, stroked half a pixel inside r, is not cut along the
    // curved corners.
    p.setClipping(false);
    p.setPen(QPen(QColor(60, 62, 55, 110), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.restore();
}

void engrave(QPainter& p, const QPointF& a, const QPointF& b)
{
    p.save();
    // With antialiasing off, each 1-pixel line stays crisp; a dark line plus a pale line one pixel
    // over reads as a groove.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Only an exact vertical gets a sideways shift; every other line, diagonal included, gets its
    // pale twin one pixel lower.
    const bool vertical = qFuzzyCompare(a.x(), b.x());
    const QPointF shift = vertical ? QPointF(1, 0) : QPointF(0, 1);
    p.setPen(QPen(QColor(ink.red(), ink.green(), ink.blue(), 95), 1));
    p.drawLine(a, b);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.drawLine(a + shift, b + shift);
    p.restore();
}

void drawKeyPlate(QPainter& p, const QRectF& r, qreal radius, bool pressed)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Insetting by half a pixel puts the 1-pixel pen on pixel centres, so the border is sharp.
    const QRectF outer = r.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient body(r.topLeft(), r.bottomLeft());
    if (pressed) {
        body.setColorAt(0.0, Skin::panelDark);
        body.setColorAt(1.0, Skin::panelMid);
    } else {
        body.setColorAt(0.0, Skin::panelLight);
        body.setColorAt(1.0, Skin::panelDark);
    }
    p.setPen(QPen(Skin::ebony, 1.0));
    p.setBrush(body);
    p.drawRoundedRect(outer, radius, radius);
    // Rim light along the upper edge, or a dark lip when pushed in.
    const QRectF inner = outer.adjusted(1, 1, -1, -1);
    QPainterPath rim;
    // The rim covers only the top edge and both top corners, each corner a quadratic curve with
    // its control point at the inner corner.
    rim.moveTo(inner.left(), inner.top() + radius);
    rim.quadTo(inner.topLeft(), QPointF(inner.left() + radius, inner.top()));
    rim.lineTo(inner.right() - radius, inner.top());
    rim.quadTo(inner.topRight(), QPointF(inner.right(), inner.top() + radius));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(pressed ? QColor(0, 0, 0, 120) : QColor(Skin::edgeHighlight.red(), Skin::edgeHighlight.green(),
                                                            Skin::edgeHighlight.blue(), 200),
                  1.0));
    p.drawPath(rim);
    p.restore();
}

void drawFaceplate(QPainter& p, const QRectF& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(r.topLeft(), r.bottomLeft());
    body.setColorAt(0.0, Skin::panelMid);
    body.setColorAt(1.0, Skin::panelDark);
    p.fillRect(r, body);

    // Brushed metal: fine horizontal streaks from a fixed sequence, so the
    // picture is the same on every build.
    quint32 seed = 0x2545f491u;
    p.setRenderHint(QPainter::Antialiasing, false);
    // One streak per pixel row; the int casts truncate fractional rect edges.
    for (int y = int(r.top()); y < int(r.bottom()); ++y) {
        seed = seed * 1664525u + 1013904223u;
        // The top byte picks shade 0 to 6, so light streaks get alpha 0 to 6 and dark ones 4 to
        // 10.
        const int shade = int((seed >> 24) % 7);
        const bool light = (seed >> 8) & 1u;
        p.setPen(light ? QColor(255, 255, 255, shade) : QColor(0, 0, 0, shade + 4));
        p.drawLine(QPointF(r.left(), y + 0.5), QPointF(r.right(), y + 0.5));
    }
    p.setRenderHint(QPainter::Antialiasing);

    // Soft glare over the upper half.
    QLinearGradient sheen(r.topLeft(), QPointF(r.left() + r.width() * 0.6, r.bottom()));
    sheen.setColorAt(0.0, QColor(255, 255, 255, 22));
    sheen.setColorAt(0.5, QColor(255, 255, 255, 4));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(r, sheen);

    // Bevel: light upper-left, dark lower-right, black outline.
    const QRectF edge = r.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Skin::ebony, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(edge);
    const QRectF bevel = edge.adjusted(1, 1, -1, -1);
    p.setPen(QPen(Skin::edgeHighlight, 1));
    p.drawLine(bevel.topLeft(), bevel.topRight());
    p.drawLine(bevel.topLeft(), bevel.bottomLeft());
    p.setPen(QPen(QColor(0, 0, 0, 150), 1));
    p.drawLine(bevel.bottomLeft(), bevel.bottomRight());
    p.drawLine(bevel.topRight(), bevel.bottomRight());

    // Engraved frame that holds the content.
    const QRectF frame = r.adjusted(7.5, 7.5, -7.5, -7.5);
    p.setPen(QPen(QColor(0, 0, 0, 140), 1));
    p.drawRoundedRect(frame, 4, 4);
    p.setPen(QPen(QColor(255, 255, 255, 28), 1));
    p.drawRoundedRect(frame.translated(1, 1), 4, 4);

    // Screws in the corners, each slot at its own angle.
    const QPointF screws[4] = {QPointF(r.left() + 15, r.top() + 15), QPointF(r.right() - 15, r.top() + 15),
                               QPointF(r.left() + 15, r.bottom() - 15), QPointF(r.right() - 15, r.bottom() - 15)};
    const qreal angles[4] = {20, 75, 130, 160};
    for (int i = 0; i < 4; ++i) {
        const QPointF c = screws[i];
        QRadialGradient head(c - QPointF(1.0, 1.0), 4.0);
        head.setColorAt(0.0, Skin::paleGrey);
        head.setColorAt(1.0, Skin::panelLight);
        p.setPen(QPen(Skin::ebony, 0.8));
        p.setBrush(head);
        p.drawEllipse(c, 3.2, 3.2);
        const qreal a = qDegreesToRadians(angles[i]);
        // The slot spans 2 pixels either way horizontally and 2.4 vertically, drawn from c - d to
        // c + d through the screw centre.
        const QPointF d(std::cos(a) * 2.0, std::sin(a) * 2.4);
        p.setPen(QPen(Skin::panelDark, 0.9));
        p.drawLine(c - d, c + d);
    }
    p.restore();
}

void glow(QPainter& p, const QPainterPath& path, const QColor& colour, qreal halo)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // Four strokes go from widest (halo * 2) to narrowest (halo * 0.5), each at 12% of the
    // colour's alpha, so alpha builds up toward the path: alpha 255 gives 30 per stroke.
    for (int i = 4; i >= 1; --i) {
        QColor c = colour;
        c.setAlpha(int(colour.alpha() * 0.12));
        p.setPen(QPen(c, halo * i / 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }
    // The solid fill comes last so the shape sits crisply on top of its halo.
    p.fillPath(path, colour);
    p.restore();
}

void centredText(QPainter& p, const QRectF& r, const QString& text, const QFont& font, const QColor& colour)
{
    p.save();
    p.setFont(font);
    p.setPen(colour);
    // Qt::AlignCenter centres the text both horizontally and vertically in r.
    p.drawText(r, Qt::AlignCenter, text);
    p.restore();
}

} // namespace ScreenArt
