/*
 * Builds the income and payout pages of one user's statistics from the controller's totals and two
 * grouped statements. Compute fixes the order of the lines: the all-time total and an "other"
 * heading, then the per-category sums, then the fixed amounts, and on the payout page the month
 * limits and the category limits. Each helper only appends to the list it is given, so lines
 * placed before a failing statement stay.
 */
#include "stats/customstatistics.h"

#include <QSqlQuery>

#include "core/clock.h"
#include "core/systemcontroller.h"

namespace {

// Values of the cType column. The limits statement writes the payout value inline as '1' rather
// than taking this constant.
const QString incomeKind = QStringLiteral("0");
const QString payoutKind = QStringLiteral("1");
// Values of cFundType given to AddCategoryLimits: 0 selects the quota categories and 1 the warning
// categories.
const QString quotaFund = QStringLiteral("0");
const QString warningFund = QStringLiteral("1");

}  // namespace

CustomStatistics::CustomStatistics(TSystemController& controller) : m_controller(controller) {}

QString CustomStatistics::Text(const char* element) const
{
    return m_controller.Text(QStringLiteral("CustomStatForm"), QString::fromLatin1(element));
}

void CustomStatistics::Compute(const QString& userName, Pages& pages) const
{
    const QDate today = Clock::current().today();
    pages.income.append(StatLine::Amount(Text("lbTotalIncomeMoney"),
                                         m_controller.GetTotalIncome(today, userName, false)));
    pages.income.append(StatLine::Heading(Text("lbOther")));
    pages.payout.append(StatLine::Amount(Text("lbTotalPayoutMoney"),
                                         m_controller.GetTotalPayout(today, userName, false)));
    pages.payout.append(StatLine::Heading(Text("lbOther")));

    AddCategoryTotals(userName, incomeKind, pages.income);
    AddCategoryTotals(userName, payoutKind, pages.payout);

    // The amount from the true call goes under the current-month label and the one from the false
    // call under the total label. AddFixed drops either one when it is not above zero.
    AddFixed(m_controller.GetFixedIncome(userName, true),
             m_controller.GetFixedIncome(userName, false), "CurrentMonthFixedIncome",
             "TotalMonthFixedIncome", pages.income);
    AddFixed(m_controller.GetFixedPayout(userName, true),
             m_controller.GetFixedPayout(userName, false), "CurrentMonthFixedPayout",
             "TotalMonthFixedPayout", pages.payout);

    // Only the payout page gets limits: first the month's quota and warning, then the quota
    // categories, then the warning categories, each group behind its own separator.
    AddMonthLimits(userName, pages.payout);
    AddCategoryLimits(userName, quotaFund, "ExpenseTypeQuota", pages.payout);
    AddCategoryLimits(userName, warningFund, "ExpenseTypeWarning", pages.payout);
}

void CustomStatistics::AddCategoryTotals(const QString& userName, const QString& kind,
                                         QList<StatLine>& lines) const
{
    // The kind's records summed per category code first, then named: the sums
    // read the records once in the order of the index on user, kind and code.
    const auto query = m_controller.GetQuery(
        QStringLiteral("select s.TotalMoney, b.cName from (select cExpenseTypeCode, "
                       "sum(fMoney) as TotalMoney from EXPENSE where cUserName=? and cType=? "
                       "group by cExpenseTypeCode) s join EXPENSETYPE b on "
                       "b.cCode=s.cExpenseTypeCode and b.cUserName=? and b.cType=? "
                       "order by s.cExpenseTypeCode, b.cName"),
        {userName, kind, userName, kind});
    // Rows come as sum, then name, so column 1 is the label and column 0 the amount. A category
    // with no records of the kind never appears, because the inner sums cover only codes present
    // in EXPENSE.
    while (query->next()) {
        lines.append(
            StatLine::Amount(query->value(1).toString(), Money::fromVariant(query->value(0))));
    }
}

void CustomStatistics::AddFixed(Money current, Money sinceFirst, const char* currentLabel,
                                const char* totalLabel, QList<StatLine>& lines) const
{
    // One separator serves both amounts and appears only if at least one of them is positive. For
    // example, current 0 and sinceFirst 120 give the separator and the total line alone.
    if (current > Money() || sinceFirst > Money()) {
        lines.append(StatLine::Separator(FixedSeparatorWidth));
    }
    if (current > Money()) {
        lines.append(StatLine::Amount(Text(currentLabel), current));
    }
    if (sinceFirst > Money()) {
        lines.append(StatLine::Amount(Text(totalLabel), sinceFirst));
    }
}

void CustomStatistics::AddMonthLimits(const QString& userName, QList<StatLine>& lines) const
{
    const QDate today = Clock::current().today();
    const Money quota = m_controller.GetQuotaMoney(today, userName);
    const Money warning = m_controller.GetWarningMoney(today, userName);
    if (quota > Money() || warning > Money()) {
        lines.append(StatLine::Separator(LimitSeparatorWidth));
    }
    if (quota > Money()) {
        lines.append(StatLine::Amount(Text("CurrentMonthQuota"), quota));
    }
    if (warning > Money()) {
        lines.append(StatLine::Amount(Text("CurrentMonthWarning"), warning));
    }
}

void CustomStatistics::AddCategoryLimits(const QString& userName, const QString& fundType,
                                         const char* heading, QList<StatLine>& lines) const
{
    // fMoney>0 leaves out categories whose limit is 0. Grouping by code and name sums a category's
    // limit rows, and the result is ordered by name rather than code.
    const auto query = m_controller.GetQuery(
        QStringLiteral("select sum(fMoney) as TotalMoney, cCode, cName from EXPENSETYPE "
                       "where cType='1' and cFundType=? and fMoney>0 and cUserName=? "
                       "group by cCode, cName order by cName asc"),
        {fundType, userName});
    bool first = true;
    while (query->next()) {
        // The separator and heading go in before the first row only, so a fund type without
        // positive limits adds no lines at all.
        if (first) {
            lines.append(StatLine::Separator(LimitSeparatorWidth));
            lines.append(StatLine::Label(Text(heading)));
            first = false;
        }
        lines.append(
            StatLine::Amount(query->value(2).toString(), Money::fromVariant(query->value(0))));
    }
}
