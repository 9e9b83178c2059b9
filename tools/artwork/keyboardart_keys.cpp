// The key sprite sheets and the two shines laid over released keys.
#include "keyboardart_common.h"

#include "engine/keysheet.h"

#include <QtMath>

namespace KeyArt {
namespace {

struct KeyColours
{
    QColor white;      // face of a white key
    QColor whiteShade; // its sides and the shadow under the lid
    QColor black;      // face of a black key
    QColor blackHi;    // highlight on the black key's bevel and front slope
};

const int kWhiteW = KeySheet::whiteKeyWidth;
const int kWhiteH = KeySheet::whiteKeyHeight;
const int kBlackW = KeySheet::blackKeyWidth;
const int kBlackH = KeySheet::blackKeyHeight;
const int kNotch = 5;

const QColor kGap(0x2a, 0x29, 0x2b);

// One white key into the sheet at (ox, 0). The left column is the gap to the
// neighbour below; a notch is the place of a neighbouring black key.
void whiteKey(QImage& img, int ox, const KeyColours& c, bool notchLeft, bool notchRight, bool pressed)
{
    const QColor face = pressed ? mix(c.white, c.whiteShade, 0.35) : c.white;
    const int lipTop = pressed ? 94 : 91;
    for (int y = 0; y < kWhiteH; ++y) {
        for (int x = 0; x < kWhiteW; ++x) {
            if (y < kBlackH && ((notchLeft && x < kNotch) || (notchRight && x >= kWhiteW - kNotch)))
                continue;
            QColor col;
            if (x == 0) {
                col = kGap;
            } else {
                // Shadow of the lid at the top, a little deeper on a pressed key.
                const int shadowRows = pressed ? 12 : 6;
                double shade = y < shadowRows ? 0.55 * (1.0 - double(y) / shadowRows) : 0.0;
                // Gentle fall-off across the key towards its right side.
                shade += 0.10 * double(x - 1) / (kWhiteW - 2);
                if (x == kWhiteW - 1)
                    shade += 0.25;
                if (x == 1)
                    shade -= 0.10;
                col = mix(face, c.whiteShade, shade);
                if (y >= lipTop) {
                    // The rounded front edge: a bright rim, then darker to the bottom.
                    const double t = double(y - lipTop) / (kWhiteH - 1 - lipTop);
                    col = y == lipTop ? mix(face, Qt::white, 0.55) : mix(face, c.whiteShade, 0.35 + 0.45 * t);
                }
            }
            img.setPixelColor(ox + x, y, col);
        }
    }
    // Shadows that the black keys cast beside and under their notches.
    const QColor shadow = withAlpha(c.whiteShade.darker(160), 90);
    if (notchLeft) {
        for (int y = 0; y < kBlackH; ++y)
            blendPixel(img, ox + kNotch, y, shadow);
        for (int x = 1; x < kNotch + 1; ++x)
            blendPixel(img, ox + x, kBlackH, shadow);
    }
    if (notchRight) {
        for (int y = 0; y < kBlackH; ++y)
            blendPixel(img, ox + kWhiteW - kNotch - 1, y, shadow);
        for (int x = kWhiteW - kNotch - 1; x < kWhiteW; ++x)
            blendPixel(img, ox + x, kBlackH, shadow);
    }
    // Rounded bottom corners.
    setPixel(img, ox + kWhiteW - 1, kWhiteH - 1, withAlpha(c.whiteShade, 120));
    setPixel(img, ox + 1, kWhiteH - 1, withAlpha(c.whiteShade, 200));
}

void blackKey(QImage& img, int ox, const KeyColours& c, bool pressed)
{
    const int slopeTop = pressed ? 57 : 52;
    const QColor face = pressed ? mix(c.black, c.blackHi, 0.18) : c.black;
    for (int y = 0; y < kBlackH; ++y) {
        for (int x = 0; x < kBlackW; ++x) {
            QColor col = face;
            const bool side = x == 0 || x == kBlackW - 1;
            const bool bevel = x == 1 || x == kBlackW - 2;
            if (y < slopeTop) {
                // The top face catches a little light along its length.
                const double t = double(y) / slopeTop;
                col = mix(face, c.blackHi, 0.10 + 0.22 * t);
                if (bevel)
                    col = mix(face, c.blackHi, 0.45 + 0.15 * t);
                if (side)
                    col = face.darker(130);
            } else {
                // Front slope down to the rounded nose.
                const double t = double(y - slopeTop) / (kBlackH - 1 - slopeTop);
                col = mix(c.blackHi, face, 0.15 + 0.75 * t);
                if (side)
                    col = face.darker(120);
                if (y == slopeTop)
                    col = mix(c.blackHi, QColor(Qt::white), 0.25);
            }
            if (y == kBlackH - 1 && side)
                col = withAlpha(col, 90);
            img.setPixelColor(ox + x, y, col);
        }
    }
}

QImage keySheet(const KeyColours& c)
{
    using namespace KeySheet;
    QImage img = canvas(KeySheet::width, KeySheet::height);
    // Black cells first: the pressed black cell's last column is also the first
    // column of the key without notches, drawn afterwards as that key's gap.
    blackKey(img, blackX, c, false);
    blackKey(img, blackX + kBlackW, c, true);
    const struct
    {
        int x;
        bool notchLeft, notchRight;
    } whites[] = {{whiteNoNotchX, false, false},
                  {whiteBothNotchesX, true, true},
                  {whiteRightNotchX, false, true},
                  {whiteLeftNotchX, true, false}};
    for (const auto& white : whites) {
        whiteKey(img, white.x, c, white.notchLeft, white.notchRight, false);
        whiteKey(img, white.x + kWhiteW, c, white.notchLeft, white.notchRight, true);
    }
    return img;
}

// A translucent colour that changes only from row to row, fading to almost
// nothing at the bottom.
QImage shine(const QColor& colour, double topOpacity)
{
    QImage img = canvas(900, 44);
    for (int y = 0; y < img.height(); ++y) {
        const double t = double(y) / (img.height() - 1);
        const int a = qRound(255.0 * topOpacity * qPow(1.0 - t, 1.6));
        const QColor c = withAlpha(colour, a);
        for (int x = 0; x < img.width(); ++x)
            img.setPixelColor(x, y, c);
    }
    return img;
}

} // namespace

void drawKeySheets(ArtSink& sink)
{
    const KeyColours normal{Skin::ivory, Skin::ivoryShade, Skin::ebony, Skin::ebonyHighlight};
    const KeyColours blue{QColor(0xa9, 0xd6, 0xff), QColor(0x5f, 0x9f, 0xdc), QColor(0x12, 0x3c, 0x6e),
                          QColor(0x4f, 0xaa, 0xff)};
    const KeyColours yellow{QColor(0xff, 0xf0, 0xa6), QColor(0xd9, 0xbd, 0x55), QColor(0x4a, 0x3c, 0x0c),
                            QColor(0xd8, 0xae, 0x2c)};
    const KeyColours grey{QColor(0xc4, 0xc7, 0xcc), QColor(0x95, 0x99, 0xa0), QColor(0x3c, 0x3e, 0x43),
                          QColor(0x80, 0x84, 0x8b)};
    const KeyColours orange{QColor(0xff, 0xcf, 0x9c), QColor(0xdb, 0x93, 0x4c), QColor(0x5a, 0x2a, 0x06),
                            QColor(0xff, 0x8a, 0x1f)};
    sink.save(keySheet(normal), "Keyboard/keyboardB.png");
    sink.save(keySheet(blue), "Keyboard/keyboardB_IN.png");
    sink.save(keySheet(yellow), "Keyboard/keyboardB_OUT.png");
    sink.save(keySheet(grey), "Keyboard/keyboardB_deactive.png");
    sink.save(keySheet(orange), "Keyboard/keyboardB_LEARN.png");
}

void drawShines(ArtSink& sink)
{
    sink.save(shine(QColor(0x6c, 0xb8, 0xff), 0.62), "INPUTblueShine.png");
    sink.save(shine(QColor(0xff, 0xe0, 0x3c), 0.47), "OUTPUTyellowShine.png");
}

} // namespace KeyArt
