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
const int kFrames = 24;
const int kShades = 63; // palette entries 1..63; 0 is transparent

struct Wisp
{
    double x;     // where it rises from
    double sway;  // sideways swing
    double drift; // lean as it rises
    double phase;
    double weight;
};

const Wisp kWisps[] = {
    {52.0, 9.0, 10.0, 0.0, 1.0},
    {36.0, 6.0, -8.0, 1.7, 0.7},
    {72.0, 7.0, 14.0, 3.1, 0.6},
};

// Smoke density at one point of one frame; every term repeats after kFrames
// frames so the loop has no seam.
double density(double x, double y, int frame)
{
    const int puffs = 14;
    double d = 0.0;
    for (const Wisp& w : kWisps) {
        for (int j = 0; j < puffs; ++j) {
            double p = double(frame) / kFrames + double(j) / puffs + w.phase * 0.13;
            p -= std::floor(p);
            const double py = kH + 4 - p * (kH + 30);
            const double px = w.x + w.drift * p + w.sway * std::sin(p * 2.0 * M_PI * 1.4 + w.phase) * (0.3 + p);
            const double r = 3.5 + 15.0 * p;
            const double fadeIn = qMin(1.0, p / 0.08);
            const double strength = w.weight * fadeIn * std::pow(1.0 - p, 2.0);
            const double dx = (x - px) / (r * 0.85);
            const double dy = (y - py) / r;
            d += strength * std::exp(-(dx * dx + dy * dy));
        }
    }
    return d;
}

bool writeGif(const QString& path)
{
    int error = 0;
    GifFileType* gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
    if (!gif)
        return false;
    bool ok = true;
    GifColorType colours[64];
    colours[0] = {0, 0, 0};
    for (int i = 1; i <= kShades; ++i) {
        const double t = double(i - 1) / (kShades - 1);
        colours[i].Red = GifByteType(70 + t * 160);
        colours[i].Green = GifByteType(74 + t * 160);
        colours[i].Blue = GifByteType(82 + t * 162);
    }
    ColorMapObject* map = GifMakeMapObject(64, colours);
    EGifSetGifVersion(gif, true);
    ok = ok && EGifPutScreenDesc(gif, kW, kH, 8, 0, map) == GIF_OK;

    // Loop for ever.
    unsigned char loop[3] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK;
    ok = ok && EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK;
    ok = ok && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK;
    ok = ok && EGifPutExtensionTrailer(gif) == GIF_OK;

    // 4 x 4 ordered dither turns the soft density into the GIF's on/off transparency.
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<GifPixelType> row(kW);
    for (int f = 0; f < kFrames && ok; ++f) {
        GraphicsControlBlock gcb;
        gcb.DisposalMode = DISPOSE_BACKGROUND;
        gcb.UserInputFlag = false;
        gcb.DelayTime = 6;
        gcb.TransparentColor = 0;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
        ok = ok && EGifPutImageDesc(gif, 0, 0, kW, kH, false, nullptr) == GIF_OK;
        for (int y = 0; y < kH && ok; ++y) {
            for (int x = 0; x < kW; ++x) {
                const double d = density(x, y, f);
                const double alpha = qBound(0.0, d * 0.85, 0.8);
                const double threshold = (bayer[y % 4][x % 4] + 0.5) / 16.0;
                if (alpha <= threshold) {
                    row[x] = 0;
                } else {
                    const double light = qBound(0.0, 0.25 + d * 0.6, 1.0);
                    row[x] = GifPixelType(1 + qRound(light * (kShades - 1)));
                }
            }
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
