/*
 * Passes itself to Clock::install on construction and nullptr on destruction; the date-part
 * constructor delegates.
 */
#include "support/fixedclock.h"

FixedClock::FixedClock(const QDateTime& moment) : m_moment(moment)
{
    Clock::install(this);
}

FixedClock::FixedClock(int year, int month, int day, int hour, int minute, int second)
    : FixedClock(QDateTime(QDate(year, month, day), QTime(hour, minute, second)))
{
}

FixedClock::~FixedClock()
{
    Clock::install(nullptr);
}
