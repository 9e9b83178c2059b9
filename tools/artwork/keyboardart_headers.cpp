// Header tags hung over the black keys, by key shape and look, and the
// context menu's background and highlight bar.
#include "keyboardart_common.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace KeyArt {
namespace {

struct HeaderShape
{
    int width;
    int height;
    int keyX;    // left column of the black key under the tag
    int keyTop;  // row at which the black key begins
    QRect names; // the two caption lines, corners inclusive
    QRect tonic; // where the tonic name is written
    QSize lifted; // canvas of the lifted look, tag and shadow
};

QRect corners(int l, int t, int r, int b)
{
    return QRect(QPoint(l, t), QPoint(r, b));
}

// C#, D#, F#, G#, A#: the lower row of tags (C#, D#) sits 27 pixels lower than
// the upper one, so its key begins higher up in the picture.
const HeaderShape kShapes[5] = {
    {35, 63, 21, 18, corners(2, 3, 31, 23), corners(19, 40, 32, 53), QSize(41, 71)},
    {35, 63, 4, 18, corners(2, 3, 31, 23), corners(2, 40, 15, 53), QSize(41, 71)},
    {45, 89, 31, 45, corners(2, 3, 33, 23), corners(29, 67, 42, 80), QSize(53, 97)},
    {36, 89, 13, 45, corners(2, 3, 33, 23), corners(11, 67, 24, 80), QSize(42, 97)},
    {45, 89, 4, 45, corners(11, 3, 41, 23), corners(2, 67, 15, 80), QSize(53, 97)},
};

enum class Look { Deactive, Active, Switch, ContextMenu };

struct LookColours
{
    QColor fill;
    QColor frame;
    QColor glow;
    QColor lamp;
};

LookColours colours(Look look)
{
    switch (look) {
    case Look::Active:
        return {QColor(0x26, 0x22, 0x08, 230), QColor(0xff, 0xe6, 0x1a, 235), QColor(0xff, 0xe6, 0x1a, 70),
                QColor(0xff, 0xf4, 0x80)};
    case Look::Switch:
        return {QColor(0x12, 0x33, 0x4d, 235), QColor(0xb8, 0xec, 0xff, 245), QColor(0x6c, 0xd4, 0xff, 90),
                QColor(0xd8, 0xf4, 0xff)};
    case Look::ContextMenu:
        return {QColor(0xff, 0xff, 0xff, 45), QColor(0xff, 0xff, 0xff, 200), QColor(0x9f, 0xd8, 0xff, 110),
                QColor(0xff, 0xff, 0xff)};
    case Look::Deactive:
    default:
        return {QColor(0x0c, 0x12, 0x19, 215), QColor(0x00, 0xc9, 0xff, 120), QColor(0x00, 0xc9, 0xff, 0),
                QColor(0x1d, 0x4a, 0x5c)};
    }
}

QImage header(const HeaderShape& s, Look look)
{
    const LookColours c = colours(look);
    QImage img = canvas(s.width, s.height);
    const bool overlay = look == Look::ContextMenu;

    // The tag, one pixel around the caption lines.
    const QRect tag = s.names.adjusted(-1, -1, 1, 1);
    if (c.glow.alpha() > 0) {
        const QRect halo = tag.adjusted(-1, -1, 1, 1);
        for (int x = halo.left() + 1; x < halo.right(); ++x) {
            blendPixel(img, x, halo.top(), c.glow);
            blendPixel(img, x, halo.bottom(), c.glow);
        }
        for (int y = halo.top() + 1; y < halo.bottom(); ++y) {
            blendPixel(img, halo.left(), y, c.glow);
            blendPixel(img, halo.right(), y, c.glow);
        }
    }
    plate(img, tag, c.fill, c.frame);
    if (!overlay) {
        // Glass sheen over the top half of the tag.
        for (int y = tag.top() + 1; y < tag.top() + tag.height() / 2; ++y)
            for (int x = tag.left() + 1; x < tag.right(); ++x)
                blendPixel(img, x, y, QColor(255, 255, 255, 10 + 2 * (tag.top() + tag.height() / 2 - y)));
        // Two faint rules where the caption lines sit.
        for (int x = tag.left() + 3; x <= tag.right() - 3; ++x)
            blendPixel(img, x, s.names.top() + 10, withAlpha(c.frame, 40));
    }
    // Status lamp in the tag's corner towards the key.
    const bool lampRight = s.keyX > s.width / 2 || s.names.left() > 5;
    const int lampX = lampRight ? tag.right() - 3 : tag.left() + 2;
    const int lampY = tag.top() + 2;
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
            setPixel(img, lampX + dx, lampY + dy, c.lamp);
    if (look == Look::Active || look == Look::Switch) {
        for (int dy = -1; dy < 3; ++dy)
            for (int dx = -1; dx < 3; ++dx)
                if (dx < 0 || dy < 0 || dx > 1 || dy > 1)
                    blendPixel(img, lampX + dx, lampY + dy, withAlpha(c.lamp, 70));
    }

    // Hanger from the tag to the key, then a frame down the key's sides.
    const int left = s.keyX - 1;
    const int right = s.keyX + 10;
    const int hangTop = tag.bottom() + 1;
    for (int y = hangTop; y < s.height; ++y) {
        const double fade = y < s.keyTop ? 1.0 : 1.0 - 0.75 * double(y - s.keyTop) / (s.height - s.keyTop);
        const QColor edge = withAlpha(c.frame, int(c.frame.alpha() * fade));
        blendPixel(img, left, y, edge);
        blendPixel(img, right, y, edge);
        if (y < s.keyTop) {
            // Between tag and key the hanger is a dark strap.
            for (int x = left + 1; x < right; ++x)
                blendPixel(img, x, y, overlay ? withAlpha(c.fill, 30) : QColor(0x08, 0x0b, 0x10, 170));
        }
    }
    // Clip across the key top.
    const int clipRow = qMax(hangTop, s.keyTop);
    for (int x = left; x <= right; ++x)
        blendPixel(img, x, clipRow, c.frame);

    // Badge behind the tonic name, so it reads on a lit key.
    const QRect badge = s.tonic.adjusted(1, 1, -1, -1);
    plate(img, badge, overlay ? withAlpha(c.fill, 40) : QColor(0x05, 0x07, 0x0a, 175),
          withAlpha(c.frame, overlay ? 160 : c.frame.alpha() / 2));
    return img;
}

// The lifted look: the active tag over its own soft shadow, on a larger canvas.
QImage lifted(const HeaderShape& s)
{
    const QImage tag = header(s, Look::Active);
    QImage img = canvas(s.lifted.width(), s.lifted.height());
    const int ox = 4;
    const int oy = 6;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            int sum = 0;
            int n = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int sx = x - ox + dx;
                    const int sy = y - oy + dy;
                    if (sx >= 0 && sy >= 0 && sx < tag.width() && sy < tag.height())
                        sum += tag.pixelColor(sx, sy).alpha();
                    ++n;
                }
            if (sum > 0)
                img.setPixelColor(x, y, QColor(0, 0, 0, sum * 150 / (n * 255)));
        }
    }
    QPainter p(&img);
    p.drawImage(0, 0, tag);
    return img;
}

// The menu writes its entries in the window's dark text colour and a
// disabled entry in #89887f, so the card behind them is light: the entries
// read clearly and the disabled one reads fainter.
QImage contextMenuBackground()
{
    QImage img = canvas(168, 260);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 260);
    g.setColorAt(0.0, QColor(0xf4, 0xf1, 0xe8));
    g.setColorAt(1.0, QColor(0xe6, 0xe2, 0xd6));
    p.fillRect(img.rect(), g);
    p.end();
    // Light catches the top and left edges; the menu's own width cuts the rest.
    for (int x = 0; x < img.width(); ++x)
        img.setPixelColor(x, 0, Qt::white);
    for (int y = 0; y < img.height(); ++y)
        img.setPixelColor(0, y, QColor(0xfb, 0xfa, 0xf6));
    return img;
}

// The highlighted entry writes in white: a deep blue bar.
QImage contextMenuBar()
{
    QImage img = canvas(162, 11);
    for (int y = 0; y < img.height(); ++y) {
        const double t = double(y) / (img.height() - 1);
        const QColor row = mix(QColor(0x24, 0x62, 0xb0), QColor(0x10, 0x38, 0x70), t);
        for (int x = 0; x < img.width(); ++x) {
            QColor c = row;
            if (y == 0)
                c = QColor(0x34, 0x70, 0xbc);
            if (y == img.height() - 1)
                c = QColor(0x0a, 0x26, 0x50);
            img.setPixelColor(x, y, c);
        }
    }
    return img;
}

} // namespace

void drawHeaderArt(ArtSink& sink)
{
    for (int type = 0; type < 5; ++type) {
        const HeaderShape& s = kShapes[type];
        const QString base = QString("Headers/Header%1sharp_").arg(type + 1);
        sink.save(header(s, Look::Deactive), base + "deactive.png");
        sink.save(header(s, Look::Active), base + "active.png");
        sink.save(header(s, Look::Switch), base + "Switch.png");
        sink.save(header(s, Look::ContextMenu), base + "SwitchContextMenu.png");
        sink.save(lifted(s), base + "ActiveDropShadow.png");
    }
}

void drawContextMenuArt(ArtSink& sink)
{
    sink.save(contextMenuBackground(), "Headers/ContextMenuBG.png");
    sink.save(contextMenuBar(), "Headers/Context_Menu_ActiveBar.png");
}

} // namespace KeyArt
