/*
 * Checks and stores income and payout records through the controller's parameterised statements,
 * always scoped to the ledger owner's name. Add and Modify first parse the date text and settle
 * the money type, where the category's own type overrides the record's. Add then runs the budget
 * check itself before the insert. The budget check asks for confirmation when the ledger is not
 * the logged-in user's, then compares the month's payout total including this record with the
 * category's limits if it has a fund, and then with the general quota and warning line. Refusals
 * show a message and throw SilentAbort, so the statement is not run.
 */
#include "ledger/texpense.h"

#include <stdexcept>

#include "budget/budgetlookups.h"
#include "core/datetext.h"
#include "core/silentabort.h"
#include "core/systemcontroller.h"
#include "ledger/limitmessage.h"
#include "users/tuser.h"

namespace {
// Kind code of payouts; only records of this kind meet the budget limits.
const QString payoutKind = QStringLiteral("1");
}

TExpense::TExpense(TSystemController& controller) : TBaseMaintainClass(controller) {}

QDate TExpense::CheckedDate(const TExpenseInfo& info) const
{
    // A parse failure throws invalid_argument with the text quoted; no message box is shown for
    // it, unlike the refusals.
    const std::optional<QDate> date = DateText::parseDate(info.dDate);
    if (!date) {
        throw std::invalid_argument(
            QStringLiteral("'%1' is not a date of the form yyyy-mm-dd").arg(info.dDate).toStdString());
    }
    return *date;
}

// The warning is shown before the throw, so the caller's statement that would follow is not
// reached.
void TExpense::Refuse(const QString& text)
{
    m_controller.ShowWarn(text);
    throw SilentAbort();
}

void TExpense::TakeCategoryMoneyType(const QString& type, TExpenseInfo& info)
{
    // The lookup trims its result, so a category whose stored money type is blank counts as having
    // none.
    const QString categoryMoneyType = GetExpenseTypeMoneyType(info.cExpenseTypeId, type);
    if (!categoryMoneyType.isEmpty()) {
        info.cMoneyType = categoryMoneyType;
    } else if (info.cMoneyType.trimmed().isEmpty()) {
        Refuse(m_controller.SystemMessage(QStringLiteral("ExpenseClass_Add_MoneyTypeIsNull")));
    }
}

bool TExpense::Add(const QString& type, const QString& ledgerUser, TExpenseInfo& info)
{
    // Called only for its throw: a bad date stops the add before any lookup, prompt or statement.
    CheckedDate(info);
    // The money type is settled before the budget check, so a missing money type is refused before
    // any limit question.
    TakeCategoryMoneyType(type, info);
    // adding is true because the new record is not stored yet, so no stored amount needs leaving
    // out of the month's sum.
    CheckFundWarning(type, ledgerUser, true, info);
    return m_controller.ExecuteSQL(
        QStringLiteral("insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,"
                       "fMoney,dDate,cRemark,cUserName,InputDate) values (?,?,?,?,?,?,?,?,?,?)"),
        {info.Id, type, info.cExpenseTypeId, info.cExpenseTypeCode, info.cMoneyType,
         info.fMoney.toStoreValue(), info.dDate, info.cRemark.trimmed(), ledgerUser,
         info.InputDate});
}

bool TExpense::Modify(const QString& ledgerUser, const QString& id, TExpenseInfo& info)
{
    CheckedDate(info);
    // The lookup uses the record's own kind, which may have been changed to income or payout in
    // this edit.
    TakeCategoryMoneyType(info.cType, info);
    // Both Id and owner must match, so a record of another ledger with the same Id is not touched;
    // the owner column itself is not updated.
    return m_controller.ExecuteSQL(
        QStringLiteral("update EXPENSE set cType=?,cExpenseTypeId=?,cExpenseTypeCode=?,"
                       "cMoneyType=?,fMoney=?,dDate=?,cRemark=?,InputDate=? "
                       "where Id=? and cUserName=?"),
        {info.cType, info.cExpenseTypeId, info.cExpenseTypeCode, info.cMoneyType,
         info.fMoney.toStoreValue(), info.dDate, info.cRemark.trimmed(), info.InputDate, id,
         ledgerUser});
}

bool TExpense::Delete(const QString& ledgerUser, const QString& id)
{
    // The owner condition keeps a delete from reaching another user's record of the same Id.
    return m_controller.ExecuteSQL(
        QStringLiteral("delete from EXPENSE where Id=? and cUserName=?"), {id, ledgerUser});
}

QString TExpense::GetExpenseTypeCode(const QString& categoryId)
{
    return m_controller.GetTextValue(QStringLiteral("select cCode from EXPENSETYPE where Id=?"),
                                     {categoryId});
}

QString TExpense::GetExpenseTypeMoneyType(const QString& categoryId, const QString& type)
{
    return m_controller
        .GetTextValue(QStringLiteral("select cMoneyType from EXPENSETYPE where Id=? and cType=?"),
                      {categoryId, type})
        .trimmed();
}

void TExpense::GetExpenseTypeFund(const QString& categoryId, const QString& type,
                                  QString& fundType, Money& amount)
{
    // Both outputs are reset first, so each early return leaves an empty fund type and a zero
    // amount.
    fundType.clear();
    amount = Money();
    auto query = m_controller.GetQuery(
        QStringLiteral("select cFundType,fMoney from EXPENSETYPE where Id=? and cType=?"),
        {categoryId, type});
    // No category row of this Id and kind: the outputs stay empty.
    if (!query->next()) {
        return;
    }
    const QString storedType = query->value(0).toString().trimmed();
    const Money storedAmount = Money::fromVariant(query->value(1));
    // A fund type with a zero amount, or an amount without a fund type, counts as no fund at all
    // and yields empty and zero.
    if (!storedType.isEmpty() && !storedAmount.isZero()) {
        fundType = storedType;
        amount = storedAmount;
    }
}

void TExpense::AskForOtherLedger(const QString& ledgerUser)
{
    // With no logged-in user the name compares as empty, so any non-empty ledger owner triggers
    // the question.
    const QString loggedIn = m_controller.CurrentUser ? m_controller.CurrentUser->cUserName : QString();
    if (ledgerUser != loggedIn &&
        !m_controller.ShowYesNo(
            m_controller.SystemMessage(QStringLiteral("Main_btnOKClick_NotIsCurrentUser")))) {
        // Declining stops the whole operation without a further message; the question itself was
        // the notice.
        throw SilentAbort();
    }
}

void TExpense::CheckFundWarning(const QString& type, const QString& ledgerUser, bool adding,
                                const TExpenseInfo& info)
{
    // Parsed again because the check is public: a caller running it before Modify has not passed
    // through Add's own date test.
    const QDate date = CheckedDate(info);
    AskForOtherLedger(ledgerUser);
    // Incomes return here, after the owner question, so only payouts meet the limits.
    if (type != payoutKind) {
        return;
    }
    BudgetLookups lookups(m_controller);
    // Adding takes the month's stored payouts as they are; changing leaves this record's stored
    // amount out so its old value is not counted twice. E.g. month 200 including this record's old
    // 30, new amount 50: 170 + 50 = 220.
    const Money monthSoFar = adding ? lookups.GetTotalPayout(date, ledgerUser, true)
                                    : lookups.GetMonthPayoutExcept(info.Id, date, ledgerUser);
    // The record's amount enters the total rounded to cents.
    const Money total = monthSoFar + info.fMoney.roundedToCents();

    QString fundType;
    Money fundAmount;
    GetExpenseTypeFund(info.cExpenseTypeId, type, fundType, fundAmount);
    // The category's limits are checked only when it has a fund with a non-zero amount; the quota
    // and warning line themselves come from the budget lookups.
    if (!fundType.isEmpty()) {
        CheckLimits(lookups.GetExpenseTypeQuota(info.cExpenseTypeId, ledgerUser),
                    lookups.GetExpenseTypeWarning(info.cExpenseTypeId, ledgerUser), total, date,
                    ledgerUser, QStringLiteral("Main_btnOKClick_ExpenseQuotaMoney"),
                    QStringLiteral("Main_btnOKClick_ExpenseWarningMoney"));
    }
    // The general limits are checked after the category's, so a payout within its category's
    // limits can still be refused by the month's overall quota.
    CheckLimits(lookups.GetQuotaMoney(date, ledgerUser), lookups.GetWarningMoney(date, ledgerUser),
                total, date, ledgerUser, QStringLiteral("Main_btnOKClick_QuotaMoney"),
                QStringLiteral("Main_btnOKClick_WarningMoney"));
}

void TExpense::CheckLimits(Money quota, Money warning, Money total, const QDate& date,
                           const QString& ledgerUser, const QString& quotaMessage,
                           const QString& warningMessage)
{
    // A limit of zero or less means none. The total must exceed the quota strictly: with quota
    // 1000 a total of 1000 passes and 1000.01 is refused with an excess of 0.01.
    if (quota > Money() && total > quota) {
        Refuse(LimitMessage::ForBox(m_controller.SystemMessage(quotaMessage), quota, total,
                                    total - quota));
    }
    // Crossing the warning line is refused only when the budget forbids passing it for that date;
    // otherwise a red notice is shown and the save goes on.
    if (warning > Money() && total > warning) {
        const QString text = m_controller.SystemMessage(warningMessage);
        if (BudgetLookups(m_controller).IsWarningForbidden(date, ledgerUser)) {
            Refuse(LimitMessage::ForBox(text, warning, total, total - warning));
        }
        // Reached only when passing the warning line is allowed; the check then returns normally.
        m_controller.ShowNotice(LimitMessage::ForNotice(text, warning, total, total - warning),
                                Prompter::NoticeColour::Red, QString());
    }
}
