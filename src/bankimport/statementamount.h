#pragma once

#include <QChar>
#include <QStringList>
#include <QStringView>
#include <optional>

#include "core/money.h"

// Amounts as banks and spreadsheets write them: "1,234.56" or "1.234,56" (the
// separator that is not the decimal one groups thousands, as do spaces and "'"),
// "-12.50", "12.50-", "(12.50)" and "−12.50" as negative, currency signs anywhere
// around the number left out. Letters, a grouping that does not come in threes
// ("12,50" read with a decimal point) and more than one decimal separator are refused,
// so that an amount is never misread under the wrong separator.
class StatementAmount {
public:
    static std::optional<Money> Parse(QStringView text, QChar decimalSeparator);
    // '.' or ',', whichever reads more of these amounts; on a tie the one that stands
    // before the last one or two digits more often; '.' when nothing tells.
    static QChar GuessDecimalSeparator(const QStringList& samples);
};
