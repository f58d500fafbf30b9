#pragma once

#include "core/money.h"

// The share of a yearly fixed amount that falls into part of a year, in whole
// units: a half goes to the even unit (83.5 gives 84, 82.5 gives 82), so that
// spread amounts do not all lean the same way. Worked out on the exact fraction,
// never on a rounded intermediate.
class FixedMoneyRounding {
public:
    // amount × numerator / denominator in whole units, half to even.
    // `denominator` is greater than 0.
    static Money WholeUnits(Money amount, qint64 numerator, qint64 denominator);
    // One twelfth of a yearly amount: what each month carries.
    static Money MonthShare(Money yearly) { return WholeUnits(yearly, 1, 12); }
};
