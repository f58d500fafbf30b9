/*
 * Queries the controller for the sums behind the proportion pie and the history curve, each built
 * from the filter's sum selection. The pie gets either two slices for a focused non-top category
 * or one slice per category name. The curve gets one point per booking date. Every value passes
 * through absolute, so slices and points are never negative.
 */
#include "ledger/list/chartdata.h"

#include <algorithm>

#include "core/systemcontroller.h"

namespace {

Money absolute(Money value)
{
    return value < Money() ? -value : value;
}

}  // namespace

ChartData::ChartData(TSystemController& controller) : m_controller(controller) {}

QString ChartData::OtherLabel(const QString& type) const
{
    // Type "0" selects the income text; any other type, an empty one included, selects the payout
    // text.
    return m_controller.Text(QStringLiteral("MainForm"), type == QLatin1String("0")
                                                             ? QStringLiteral("ctMainIncomeOther")
                                                             : QStringLiteral("ctMainPayOutOther"));
}

QList<ChartData::Slice> ChartData::ProportionSlices(const RecordFilter& filter,
                                                    const TExpenseTypeInfo* focusedNode)
{
    if (focusedNode && !focusedNode->IsTopNode()) {
        return CategorySlices(filter, *focusedNode);
    }
    return NameSlices(filter);
}

QList<ChartData::Slice> ChartData::CategorySlices(const RecordFilter& filter,
                                                  const TExpenseTypeInfo& category)
{
    const QString sum = QStringLiteral("select sum(a.fMoney)");
    // The category total comes from SumSelection(true), the type total from SumSelection(false).
    // For a type total of 500 and a category total of 120, the slices are 380 for the rest and 120
    // for the category.
    const SqlCondition listed = filter.SumSelection(true);
    const SqlCondition wholeType = filter.SumSelection(false);
    const Money categoryTotal = m_controller.GetMoneyValue(sum + listed.sql, listed.values);
    const Money typeTotal = m_controller.GetMoneyValue(sum + wholeType.sql, wholeType.values);
    return {{OtherLabel(category.cType), absolute(typeTotal - categoryTotal)},
            {category.cName, absolute(categoryTotal)}};
}

QList<ChartData::Slice> ChartData::NameSlices(const RecordFilter& filter)
{
    // Summed per category first, from the index; the few sums are then named.
    SqlCondition statement{QStringLiteral("select c.cName,sum(g.total) from (select a.cType as"
                                          " kind,a.cExpenseTypeId as category,sum(a.fMoney) as"
                                          " total"),
                           {}};
    // The inner query sums per type and category id. The outer query joins those sums to
    // EXPENSETYPE for the filter's user and regroups by name, so categories sharing a name add up
    // into one slice.
    statement += filter.SumSelection(false);
    statement += {QStringLiteral(" group by a.cType,a.cExpenseTypeId) g,EXPENSETYPE c"
                                 " where c.Id=g.category and c.cType=g.kind and c.cUserName=?"
                                 " group by c.cName"),
                  {filter.userName}};
    auto query = m_controller.GetQuery(QString());
    m_controller.RefreshQuery(query.get(), statement.sql, statement.values);
    QList<Slice> slices;
    while (query->next()) {
        slices.append({query->value(0).toString(), absolute(Money::fromVariant(query->value(1)))});
    }
    // stable_sort keeps the rows' order among slices of equal value, so ties keep the order the
    // query returned.
    std::stable_sort(slices.begin(), slices.end(),
                     [](const Slice& a, const Slice& b) { return a.value < b.value; });
    return slices;
}

QList<ChartData::Point> ChartData::HistoryPoints(const RecordFilter& filter)
{
    const SqlCondition selection = filter.SumSelection(true);
    auto query = m_controller.GetQuery(QString());
    m_controller.RefreshQuery(query.get(),
                              QStringLiteral("select sum(a.fMoney),a.dDate") + selection.sql +
                                  QStringLiteral(" group by a.dDate order by a.dDate"),
                              selection.values);
    QList<Point> points;
    while (query->next()) {
        // x counts the rows read so far, so the third booking date gets x = 3 however many days
        // lie between it and the second.
        points.append({int(points.size()) + 1, query->value(1).toString(),
                       absolute(Money::fromVariant(query->value(0)))});
    }
    return points;
}
