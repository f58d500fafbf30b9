/*
 * Builds a user's monthly statement. It reads the span of his record dates, then runs one summing
 * statement per calendar month from the first month to the last, reusing the same query object
 * after its first use. A month yields a row of income (kind "0") and payout (kind "1") only when
 * it holds records.
 */
#include "stats/monthlystatement.h"

#include <QSqlQuery>

#include "core/systemcontroller.h"

MonthlyStatement::MonthlyStatement(TSystemController& controller) : m_controller(controller) {}

QList<MonthlyStatement::Row> MonthlyStatement::Load(const QString& userName) const
{
    // Grouping a large ledger on a computed month sorts every record. Walking the
    // months from the user's first to his last instead sums each month as one
    // range of the index on user, kind, date and amount, and yields the months
    // already in order of year and month.
    const auto span = m_controller.GetQuery(
        QStringLiteral("select min(dDate), max(dDate) from EXPENSE where cUserName=?"), {userName});
    if (!span->next() || span->value(0).isNull()) {
        return {};
    }
    const QString first = span->value(0).toString();
    const QString last = span->value(1).toString();
    // Year and month are cut from the date text: "2023-11-05" gives 2023 and 11.
    int year = first.left(4).toInt();
    int month = first.mid(5, 2).toInt();
    const int lastYear = last.left(4).toInt();
    const int lastMonth = last.mid(5, 2).toInt();
    const QString yearCaption =
        m_controller.Text(QStringLiteral("StatByMonthForm"), QStringLiteral("YearCaption"));
    const auto monthText = [](int year, int month) {
        return QStringLiteral("%1-%2")
            .arg(year, 4, 10, QLatin1Char('0'))
            .arg(month, 2, 10, QLatin1Char('0'));
    };
    const QString sums = QStringLiteral(
        "select cType, count(*), total(fMoney) from EXPENSE where cUserName=? and "
        "cType in ('0','1') and dDate>=? and dDate<? group by cType");
    QList<Row> rows;
    // A date text whose month is not 1 to 12 gives an empty statement.
    if (month < 1 || month > 12 || lastMonth < 1 || lastMonth > 12) {
        return rows;
    }
    std::unique_ptr<QSqlQuery> query;
    // December steps on to January of the next year, for example from 2023-12 to 2024-01.
    while (year < lastYear || (year == lastYear && month <= lastMonth)) {
        const int nextYear = month == 12 ? year + 1 : year;
        const int nextMonth = month == 12 ? 1 : month + 1;
        // The bounds are "yyyy-mm" texts: "2023-11-30" sorts below "2023-12", so dDate<? ends the
        // month.
        const QVariantList values = {userName, monthText(year, month),
                                     monthText(nextYear, nextMonth)};
        if (query) {
            m_controller.RefreshQuery(query.get(), sums, values);
        } else {
            query = m_controller.GetQuery(sums, values);
        }
        Row row{yearCaption + QString::number(year).rightJustified(4, QLatin1Char('0')),
                QString::number(month).rightJustified(2, QLatin1Char('0')), Money(), Money()};
        bool any = false;
        while (query->next()) {
            // The grouping returns rows only for the kinds present, so a month without records
            // leaves any false and is skipped; a kind absent from the month keeps its zero amount.
            any = any || query->value(1).toInt() > 0;
            const Money sum = Money::fromVariant(query->value(2));
            (query->value(0).toString() == QLatin1String("0") ? row.income : row.payout) = sum;
        }
        if (any) {
            rows.append(row);
        }
        year = nextYear;
        month = nextMonth;
    }
    return rows;
}
