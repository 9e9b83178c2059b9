// The anchor marks of both keyboards and the sideways cursor shown over them.
#include "keyboardart_common.h"

namespace KeyArt {
namespace {

const int kLineX = 11;

void line(QImage& img, int top, int bottom, const QColor& colour)
{
    for (int y = top; y <= bottom; ++y) {
        blendPixel(img, kLineX - 1, y, withAlpha(colour, 55));
        setPixel(img, kLineX, y, colour);
        blendPixel(img, kLineX + 1, y, withAlpha(colour, 55));
    }
}

void labelBox(QImage& img, int top, const QColor& colour)
{
    const QRect box(4, top, 15, 15);
    plate(img, box, QColor(0x07, 0x0b, 0x10, 225), colour);
    // A brighter top edge and a faint inner glow make it read as a lit window.
    for (int x = box.left() + 1; x < box.right(); ++x)
        blendPixel(img, x, box.top() + 1, withAlpha(colour, 60));
}

// A cursor drawn from rows of text: 'x' black, 'o' white, anything else clear.
QImage cursorPicture(const char* const rows[], int width, int height)
{
    QImage img = canvas(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (rows[y][x] == 'x')
                img.setPixelColor(x, y, Qt::black);
            else if (rows[y][x] == 'o')
                img.setPixelColor(x, y, Qt::white);
        }
    return img;
}

} // namespace

void drawAnchorArt(ArtSink& sink)
{
    const QColor blue(0x2a, 0xa8, 0xf0);
    const QColor yellow(0xf5, 0xd8, 0x1c);

    // Input mark: the line runs down from the top into the label box.
    QImage in = canvas(23, 69);
    line(in, 0, 52, blue);
    // Fade the line in at its top so it does not start with a hard edge over the keys.
    for (int y = 0; y < 10; ++y)
        for (int x = kLineX - 1; x <= kLineX + 1; ++x) {
            QColor c = in.pixelColor(x, y);
            c.setAlpha(c.alpha() * (y + 3) / 13);
            in.setPixelColor(x, y, c);
        }
    labelBox(in, 52, blue);
    // Small pointer above the box.
    setPixel(in, kLineX - 1, 51, withAlpha(blue, 160));
    setPixel(in, kLineX + 1, 51, withAlpha(blue, 160));
    sink.save(in, "INPUTAnchor2.png");

    // Output mark: the label box on top and the line running down to the keys.
    QImage out = canvas(23, 70);
    labelBox(out, 3, yellow);
    line(out, 18, 69, yellow);
    setPixel(out, kLineX - 1, 18, withAlpha(yellow, 160));
    setPixel(out, kLineX + 1, 18, withAlpha(yellow, 160));
    for (int y = 60; y < 70; ++y)
        for (int x = kLineX - 1; x <= kLineX + 1; ++x) {
            QColor c = out.pixelColor(x, y);
            c.setAlpha(c.alpha() * (72 - y) / 12);
            out.setPixelColor(x, y, c);
        }
    sink.save(out, "OUTPUTAnchor2.png");

    // Horizontal double arrow, black with a white outline.
    static const char* const cursor[8] = {
        "..o.......o..",
        ".oxo.....oxo.",
        "oxxoooooooxxo",
        "xxxxxxxxxxxxx",
        "oxxoooooooxxo",
        ".oxo.....oxo.",
        "..o.......o..",
        ".............",
    };
    sink.save(cursorPicture(cursor, 13, 8), "Cursor/cursorHr.png");

    // Pointer arrow of the scale pick-up cursor, black with a white outline.
    static const char* const arrow[21] = {
        "o............",
        "oo...........",
        "oxo..........",
        "oxxo.........",
        "oxxxo........",
        "oxxxxo.......",
        "oxxxxxo......",
        "oxxxxxxo.....",
        "oxxxxxxxo....",
        "oxxxxxxxxo...",
        "oxxxxxxxxxo..",
        "oxxxxxxxxxxo.",
        "oxxxxxxoooooo",
        "oxxxoxxo.....",
        "oxxoooxxo....",
        "oxo..oxxo....",
        "oo....oxxo...",
        "o.....oxxo...",
        ".......oxxo..",
        ".......oxxo..",
        "........oo...",
    };
    sink.save(cursorPicture(arrow, 13, 21), "Cursor/cursor-arrow-black.png");
}

} // namespace KeyArt
