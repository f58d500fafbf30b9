#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVector>

#include "core/money.h"

class TSystemController;

// The past totals of one user and kind - of one category or of all categories of
// the kind - week by week or month by month, as the forecast fits them.
//
// A week is the week of the year whose days run from Sunday, week 1 being the
// one that holds 1 January; a month is the month of the date. Every year with
// records is filled without gaps: the current year from its first period up to
// the current one, any other year from its first period with records up to
// week 52 or month 12. A period of such a range without records counts the
// default amount. The series runs in order of year and period.
class ForecastSeries {
public:
    enum class Mode { ByWeek, ByMonth };

    struct Entry {
        int year = 0;
        int period = 0;  // week 1 ... 53 or month 1 ... 12
        Money amount;
        bool operator==(const Entry& other) const
        {
            return year == other.year && period == other.period && amount == other.amount;
        }
    };

    // The dates of the user's first and last records; both null without records.
    struct Range {
        QDate first;
        QDate last;
        bool IsEmpty() const { return !first.isValid(); }
    };

    explicit ForecastSeries(TSystemController& controller);

    // A failing statement throws QueryError.
    Range LoadRange(const QString& userName) const;

    // The series of the kind ("0" income, "1" payout) within the range, the first
    // and the day after the last date included; of one category when `categoryId`
    // is not empty. Empty when no record falls into the range. One statement,
    // which throws QueryError when it fails.
    QList<Entry> Build(const QString& userName, const QString& kind, const QString& categoryId,
                       const Range& range, Mode mode, Money defaultAmount,
                       const QDate& today) const;

    static QVector<double> Amounts(const QList<Entry>& entries);
    static int WeekOfYear(const QDate& date);

private:
    TSystemController& m_controller;
};
