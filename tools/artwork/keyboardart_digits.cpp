// Pixel digits and the four digit strips cut by the window at start-up.
#include "keyboardart_common.h"

#include <QtGlobal>

namespace KeyArt {
namespace {

struct GlyphDef
{
    int key;
    int x;
    int width;
    int dropRow; // the row left out of the seven-row form
    const char* rows[8];
};

// '#' full ink, '+' and '.' the soft edge; one blank column keeps the wider
// digits apart when two of them touch.
const GlyphDef kGlyphs[] = {
    {-1, 0, 3, 7, {"...", "...", "...", "###", "...", "...", "...", "..."}},
    {1, 4, 3, 4, {"+#.", "##.", ".#.", ".#.", ".#.", ".#.", ".#.", ".#."}},
    {2, 8, 4, 5, {"+##+", "#..#", "...#", "..#+", ".#+.", "#+..", "#...", "####"}},
    {3, 13, 5, 5, {"+###+", "....#", "....#", ".###+", "....#", "....#", "....#", "+###+"}},
    {4, 19, 5, 6, {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#.", "...#."}},
    {5, 25, 4, 5, {"####", "#...", "#...", "###+", "...#", "...#", "...#", "###+"}},
    {6, 30, 6, 5, {"+###+.", "#.....", "#.....", "####+.", "#...#.", "#...#.", "#...#.", "+###+."}},
    {7, 37, 5, 6, {"#####", "....#", "...#+", "...#.", "..#+.", "..#..", "..#..", "..#.."}},
    {8, 43, 6, 5, {"+###+.", "#...#.", "#...#.", "+###+.", "#...#.", "#...#.", "#...#.", "+###+."}},
    {9, 50, 6, 2, {"+###+.", "#...#.", "#...#.", "#...#.", "+####.", "....#.", "....#.", "+###+."}},
    {0, 57, 6, 2, {"+###+.", "#...#.", "#...#.", "#...#.", "#...#.", "#...#.", "#...#.", "+###+."}},
};

const GlyphDef* find(int key)
{
    for (const GlyphDef& g : kGlyphs)
        if (g.key == key)
            return &g;
    return nullptr;
}

int inkAlpha(char c)
{
    switch (c) {
    case '#':
        return 255;
    case '+':
        return 150;
    default:
        return 0;
    }
}

// Soft halo: the blank pixels beside ink get a faint trace of it.
QImage soften(const QImage& g, const QColor& colour, int maxAlpha)
{
    QImage out = g;
    for (int y = 0; y < g.height(); ++y) {
        for (int x = 0; x < g.width(); ++x) {
            if (g.pixelColor(x, y).alpha() > 0)
                continue;
            int n = 0;
            const int dx[] = {-1, 1, 0, 0};
            const int dy[] = {0, 0, -1, 1};
            for (int i = 0; i < 4; ++i) {
                const int nx = x + dx[i];
                const int ny = y + dy[i];
                if (nx >= 0 && ny >= 0 && nx < g.width() && ny < g.height() && g.pixelColor(nx, ny).alpha() == maxAlpha)
                    ++n;
            }
            if (n > 0)
                out.setPixelColor(x, y, withAlpha(colour, qMin(maxAlpha, 22 * n)));
        }
    }
    return out;
}

// Which source row the window's nearest-pixel squeeze from 8 to 7 rows keeps
// for each of its 7 rows; the strip is laid out so that the squeeze gives back
// the seven-row form exactly.
QVector<int> squeezeRows()
{
    QImage probe(1, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        probe.setPixelColor(0, y, QColor(y * 30, 0, 0));
    const QImage small = probe.scaled(1, 7, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QVector<int> rows;
    for (int y = 0; y < 7; ++y)
        rows << qBound(0, qRound(small.pixelColor(0, y).red() / 30.0), 7);
    return rows;
}

} // namespace

QRect glyphCell(int key)
{
    const GlyphDef* g = find(key);
    return g ? QRect(g->x, 0, g->width, 8) : QRect();
}

QImage glyph(int key, const QColor& colour, int maxAlpha, bool sevenRows)
{
    const GlyphDef* g = find(key);
    if (!g)
        return QImage();
    QImage img = canvas(g->width, sevenRows ? 7 : 8);
    int outRow = 0;
    for (int y = 0; y < 8; ++y) {
        if (sevenRows && y == g->dropRow)
            continue;
        for (int x = 0; x < g->width; ++x) {
            const int a = inkAlpha(g->rows[y][x]) * maxAlpha / 255;
            if (a > 0)
                img.setPixelColor(x, outRow, withAlpha(colour, a));
        }
        ++outRow;
    }
    return img;
}

void drawDigitStrips(ArtSink& sink)
{
    const QColor inBlue(0, 158, 227);
    const QColor outYellow(255, 250, 0);
    const QColor indexGrey(223, 219, 221);
    const int indexMax = 168;

    QImage numb0 = canvas(63, 8);
    QImage numb1 = canvas(63, 8);
    QImage numb3 = canvas(63, 8);
    const QVector<int> keep = squeezeRows();
    for (const GlyphDef& g : kGlyphs) {
        const QImage in = soften(glyph(g.key, inBlue, 255), inBlue, 255);
        const QImage out = soften(glyph(g.key, outYellow, 255), outYellow, 255);
        const QImage seven = glyph(g.key, indexGrey, indexMax, true);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < g.width; ++x) {
                numb0.setPixelColor(g.x + x, y, in.pixelColor(x, y));
                numb1.setPixelColor(g.x + x, y, out.pixelColor(x, y));
            }
        }
        // Each kept source row carries its seven-row line; a row the squeeze
        // skips repeats its neighbour so the full-height strip still reads well.
        for (int y = 0; y < 8; ++y) {
            int line = -1;
            for (int j = 0; j < 7; ++j)
                if (keep[j] == y)
                    line = j;
            if (line < 0)
                for (int j = 0; j < 7; ++j)
                    if (keep[j] < y)
                        line = j;
            line = qMax(0, line);
            for (int x = 0; x < g.width; ++x)
                numb3.setPixelColor(g.x + x, y, seven.pixelColor(x, line));
        }
    }
    sink.save(numb0, "Numb0.png");
    sink.save(numb1, "Numb1.png");
    // The scale-count strip stays fully transparent: the degree numbers on the
    // scale keys are not shown.
    sink.save(canvas(63, 8), "Numb2.png");
    sink.save(numb3, "Numb3.png");
}

} // namespace KeyArt
