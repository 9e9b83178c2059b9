#include "midi/receivebudget.h"

namespace {

// Outside a JACK cycle: messages closer together than the gap are one burst.
constexpr auto burstBudget = std::chrono::microseconds(250);
constexpr auto burstGap = std::chrono::microseconds(100);

// Plain values only: a thread_local with a constructor or destructor would
// allocate on the thread's first use.
thread_local bool cycleRunning = false;
thread_local ReceiveBudget::Clock::time_point cycleDeadline;
thread_local ReceiveBudget::Clock::time_point burstEnd;
thread_local ReceiveBudget::Clock::duration burstSpent;

} // namespace

ReceiveBudget::Cycle::Cycle(Clock::duration budget)
{
    cycleRunning = true;
    cycleDeadline = Clock::now() + budget;
}

ReceiveBudget::Cycle::~Cycle()
{
    cycleRunning = false;
}

bool ReceiveBudget::inCycle()
{
    return cycleRunning;
}

bool ReceiveBudget::timeLeft(Clock::time_point now)
{
    if (cycleRunning)
        return now < cycleDeadline;
    if (now - burstEnd > burstGap)
        burstSpent = Clock::duration::zero();
    return burstSpent < burstBudget;
}

void ReceiveBudget::spent(Clock::time_point start, Clock::time_point end)
{
    if (cycleRunning)
        return;
    burstEnd = end;
    burstSpent += end - start;
}
