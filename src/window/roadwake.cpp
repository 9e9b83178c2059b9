#include "window/roadwake.h"

#include "midi/realtime.h"

#include <QSocketNotifier>

#include <sched.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace {

std::atomic<int> wakeFd{-1};
std::atomic<bool> asked{false};

} // namespace

RoadWake::RoadWake(QObject* parent) : QObject(parent)
{
    fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0)
        return;
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &RoadWake::readWake);
    // A wake-up still pending when the window before went was never seen:
    // it must not stand for the requests made of this one.
    asked.store(false, std::memory_order_relaxed);
    wakeFd.store(fd, std::memory_order_release);
}

RoadWake::~RoadWake()
{
    if (fd < 0)
        return;
    wakeFd.store(-1, std::memory_order_release);
    delete notifier;
    close(fd);
}

void RoadWake::ask()
{
    // Nobody to wake: nothing is asked, or the window made next would take
    // this request for a wake-up of its own already on its way.
    const int target = wakeFd.load(std::memory_order_acquire);
    if (target < 0)
        return;
    if (asked.exchange(true, std::memory_order_acq_rel))
        return;
    // The one system call a receive thread makes: the window's thread sleeps
    // in the kernel and nothing else reaches it. An eventfd opened without
    // blocking never makes the writer wait: at worst its counter is full and
    // the write fails, while a wake-up is pending anyway.
    const uint64_t one = 1;
    [[maybe_unused]] const realtime::AllowedCall allowed;
    [[maybe_unused]] const ssize_t written = write(target, &one, sizeof one);
}

void RoadWake::readWake()
{
    // Without realtime scheduling the scheduler tends to run a thread just
    // woken at once, on the processor of the one that woke it: the JACK
    // cycle that asked would wait for all the work that follows. That
    // cycle gets the processor back first.
    sched_yield();
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = read(fd, &count, sizeof count);
    // Cleared before the work, so that a request made during it wakes again.
    asked.store(false, std::memory_order_release);
    emit woken();
}
