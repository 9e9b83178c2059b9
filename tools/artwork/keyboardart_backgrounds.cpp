// The instrument body: the window's chassis, the overlay frames for the two
// power states, the strip above the input keys, the rules and the anchor bars.
#include "keyboardart_common.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace KeyArt {
namespace {

// The body is 952 by 480. The wells cover columns 0 to 651 and the cheek covers 652 to 681, so
// everything to the right of the cheek is plain metal.
const int kBodyW = 952;
const int kBodyH = 480;
// In window coordinates: where the output and input keyboards show through,
// and where the keyboards end on the right.
const QRect kOutputWell(0, 0, 652, 148);
// The input well covers rows 297 to 479, which reaches the bottom edge. The output well covers
// rows 0 to 147.
const QRect kInputWell(0, 297, 652, 183);
const int kCheekX = 652;

void metal(QImage& img, const QRect& r, unsigned seed)
{
    {
        // The painter is in its own scope so that it is destroyed, finishing the fill, before
        // brush reads the pixels directly.
        QPainter p(&img);
        QLinearGradient g(0, r.top(), 0, r.bottom());
        g.setColorAt(0.0, Skin::panelMid);
        g.setColorAt(1.0, Skin::panelDark);
        p.fillRect(r, g);
    }
    brush(img, r, 4, seed);
}

void screw(QPainter& p, const QPointF& c)
{
    // The gradient's centre is moved up and to the left for the highlight, and the short diagonal
    // line is the screw's slot.
    QRadialGradient g(c + QPointF(-1, -1), 3.5);
    g.setColorAt(0.0, QColor(0x9a, 0x9e, 0xa6));
    g.setColorAt(1.0, QColor(0x2a, 0x2c, 0x31));
    p.setPen(QPen(QColor(0, 0, 0, 160), 0.8));
    p.setBrush(g);
    p.drawEllipse(c, 3, 3);
    p.setPen(QPen(QColor(0x15, 0x16, 0x18), 1.0));
    p.drawLine(c + QPointF(-2, 1), c + QPointF(2, -1));
}

void lamp(QPainter& p, const QPointF& c, const QColor& colour, bool lit)
{
    p.setPen(QPen(QColor(0, 0, 0, 200), 0.8));
    // An unlit lamp shows its colour at darker(420), and only a lit lamp gets the glow and the
    // white glint.
    p.setBrush(lit ? colour : colour.darker(420));
    p.drawEllipse(c, 2.5, 2.5);
    if (lit) {
        QRadialGradient glow(c, 9);
        glow.setColorAt(0.0, withAlpha(colour, 160));
        glow.setColorAt(1.0, withAlpha(colour, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, 9, 9);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(c + QPointF(-0.6, -0.6), 0.9, 0.9);
    }
}

void legend(QPainter& p, const QPointF& at, const QString& text)
{
    QFont f("Arial");
    f.setPixelSize(8);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
    p.setFont(f);
    p.setPen(QColor(0, 0, 0, 170));
    // The text is drawn twice, first as a dark copy one pixel lower and then in light grey on top,
    // which makes it look engraved.
    p.drawText(at + QPointF(0, 1), text);
    p.setPen(QColor(0xa8, 0xad, 0xb6));
    p.drawText(at, text);
}

// The walnut end cheek to the right of the keyboards.
void cheek(QImage& img)
{
    const QRect r(kCheekX, 0, 30, kBodyH);
    // A fixed seed means the cheek grain comes out the same in every body variant.
    quint32 s = 99;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            s = s * 1103515245u + 12345u;
            // The grain lies in [0, 1]. The noise adds at most 7/40, so the mix factor peaks at
            // 0.975.
            const double grain = 0.5 + 0.5 * std::sin((x - r.left()) * 0.9 + std::sin(y * 0.045 + x * 0.2) * 2.2);
            QColor c = mix(QColor(0x2a, 0x16, 0x0c), QColor(0x4a, 0x2a, 0x16), grain * 0.8 + ((s >> 16) % 8) / 40.0);
            // The leftmost column is a dark seam, the next one a highlight, and the rightmost
            // column a shadow.
            if (x == r.left())
                c = QColor(0x0a, 0x06, 0x04);
            else if (x == r.left() + 1)
                c = c.lighter(150);
            else if (x == r.right())
                c = c.darker(180);
            img.setPixelColor(x, y, c);
        }
    }
}

// The whole body; the overlay versions leave the keyboards' wells clear.
QImage body(bool overlay, bool lit)
{
    QImage img = canvas(kBodyW, kBodyH);
    // The opaque and overlay bodies use different seeds, so their metal grain differs.
    metal(img, img.rect(), overlay ? 7 : 5);
    if (overlay) {
        // The overlay versions leave both wells transparent, while the opaque version fills them
        // with a near-black gradient.
        clearRect(img, kOutputWell);
        clearRect(img, kInputWell);
    } else {
        QPainter p(&img);
        for (const QRect& well : {kOutputWell, kInputWell}) {
            QLinearGradient g(0, well.top(), 0, well.bottom());
            g.setColorAt(0.0, QColor(0x05, 0x05, 0x07));
            g.setColorAt(1.0, QColor(0x0d, 0x0e, 0x11));
            p.fillRect(well, g);
        }
    }
    // The cheek writes its pixels directly at x 652 and beyond, past the wells, and covers the
    // metal there. It runs before the next painter opens.
    cheek(img);

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Bevels where the middle panel meets the keyboard wells.
    p.setPen(QPen(withAlpha(Skin::edgeHighlight, 220), 1.0));
    // The half-pixel offsets centre each one-pixel line on a single row: 147 + 1.5 lands on row
    // 148, just below the output well, and 296.5 and 295.5 land on the two rows above the input
    // well.
    p.drawLine(QPointF(0, kOutputWell.bottom() + 1.5), QPointF(kCheekX, kOutputWell.bottom() + 1.5));
    p.setPen(QPen(QColor(0, 0, 0, 220), 1.0));
    p.drawLine(QPointF(0, kInputWell.top() - 0.5), QPointF(kCheekX, kInputWell.top() - 0.5));
    p.setPen(QPen(QColor(0, 0, 0, 90), 1.0));
    p.drawLine(QPointF(0, kInputWell.top() - 1.5), QPointF(kCheekX, kInputWell.top() - 1.5));

    // Legends and lamps on the strips above and below the display.
    legend(p, QPointF(104, 162), "OUTPUT");
    lamp(p, QPointF(96, 159), Skin::ledYellow, lit);
    legend(p, QPointF(104, 293), "INPUT");
    lamp(p, QPointF(96, 290), Skin::ledBlue, lit);
    legend(p, QPointF(530, 293), "TRANSPOSE");
    lamp(p, QPointF(522, 290), Skin::ledGreen, lit);
    legend(p, QPointF(530, 162), "STANDBY");
    // The standby lamp is lit exactly when the other three are not.
    lamp(p, QPointF(522, 159), Skin::ledRed, !lit);

    // Both screws are centred on the 30-pixel cheek.
    screw(p, QPointF(kCheekX + 15, 160));
    screw(p, QPointF(kCheekX + 15, 286));
    return img;
}

QImage headerStrip()
{
    QImage img = canvas(900, 46);
    {
        QPainter p(&img);
        QLinearGradient g(0, 0, 0, 46);
        g.setColorAt(0.0, Skin::panelMid);
        g.setColorAt(1.0, QColor(0x17, 0x18, 0x1b));
        p.fillRect(img.rect(), g);
    }
    brush(img, img.rect(), 3, 11);
    for (int x = 0; x < img.width(); ++x) {
        // Row 0 is a bright edge, and rows 42 to 45 form the dark red felt band.
        img.setPixelColor(x, 0, withAlpha(Skin::edgeHighlight, 255));
        // Felt strip where the keys go under the panel.
        img.setPixelColor(x, 42, QColor(0x0a, 0x05, 0x05));
        img.setPixelColor(x, 43, QColor(0x4a, 0x14, 0x16));
        img.setPixelColor(x, 44, QColor(0x3a, 0x10, 0x12));
        img.setPixelColor(x, 45, QColor(0x26, 0x0a, 0x0b));
    }
    // Faint guide under each octave's first key.
    for (int k = 2; k < 52; k += 7) {
        const int x = 8 + 17 * k;
        for (int y = 36; y < 41; ++y)
            for (int dx = 0; dx < 3; ++dx)
                if (dx == 1 || y > 38)
                    blendPixel(img, x + 7 + dx, y, QColor(0xa8, 0xad, 0xb6, 60));
    }
    return img;
}

// A bright hairline between two dark ones, fading out at the ends.
QImage rule(const QColor& colour)
{
    QImage img = canvas(930, 5);
    const int alpha[5] = {110, 70, 230, 70, 110};
    for (int x = 0; x < img.width(); ++x) {
        // Alpha rises linearly over 24 pixels at each end, so x = 12 gets half strength.
        const double ends = qMin(1.0, qMin(x, img.width() - 1 - x) / 24.0);
        for (int y = 0; y < 5; ++y) {
            // Rows 0 and 4 are black, row 2 is the lightened colour and rows 1 and 3 the plain
            // colour, each with its alpha from the table.
            const QColor base = (y == 0 || y == 4) ? QColor(0, 0, 0) : (y == 2 ? colour.lighter(130) : colour);
            img.setPixelColor(x, y, withAlpha(base, int(alpha[y] * ends)));
        }
    }
    return img;
}

QImage anchorBar(const QColor& top, const QColor& bottom, bool ticksAtBottom)
{
    QImage img = canvas(900, 21);
    {
        QPainter p(&img);
        QLinearGradient g(0, 0, 0, 21);
        g.setColorAt(0.0, top);
        g.setColorAt(1.0, bottom);
        p.fillRect(img.rect(), g);
    }
    brush(img, img.rect(), 2, 23);
    for (int x = 0; x < img.width(); ++x) {
        // The top row is solid black, row 1 a soft shadow and row 20 a faint light edge.
        img.setPixelColor(x, 0, QColor(0, 0, 0, 255));
        blendPixel(img, x, 1, QColor(0, 0, 0, 90));
        blendPixel(img, x, 20, QColor(255, 255, 255, 28));
    }
    // Ticks at the key boundaries, on the side that faces the keys.
    for (int k = 0; k <= 52; ++k) {
        const int x = 8 + 17 * k;
        for (int i = 0; i < 3; ++i)
            blendPixel(img, x, ticksAtBottom ? 17 + i : 2 + i, QColor(255, 255, 255, 34));
    }
    return img;
}

} // namespace

void drawBackgrounds(ArtSink& sink)
{
    // Three body variants are saved: opaque and off, overlay and off, and overlay and on.
    sink.save(body(false, false), "Background/BG_off.png");
    sink.save(body(true, false), "Background/BG_t_off.png");
    sink.save(body(true, true), "Background/BG_t_on-CM.png");
    sink.save(headerStrip(), "INPUTheaderBG.png");
    sink.save(rule(QColor(0x3a, 0x9b, 0xff)), "hlineIn.png");
    sink.save(rule(QColor(0xff, 0xc8, 0x2e)), "hlineOut.png");
    // The input bar has its ticks at the top and the output bar has them at the bottom.
    sink.save(anchorBar(QColor(0x0c, 0x2a, 0x2c), QColor(0x08, 0x1c, 0x1e), false), "INPUTanchorbar.png");
    sink.save(anchorBar(QColor(0x2a, 0x29, 0x0e), QColor(0x1c, 0x1b, 0x09), true), "OUTPUTanchorbar.png");
}

} // namespace KeyArt
