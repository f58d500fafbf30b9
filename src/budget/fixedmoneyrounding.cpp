/*
 * Multiplies a Money by a fraction and rounds to whole units half to even, all in raw integers.
 */
#include "budget/fixedmoneyrounding.h"

Money FixedMoneyRounding::WholeUnits(Money amount, qint64 numerator, qint64 denominator)
{
    const qint64 scaled = amount.raw() * numerator;
    const qint64 unit = denominator * Money::Scale;
    const bool negative = scaled < 0;
    const qint64 magnitude = negative ? -scaled : scaled;
    qint64 units = magnitude / unit;
    const qint64 twiceRest = 2 * (magnitude % unit);
    // For 1002 units times 1/12 the rest is exactly half a unit and 83 is odd, so the result is
    // 84.
    if (twiceRest > unit || (twiceRest == unit && units % 2 != 0)) {
        ++units;
    }
    return Money::fromRaw((negative ? -units : units) * Money::Scale);
}
