/*
 * Pixel helpers for straight-alpha ARGB32 images, used by the art groups: blank canvases, colour
 * mixing, bounds-checked setting and blending, clearing, framed plates, and seeded brushed-metal
 * grain. The helpers only read and write pixels of images they are given; none keeps any state
 * between calls. drawKeyboardArt runs every art group against one sink, and a failed smoke drawing
 * marks that sink as failed.
 */
#include "artwork.h"
#include "keyboardart_common.h"

#include <QPainter>
#include <QtGlobal>

namespace KeyArt {

QImage canvas(int w, int h)
{
    // Format_ARGB32 is not premultiplied, so blendPixel and brush can read and write plain channel
    // values directly.
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    // t is clamped, so for example t = 1.5 returns b. Each channel is rounded, so red going from 0
    // to 255 at t = 0.5 gives qRound(127.5) = 128.
    t = qBound(0.0, t, 1.0);
    auto lerp = [t](int x, int y) { return qRound(x + (y - x) * t); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(qBound(0, alpha, 255));
    return c;
}

void setPixel(QImage& img, int x, int y, const QColor& c)
{
    // Coordinates outside the image are ignored, so callers may draw past the edges.
    if (x >= 0 && y >= 0 && x < img.width() && y < img.height())
        img.setPixelColor(x, y, c);
}

void blendPixel(QImage& img, int x, int y, const QColor& c)
{
    // A fully transparent source, or a point outside the image, leaves the pixel as it is.
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height() || c.alpha() == 0)
        return;
    const QColor d = img.pixelColor(x, y);
    const double sa = c.alphaF();
    const double da = d.alphaF();
    // Source-over blending on straight alpha: the result's alpha is sa + da(1 - sa), and each
    // channel is weighted by its alpha and then divided by that result. For example,
    // half-transparent white over opaque black gives alpha 1 and red (1*0.5 + 0)/1 = 0.5.
    const double oa = sa + da * (1.0 - sa);
    if (oa <= 0.0) {
        img.setPixelColor(x, y, Qt::transparent);
        return;
    }
    auto ch = [&](double s, double dd) { return (s * sa + dd * da * (1.0 - sa)) / oa; };
    QColor o;
    o.setRgbF(ch(c.redF(), d.redF()), ch(c.greenF(), d.greenF()), ch(c.blueF(), d.blueF()), oa);
    img.setPixelColor(x, y, o);
}

void clearRect(QImage& img, const QRect& r)
{
    // The clear is limited to the image, so a rectangle lying wholly outside it changes nothing.
    const QRect c = r.intersected(img.rect());
    for (int y = c.top(); y <= c.bottom(); ++y)
        for (int x = c.left(); x <= c.right(); ++x)
            img.setPixelColor(x, y, Qt::transparent);
}

void plate(QImage& img, const QRect& r, const QColor& fill, const QColor& frame)
{
    // Every pixel is blended rather than set, so a translucent fill lets what is beneath show
    // through. Coordinates outside the image are dropped by blendPixel.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const bool edgeX = x == r.left() || x == r.right();
            const bool edgeY = y == r.top() || y == r.bottom();
            if (edgeX && edgeY) {
                // Softened corner.
                blendPixel(img, x, y, withAlpha(frame, frame.alpha() / 3));
            } else if (edgeX || edgeY) {
                blendPixel(img, x, y, frame);
            } else {
                blendPixel(img, x, y, fill);
            }
        }
    }
}

void brush(QImage& img, const QRect& r, int strength, unsigned seed)
{
    // The seed is scrambled and has one added, so seed 0 still starts the xorshift state at 1
    // rather than 0, which would stay 0.
    quint32 s = seed * 2654435761u + 1u;
    auto next = [&s]() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    };
    const QRect c = r.intersected(img.rect());
    for (int y = c.top(); y <= c.bottom(); ++y) {
        // One grain value per row, slowly wandering along it.
        int grain = int(next() % (2 * strength + 1)) - strength;
        for (int x = c.left(); x <= c.right(); ++x) {
            // About one pixel in 23 nudges the grain by -1, 0 or +1, kept within ±strength. These
            // random draws come before the alpha test, so the grain pattern does not depend on
            // which pixels are transparent.
            if (next() % 23 == 0)
                grain = qBound(-strength, grain + int(next() % 3) - 1, strength);
            const QColor d = img.pixelColor(x, y);
            // Transparent pixels are skipped, so cleared areas stay clear.
            if (d.alpha() == 0)
                continue;
            // The same offset goes to all three channels, which shifts brightness without changing
            // the hue. Alpha is kept.
            img.setPixelColor(x, y, QColor(qBound(0, d.red() + grain, 255), qBound(0, d.green() + grain, 255),
                                           qBound(0, d.blue() + grain, 255), d.alpha()));
        }
    }
}

} // namespace KeyArt

// Keys, key sheets, shines, digit strips, anchors, switches, power button,
// headers and the window backgrounds.
void drawKeyboardArt(ArtSink& sink)
{
    using namespace KeyArt;
    drawKeySheets(sink);
    drawShines(sink);
    drawDigitStrips(sink);
    drawAnchorArt(sink);
    drawPowerArt(sink);
    drawSwitchArt(sink);
    drawHeaderArt(sink);
    drawContextMenuArt(sink);
    drawCentrePanel(sink);
    drawBackgrounds(sink);
    // Only drawSmoke's result is checked here; when it returns false, the sink's failure flag is
    // latched.
    if (!drawSmoke(sink))
        sink.fail();
}
