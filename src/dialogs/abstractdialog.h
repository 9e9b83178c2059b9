#pragma once

#include <QWidget>

class QEventLoop;

// Frame of every overlay dialog: a transparent child of the main window that
// covers it and waits for its answer in a local event loop, so the window
// behind keeps repainting and playing MIDI.
class AbstractDialog : public QWidget
{
    Q_OBJECT
public:
    explicit AbstractDialog(QWidget* parent);
    ~AbstractDialog() override;

    // 1 when the dialog was accepted, 0 when it was rejected.
    virtual int exec();

    bool isRunning() const { return eventLoop != nullptr; }

public slots:
    void accept();
    void reject();

signals:
    void accepted();
    void rejected();

private:
    void finish(int code);

    // The loop of the running exec(). It lives on exec()'s own stack, so a
    // dialog destroyed while it waits does not pull the loop from under it.
    QEventLoop* eventLoop = nullptr;
};
