#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a call on the GUI thread, so that a quit by
// signal closes the program as cleanly as closing its window. A second
// signal of either kind, while the first is still being handled, ends the
// process the default way.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignals(std::function<void()> onQuit, QObject* parent = nullptr);
    ~QuitSignals() override;

private:
    static void handle(int signal);
    void readSignal();

    std::function<void()> onQuit;
    QSocketNotifier* notifier = nullptr;
};
