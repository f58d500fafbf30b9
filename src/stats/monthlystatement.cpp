#include "stats/monthlystatement.h"

#include <QSqlQuery>

#include "core/systemcontroller.h"

MonthlyStatement::MonthlyStatement(TSystemController& controller) : m_controller(controller) {}

QList<MonthlyStatement::Row> MonthlyStatement::Load(const QString& userName) const
{
    // One pass over the user's records; both sums of a month come from the same
    // group, so a month with only payouts still reads an income of 0.
    const auto query = m_controller.GetQuery(
        QStringLiteral("select substr(dDate,1,4) as cYear, substr(dDate,6,2) as cMonth, "
                       "coalesce(sum(case when cType='0' then fMoney end),0) as TotalIncome, "
                       "coalesce(sum(case when cType='1' then fMoney end),0) as TotalPayout "
                       "from EXPENSE where cUserName=? "
                       "group by substr(dDate,1,4), substr(dDate,6,2) "
                       "order by substr(dDate,1,4), substr(dDate,6,2)"),
        {userName});
    const QString yearCaption =
        m_controller.Text(QStringLiteral("StatByMonthForm"), QStringLiteral("YearCaption"));
    QList<Row> rows;
    while (query->next()) {
        rows.append({yearCaption + query->value(0).toString(), query->value(1).toString(),
                     Money::fromVariant(query->value(2)), Money::fromVariant(query->value(3))});
    }
    return rows;
}
