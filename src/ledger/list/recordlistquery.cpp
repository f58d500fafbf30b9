#include "ledger/list/recordlistquery.h"

#include <QSqlRecord>

#include "core/clock.h"
#include "core/constclass.h"
#include "core/datetext.h"
#include "core/systemcontroller.h"
#include "core/textformat.h"
#include "ledger/list/amounttext.h"
#include "ledger/list/recordsort.h"
#include "users/tuseroption.h"

namespace {

const QString incomeKind = QStringLiteral("0");
const QString payoutKind = QStringLiteral("1");

// Divides and rounds to a multiple of `step` raw units, a tie going to the even
// multiple. `divisor` is positive.
qint64 divideToEvenStep(qint64 value, qint64 divisor, qint64 step)
{
    const bool negative = value < 0;
    const qint64 magnitude = negative ? -value : value;
    const qint64 unit = divisor * step;
    qint64 quotient = magnitude / unit;
    const qint64 twiceRemainder = (magnitude % unit) * 2;
    if (twiceRemainder > unit || (twiceRemainder == unit && quotient % 2 != 0)) {
        ++quotient;
    }
    return (negative ? -quotient : quotient) * step;
}

}  // namespace

RecordListQuery::RecordListQuery(TSystemController& controller) : m_controller(controller) {}

SqlCondition RecordListQuery::Statement(const RecordFilter& filter, Qt::SortOrder dateOrder) const
{
    const QString language = m_controller.CurrentUserLanguage();
    SqlCondition statement{
        QStringLiteral("select a.*,case when a.cType='0' then ? else ? end as cTypeName,"
                       "b.cName as cUser,c.cName as ExpenseTypeName,d.cName as MoneyTypeName"),
        {TConstClass::incomeName(language), TConstClass::payoutName(language)}};
    statement += filter.Selection(true);
    statement.sql += dateOrder == Qt::AscendingOrder ? QStringLiteral(" order by a.dDate asc")
                                                     : QStringLiteral(" order by a.dDate desc");
    return statement;
}

std::unique_ptr<QSqlQuery> RecordListQuery::Open(const RecordFilter& filter,
                                                 Qt::SortOrder dateOrder)
{
    const SqlCondition statement = Statement(filter, dateOrder);
    std::unique_ptr<QSqlQuery> query = m_controller.GetQuery(QString());
    m_controller.RefreshQuery(query.get(), statement.sql, statement.values);
    return query;
}

TExpenseInfo RecordListQuery::RecordOf(const QSqlQuery& row)
{
    const QSqlRecord fields = row.record();
    const auto text = [&row, &fields](const char* name) {
        return row.value(fields.indexOf(QLatin1String(name))).toString();
    };
    TExpenseInfo info;
    info.Id = text("Id");
    info.cType = text("cType");
    info.cTypeName = text("cTypeName");
    info.cExpenseTypeId = text("cExpenseTypeId");
    info.cExpenseTypeCode = text("cExpenseTypeCode");
    info.ExpenseTypeName = text("ExpenseTypeName");
    info.cMoneyType = text("cMoneyType");
    info.MoneyTypeName = text("MoneyTypeName");
    info.fMoney = Money::fromVariant(row.value(fields.indexOf(QLatin1String("fMoney"))));
    info.dDate = text("dDate");
    info.cRemark = text("cRemark");
    info.cUserName = text("cUserName");
    info.cUser = text("cUser");
    info.InputDate = text("InputDate");
    info.IsPrivate = text("IsCanBeSeenByOther") == QLatin1String("0");
    return info;
}

QList<TExpenseInfo> RecordListQuery::Records(const RecordFilter& filter)
{
    std::unique_ptr<QSqlQuery> query = Open(filter, Qt::DescendingOrder);
    QList<TExpenseInfo> records;
    while (query->next()) {
        records.append(RecordOf(*query));
    }
    RecordSort(m_controller.CurrentUserLanguage()).Sort(records);
    return records;
}

RecordListQuery::Totals RecordListQuery::ListTotals(const RecordFilter& filter)
{
    const SqlCondition selection = filter.Selection(true);
    Totals totals;
    totals.listed = m_controller.GetMoneyValue(
        QStringLiteral("select sum(a.fMoney)") + selection.sql, selection.values);
    totals.count = m_controller.GetIntValue(QStringLiteral("select count(*)") + selection.sql,
                                            selection.values);
    totals.balance =
        KindTotal(filter.userName, incomeKind) - KindTotal(filter.userName, payoutKind);
    return totals;
}

Money RecordListQuery::KindTotal(const QString& userName, const QString& kind)
{
    return m_controller.GetMoneyValue(
        QStringLiteral("select sum(fMoney) from EXPENSE where cUserName=? and cType=?"),
        {userName, kind});
}

int RecordListQuery::DaysSinceFirstRecord(const QString& userName)
{
    return m_controller.GetIntValue(
        QStringLiteral("select cast(julianday(?)-julianday(dDate) as integer) from EXPENSE "
                       "where cUserName=? order by dDate asc limit 1"),
        {DateText::fromDate(Clock::current().today()), userName});
}

RecordListQuery::Summary RecordListQuery::UserSummary(const QString& userName)
{
    Summary summary;
    summary.days = DaysSinceFirstRecord(userName);
    summary.income = KindTotal(userName, incomeKind);
    summary.payout = KindTotal(userName, payoutKind);
    summary.balance = summary.income - summary.payout;
    summary.incomePerDay = DailyAverage(summary.income, summary.days);
    summary.payoutPerDay = DailyAverage(summary.payout, summary.days);
    return summary;
}

Money RecordListQuery::DailyAverage(Money total, int days)
{
    if (days == 0) {
        return Money();
    }
    const qint64 raw = days < 0 ? -total.raw() : total.raw();
    const qint64 divisor = days < 0 ? -qint64(days) : qint64(days);
    // Money holds four decimals: a step of 10 raw units is the third decimal.
    return Money::fromRaw(divideToEvenStep(raw, divisor, 10));
}

QString RecordListQuery::Text(const char* element) const
{
    return m_controller.Text(QStringLiteral("MainForm"), QLatin1String(element));
}

QStringList RecordListQuery::StatusTexts(const Totals& totals) const
{
    return {Text("sbMainTotalMoney") + AmountText::Shortest(totals.listed),
            Text("sbMainTotalRecord") + QString::number(totals.count),
            Text("sbMainSurplus") + AmountText::Shortest(totals.balance)};
}

QStringList RecordListQuery::SummaryTexts(const Summary& summary) const
{
    const auto money = [](Money value) { return QVariant::fromValue(value); };
    return {TextFormat::format(Text("plSummaryCol1Text"), {summary.days}),
            TextFormat::format(Text("plSummaryCol2Text"), {money(summary.income)}),
            TextFormat::format(Text("plSummaryCol3Text"), {money(summary.payout)}),
            Text("sbMainSurplus") + AmountText::Shortest(summary.balance),
            TextFormat::format(Text("plSummaryCol4Text"), {money(summary.incomePerDay)}),
            TextFormat::format(Text("plSummaryCol5Text"), {money(summary.payoutPerDay)})};
}

bool RecordListQuery::IsHighlighted(Money amount) const
{
    return m_controller.UserOption &&
           IsHighlighted(amount, m_controller.UserOption->HighLightValue);
}

bool RecordListQuery::IsHighlighted(Money amount, Money threshold)
{
    return threshold > Money() && amount > threshold;
}
