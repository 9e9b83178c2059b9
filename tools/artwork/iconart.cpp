// The program's icon for desktop menus and launchers: the power rocker in its
// on position, lit blue, on its bezel. One drawing serves every size and the
// scalable picture, so they cannot drift apart.
#include "iconart.h"
#include "keyboardart_common.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgGenerator>

namespace {

// The drawing's own square; every picture scales it.
constexpr int kUnit = 256;

void drawIcon(QPainter& p)
{
    // Bezel, lit from above like the one around the rocker in the window.
    QPainterPath bezel;
    bezel.addRoundedRect(QRectF(12, 12, 232, 232), 44, 44);
    QLinearGradient bezelGrad(0, 12, 0, 244);
    bezelGrad.setColorAt(0.0, Skin::edgeHighlight);
    bezelGrad.setColorAt(0.12, Skin::panelLight);
    bezelGrad.setColorAt(1.0, Skin::panelDark);
    p.setPen(QPen(QColor(0x08, 0x08, 0x0a), 4));
    p.setBrush(bezelGrad);
    p.drawPath(bezel);

    // The rocker switched on: the upper half pressed in, the lower half raised.
    const QRectF rocker(52, 34, 152, 188);
    const QColor raised(0x4a, 0x4d, 0x55);
    const QColor sunk(0x15, 0x16, 0x19);
    QLinearGradient rock(0, rocker.top(), 0, rocker.bottom());
    rock.setColorAt(0.0, sunk);
    rock.setColorAt(0.48, sunk.lighter(130));
    rock.setColorAt(0.52, raised);
    rock.setColorAt(1.0, raised.lighter(120));
    p.setPen(QPen(QColor(0x05, 0x05, 0x06), 3));
    p.setBrush(rock);
    p.drawRoundedRect(rocker, 22, 22);
    p.setPen(QPen(QColor(0x6a, 0x6e, 0x78, 150), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(rocker.left() + 18, rocker.bottom() - 12), QPointF(rocker.right() - 18, rocker.bottom() - 12));

    // The lit power symbol, large enough to read at menu size.
    const QPointF sym(128, 132);
    QRadialGradient glow(sym, 80);
    glow.setColorAt(0.0, KeyArt::withAlpha(Skin::ledBlue, 170));
    glow.setColorAt(0.55, KeyArt::withAlpha(Skin::ledBlue, 60));
    glow.setColorAt(1.0, KeyArt::withAlpha(Skin::ledBlue, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(sym, 80, 80);

    const double r = 44;
    p.setPen(QPen(QColor(0xc8, 0xe8, 0xff), 15, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(sym.x() - r, sym.y() - r, 2 * r, 2 * r), 120 * 16, 300 * 16);
    p.drawLine(QPointF(sym.x(), sym.y() - r - 8), QPointF(sym.x(), sym.y() - 6));
}

QImage iconImage(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(double(size) / kUnit, double(size) / kUnit);
    drawIcon(p);
    return img;
}

bool saveSvg(const QString& path, const QString& title)
{
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(kUnit, kUnit));
    svg.setViewBox(QRect(0, 0, kUnit, kUnit));
    svg.setTitle(title);
    svg.setDescription(QStringLiteral("The power switch, on"));
    QPainter p;
    if (!p.begin(&svg))
        return false;
    drawIcon(p);
    return p.end();
}

bool makeFolder(const QString& file)
{
    return QDir().mkpath(QFileInfo(file).absolutePath());
}

} // namespace

bool drawIconArt(const QString& themeDir, const QString& name, const QList<int>& sizes)
{
    bool ok = true;
    for (int size : sizes) {
        const QString path = QStringLiteral("%1/%2x%2/apps/%3.png").arg(themeDir).arg(size).arg(name);
        ok = makeFolder(path) && iconImage(size).save(path, "PNG") && ok;
    }
    const QString svgPath = QStringLiteral("%1/scalable/apps/%2.svg").arg(themeDir, name);
    return makeFolder(svgPath) && saveSvg(svgPath, QStringLiteral("Melvarion")) && ok;
}
