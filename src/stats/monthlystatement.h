#pragma once

#include <QList>
#include <QString>

#include "core/money.h"

class TSystemController;

// The monthly statement of one user: one line per year and month in which he has
// records, with the month's income and payout, in ascending order of year and
// month. Year and month are read from the date text "yyyy-mm-dd". A failing
// statement throws QueryError.
class MonthlyStatement {
public:
    struct Row {
        QString years;   // the year caption followed by the four-digit year
        QString months;  // "01" to "12"
        Money income;
        Money payout;
        Money Surplus() const { return income - payout; }
    };

    explicit MonthlyStatement(TSystemController& controller);

    QList<Row> Load(const QString& userName) const;

private:
    TSystemController& m_controller;
};
