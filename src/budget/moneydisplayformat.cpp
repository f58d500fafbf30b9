/*
 * Reads an amount pattern such as "#,##0.00". A comma before the point turns grouping on, and the
 * run of 0 or # right after the point counts the decimals.
 */
#include "budget/moneydisplayformat.h"

MoneyDisplayFormat::MoneyDisplayFormat(const QString& pattern)
{
    const QString format = pattern.trimmed();
    if (format.isEmpty()) {
        return;
    }
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? format : format.left(point);
    m_grouped = whole.contains(QLatin1Char(','));
    m_decimals = 0;
    // Without a point the loop never runs, so "#,##0" gives 0 decimals. "0.0#x" stops at x and
    // gives 2.
    for (qsizetype i = point + 1; point >= 0 && i < format.size(); ++i) {
        const QChar digit = format.at(i);
        if (digit != QLatin1Char('0') && digit != QLatin1Char('#')) {
            break;
        }
        ++m_decimals;
    }
}
