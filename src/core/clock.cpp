/*
 * Keeps the installed clock in a file-level pointer and hands out a static system clock whenever
 * none is installed.
 */
#include "core/clock.h"

#include "core/systemclock.h"

namespace {
const Clock* installedClock = nullptr;
}

Clock::~Clock() = default;

const Clock& Clock::current()
{
    static const SystemClock systemClock;
    return installedClock ? *installedClock : systemClock;
}

void Clock::install(const Clock* clock)
{
    installedClock = clock;
}
