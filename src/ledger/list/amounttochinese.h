#pragma once

#include <QString>

#include "core/money.h"

// An amount of money in Chinese capital numerals, as written on cheques:
// 12.34 gives 壹拾贰元叁角肆分, 100100 gives 壹拾万零壹佰元整.
//
// The amount is taken in whole fen, half a fen rounded away from zero. The units
// reach up to 10^12 yuan (15 fen digits); a larger amount has no capital form and
// gives an empty text.
class AmountToChinese {
public:
    static QString Convert(Money amount);
    // The amount editor's limit: another digit may be typed only while the value's
    // shortest decimal text has at most 11 characters.
    static bool AcceptsDigit(Money currentValue);

private:
    static QString Collapse(QString text);
};
