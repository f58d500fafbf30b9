#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <utility>

#include "core/money.h"

class TSystemController;

// Two periods of one user's book side by side: for each period and kind the
// total and the totals per category in code order. A period runs from its
// start day to its end day, both included; a period that ends before it starts
// holds nothing.
class ContrastStatistics {
public:
    struct Period {
        QDate start;
        QDate end;
    };

    struct CategoryTotal {
        QString code;
        QString name;
        Money total;
        bool operator==(const CategoryTotal& other) const
        {
            return code == other.code && name == other.name && total == other.total;
        }
    };

    // One kind in one period.
    struct Half {
        Money total;
        QList<CategoryTotal> categories;
    };

    // One category in both periods, 0 where it had nothing.
    struct CategoryPair {
        QString name;
        Money first;
        Money second;
        bool operator==(const CategoryPair& other) const
        {
            return name == other.name && first == other.first && second == other.second;
        }
    };

    explicit ContrastStatistics(TSystemController& controller);

    // The `count` categories with the largest totals in either period, largest
    // first (equal ones in code order): what a chart of the two can show.
    static QList<CategoryPair> Largest(const Half& first, const Half& second, int count);

    // The periods a new comparison starts with: the whole previous calendar month,
    // and the current month from its first day up to today.
    static std::pair<Period, Period> DefaultPeriods(const QDate& today);
    // The period as its header shows it: "yyyy-mm-dd <and> yyyy-mm-dd".
    static QString PeriodText(const Period& period, const QString& andText);

    // The kind's ("0" income, "1" payout) figures of the period. A failing
    // statement throws QueryError.
    Half Compute(const QString& userName, const QString& kind, const Period& period) const;

private:
    TSystemController& m_controller;
};
