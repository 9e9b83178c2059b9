#include "window/quitsignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler may only write to a descriptor; the GUI thread reads it.
int signalPipe[2] = {-1, -1};

void setHandler(int signal, void (*handler)(int), int flags)
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

} // namespace

QuitSignals::QuitSignals(std::function<void()> onQuit, QObject* parent)
    : QObject(parent)
    , onQuit(std::move(onQuit))
{
    if (signalPipe[0] < 0) {
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
            return;
        fcntl(signalPipe[1], F_SETFL, fcntl(signalPipe[1], F_GETFL) | O_NONBLOCK);
    }
    notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &QuitSignals::readSignal);
    setHandler(SIGTERM, &QuitSignals::handle, SA_RESTART | SA_RESETHAND);
    setHandler(SIGINT, &QuitSignals::handle, SA_RESTART | SA_RESETHAND);
}

QuitSignals::~QuitSignals()
{
    setHandler(SIGTERM, SIG_DFL, 0);
    setHandler(SIGINT, SIG_DFL, 0);
}

void QuitSignals::handle(int signal)
{
    const char byte = char(signal);
    const int savedErrno = errno;
    if (write(signalPipe[1], &byte, 1) < 0) {
        // Nothing to do: a quit is already on its way.
    }
    errno = savedErrno;
}

void QuitSignals::readSignal()
{
    char byte = 0;
    if (read(signalPipe[0], &byte, 1) != 1)
        return;
    // Either signal now ends the process if the quit below hangs.
    setHandler(SIGTERM, SIG_DFL, 0);
    setHandler(SIGINT, SIG_DFL, 0);
    if (onQuit)
        onQuit();
}
