#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

// Two-player noughts and crosses on a note beside the centre display.
// Crosses move first; a finished game starts over with the next click.
class TicTacToe : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString state READ state WRITE setState)
public:
    explicit TicTacToe(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QString state() const;
    void setState(const QString& state);
    void clearBoard();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect cellRect(int row, int column) const;

    QString board;
    // Marks placed; 9 also means the game is over.
    int turnCount = 0;
};
