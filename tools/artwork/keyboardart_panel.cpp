// The centre display: its glass panel with the printed tonic and scale
// keyboards, the lit tonic keys drawn over it and the blank key canvases.
#include "keyboardart_common.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace KeyArt {
namespace {

struct TonicKey
{
    QRect sheet; // place in the tonic key picture
    QPoint item; // where the key item stands on the panel
    bool black;
};

const TonicKey kTonicKeys[12] = {
    {QRect(1, 0, 16, 50), QPoint(15, 50), false},  {QRect(18, 0, 7, 26), QPoint(28, 50), true},
    {QRect(26, 0, 16, 50), QPoint(37, 50), false}, {QRect(43, 0, 7, 26), QPoint(54, 50), true},
    {QRect(51, 0, 16, 50), QPoint(58, 50), false}, {QRect(68, 0, 16, 50), QPoint(80, 50), false},
    {QRect(85, 0, 7, 26), QPoint(93, 50), true},   {QRect(93, 0, 16, 50), QPoint(102, 50), false},
    {QRect(110, 0, 7, 26), QPoint(119, 50), true}, {QRect(118, 0, 16, 50), QPoint(126, 50), false},
    {QRect(135, 0, 7, 26), QPoint(145, 50), true}, {QRect(143, 0, 16, 50), QPoint(149, 50), false},
};

// The key's picture sits one pixel into its item's canvas.
QRect onPanel(const TonicKey& k)
{
    return QRect(k.item + QPoint(1, 1), k.sheet.size());
}

// Where a white key lies under a black one on the panel, it is cut away so the
// black key always reads as being in front.
bool coveredByBlack(const QPoint& panelPoint)
{
    for (const TonicKey& k : kTonicKeys)
        if (k.black && onPanel(k).adjusted(-1, 0, 1, 1).contains(panelPoint))
            return true;
    return false;
}

void tonicKey(QImage& img, const TonicKey& k, const QPoint& at, bool lit)
{
    const QRect r(at, k.sheet.size());
    const QRect panel = onPanel(k);
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x) {
            if (!k.black && coveredByBlack(panel.topLeft() + QPoint(x, y)))
                continue;
            const bool edge = x == 0 || x == r.width() - 1 || y == r.height() - 1;
            const bool corner = y == r.height() - 1 && (x == 0 || x == r.width() - 1);
            const double t = double(y) / (r.height() - 1);
            QColor c;
            if (lit) {
                c = k.black ? mix(QColor(0x6c, 0xc0, 0xff), QColor(0x1a, 0x5c, 0xb0), t)
                            : mix(QColor(0xee, 0xf8, 0xff), QColor(0x8c, 0xcc, 0xff), t * 0.9);
                if (edge)
                    c = k.black ? QColor(0x0c, 0x30, 0x60) : QColor(0x3a, 0x9b, 0xff);
                if (y == 0)
                    c = k.black ? QColor(0xa8, 0xdc, 0xff) : QColor(0xff, 0xff, 0xff);
            } else {
                c = k.black ? mix(QColor(0x1b, 0x1d, 0x21), QColor(0x0c, 0x0d, 0x0f), t)
                            : mix(QColor(0x37, 0x3b, 0x42), QColor(0x2a, 0x2d, 0x33), t);
                if (edge)
                    c = k.black ? QColor(0x3a, 0x3d, 0x44) : QColor(0x1a, 0x1c, 0x20);
            }
            if (corner)
                c = withAlpha(c, 110);
            setPixel(img, r.left() + x, r.top() + y, c);
        }
    }
}

QImage tonicKeyboard()
{
    QImage img = canvas(160, 50);
    for (const TonicKey& k : kTonicKeys)
        tonicKey(img, k, k.sheet.topLeft(), true);
    return img;
}

QPoint squareOnPanel(int index)
{
    const bool top = index % 2 == 1;
    const int x = top ? 732 + 21 * (index - 1) / 2 : 742 + 21 * (index / 2 - 1);
    return QPoint(x + 1, (top ? 47 : 69) + 1);
}

void caption(QPainter& p, const QRectF& r, const QString& text, const QColor& colour)
{
    QFont f("Arial");
    f.setPixelSize(8);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    p.setFont(f);
    p.setPen(QColor(0, 0, 0, 150));
    p.drawText(r.translated(0, 1), Qt::AlignCenter, text);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

void well(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    path.addRoundedRect(r, 3, 3);
    p.fillPath(path, QColor(0x0a, 0x0c, 0x0f));
    p.setPen(QPen(QColor(0, 0, 0, 200), 1.0));
    p.drawLine(r.topLeft() + QPointF(2, 0.5), r.topRight() + QPointF(-2, 0.5));
    p.setPen(QPen(withAlpha(Skin::edgeHighlight, 140), 1.0));
    p.drawLine(r.bottomLeft() + QPointF(2, -0.5), r.bottomRight() + QPointF(-2, -0.5));
}

// The paper note under the noughts-and-crosses board. The board stands at
// (700, 32), 66 by 62, turned 8 degrees about its top-left corner, and draws
// only its marks: the note carries the grid between its cells, which are
// thirds of the board less a thirtieth on every side.
void gameNote(QPainter& p)
{
    const int w = 66;
    const int h = 62;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(700, 32);
    p.rotate(8);
    const QRectF paper(-3, -3, w + 6, h + 6);
    for (int i = 3; i >= 1; --i)
        p.fillRect(paper.translated(i * 0.7, i * 0.9).adjusted(-i * 0.4, -i * 0.4, i * 0.4, i * 0.4),
                   QColor(0, 0, 0, 34));
    QLinearGradient tone(paper.topLeft(), paper.bottomRight());
    tone.setColorAt(0.0, QColor(0xfb, 0xf6, 0xe2));
    tone.setColorAt(1.0, QColor(0xe9, 0xe0, 0xc2));
    p.fillRect(paper, tone);
    // The glued strip along the top is a shade darker.
    p.fillRect(QRectF(paper.left(), paper.top(), paper.width(), 4), QColor(0xd8, 0xcc, 0xa0, 150));
    p.setPen(QPen(QColor(0x8a, 0x80, 0x68, 160), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(paper.adjusted(0.4, 0.4, -0.4, -0.4));

    // Pencil grid, a little short of the edges, as drawn by hand.
    p.setPen(QPen(QColor(0x4a, 0x47, 0x52, 210), 1.3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 1; i <= 2; ++i) {
        const qreal x = i * (w / 3) - 0.5;
        const qreal y = i * (h / 3) - 0.5;
        p.drawLine(QPointF(x, 3), QPointF(x + 0.6, h - 3));
        p.drawLine(QPointF(3, y), QPointF(w - 3, y + 0.5));
    }
    p.restore();
}

QImage glareDisplay()
{
    const int w = 871;
    const int h = 113;
    QImage img = canvas(w, h);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath body;
        body.addRoundedRect(QRectF(0, 0, w, h), 6, 6);
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0.0, Skin::panelLight);
        g.setColorAt(0.08, Skin::panelMid);
        g.setColorAt(1.0, Skin::panelDark);
        p.fillPath(body, g);
    }
    brush(img, img.rect(), 4, 3);

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(withAlpha(Skin::edgeHighlight, 200), 1.0));
    p.drawLine(QPointF(6, 0.5), QPointF(w - 6, 0.5));

    // Tonic keyboard, printed under the lit keys.
    well(p, QRectF(9, 45, 164, 62));
    caption(p, QRectF(50, 33, 123, 10), "TONIC", QColor(0xa8, 0xad, 0xb6));
    QImage printed = canvas(w, h);
    for (const TonicKey& k : kTonicKeys)
        if (!k.black)
            tonicKey(printed, k, onPanel(k).topLeft(), false);
    for (const TonicKey& k : kTonicKeys)
        if (k.black)
            tonicKey(printed, k, onPanel(k).topLeft(), false);
    p.drawImage(0, 0, printed);

    // Scale keyboard: eleven squares and the mark of the first degree.
    well(p, QRectF(722, 42, 143, 52));
    caption(p, QRectF(722, 30, 118, 10), "SCALE", QColor(0xa8, 0xad, 0xb6));
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 1; i <= 11; ++i) {
        const QRect sq(squareOnPanel(i), QSize(19, 19));
        p.fillRect(sq, QColor(0x1e, 0x21, 0x26));
        p.setPen(QColor(0x44, 0x48, 0x50));
        p.drawRect(sq.adjusted(0, 0, -1, -1));
        p.setPen(QColor(0x08, 0x09, 0x0b));
        p.drawLine(sq.left() + 1, sq.top() + 1, sq.right() - 1, sq.top() + 1);
    }
    p.drawImage(QPoint(729, 75), glyph(1, QColor(0xa8, 0xad, 0xb6), 200));
    p.setRenderHint(QPainter::Antialiasing, true);

    // The screen in the middle: a warm, pale liquid-crystal glass.
    const QRectF screen(172, 7, 536, 104);
    QPainterPath rim;
    rim.addRoundedRect(screen.adjusted(-3, -3, 3, 3), 5, 5);
    p.fillPath(rim, QColor(0x0b, 0x0c, 0x0e));
    QPainterPath glass;
    glass.addRoundedRect(screen, 3, 3);
    QLinearGradient lcd(0, screen.top(), 0, screen.bottom());
    lcd.setColorAt(0.0, QColor(0xb4, 0xb1, 0xa5));
    lcd.setColorAt(0.12, QColor(0xc6, 0xc3, 0xb6));
    lcd.setColorAt(1.0, QColor(0xcd, 0xca, 0xbd));
    p.fillPath(glass, lcd);
    // Inner shadow along the top and left edges of the recessed glass.
    p.setClipPath(glass);
    p.setPen(QPen(QColor(0, 0, 0, 60), 3.0));
    p.drawLine(screen.topLeft(), screen.topRight());
    p.drawLine(screen.topLeft(), screen.bottomLeft());
    // The glare: a broad soft reflection across the glass.
    QPainterPath band;
    band.moveTo(screen.left() + 250, screen.top());
    band.lineTo(screen.left() + 340, screen.top());
    band.lineTo(screen.left() + 250, screen.bottom());
    band.lineTo(screen.left() + 160, screen.bottom());
    band.closeSubpath();
    QLinearGradient glare(screen.left() + 160, 0, screen.left() + 340, 0);
    glare.setColorAt(0.0, QColor(255, 255, 255, 0));
    glare.setColorAt(0.5, QColor(255, 255, 255, 34));
    glare.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillPath(band, glare);
    p.setClipping(false);

    gameNote(p);

    // A faint reflection over the whole panel.
    QLinearGradient sheen(0, 0, 0, h);
    sheen.setColorAt(0.0, QColor(255, 255, 255, 18));
    sheen.setColorAt(0.4, QColor(255, 255, 255, 0));
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(QRect(0, 0, w, h / 2), sheen);
    return img;
}

} // namespace

void drawCentrePanel(ArtSink& sink)
{
    sink.save(glareDisplay(), "Background/GlareDisplaySilkscreen.png");
    sink.save(tonicKeyboard(), "KeyboardTonic.png");
    // The scale keys are shown by the printed squares; their own pictures are blank.
    sink.save(canvas(125, 40), "SquareButton.png");
    sink.save(canvas(30, 60), "Background/transparent.png");
}

} // namespace KeyArt
