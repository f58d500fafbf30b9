#include "stats/forecastseries.h"

#include <QMap>
#include <QSqlQuery>
#include <algorithm>

#include "core/datetext.h"
#include "core/systemcontroller.h"

namespace {

constexpr int lastWeekOfPastYear = 52;
constexpr int lastMonth = 12;

}  // namespace

ForecastSeries::ForecastSeries(TSystemController& controller) : m_controller(controller) {}

int ForecastSeries::WeekOfYear(const QDate& date)
{
    // Sunday is 0 here: the days of 1 January's week before it push every later day on.
    const int firstWeekday = QDate(date.year(), 1, 1).dayOfWeek() % 7;
    return (date.dayOfYear() - 1 + firstWeekday) / 7 + 1;
}

ForecastSeries::Range ForecastSeries::LoadRange(const QString& userName) const
{
    const auto query = m_controller.GetQuery(
        QStringLiteral("select min(dDate), max(dDate) from EXPENSE where cUserName=?"), {userName});
    Range range;
    if (query->next()) {
        const auto first = DateText::parseDate(query->value(0).toString());
        const auto last = DateText::parseDate(query->value(1).toString());
        if (first && last) {
            range = {*first, *last};
        }
    }
    return range;
}

QList<ForecastSeries::Entry> ForecastSeries::Build(const QString& userName, const QString& kind,
                                                   const QString& categoryId, const Range& range,
                                                   Mode mode, Money defaultAmount,
                                                   const QDate& today) const
{
    if (range.IsEmpty()) {
        return {};
    }
    // Day totals come from the index: the kind's on user, kind, date and amount;
    // a category's on its id (the "+" keeps the planner off the kind's index,
    // which would visit every record of the kind for each category). Weeks and
    // months are then counted here instead of computing them for every record.
    QString sql;
    QVariantList values;
    if (categoryId.isEmpty()) {
        sql = QStringLiteral(
            "select dDate, sum(fMoney) from EXPENSE where cUserName=? and cType=? "
            "and dDate between ? and ? group by dDate");
        values = {userName, kind};
    } else {
        sql = QStringLiteral(
            "select dDate, sum(fMoney) from EXPENSE where cExpenseTypeId=? and +cUserName=? "
            "and +cType=? and dDate between ? and ? group by dDate");
        values = {categoryId, userName, kind};
    }
    values << DateText::fromDate(range.first) << DateText::fromDate(range.last.addDays(1));
    const auto query = m_controller.GetQuery(sql, values);

    QMap<std::pair<int, int>, Money> totals;
    QList<int> years;  // in order of first occurrence
    while (query->next()) {
        const auto date = DateText::parseDate(query->value(0).toString());
        if (!date) {
            continue;  // a date the ledger cannot read belongs to no period
        }
        const int period = mode == Mode::ByWeek ? WeekOfYear(*date) : date->month();
        totals[{date->year(), period}] += Money::fromVariant(query->value(1));
        if (!years.contains(date->year())) {
            years.append(date->year());
        }
    }

    for (int year : years) {
        int from = 1;
        int to = mode == Mode::ByWeek ? WeekOfYear(today) : today.month();
        if (year != today.year()) {
            const auto firstOfYear = totals.lowerBound({year, 0});
            from = firstOfYear.key().second;
            to = mode == Mode::ByWeek ? lastWeekOfPastYear : lastMonth;
        }
        for (int period = from; period <= to; ++period) {
            if (!totals.contains({year, period})) {
                totals.insert({year, period}, defaultAmount);
            }
        }
    }

    QList<Entry> entries;
    entries.reserve(totals.size());
    for (auto it = totals.cbegin(); it != totals.cend(); ++it) {
        entries.append({it.key().first, it.key().second, it.value()});
    }
    return entries;
}

QVector<double> ForecastSeries::Amounts(const QList<Entry>& entries)
{
    QVector<double> amounts;
    amounts.reserve(entries.size());
    for (const Entry& entry : entries) {
        amounts.append(entry.amount.toDouble());
    }
    return amounts;
}
