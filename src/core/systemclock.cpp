/*
 * Reports the current moment as the machine's local date and time.
 */
#include "core/systemclock.h"

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}
