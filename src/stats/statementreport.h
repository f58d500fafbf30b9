#pragma once

#include <QList>

#include "stats/monthlystatement.h"

class ReportLayout;
class TSystemController;

// Lays out the monthly statement: a group per year with its column heads, one
// framed line per month, the year's subtotal, and after the last year a rule and
// the grand total. Texts follow the language file and the logged-in user's
// language; amounts follow the money display format.
class StatementReport {
public:
    static constexpr qreal MonthWidth = 25.0;
    static constexpr qreal AmountWidth = 42.0;

    explicit StatementReport(const TSystemController& controller);

    void Build(const QList<MonthlyStatement::Row>& rows, ReportLayout& layout) const;

private:
    struct Sums {
        Money income;
        Money payout;
        void Add(const MonthlyStatement::Row& row)
        {
            income += row.income;
            payout += row.payout;
        }
    };

    void AddYearHeader(const QString& years, ReportLayout& layout) const;
    void AddMonth(const MonthlyStatement::Row& row, ReportLayout& layout) const;
    void AddSums(const QString& label, const Sums& sums, bool framed, ReportLayout& layout) const;
    QString Text(const char* section, const char* element) const;
    QString Amount(Money amount) const;

    const TSystemController& m_controller;
};
