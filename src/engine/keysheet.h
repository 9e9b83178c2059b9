#pragma once
// Where each picture lies in the key sprite sheets (keyboardB*.png) and in
// SquareButton.png. The artwork tool draws the sheets from these numbers and
// the program cuts its sprites with them, so the two cannot drift apart.

#include <QPoint>
#include <QRect>

namespace KeySheet {

constexpr int whiteKeyWidth = 17;
constexpr int whiteKeyHeight = 99;
constexpr int blackKeyWidth = 10;
constexpr int blackKeyHeight = 64;
constexpr int width = 155;
constexpr int height = whiteKeyHeight;

// Left edges of the resting cells; each pressed cell lies right beside its
// resting one. A white key's notches are the places of its black neighbours.
constexpr int blackX = 0;
constexpr int whiteNoNotchX = 19; // C8
constexpr int whiteBothNotchesX = 53; // D, G, A
constexpr int whiteRightNotchX = 87; // C, F and A0
constexpr int whiteLeftNotchX = 121; // B, E

constexpr QRect whiteCell(int x)
{
    return QRect(x, 0, whiteKeyWidth, whiteKeyHeight);
}

constexpr QRect blackCell()
{
    return QRect(blackX, 0, blackKeyWidth, blackKeyHeight);
}

// The pressed picture of a resting cell; a null cell stays null.
inline QRect pressed(const QRect& resting)
{
    return resting.isNull() ? resting : resting.translated(resting.width(), 0);
}

constexpr QSize scaleSquareSize(19, 19);

// Square of scale key `index` (1 to 11) in SquareButton.png: odd indexes on
// the top row, even ones on the bottom row.
constexpr QPoint scaleSquare(int index)
{
    return index % 2 ? QPoint(21 * (index - 1) / 2, 0) : QPoint(10 + 21 * (index / 2 - 1), 22);
}

} // namespace KeySheet
