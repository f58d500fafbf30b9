#pragma once

#include <QString>

#include "core/money.h"

// The shortest decimal text of an amount, as the list and the totals show it:
// no trailing zeros and no point without decimals ("12.5", "100", "-0.05").
class AmountText {
public:
    static QString Shortest(Money amount);
};
