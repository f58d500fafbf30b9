#pragma once

#include <QString>

#include "core/money.h"

// Amounts as the reports print them: the language file's money display format
// (decimals, thousands grouping), a leading minus for negative amounts.
class ReportMoneyFormat {
public:
    explicit ReportMoneyFormat(const QString& pattern);

    QString Text(Money amount) const;

private:
    int m_decimals;
    bool m_grouped;
};
