// The library browser: its glass, list bars, folder icons and small buttons.
#include "screenart_draw.h"

#include <QLinearGradient>

using namespace ScreenArt;

namespace {

// Columns of the browser inside its 517-pixel glass, which the window shows
// from x 84: categories from 0 (list 165 wide), scales from 165 (list 165
// wide, then its 3-pixel right-edge strip at 330), description from 335. The
// headings sit left of each column's buttons (76, 215 and 424).
const qreal scalePanelLeft = 165.0;
const qreal descrPanelLeft = 333.0;
const qreal headerHeight = 13.0;

void caption(QPainter& p, qreal x, const QString& text)
{
    p.save();
    const QFont font = arial(8, true, 0.6);
    p.setFont(font);
    p.setPen(QColor(255, 255, 255, 120));
    p.drawText(QPointF(x, 10.0), text);
    p.setPen(ink);
    p.drawText(QPointF(x, 9.4), text);
    p.restore();
}

// The glass with a header band for the captions and buttons.
void headedGlass(QPainter& p, int width, int height)
{
    drawGlass(p, QRectF(0, 0, width, height), 3);
    p.save();
    QLinearGradient band(0, 0, 0, headerHeight);
    band.setColorAt(0.0, QColor(ink.red(), ink.green(), ink.blue(), 20));
    band.setColorAt(1.0, QColor(ink.red(), ink.green(), ink.blue(), 36));
    p.fillRect(QRectF(1, 1, width - 2, headerHeight - 1), band);
    p.restore();
    engrave(p, QPointF(2, headerHeight - 0.5), QPointF(width - 3, headerHeight - 0.5));
}

QImage libraryBackground()
{
    QImage image = newImage(517, 91);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    headedGlass(p, 517, 91);
    // Each divider runs in the gap between two columns' selection bars.
    engrave(p, QPointF(scalePanelLeft, headerHeight + 2), QPointF(scalePanelLeft, 88));
    engrave(p, QPointF(descrPanelLeft, headerHeight + 2), QPointF(descrPanelLeft, 88));
    caption(p, 5, "CATEGORIES");
    caption(p, scalePanelLeft + 5, "SCALES");
    caption(p, descrPanelLeft + 6, "DESCRIPTION");
    return image;
}

// The bar behind a selected row: dark ink so the row's pale text stands out.
QImage selectionBar(int width, int height)
{
    QImage image = newImage(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(0.5, 0.5, width - 1, height - 1);
    QLinearGradient body(bar.topLeft(), bar.bottomLeft());
    body.setColorAt(0.0, inkBarLight);
    body.setColorAt(0.45, inkBar);
    body.setColorAt(1.0, QColor(0x3f, 0x3e, 0x38));
    p.setPen(QPen(QColor(0x36, 0x35, 0x30), 1));
    p.setBrush(body);
    p.drawRoundedRect(bar, 2, 2);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.drawLine(QPointF(2.5, 1.5), QPointF(width - 2.5, 1.5));
    return image;
}

QImage scrollHandle(int width, int height)
{
    QImage image = newImage(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF handle(0.5, 0.5, width - 1, height - 1);
    QLinearGradient body(handle.topLeft(), handle.topRight());
    body.setColorAt(0.0, inkBarLight);
    body.setColorAt(1.0, inkBar);
    p.setPen(QPen(QColor(0x3a, 0x39, 0x34), 1));
    p.setBrush(body);
    p.drawRoundedRect(handle, 2.5, 2.5);
    p.setPen(QPen(QColor(255, 255, 255, 50), 1));
    p.drawLine(QPointF(1.5, 3), QPointF(1.5, height - 3));
    return image;
}

QImage folderIcon(const QColor& colour)
{
    QImage image = newImage(8, 7);
    QPainter p(&image);
    QColor fill = colour;
    fill.setAlpha(90);
    p.fillRect(QRect(0, 0, 3, 1), colour);   // tab
    p.fillRect(QRect(1, 2, 6, 4), fill);      // body
    p.setPen(colour);
    p.drawRect(QRect(0, 1, 7, 5));
    return image;
}

enum class Glyph { None, Plus, Minus };

// Tool buttons on the header band: a dark key with pale lettering; the second
// picture stands for pressed and for not available, a faint outline only.
QImage toolButton(int width, int height, const QString& label, Glyph glyph, bool second)
{
    QImage image = newImage(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF key(0.5, 0.5, width - 1, height - 1);
    QColor letter;
    if (second) {
        p.setPen(QPen(QColor(inkFaint.red(), inkFaint.green(), inkFaint.blue(), 200), 1));
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawRoundedRect(key, 2, 2);
        letter = inkFaint;
    } else {
        QLinearGradient body(key.topLeft(), key.bottomLeft());
        body.setColorAt(0.0, inkBarLight);
        body.setColorAt(1.0, QColor(0x3f, 0x3e, 0x38));
        p.setPen(QPen(QColor(0x36, 0x35, 0x30), 1));
        p.setBrush(body);
        p.drawRoundedRect(key, 2, 2);
        p.setPen(QPen(QColor(255, 255, 255, 45), 1));
        p.drawLine(QPointF(2, 1.5), QPointF(width - 2, 1.5));
        letter = QColor(0xe4, 0xe3, 0xd6);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    const int cx = width / 2;
    const int cy = height / 2;
    switch (glyph) {
    case Glyph::Plus:
        p.fillRect(QRect(cx - 3, cy - 1, 7, 2), letter);
        p.fillRect(QRect(cx - 1, cy - 3, 2, 7), letter);
        break;
    case Glyph::Minus:
        p.fillRect(QRect(cx - 3, cy - 1, 7, 2), letter);
        break;
    case Glyph::None:
        p.setRenderHint(QPainter::Antialiasing);
        centredText(p, QRectF(0, 0, width, height - 0.5), label, arial(8, true), letter);
        break;
    }
    return image;
}

// The abbreviation boxes: the program writes the abbreviation on them in dark
// ink (faint ink on the second picture), so both stay light.
QImage abbreviationBox(bool second)
{
    QImage image = newImage(39, 11);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.5, 0.5, 38, 10);
    p.setBrush(second ? QColor(255, 255, 255, 30) : QColor(255, 255, 255, 95));
    QColor rim = second ? inkFaint : ink;
    rim.setAlpha(second ? 150 : 190);
    p.setPen(QPen(rim, 1));
    p.drawRoundedRect(box, 2, 2);
    if (!second) {
        p.setPen(QPen(QColor(ink.red(), ink.green(), ink.blue(), 60), 1));
        p.drawLine(QPointF(2, 1.5), QPointF(37, 1.5));
    }
    return image;
}

// Keys beside the display, on the dark panel: lit glyphs, dimmed while pressed
// or not available.
QImage panelKey(int width, int height, const QPainterPath& glyph, bool second)
{
    QImage image = newImage(width, height);
    QPainter p(&image);
    drawKeyPlate(p, QRectF(0, 0, width, height), 3, second);
    QColor lit = Skin::ledBlue;
    if (second)
        lit.setAlpha(110);
    glow(p, glyph.translated(0, second ? 0.5 : 0.0), lit, 1.2);
    return image;
}

QPainterPath plusGlyph(const QPointF& c, qreal arm, qreal stroke)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRect(QRectF(c.x() - arm, c.y() - stroke / 2, arm * 2, stroke));
    path.addRect(QRectF(c.x() - stroke / 2, c.y() - arm, stroke, arm * 2));
    return path.simplified();
}

// An open book: the library opens.
QPainterPath openGlyph(const QPointF& c)
{
    QPainterPath path;
    for (int side : {-1, 1}) {
        QPainterPath page;
        page.moveTo(c.x() + side * 0.6, c.y() - 3.0);
        page.quadTo(c.x() + side * 3.5, c.y() - 4.4, c.x() + side * 6.5, c.y() - 3.6);
        page.lineTo(c.x() + side * 6.5, c.y() + 3.6);
        page.quadTo(c.x() + side * 3.5, c.y() + 2.8, c.x() + side * 0.6, c.y() + 4.2);
        page.closeSubpath();
        path.addPath(page);
    }
    return path;
}

// A cross: the library closes.
QPainterPath closeGlyph(const QPointF& c)
{
    QPainterPath stroke;
    stroke.moveTo(c + QPointF(-3.6, -3.6));
    stroke.lineTo(c + QPointF(3.6, 3.6));
    stroke.moveTo(c + QPointF(3.6, -3.6));
    stroke.lineTo(c + QPointF(-3.6, 3.6));
    QPainterPathStroker stroker;
    stroker.setWidth(1.8);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(stroke).simplified();
}

// Shown while the played scale is a library scale: an amber lamp.
QImage exclamationMark()
{
    QImage image = newImage(18, 22);
    QPainter p(&image);
    drawKeyPlate(p, QRectF(0, 0, 18, 22), 3, true);
    QPainterPath mark;
    QPainterPath bar;
    bar.moveTo(7.4, 4.0);
    bar.lineTo(10.6, 4.0);
    bar.lineTo(9.7, 13.2);
    bar.lineTo(8.3, 13.2);
    bar.closeSubpath();
    mark.addPath(bar);
    mark.addEllipse(QPointF(9.0, 16.6), 1.7, 1.7);
    glow(p, mark, Skin::ledYellow, 1.4);
    return image;
}

// Label of the scale keyboard that also opens and closes the library.
QImage scaleLabel()
{
    QImage image = newImage(55, 17);
    QPainter p(&image);
    drawKeyPlate(p, QRectF(0, 0, 55, 17), 3, false);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath lamp;
    lamp.addEllipse(QPointF(7.5, 8.5), 1.6, 1.6);
    glow(p, lamp, Skin::ledBlue, 1.0);
    centredText(p, QRectF(10, 0, 44, 16.5), "SCALES", arial(9, true, 0.8), Skin::paleGrey);
    return image;
}

struct ToolButton
{
    const char* name;
    int width;
    const char* label;
    Glyph glyph;
};

} // namespace

void drawLibraryArt(ArtSink& sink)
{
    sink.save(libraryBackground(), "LibraryScreen/LibBGScene.png");
    sink.save(selectionBar(162, 13), "LibraryScreen/Library_ActiveBar.png");
    sink.save(scrollHandle(6, 53), "LibraryScreen/Library_VerticalMoveBar.png");
    sink.save(folderIcon(ink), "LibraryScreen/LibListFolderIcon_neutral.png");
    sink.save(folderIcon(inkPale), "LibraryScreen/LibListFolderIcon_active.png");
    sink.save(exclamationMark(), "LibraryScreen/LibExclamationMark.png");

    const ToolButton tools[] = {
        {"LibCatPlus", 16, "", Glyph::Plus},      {"LibCatMinus", 16, "", Glyph::Minus},
        {"LibCatRename", 44, "rename", Glyph::None}, {"LibNameCopy", 31, "copy", Glyph::None},
        {"LibNameMove", 31, "move", Glyph::None}, {"LibNameDelete", 39, "delete", Glyph::None},
    };
    for (const ToolButton& tool : tools) {
        const QString base = QString("LibraryScreen/Buttons/%1_").arg(tool.name);
        sink.save(toolButton(tool.width, 11, tool.label, tool.glyph, false), base + "neutral.png");
        sink.save(toolButton(tool.width, 11, tool.label, tool.glyph, true), base + "active.png");
    }
    for (const char* name : {"LibDescrAbb1", "LibDescrAbb2"}) {
        const QString base = QString("LibraryScreen/Buttons/%1_").arg(name);
        sink.save(abbreviationBox(false), base + "neutral.png");
        sink.save(abbreviationBox(true), base + "active.png");
    }

    for (bool second : {false, true}) {
        const QString state = second ? "active.png" : "neutral.png";
        sink.save(panelKey(22, 14, plusGlyph(QPointF(11, 7), 4.0, 2.0), second),
                  "LibraryScreen/Buttons/LibAdd_" + state);
        sink.save(panelKey(22, 15, openGlyph(QPointF(11, 7.5)), second),
                  "LibraryScreen/Buttons/LibAccessOpen_" + state);
        sink.save(panelKey(22, 15, closeGlyph(QPointF(11, 7.5)), second),
                  "LibraryScreen/Buttons/LibAccessClose_" + state);
    }
    sink.save(scaleLabel(), "LibraryScreen/Buttons/Scale_label.png");
}

// The port lists share the browser's glass and bars. The input list stands a
// few pixels left of this picture (window x 214 against 219), so the glass has
// no left border: it fades into the display's own glass, and the rows start
// on glass instead of across a frame.
void drawPortArt(ArtSink& sink)
{
    const int width = 366;
    const int height = 93;
    QImage image = newImage(width, height);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.translate(-8, 0);
        headedGlass(p, width + 8, height);
        p.resetTransform();
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient fade(0, 0, 10, 0);
        fade.setColorAt(0.0, QColor(0, 0, 0, 0));
        fade.setColorAt(1.0, QColor(0, 0, 0, 255));
        p.fillRect(QRectF(0, 0, width, height), fade);
    }
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The output list starts 197 pixels right of the input list.
        engrave(p, QPointF(185.5, headerHeight + 2), QPointF(185.5, 90));
        caption(p, 1, "MIDI INPUTS");
        caption(p, 196, "MIDI OUTPUTS");
    }
    sink.save(image, "MidiIoScreen/MIDI_IO_portBG.png");
    sink.save(selectionBar(160, 13), "MidiIoScreen/MIDI_IO_ActiveBar.png");
    sink.save(scrollHandle(6, 53), "MidiIoScreen/MIDI_IO_VerticalMoveBar.png");
}
