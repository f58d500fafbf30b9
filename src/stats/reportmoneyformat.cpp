/*
 * Prints a Money amount with the decimals and grouping read once from a display pattern.
 */
#include "stats/reportmoneyformat.h"

#include "budget/moneydisplayformat.h"

ReportMoneyFormat::ReportMoneyFormat(const QString& pattern)
{
    const MoneyDisplayFormat format(pattern);
    m_decimals = format.Decimals();
    m_grouped = format.Grouped();
}

QString ReportMoneyFormat::Text(Money amount) const
{
    QString text = amount.toText(m_decimals);
    if (!m_grouped) {
        return text;
    }
    const int wholeStart = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    int wholeEnd = text.indexOf(QLatin1Char('.'));
    if (wholeEnd < 0) {
        wholeEnd = int(text.size());
    }
    // Commas go in from the decimal point leftwards, so earlier indexes stay valid: "-1234567.89"
    // becomes "-1234,567.89", then "-1,234,567.89". No comma lands right after the minus.
    for (int at = wholeEnd - 3; at > wholeStart; at -= 3) {
        text.insert(at, QLatin1Char(','));
    }
    return text;
}
