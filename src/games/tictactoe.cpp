/*
 * Plays noughts and crosses on a nine-character string, row by row, with '-' for an empty cell. A
 * click places the next mark, and the count of marks decides whose turn it is. Finding a winning
 * line happens during painting: paintEvent draws the line and sets turnCount to 9, which is the
 * same value as a full board, so the next click clears the board. The state property saves and
 * restores the board as that string.
 */
#include "games/tictactoe.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

const QChar empty = QLatin1Char('-');
const QChar cross = QLatin1Char('X');
const QChar nought = QLatin1Char('O');
// Nine marks fill the board; a win also sets this value.
const int gameOver = 9;

} // namespace

TicTacToe::TicTacToe(QWidget* parent) : QWidget(parent)
{
    clearBoard();
}

QSize TicTacToe::sizeHint() const
{
    return QSize(200, 200);
}

QSize TicTacToe::minimumSizeHint() const
{
    return QSize(200, 200);
}

QString TicTacToe::state() const
{
    return board;
}

void TicTacToe::setState(const QString& state)
{
    turnCount = 0;
    board = QString(9, empty);
    // Characters other than X and O become empty and anything after nine is dropped. Example:
    // "XO-X" gives three marks, so nought moves next.
    const int n = qMin(9, state.size());
    for (int i = 0; i < n; ++i) {
        const QChar mark = state.at(i);
        if (mark == cross || mark == nought) {
            board[i] = mark;
            ++turnCount;
        }
    }
    update();
}

void TicTacToe::clearBoard()
{
    board = QString(9, empty);
    turnCount = 0;
    update();
}

QRect TicTacToe::cellRect(int row, int column) const
{
    const int w = width();
    const int h = height();
    // A margin of a thirtieth of the side keeps cells apart. Example: width 200 gives columns
    // 6–59, 72–125 and 138–191, so clicks in the gaps hit no cell.
    return QRect(QPoint(w / 30 + column * (w / 3), h / 30 + row * (h / 3)),
                 QPoint((column + 1) * (w / 3) - w / 30 - 1, (row + 1) * (h / 3) - h / 30 - 1));
}

void TicTacToe::mousePressEvent(QMouseEvent* event)
{
    // A click on a finished game only clears the board; it places no mark.
    if (turnCount == gameOver) {
        clearBoard();
        return;
    }
    const QPoint at = event->pos();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (!cellRect(row, column).contains(at))
                continue;
            const int cell = 3 * row + column;
            if (board.at(cell) == empty) {
                // An even count means crosses, so crosses move first.
                board[cell] = turnCount % 2 == 0 ? cross : nought;
                ++turnCount;
                update();
            }
            // A click on a filled cell is taken and changes nothing.
            return;
        }
    }
}

void TicTacToe::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);

    // Loaded once: the board is painted again whenever the keyboards beside it are.
    static const QPixmap noughtPicture(QStringLiteral(":/Resources/Games/tictactoe_o.png"));
    static const QPixmap crossPicture(QStringLiteral(":/Resources/Games/tictactoe_x.png"));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QChar mark = board.at(3 * row + column);
            if (mark == nought)
                painter.drawPixmap(cellRect(row, column).topLeft(), noughtPicture);
            else if (mark == cross)
                painter.drawPixmap(cellRect(row, column).topLeft(), crossPicture);
        }
    }

    painter.setPen(QPen(QColor(60, 50, 100, 210), 2.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    auto line = [this](int a, int b, int c) {
        // True only for three equal marks that are not empty.
        return board.at(a) != empty && board.at(a) == board.at(b) && board.at(a) == board.at(c);
    };
    const int w = width();
    const int h = height();
    for (int row = 0; row < 3; ++row) {
        if (line(3 * row, 3 * row + 1, 3 * row + 2)) {
            const QRect cell = cellRect(row, 0);
            // The line runs through the middle of the row. Example: height 200, row 1 spans 72 to
            // 125, so y is 98.
            const int y = (cell.top() + cell.bottom()) / 2;
            painter.drawLine(0, y, w, y);
            turnCount = gameOver;
        }
    }
    for (int column = 0; column < 3; ++column) {
        if (line(column, column + 3, column + 6)) {
            const QRect cell = cellRect(0, column);
            const int x = (cell.left() + cell.right()) / 2;
            painter.drawLine(x, 0, x, h);
            turnCount = gameOver;
        }
    }
    // The two diagonals run corner to corner across the whole widget.
    if (line(0, 4, 8)) {
        painter.drawLine(0, 0, w, h);
        turnCount = gameOver;
    }
    if (line(2, 4, 6)) {
        painter.drawLine(0, h, w, 0);
        turnCount = gameOver;
    }
}
