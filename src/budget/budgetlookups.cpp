#include "budget/budgetlookups.h"

#include "core/datetext.h"
#include "core/systemcontroller.h"
#include "users/tuser.h"

namespace {
const QString incomeKind = QStringLiteral("0");
const QString payoutKind = QStringLiteral("1");
const QString quotaKind = QStringLiteral("0");
const QString warningKind = QStringLiteral("1");

QString yearText(const QDate& date)
{
    return QString::number(date.year());
}

QString monthText(const QDate& date)
{
    return QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
}
}  // namespace

BudgetLookups::BudgetLookups(TSystemController& controller) : m_controller(controller) {}

QString BudgetLookups::ResolveUser(const QString& userName) const
{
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
    const QVariantList values{type, yearText(date), monthText(date), user, user};
    const Money others = m_controller.GetMoneyValue(
        QStringLiteral("SELECT sum(fMoney) from FUNDWARNING where cType=? and cYear=? "
                       "and cMonth=? and cUserName=? and cSetUserName<>?"),
        values);
    const Money own = m_controller.GetMoneyValue(
        QStringLiteral("SELECT sum(fMoney) from FUNDWARNING where cType=? and cYear=? "
                       "and cMonth=? and cUserName=? and cSetUserName=?"),
        values);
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
    return query->next() && query->value(0).toString().trimmed() == QLatin1String("1");
}
