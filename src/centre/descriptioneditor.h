#pragma once

#include <QTextBrowser>

// The read-only description box of the library browser; a press on it is
// reported so the keyboard focus can go back to the keyboard.
class DescriptionEditor : public QTextBrowser
{
    Q_OBJECT
public:
    explicit DescriptionEditor(QWidget* parent);

signals:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
