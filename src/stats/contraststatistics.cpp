/*
 * Supplies the figures for a two-period comparison. DefaultPeriods and PeriodText shape the
 * periods. Compute runs two statements against EXPENSE for one kind and one period. Largest merges
 * two computed halves by category code into pairs ranked for a chart, so a caller computes each
 * half first and then ranks them together.
 */
#include "stats/contraststatistics.h"

#include <QMap>
#include <QSqlQuery>
#include <algorithm>

#include "core/datetext.h"
#include "core/systemcontroller.h"

ContrastStatistics::ContrastStatistics(TSystemController& controller) : m_controller(controller) {}

std::pair<ContrastStatistics::Period, ContrastStatistics::Period>
ContrastStatistics::DefaultPeriods(const QDate& today)
{
    const QDate monthStart(today.year(), today.month(), 1);
    // addMonths on the first of a month lands on the first of the month before, crossing into the
    // prior year for January. The day before monthStart is the previous month's last day, whatever
    // its length.
    const QDate previousStart = monthStart.addMonths(-1);
    return {{previousStart, monthStart.addDays(-1)}, {monthStart, today}};
}

QString ContrastStatistics::PeriodText(const Period& period, const QString& andText)
{
    return DateText::fromDate(period.start) + QLatin1Char(' ') + andText + QLatin1Char(' ') +
           DateText::fromDate(period.end);
}

ContrastStatistics::Half ContrastStatistics::Compute(const QString& userName, const QString& kind,
                                                     const Period& period) const
{
    // Both bounds are bound to the between, so the start and end days are both included.
    const QVariantList range = {DateText::fromDate(period.start), DateText::fromDate(period.end)};
    Half half;
    half.total = m_controller.GetMoneyValue(
        QStringLiteral("select sum(fMoney) from EXPENSE where cType=? and cUserName=? and "
                       "dDate between ? and ?"),
        QVariantList{kind, userName} + range);
    const auto query = m_controller.GetQuery(
        QStringLiteral("select sum(a.fMoney) as TotalMoney, a.cExpenseTypeCode, b.cName "
                       "from EXPENSE a, EXPENSETYPE b where a.cExpenseTypeId=b.Id and "
                       "a.cUserName=b.cUserName and a.cType=b.cType and a.cType=? and "
                       "a.cUserName=? and a.dDate between ? and ? "
                       "group by a.cExpenseTypeCode, b.cName order by a.cExpenseTypeCode"),
        QVariantList{kind, userName} + range);
    while (query->next()) {
        half.categories.append({query->value(1).toString(), query->value(2).toString(),
                                Money::fromVariant(query->value(0))});
    }
    return half;
}

QList<ContrastStatistics::CategoryPair> ContrastStatistics::Largest(const Half& first,
                                                                    const Half& second, int count)
{
    QMap<QString, CategoryPair> byCode;  // in code order
    for (const CategoryTotal& total : first.categories) {
        // A category found in both halves takes the second half's name. Totals add onto the
        // defaults for a side that has no row.
        byCode[total.code].name = total.name;
        byCode[total.code].first += total.total;
    }
    for (const CategoryTotal& total : second.categories) {
        byCode[total.code].name = total.name;
        byCode[total.code].second += total.total;
    }
    QList<CategoryPair> pairs = byCode.values();
    // The stable sort keeps the map's code order among ties. For example, code A with 10 and 30
    // and code B with 30 and 5 both rank by 30, so A stays ahead of B.
    std::stable_sort(pairs.begin(), pairs.end(), [](const CategoryPair& a, const CategoryPair& b) {
        return std::max(a.first, a.second) > std::max(b.first, b.second);
    });
    // A negative count gives an empty list, and a count beyond the size gives every pair.
    return pairs.mid(0, std::max(count, 0));
}
