// The power rocker, the tonic and scale switches and the small floating button.
#include "keyboardart_common.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace KeyArt {
namespace {

// The rocker area of the power button, the part that takes the press.
const QRect kRocker(3, 3, 13, 25);

void powerSymbol(QPainter& p, const QPointF& centre, double r, const QColor& colour, double width)
{
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRectF arc(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    // Qt measures arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
    // starting at 120° and sweeping 300° leaves a 60° gap centred on the top, where the stroke
    // below passes through it.
    p.drawArc(arc, 120 * 16, 300 * 16);
    // The stroke starts 0.8 px above the arc's top and stops 0.3 px above the centre, so its round
    // cap crosses the gap without reaching the middle.
    p.drawLine(QPointF(centre.x(), centre.y() - r - 0.8), QPointF(centre.x(), centre.y() - 0.3));
}

// The cap is painted first and the bezel and rocker after it, so the bezel (down to y 30.5) covers
// the cap's top rows (from y 24) and only the lower part with the lamp stays visible.
QImage powerButton(bool on)
{
    QImage img = canvas(18, 63);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);

    // Cap over the black key under the switch, with the standby lamp.
    QPainterPath cap;
    cap.addRoundedRect(QRectF(4, 24, 10, 39), 2, 2);
    QLinearGradient capGrad(4, 0, 14, 0);
    capGrad.setColorAt(0.0, QColor(0x10, 0x10, 0x12));
    capGrad.setColorAt(0.2, QColor(0x34, 0x35, 0x3a));
    capGrad.setColorAt(0.8, QColor(0x22, 0x23, 0x27));
    capGrad.setColorAt(1.0, QColor(0x0c, 0x0c, 0x0e));
    p.fillPath(cap, capGrad);
    p.setPen(QPen(QColor(0x55, 0x58, 0x60), 0.8));
    p.drawLine(QPointF(5.5, 33), QPointF(5.5, 60));

    const QPointF lamp(9, 49);
    // When on, a 5 px blue glow fades to nothing, and a near-white 1.3 px core is drawn over it.
    if (on) {
        QRadialGradient glow(lamp, 5);
        glow.setColorAt(0.0, withAlpha(Skin::ledBlue.lighter(150), 255));
        glow.setColorAt(0.4, withAlpha(Skin::ledBlue, 200));
        glow.setColorAt(1.0, withAlpha(Skin::ledBlue, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(lamp, 5, 5);
        p.setBrush(QColor(0xe8, 0xf6, 0xff));
        p.drawEllipse(lamp, 1.3, 1.3);
    } else {
        // When off, the lamp is a small dark-red bead with a fainter, smaller spot set up and to
        // the left as its highlight.
        p.setPen(QPen(QColor(0x05, 0x05, 0x05), 0.8));
        p.setBrush(QColor(0x5a, 0x16, 0x12));
        p.drawEllipse(lamp, 1.8, 1.8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xc0, 0x40, 0x30, 140));
        p.drawEllipse(QPointF(lamp.x() - 0.4, lamp.y() - 0.5), 0.7, 0.7);
    }

    // Bezel around the rocker.
    QPainterPath bezel;
    bezel.addRoundedRect(QRectF(0.5, 0.5, 17, 30), 3, 3);
    QLinearGradient bezelGrad(0, 0, 0, 31);
    bezelGrad.setColorAt(0.0, Skin::edgeHighlight);
    bezelGrad.setColorAt(0.15, Skin::panelLight);
    bezelGrad.setColorAt(1.0, Skin::panelDark);
    p.fillPath(bezel, bezelGrad);
    p.setPen(QPen(QColor(0x08, 0x08, 0x0a), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bezel);

    // The rocker itself: the raised half is lit, the pressed half in shadow.
    QLinearGradient rock(0, kRocker.top(), 0, kRocker.bottom() + 1);
    const QColor raised(0x4a, 0x4d, 0x55);
    const QColor sunk(0x15, 0x16, 0x19);
    rock.setColorAt(0.0, on ? sunk : raised.lighter(120));
    rock.setColorAt(0.48, on ? sunk.lighter(130) : raised);
    rock.setColorAt(0.52, on ? raised : sunk.lighter(130));
    rock.setColorAt(1.0, on ? raised.lighter(120) : sunk);
    p.setPen(Qt::NoPen);
    p.setBrush(rock);
    p.drawRoundedRect(QRectF(kRocker.left(), kRocker.top(), kRocker.width(), kRocker.height()), 1.5, 1.5);
    p.setPen(QPen(QColor(0x6a, 0x6e, 0x78, 150), 0.8));
    // The highlight rule lies on the raised end, 1.5 px in: y 25.5 when on, 4.5 when off.
    const double ridge = on ? kRocker.bottom() - 1.5 : kRocker.top() + 1.5;
    p.drawLine(QPointF(kRocker.left() + 1.5, ridge), QPointF(kRocker.right() - 0.5, ridge));

    // The centre is x = 3 + 13 / 2 = 9.5. The symbol sits on the raised half: y 19.5 below the
    // rocker's middle (15.5) when on, and 11.5 above it when off.
    const QPointF sym(kRocker.left() + kRocker.width() / 2.0, on ? 19.5 : 11.5);
    if (on) {
        p.setPen(Qt::NoPen);
        QRadialGradient glow(sym, 6);
        glow.setColorAt(0.0, withAlpha(Skin::ledBlue, 150));
        glow.setColorAt(1.0, withAlpha(Skin::ledBlue, 0));
        p.setBrush(glow);
        p.drawEllipse(sym, 6, 6);
        powerSymbol(p, sym, 3.2, QColor(0xc8, 0xe8, 0xff), 1.2);
    } else {
        powerSymbol(p, sym, 3.2, QColor(0x9a, 0x9e, 0xa6), 1.1);
    }
    return img;
}

QImage powerPress()
{
    // Only the rocker rectangle is painted, with a dark gradient and a dimmer symbol at the
    // rocker's middle. The rest of the canvas is left as canvas() returns it.
    QImage img = canvas(18, 63);
    QPainter p(&img);
    QLinearGradient g(0, kRocker.top(), 0, kRocker.bottom() + 1);
    g.setColorAt(0.0, QColor(0x0b, 0x0c, 0x0e));
    g.setColorAt(0.5, QColor(0x1c, 0x1e, 0x22));
    g.setColorAt(1.0, QColor(0x0b, 0x0c, 0x0e));
    p.fillRect(kRocker, g);
    // Antialiasing is switched on only after fillRect, so the pressed fill keeps the rocker's
    // pixel-exact edges while the symbol is smoothed.
    p.setRenderHint(QPainter::Antialiasing, true);
    powerSymbol(p, QPointF(kRocker.left() + kRocker.width() / 2.0, 15.5), 3.2, QColor(0x5f, 0x9f, 0xdc), 1.2);
    return img;
}

QImage powerHover()
{
    QImage img = canvas(18, 63);
    const QColor dark(0x04, 0x04, 0x06, 235);
    const QRect frame(2, 3, 14, 26); // x 2 to 15, y 3 to 28
    // setPixelColor replaces the pixels rather than blending them, so every frame pixel gets
    // exactly alpha 235.
    for (int x = frame.left(); x <= frame.right(); ++x) {
        img.setPixelColor(x, frame.top(), dark);
        img.setPixelColor(x, frame.bottom(), dark);
    }
    for (int y = frame.top(); y <= frame.bottom(); ++y) {
        img.setPixelColor(frame.left(), y, dark);
        img.setPixelColor(frame.right(), y, dark);
    }
    return img;
}

// The centre is one row above the middle of the 64×64 canvas, which leaves room below for the
// shadow, offset 3 px down.
const QPointF kSwitchCentre(32, 31);

QImage switchNeutral(const QString& caption)
{
    QImage img = canvas(64, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);

    // Soft shadow on the panel.
    QRadialGradient shadow(kSwitchCentre + QPointF(1.5, 3), 30);
    // With a radius of 30, the shadow is a solid alpha 150 out to 22.5 px (0.75 × 30) and then
    // fades to zero at 30 px.
    shadow.setColorAt(0.75, QColor(0, 0, 0, 150));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setBrush(shadow);
    p.drawEllipse(kSwitchCentre + QPointF(1.5, 3), 30, 30);

    // Knurled outer ring.
    QLinearGradient ring(0, 4, 0, 60);
    ring.setColorAt(0.0, QColor(0x8a, 0x8f, 0x98));
    ring.setColorAt(0.5, QColor(0x3a, 0x3d, 0x44));
    ring.setColorAt(1.0, QColor(0x18, 0x19, 0x1c));
    p.setBrush(ring);
    p.drawEllipse(kSwitchCentre, 26, 26);
    p.setPen(QPen(QColor(0, 0, 0, 70), 1.0));
    // 72 ticks at 5° steps go once round the ring, each from radius 23.5 out to the ring's 26 px
    // edge.
    for (int i = 0; i < 72; ++i) {
        QLineF tick = QLineF::fromPolar(26, i * 5.0);
        QLineF inner = QLineF::fromPolar(23.5, i * 5.0);
        p.drawLine(kSwitchCentre + inner.p2(), kSwitchCentre + tick.p2());
    }

    // Unlit lamp ring.
    p.setPen(Qt::NoPen);
    // Three nested discs leave a blue-grey band between radius 19.5 and 21.5. This is the unlit
    // lamp ring that switchLamp's lit ring (19.8 to 21.8) lies over.
    p.setBrush(QColor(0x0a, 0x0b, 0x0d));
    p.drawEllipse(kSwitchCentre, 23, 23);
    p.setBrush(QColor(0x1e, 0x25, 0x2d));
    p.drawEllipse(kSwitchCentre, 21.5, 21.5);
    p.setBrush(QColor(0x0a, 0x0b, 0x0d));
    p.drawEllipse(kSwitchCentre, 19.5, 19.5);

    // Dished cap.
    QRadialGradient cap(kSwitchCentre + QPointF(-5, -7), 24);
    cap.setColorAt(0.0, QColor(0x5b, 0x5f, 0x68));
    cap.setColorAt(0.6, QColor(0x2c, 0x2e, 0x33));
    cap.setColorAt(1.0, QColor(0x16, 0x17, 0x1a));
    p.setBrush(cap);
    p.drawEllipse(kSwitchCentre, 18, 18);
    p.setPen(QPen(QColor(0x70, 0x75, 0x80, 120), 0.8));
    p.setBrush(Qt::NoBrush);
    // A thin light arc from 40° to 140° marks the upper rim of the cap.
    p.drawArc(QRectF(kSwitchCentre.x() - 17, kSwitchCentre.y() - 17, 34, 34), 40 * 16, 100 * 16);

    QFont f("Arial");
    f.setPixelSize(8);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    p.setFont(f);
    // The caption is written twice: first one pixel lower in translucent black as a shadow, then
    // in light grey. The 10 px box is centred on the switch's centre row.
    p.setPen(QColor(0, 0, 0, 160));
    p.drawText(QRectF(0, kSwitchCentre.y() - 5 + 1, 64, 10), Qt::AlignCenter, caption);
    p.setPen(QColor(0xb8, 0xbc, 0xc4));
    p.drawText(QRectF(0, kSwitchCentre.y() - 5, 64, 10), Qt::AlignCenter, caption);
    return img;
}

// Drawn over the neutral switch: the lamp ring lit in the state's colour.
QImage switchLamp(const QColor& colour, int strength)
{
    QImage img = canvas(64, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    // With a radius of 26, the glow is clear inside 16.1 px (0.62), peaks at 21.6 px (0.83) on the
    // ring, and is clear again at 26 px.
    QRadialGradient glow(kSwitchCentre, 26);
    glow.setColorAt(0.62, withAlpha(colour, 0));
    glow.setColorAt(0.83, withAlpha(colour, strength));
    glow.setColorAt(1.0, withAlpha(colour, 0));
    p.setBrush(glow);
    p.drawEllipse(kSwitchCentre, 26, 26);
    QPainterPath ringPath;
    ringPath.addEllipse(kSwitchCentre, 21.8, 21.8);
    // A QPainterPath fills with the odd-even rule by default, so the two ellipses give a 2 px
    // annulus rather than a disc.
    ringPath.addEllipse(kSwitchCentre, 19.8, 19.8);
    // qMin keeps the alpha within 255. For example, strength 200 gives 260, clamped to 255, while
    // 120 gives 180.
    p.fillPath(ringPath, withAlpha(colour.lighter(130), qMin(255, strength + 60)));
    // Status dot at the top of the cap.
    p.setBrush(withAlpha(colour.lighter(150), qMin(255, strength + 80)));
    // The status dot lies 12 px above the centre, inside the cap's 18 px radius.
    p.drawEllipse(kSwitchCentre + QPointF(0, -12), 1.8, 1.8);
    return img;
}

QImage openWnd(bool active)
{
    QImage img = canvas(32, 41);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath body;
    body.addRoundedRect(QRectF(1.5, 1.5, 29, 38), 4, 4);
    QLinearGradient g(0, 0, 0, 41);
    // The active look swaps in darker gradient stops and a blue frame and icon, in place of the
    // pale edge.
    g.setColorAt(0.0, active ? Skin::panelDark : Skin::panelLight);
    g.setColorAt(1.0, active ? Skin::panelMid : Skin::panelDark);
    p.fillPath(body, g);
    p.setPen(QPen(active ? Skin::ledBlue : Skin::edgeHighlight, 1.0));
    p.drawPath(body);
    const QColor icon = active ? Skin::ledBlue.lighter(130) : Skin::paleGrey;
    p.setPen(QPen(icon, 1.2));
    p.setBrush(Qt::NoBrush);
    // The icon is two overlapping window outlines. The front one is tinted at alpha 60 and has a
    // title-bar rule 2 px below its top edge.
    p.drawRect(QRectF(8.5, 12.5, 12, 10));
    p.setBrush(withAlpha(icon, 60));
    p.drawRect(QRectF(12.5, 17.5, 12, 10));
    p.drawLine(QPointF(12.5, 19.5), QPointF(24.5, 19.5));
    return img;
}

} // namespace

void drawPowerArt(ArtSink& sink)
{
    sink.save(powerButton(false), "Power/POWERBUTTONOff.png");
    sink.save(powerButton(true), "Power/POWERBUTTONOn.png");
    sink.save(powerPress(), "Power/POWERBUTTONPress.png");
    sink.save(powerHover(), "Power/POWERBUTTONHover.png");
}

void drawSwitchArt(ArtSink& sink)
{
    const QColor onColour = Skin::ledBlue;
    const QColor offColour(0xd0, 0x4a, 0x28);
    // Only the neutral faces carry their captions. The lamp overlays are identical for both
    // switches, so each one is built twice and saved under both names.
    sink.save(switchNeutral("TONIC"), "Switch/TonicSwitchNeutral.png");
    sink.save(switchNeutral("SCALE"), "Switch/ScaleSwitchNeutral.png");
    sink.save(switchLamp(onColour, 200), "Switch/TonicSwitchOn.png");
    sink.save(switchLamp(onColour, 200), "Switch/ScaleSwitchOn.png");
    // The off state uses an orange-red at strength 120, against 200 for on, so the off lamp reads
    // dimmer.
    sink.save(switchLamp(offColour, 120), "Switch/TonicSwitchOff.png");
    sink.save(switchLamp(offColour, 120), "Switch/ScaleSwitchOff.png");
    sink.save(openWnd(false), "Switch/OpenWnd.png");
    sink.save(openWnd(true), "Switch/OpenWnd_active.png");
}

} // namespace KeyArt
