#pragma once

#include <chrono>

// How long a receive thread may spend on the MIDI road before it hands the
// rest of what comes in over to the window's thread. A JACK input's cycle
// sets a budget of its own, a small share of its period, since every client
// of the graph waits for that cycle; other receive threads get a fixed
// budget for each burst of messages.
class ReceiveBudget
{
public:
    using Clock = std::chrono::steady_clock;

    // The share of a JACK period that the road may take in one cycle.
    static constexpr double shareOfPeriod = 0.05;

    // For the length of one JACK cycle on this thread.
    class Cycle
    {
    public:
        explicit Cycle(Clock::duration budget);
        ~Cycle();
        Cycle(const Cycle&) = delete;
        Cycle& operator=(const Cycle&) = delete;
    };

    // Whether this thread is in a JACK cycle, which comes again a period later.
    static bool inCycle();
    // Whether the road may be taken now, on this thread.
    static bool timeLeft(Clock::time_point now);
    // The road was taken from start to end.
    static void spent(Clock::time_point start, Clock::time_point end);
};
