// The looping wisps of smoke beside the display, written as an animated GIF.
#include "keyboardart_common.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtMath>

#include <gif_lib.h>

#include <vector>

namespace KeyArt {
namespace {

const int kW = 111;
const int kH = 140;
const int kFrames = 48;
// Each loop lifts every puff by this many puff spacings.
const int kSteps = 2;

// A few grey levels, darkest first; palette entry 0 is the transparent one.
const GifColorType kGreys[] = {{0, 0, 0},       {112, 114, 120}, {134, 136, 142},
                               {156, 158, 164}, {178, 180, 186}, {200, 202, 207}};
const int kLevels = int(sizeof(kGreys) / sizeof(kGreys[0])) - 1;

struct Wisp
{
    double x;     // where it rises from
    double sway;  // sideways swing
    double drift; // lean as it rises
    double phase;
    double weight;
};

const Wisp kWisps[] = {
    {50.0, 8.0, 16.0, 0.0, 1.0},
    {60.0, 4.0, 22.0, 2.3, 0.55},
};

// Smoke density at one point of one frame: round puffs that rise, swell and
// thin out. Every term repeats after kFrames frames, so the loop has no seam.
double density(double x, double y, int frame)
{
    const int puffs = 7;
    double d = 0.0;
    for (const Wisp& w : kWisps) {
        for (int j = 0; j < puffs; ++j) {
            double p = double(frame * kSteps) / kFrames / puffs + double(j) / puffs + w.phase * 0.07;
            p -= std::floor(p);
            const double py = kH - 6 - p * (kH + 8);
            const double px = w.x + w.drift * p + w.sway * std::sin(p * 2.0 * M_PI + w.phase) * (0.3 + p);
            const double r = 5.0 + 17.0 * p;
            const double fadeIn = qMin(1.0, p / 0.12);
            const double strength = w.weight * fadeIn * (1.0 - p) * (1.0 + p);
            // Each puff is a cluster of three blobs, so its edge billows.
            for (int k = 0; k < 3; ++k) {
                const double a = w.phase + p * 3.0 + k * 2.094;
                const double bx = px + std::cos(a) * r * 0.45;
                const double by = py + std::sin(a) * r * 0.3;
                const double dx = (x - bx) / (r * 0.7);
                const double dy = (y - by) / (r * 0.62);
                d += strength * 0.55 * std::exp(-(dx * dx + dy * dy));
            }
        }
    }
    return d;
}

double smoothStep(double edge0, double edge1, double v)
{
    const double t = qBound(0.0, (v - edge0) / (edge1 - edge0), 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Palette index of one pixel: solid inside a puff, an ordered dither only in
// the thin band of its edge, nothing outside. Light falls from the upper
// left, so a puff is lighter on that side and darker below.
GifPixelType smokePixel(int x, int y, int frame)
{
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const double d = density(x, y, frame);
    const double cover = smoothStep(0.26, 0.42, d);
    if (cover <= 0.0)
        return 0;
    if (cover < 1.0 && cover <= (bayer[y % 4][x % 4] + 0.5) / 16.0)
        return 0;
    const double lit = density(x + 2.0, y + 2.0, frame) - density(x - 2.0, y - 2.0, frame);
    const double shade = qBound(0.0, 0.4 + lit * 1.1 + (d - 0.4) * 0.35, 1.0);
    return GifPixelType(1 + qMin(kLevels - 1, int(shade * kLevels)));
}

bool writeGif(const QString& path)
{
    int error = 0;
    GifFileType* gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
    if (!gif)
        return false;
    bool ok = true;
    GifColorType colours[8] = {};
    for (int i = 0; i <= kLevels; ++i)
        colours[i] = kGreys[i];
    ColorMapObject* map = GifMakeMapObject(8, colours);
    EGifSetGifVersion(gif, true);
    ok = ok && EGifPutScreenDesc(gif, kW, kH, 3, 0, map) == GIF_OK;

    // Loop for ever.
    unsigned char loop[3] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK;
    ok = ok && EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK;
    ok = ok && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK;
    ok = ok && EGifPutExtensionTrailer(gif) == GIF_OK;

    std::vector<GifPixelType> row(kW);
    for (int f = 0; f < kFrames && ok; ++f) {
        GraphicsControlBlock gcb;
        gcb.DisposalMode = DISPOSE_BACKGROUND;
        gcb.UserInputFlag = false;
        gcb.DelayTime = 3;
        gcb.TransparentColor = 0;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
        ok = ok && EGifPutImageDesc(gif, 0, 0, kW, kH, false, nullptr) == GIF_OK;
        for (int y = 0; y < kH && ok; ++y) {
            for (int x = 0; x < kW; ++x)
                row[x] = smokePixel(x, y, f);
            ok = EGifPutLine(gif, row.data(), kW) == GIF_OK;
        }
    }
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    return ok;
}

} // namespace

bool drawSmoke(ArtSink& sink)
{
    const QString rel = "Background/smoke.gif";
    const QString path = sink.filePath(rel);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!writeGif(path))
        return false;
    sink.add(rel);
    return true;
}

} // namespace KeyArt
