// The six buttons of the centre display and the logo.
#include "screenart_draw.h"

#include <QLinearGradient>
#include <QRadialGradient>

using namespace ScreenArt;

namespace {

const QRectF buttonRect(0, 0, 105, 23);

// The button's frame is a border image drawn over its background image, so the
// frame leaves the face clear: the lit face of a checked or pressed button
// shows through it.
QImage buttonFrame(bool disabled)
{
    QImage image = newImage(105, 23);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = buttonRect.adjusted(0.5, 0.5, -0.5, -0.5);
    if (!disabled) {
        // A glint on the upper half of the key cap.
        QLinearGradient glint(outer.topLeft(), outer.bottomLeft());
        glint.setColorAt(0.0, QColor(255, 255, 255, 70));
        glint.setColorAt(0.45, QColor(255, 255, 255, 18));
        glint.setColorAt(0.5, QColor(255, 255, 255, 0));
        glint.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glint);
        p.drawRoundedRect(outer.adjusted(1, 1, -1, -1), 3, 3);
        // Shadow under the key on the glass.
        p.setPen(QPen(QColor(40, 40, 34, 70), 1));
        p.drawLine(QPointF(4, 22.5), QPointF(101, 22.5));
    }
    QColor rim = disabled ? inkFaint : ink;
    rim.setAlpha(disabled ? 150 : 220);
    p.setPen(QPen(rim, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(outer.adjusted(0, 0, 0, -1), 4, 4);
    if (!disabled) {
        p.setPen(QPen(QColor(255, 255, 255, 110), 1));
        p.drawRoundedRect(outer.adjusted(1, 1, -1, -2), 3, 3);
    }
    return image;
}

// The lit face of a checked or pressed button: dark ink with a warm backlight
// behind it, on which the button writes its caption in pale ink.
QImage buttonFace()
{
    QImage image = newImage(105, 23);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face = buttonRect.adjusted(1.5, 1.5, -1.5, -2.5);
    QLinearGradient body(face.topLeft(), face.bottomLeft());
    body.setColorAt(0.0, inkBarLight);
    body.setColorAt(0.5, inkBar);
    body.setColorAt(1.0, QColor(0x3a, 0x39, 0x34));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(face, 3, 3);
    QRadialGradient backlight(face.center() + QPointF(0, 2), face.width() * 0.5);
    backlight.setColorAt(0.0, QColor(255, 214, 150, 46));
    backlight.setColorAt(1.0, QColor(255, 214, 150, 0));
    p.setBrush(backlight);
    p.drawRoundedRect(face, 3, 3);
    return image;
}

// The word mark, pressed into the glass, with an engraved tagline under it.
QImage logo(int width, int height, qreal wordSize, qreal wordBaseline, bool withTagline)
{
    QImage image = newImage(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QFont wordFont = arial(wordSize, true, wordSize * 0.02);
    const QString word = "Melvarion";
    const qreal wordWidth = QFontMetricsF(wordFont).horizontalAdvance(word);
    QPainterPath text;
    text.addText(QPointF((width - wordWidth) / 2.0, wordBaseline), wordFont, word);

    // Light edge below, ink above: the letters sit in the glass.
    p.fillPath(text.translated(0, 1), QColor(255, 255, 255, 140));
    QLinearGradient inkFill(0, wordBaseline - wordSize * 0.75, 0, wordBaseline);
    inkFill.setColorAt(0.0, QColor(0x6a, 0x67, 0x61));
    inkFill.setColorAt(1.0, QColor(0x46, 0x43, 0x3f));
    p.fillPath(text, inkFill);

    if (withTagline) {
        const QFont tagFont = arial(8, true, 1.6);
        const QString tag = "MIDI SCALE PROCESSOR";
        const qreal tagWidth = QFontMetricsF(tagFont).horizontalAdvance(tag);
        const QRectF tagRect(0, wordBaseline + 4, width, 10);
        centredText(p, tagRect.translated(0, 0.6), tag, tagFont, QColor(255, 255, 255, 120));
        centredText(p, tagRect, tag, tagFont, ink);
        // Rules from the word's ends to the tagline.
        const qreal y = tagRect.center().y() + 0.5;
        const qreal left = (width - wordWidth) / 2.0 + 2;
        const qreal right = (width + wordWidth) / 2.0 - 2;
        const qreal gap = 6;
        engrave(p, QPointF(left, y), QPointF((width - tagWidth) / 2.0 - gap, y));
        engrave(p, QPointF((width + tagWidth) / 2.0 + gap, y), QPointF(right, y));
    }
    return image;
}

} // namespace

void drawCentreArt(ArtSink& sink)
{
    sink.save(buttonFrame(false), "CenterScreen/CenterScreenButton_basis.png");
    sink.save(buttonFrame(true), "CenterScreen/CenterScreenButton_basis_disable.png");
    sink.save(buttonFace(), "CenterScreen/CenterScreenButton_active.png");
    sink.save(logo(258, 65, 34, 45, true), "CenterScreen/Melvarion-Logo-CM.png");
    sink.save(logo(222, 37, 28, 29, false), "CenterScreen/Melvarion-Logo.png");
}
