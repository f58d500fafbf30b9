/*
 * Takes the amount's four-decimal text, strips trailing zeros, then removes a bare trailing point.
 */
#include "ledger/list/amounttext.h"

QString AmountText::Shortest(Money amount)
{
    QString text = amount.toText(4);
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    return text;
}
