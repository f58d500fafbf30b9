#pragma once

#include <QList>
#include <QString>

#include "stats/statline.h"

class TSystemController;

// One user's book at a glance, as two pages of lines. The income page: the
// total income of all time, the totals per income category in code order and
// the expected fixed income. The payout page: the same for payouts, then this
// month's quota and warning line and the categories' own quotas and warning
// lines. A section without figures is left out with its separator; a category
// limit of 0 is no limit and is not listed.
class CustomStatistics {
public:
    struct Pages {
        QList<StatLine> income;
        QList<StatLine> payout;
    };

    // Widths of the separators before the fixed amounts and before the limits.
    static constexpr int FixedSeparatorWidth = 400;
    static constexpr int LimitSeparatorWidth = 200;

    explicit CustomStatistics(TSystemController& controller);

    // Fills the pages line by line. A failing statement throws QueryError and
    // leaves the lines placed so far.
    void Compute(const QString& userName, Pages& pages) const;

private:
    QString Text(const char* element) const;
    void AddCategoryTotals(const QString& userName, const QString& kind,
                           QList<StatLine>& lines) const;
    void AddFixed(Money current, Money sinceFirst, const char* currentLabel, const char* totalLabel,
                  QList<StatLine>& lines) const;
    void AddMonthLimits(const QString& userName, QList<StatLine>& lines) const;
    void AddCategoryLimits(const QString& userName, const QString& fundType, const char* heading,
                           QList<StatLine>& lines) const;

    TSystemController& m_controller;
};
