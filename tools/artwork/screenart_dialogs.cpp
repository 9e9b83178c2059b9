// The overlay dialogs' faceplates, the alert icons and the game marks.
#include "screenart_draw.h"

#include <QLinearGradient>
#include <QRadialGradient>

using namespace ScreenArt;

namespace {

// The alert and the name dialog write their texts in the window's own dark
// text colour (the window's style sheet keeps the dialogs' transparent
// palette from reaching their labels), so their plate is light enamel.
QImage messageBackground()
{
    const QRectF r(0, 0, 428, 215);
    QImage image = newImage(428, 215);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(r.topLeft(), r.bottomLeft());
    body.setColorAt(0.0, QColor(0xf4, 0xf1, 0xe8));
    body.setColorAt(1.0, QColor(0xe4, 0xe0, 0xd4));
    p.fillRect(r, body);
    // Bevel: light upper-left, shaded lower-right, dark outline.
    const QRectF edge = r.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(0x5a, 0x57, 0x50), 1));
    p.drawRect(edge);
    const QRectF bevel = edge.adjusted(1, 1, -1, -1);
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(bevel.topLeft(), bevel.topRight());
    p.drawLine(bevel.topLeft(), bevel.bottomLeft());
    p.setPen(QPen(QColor(0xb8, 0xb3, 0xa5), 1));
    p.drawLine(bevel.bottomLeft(), bevel.bottomRight());
    p.drawLine(bevel.topRight(), bevel.bottomRight());
    // Engraved frame that holds the content, and the four screws.
    const QRectF frame = r.adjusted(7.5, 7.5, -7.5, -7.5);
    p.setPen(QPen(QColor(0xb0, 0xab, 0x9c), 1));
    p.drawRoundedRect(frame, 4, 4);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.drawRoundedRect(frame.translated(1, 1), 4, 4);
    const QPointF screws[4] = {QPointF(15, 15), QPointF(413, 15), QPointF(15, 200), QPointF(413, 200)};
    for (const QPointF& c : screws) {
        QRadialGradient head(c - QPointF(1.0, 1.0), 4.0);
        head.setColorAt(0.0, Qt::white);
        head.setColorAt(1.0, QColor(0xa8, 0xa4, 0x98));
        p.setPen(QPen(QColor(0x7a, 0x76, 0x6c), 0.8));
        p.setBrush(head);
        p.drawEllipse(c, 3.2, 3.2);
        p.setPen(QPen(QColor(0x6a, 0x66, 0x5c), 0.9));
        p.drawLine(c + QPointF(-1.8, 1.0), c + QPointF(1.8, -1.0));
    }
    return image;
}

void label(QPainter& p, const QRectF& r, Qt::Alignment align, const QString& text, const QFont& font)
{
    p.save();
    p.setFont(font);
    p.setPen(QColor(0, 0, 0, 160));
    p.drawText(r.translated(0, 1), align, text);
    p.setPen(Skin::paleGrey);
    p.drawText(r, align, text);
    p.restore();
}

// The scale entry form has no labels of its own; the faceplate names its
// fields beside the places the form's layout gives them: title at x 142 and
// abbreviations at x 505 in the row at y 60 to 96, description at x 142 from
// y 106, category at x 143 from about y 216.
QImage addWindowBackground()
{
    QImage image = newImage(622, 355);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawFaceplate(p, QRectF(0, 0, 622, 355));

    label(p, QRectF(0, 18, 622, 24), Qt::AlignCenter, "Store scale in library", arial(14, true, 0.5));
    // Rule under the heading, with a lit dot at its centre.
    p.setPen(QPen(QColor(0, 0, 0, 150), 1));
    p.drawLine(QPointF(160, 45.5), QPointF(462, 45.5));
    p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    p.drawLine(QPointF(160, 46.5), QPointF(462, 46.5));
    QPainterPath dot;
    dot.addEllipse(QPointF(311, 46), 1.8, 1.8);
    glow(p, dot, Skin::ledBlue, 1.2);

    const QFont font = arial(11, true);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    label(p, QRectF(40, 69, 94, 18), right, "Title", font);
    label(p, QRectF(360, 60, 137, 18), right, "Group tag", font);
    label(p, QRectF(360, 78, 137, 18), right, "Short name", font);
    label(p, QRectF(40, 106, 94, 18), right, "Description", font);
    label(p, QRectF(40, 219, 96, 20), right, "Category", font);

    // The hint line under the category row writes in red: a dark inset
    // display strip behind it keeps it readable.
    const QRectF strip(52, 247, 518, 24);
    QPainterPath inset;
    inset.addRoundedRect(strip, 3, 3);
    p.fillPath(inset, QColor(0x0a, 0x0b, 0x0d));
    p.setPen(QPen(QColor(0, 0, 0, 200), 1));
    p.drawLine(strip.topLeft() + QPointF(3, 0.5), strip.topRight() + QPointF(-3, 0.5));
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.drawLine(strip.bottomLeft() + QPointF(3, 0.5), strip.bottomRight() + QPointF(-3, 0.5));
    return image;
}

void dropShadow(QPainter& p, const QPainterPath& shape)
{
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 3; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 20));
        const qreal grow = i * 1.2;
        QTransform t;
        const QPointF c = shape.boundingRect().center();
        const qreal sx = (shape.boundingRect().width() + grow * 2) / shape.boundingRect().width();
        t.translate(c.x(), c.y() + 2.0);
        t.scale(sx, sx);
        t.translate(-c.x(), -c.y());
        p.drawPath(t.map(shape));
    }
    p.restore();
}

// The upper half of a lamp reflects the room.
void gloss(QPainter& p, const QPainterPath& shape)
{
    const QRectF box = shape.boundingRect();
    QPainterPath upper;
    upper.addEllipse(QRectF(box.left() + box.width() * 0.14, box.top() + box.height() * 0.05, box.width() * 0.72,
                            box.height() * 0.46));
    QLinearGradient shine(box.topLeft(), QPointF(box.left(), box.top() + box.height() * 0.5));
    shine.setColorAt(0.0, QColor(255, 255, 255, 150));
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillPath(upper.intersected(shape), shine);
}

QImage roundIcon(const QColor& light, const QColor& dark, const QPainterPath& symbol)
{
    QImage image = newImage(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath disc;
    disc.addEllipse(QPointF(32, 31), 27, 27);
    dropShadow(p, disc);
    QRadialGradient body(QPointF(26, 22), 38);
    body.setColorAt(0.0, light);
    body.setColorAt(1.0, dark);
    p.fillPath(disc, body);
    p.setPen(QPen(dark.darker(160), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(disc);
    p.fillPath(symbol.translated(0, 1), QColor(0, 0, 0, 70));
    p.fillPath(symbol, Qt::white);
    gloss(p, disc);
    return image;
}

QImage infoIcon()
{
    QPainterPath i;
    i.setFillRule(Qt::WindingFill);
    i.addEllipse(QPointF(32, 17.5), 4.2, 4.2);
    i.addRoundedRect(QRectF(28.2, 25, 7.6, 22), 2, 2);
    i.addRoundedRect(QRectF(25, 43, 14, 4.5), 1.5, 1.5);
    i.addRoundedRect(QRectF(25, 25, 8, 4), 1.5, 1.5);
    return roundIcon(QColor(0x8c, 0xc8, 0xff), QColor(0x13, 0x5c, 0xb8), i.simplified());
}

QImage errorIcon()
{
    QPainterPath cross;
    cross.moveTo(22, 21);
    cross.lineTo(42, 41);
    cross.moveTo(42, 21);
    cross.lineTo(22, 41);
    QPainterPathStroker stroker;
    stroker.setWidth(7);
    stroker.setCapStyle(Qt::RoundCap);
    return roundIcon(QColor(0xff, 0x8a, 0x7a), QColor(0xa8, 0x1c, 0x14), stroker.createStroke(cross).simplified());
}

QImage warningIcon()
{
    QImage image = newImage(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A triangle with rounded corners.
    QPainterPath corners;
    corners.moveTo(32, 6);
    corners.lineTo(59, 54);
    corners.lineTo(5, 54);
    corners.closeSubpath();
    QPainterPathStroker rounder;
    rounder.setWidth(8);
    rounder.setJoinStyle(Qt::RoundJoin);
    const QPainterPath triangle = corners.united(rounder.createStroke(corners)).simplified();
    dropShadow(p, triangle);
    QLinearGradient body(QPointF(32, 2), QPointF(32, 58));
    body.setColorAt(0.0, QColor(0xff, 0xe2, 0x7a));
    body.setColorAt(0.55, Skin::ledYellow);
    body.setColorAt(1.0, Skin::ledOrange);
    p.fillPath(triangle, body);
    p.setPen(QPen(QColor(0x9a, 0x55, 0x08), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(triangle);

    QPainterPath mark;
    QPainterPath bar;
    bar.moveTo(28.4, 20);
    bar.lineTo(35.6, 20);
    bar.lineTo(34.0, 41);
    bar.lineTo(30.0, 41);
    bar.closeSubpath();
    mark.addPath(bar);
    mark.addEllipse(QPointF(32, 48), 3.6, 3.6);
    p.fillPath(mark.simplified(), Skin::ebony);
    gloss(p, triangle);
    return image;
}

// Marks written with a pen on the note: a slightly tilted ring and a cross
// whose second stroke is a little shorter.
QImage nought()
{
    QImage image = newImage(17, 14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(8.5, 7);
    p.rotate(-12);
    p.setPen(QPen(noughtInk, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 0), 5.8, 4.4);
    return image;
}

QImage cross()
{
    QImage image = newImage(17, 14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(crossInk, 2.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.0, 2.0), QPointF(14.0, 12.0));
    p.drawLine(QPointF(13.5, 2.5), QPointF(3.5, 11.5));
    return image;
}

} // namespace

void drawDialogArt(ArtSink& sink)
{
    sink.save(messageBackground(), "Background/message_background.png");
    sink.save(addWindowBackground(), "Background/addWindow_background.png");
    sink.save(infoIcon(), "message_info.png");
    sink.save(warningIcon(), "message_warning.png");
    sink.save(errorIcon(), "message_error.png");
}

void drawGameArt(ArtSink& sink)
{
    sink.save(nought(), "Games/tictactoe_o.png");
    sink.save(cross(), "Games/tictactoe_x.png");
}
