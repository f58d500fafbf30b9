/*
 * Answers budget questions with summing queries on EXPENSE, EXPENSETYPE, FUNDWARNING and
 * FIXEDMONEY through the controller, each for one user resolved by ResolveUser. Month totals use
 * the half-open range from the month's first day to the next month's first day. Month limits are
 * summed separately for what others set and what the user set, and EffectiveLimit combines the
 * two. Fixed amounts use FixedSum either with this month's and year's numbers or over all rows,
 * counted against the months and years since the user's first record, with yearly shares rounded
 * by FixedMoneyRounding.
 */
#include "budget/budgetlookups.h"

#include "budget/fixedmoneyrounding.h"
#include "core/clock.h"

#include "core/datetext.h"
#include "core/systemcontroller.h"
#include "users/tuser.h"

namespace {
// Type codes compared as text; the same text means different things in different columns, as
// incomeKind and quotaKind show.
const QString incomeKind = QStringLiteral("0");
const QString payoutKind = QStringLiteral("1");
const QString quotaKind = QStringLiteral("0");
const QString warningKind = QStringLiteral("1");
const QString monthlyFixed = QStringLiteral("0");
const QString yearlyFixed = QStringLiteral("1");
// An average month (30.4375 days) and year (365.25 days) in ten-thousandths and
// hundredths of a day, so that whole months and years are counted exactly.
constexpr qint64 tenThousandthsPerMonth = 304375;
constexpr qint64 hundredthsPerYear = 36525;

QString yearText(const QDate& date)
{
    return QString::number(date.year());
}

QString monthText(const QDate& date)
{
    // Zero-padded to two digits, so March is compared as "03".
    return QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
}
}  // namespace

BudgetLookups::BudgetLookups(TSystemController& controller) : m_controller(controller) {}

QString BudgetLookups::ResolveUser(const QString& userName) const
{
    // A given name is kept; an empty one is replaced by the logged-in user's name, and stays empty
    // when nobody is logged in.
    if (!userName.isEmpty() || !m_controller.CurrentUser) {
        return userName;
    }
    return m_controller.CurrentUser->cUserName;
}

Money BudgetLookups::TotalOfKind(const QString& type, const QDate& date, const QString& userName,
                                 bool monthOnly)
{
    const QString user = ResolveUser(userName);
    if (!monthOnly) {
        return m_controller.GetMoneyValue(
            QStringLiteral("SELECT sum(fMoney) from EXPENSE where cType=? and cUserName=?"),
            {type, user});
    }
    return m_controller.GetMoneyValue(
        QStringLiteral("SELECT sum(fMoney) from EXPENSE where cType=? and cUserName=? "
                       "and dDate>=? and dDate<?"),
        {type, user, DateText::monthStart(date), DateText::nextMonthStart(date)});
}

Money BudgetLookups::GetTotalIncome(const QDate& date, const QString& userName, bool monthOnly)
{
    return TotalOfKind(incomeKind, date, userName, monthOnly);
}

Money BudgetLookups::GetTotalPayout(const QDate& date, const QString& userName, bool monthOnly)
{
    return TotalOfKind(payoutKind, date, userName, monthOnly);
}

Money BudgetLookups::GetMonthPayoutExcept(const QString& recordId, const QDate& date,
                                          const QString& userName)
{
    // Leaving out the record's own Id keeps its old amount from counting against the month while
    // it is being changed.
    return m_controller.GetMoneyValue(
        QStringLiteral("SELECT sum(fMoney) from EXPENSE where cType='1' and cUserName=? "
                       "and Id<>? and dDate>=? and dDate<?"),
        {ResolveUser(userName), recordId, DateText::monthStart(date),
         DateText::nextMonthStart(date)});
}

Money BudgetLookups::CategoryLimit(const QString& fundType, const QString& categoryId,
                                   const QString& userName)
{
    return m_controller.GetMoneyValue(
        QStringLiteral("SELECT sum(fMoney) from EXPENSETYPE where cFundType=? and Id=? "
                       "and cType='1' and cUserName=?"),
        {fundType, categoryId, ResolveUser(userName)});
}

Money BudgetLookups::GetExpenseTypeQuota(const QString& categoryId, const QString& userName)
{
    return CategoryLimit(quotaKind, categoryId, userName);
}

Money BudgetLookups::GetExpenseTypeWarning(const QString& categoryId, const QString& userName)
{
    return CategoryLimit(warningKind, categoryId, userName);
}

Money BudgetLookups::EffectiveLimit(const QString& type, const QDate& date,
                                    const QString& userName)
{
    const QString user = ResolveUser(userName);
    // One bind list serves both queries: the user is both whom the limit applies to and, compared
    // with cSetUserName, who did or did not set it.
    const QVariantList values{type, yearText(date), monthText(date), user, user};
    const Money others = m_controller.GetMoneyValue(
        QStringLiteral("SELECT sum(fMoney) from FUNDWARNING where cType=? and cYear=? "
                       "and cMonth=? and cUserName=? and cSetUserName<>?"),
        values);
    const Money own = m_controller.GetMoneyValue(
        QStringLiteral("SELECT sum(fMoney) from FUNDWARNING where cType=? and cYear=? "
                       "and cMonth=? and cUserName=? and cSetUserName=?"),
        values);
    // Others 500 and own 300 give 300; when either sum is not above zero, others is used if
    // non-zero, else own, so others 500 with own 0 gives 500.
    if (others > Money() && own > Money()) {
        return qMin(others, own);
    }
    return !others.isZero() ? others : own;
}

Money BudgetLookups::GetQuotaMoney(const QDate& date, const QString& userName)
{
    return EffectiveLimit(quotaKind, date, userName);
}

Money BudgetLookups::GetWarningMoney(const QDate& date, const QString& userName)
{
    return EffectiveLimit(warningKind, date, userName);
}

bool BudgetLookups::IsWarningForbidden(const QDate& date, const QString& userName)
{
    auto query = m_controller.GetQuery(
        QStringLiteral("select cOperation from FUNDWARNING where cUserName=? and cType='1' "
                       "and cYear=? and cMonth=?"),
        {ResolveUser(userName), yearText(date), monthText(date)});
    // Only the first row is read, trimmed so padded text still matches; with no row the answer is
    // false.
    return query->next() && query->value(0).toString().trimmed() == QLatin1String("1");
}

Money BudgetLookups::GetFixedIncome(const QString& userName, bool currentMonth)
{
    return FixedAmount(incomeKind, userName, currentMonth);
}

Money BudgetLookups::GetFixedPayout(const QString& userName, bool currentMonth)
{
    return FixedAmount(payoutKind, userName, currentMonth);
}

// The fixed amounts of one kind and fixed type; an empty number takes them all.
Money BudgetLookups::FixedSum(const QString& fixedType, const QString& kind, const QString& user,
                              const QString& number)
{
    const QString all = QStringLiteral(
        "SELECT sum(fMoney) from FIXEDMONEY where cType=? and cExpenseType=? and cUserName=?");
    // Without a number the cYear filter is dropped; with one, monthly amounts match it against the
    // month number and yearly ones against the year.
    if (number.isEmpty()) {
        return m_controller.GetMoneyValue(all, {fixedType, kind, user});
    }
    return m_controller.GetMoneyValue(all + QStringLiteral(" and cYear=?"),
                                      {fixedType, kind, user, number});
}

// Days from the user's first record of the kind up to today. Without such a
// record (or with one dated ahead) the period starts today: nothing has passed.
int BudgetLookups::DaysSinceFirstRecord(const QString& kind, const QString& user)
{
    const QString first = m_controller.GetTextValue(
        QStringLiteral("select dDate from EXPENSE where cType=? and cUserName=? "
                       "order by dDate asc limit 1"),
        {kind, user});
    // The first ten characters hold the date part; text that does not parse, including no record
    // at all, counts as zero days.
    const QDate firstDate = QDate::fromString(first.left(10), Qt::ISODate);
    if (!firstDate.isValid()) {
        return 0;
    }
    // A first record dated after today is clamped to zero days.
    return int(qMax<qint64>(0, firstDate.daysTo(Clock::current().today())));
}

Money BudgetLookups::FixedAmount(const QString& kind, const QString& userName, bool currentMonth)
{
    const QString user = ResolveUser(userName);
    const QDate today = Clock::current().today();
    if (currentMonth) {
        const Money monthly = FixedSum(monthlyFixed, kind, user, QString::number(today.month()));
        const Money yearly = FixedSum(yearlyFixed, kind, user, QString::number(today.year()));
        // The yearly amounts add their twelfth, rounded half to even, to this month's monthly
        // amounts.
        return monthly + FixedMoneyRounding::MonthShare(yearly);
    }
    const qint64 days = DaysSinceFirstRecord(kind, user);
    // 61 days give 610000 / 304375 = 2 whole months and 6100 / 36525 = 0 years; 365 days give 0
    // years and 366 give 1.
    const qint64 months = days * 10000 / tenThousandthsPerMonth;
    const qint64 years = days * 100 / hundredthsPerYear;
    const Money monthlyAll = FixedSum(monthlyFixed, kind, user, QString());
    const Money yearlyAll = FixedSum(yearlyFixed, kind, user, QString());
    // This year's share is month/12 of the yearly sum; in December it is the whole sum and needs
    // no rounding.
    const Money thisYear = today.month() == 12
                               ? yearlyAll
                               : FixedMoneyRounding::WholeUnits(yearlyAll, today.month(), 12);
    // Monthly amounts count once more than the whole months passed, for the month begun: 61 days
    // charge them 3 times.
    return Money::fromRaw(monthlyAll.raw() * (months + 1) + yearlyAll.raw() * years) + thisYear;
}
