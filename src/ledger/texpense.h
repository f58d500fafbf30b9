#pragma once

#include <QDate>
#include <QString>

#include "core/money.h"
#include "ledger/tbasemaintainclass.h"
#include "ledger/texpenseinfo.h"

// Adds, changes and removes records, and runs the budget check every new or
// changed payout passes before it is stored.
//
// A refusal (missing money type, a limit exceeded, the owner declining a change
// to another user's ledger) shows its message and throws SilentAbort; nothing is
// stored then. A date that is no calendar day is refused before any statement.
class TExpense : public TBaseMaintainClass {
public:
    explicit TExpense(TSystemController& controller);

    // Stores a new record of the given kind in the ledger of `ledgerUser`: the
    // category's own money type wins over the record's, then the budget check.
    // `info` comes back with the money type actually stored.
    bool Add(const QString& type, const QString& ledgerUser, TExpenseInfo& info);
    // Changes the record `id` of `ledgerUser`; the caller runs the budget check
    // (without the add flag) first.
    bool Modify(const QString& ledgerUser, const QString& id, TExpenseInfo& info);
    bool Delete(const QString& ledgerUser, const QString& id);

    QString GetExpenseTypeCode(const QString& categoryId);
    QString GetExpenseTypeMoneyType(const QString& categoryId, const QString& type);
    // The category's fund type and limit, both only when it has a fund type and a
    // limit other than 0; otherwise an empty fund type and 0.
    void GetExpenseTypeFund(const QString& categoryId, const QString& type, QString& fundType,
                            Money& amount);

    // The budget check. With `adding` the month's payouts are summed as stored;
    // without it the record's own stored amount is left out of the sum.
    void CheckFundWarning(const QString& type, const QString& ledgerUser, bool adding,
                          const TExpenseInfo& info);

private:
    void TakeCategoryMoneyType(const QString& type, TExpenseInfo& info);
    QDate CheckedDate(const TExpenseInfo& info) const;
    void AskForOtherLedger(const QString& ledgerUser);
    // Compares the month's total with one pair of limits (quota, warning line).
    void CheckLimits(Money quota, Money warning, Money total, const QDate& date,
                     const QString& ledgerUser, const QString& quotaMessage,
                     const QString& warningMessage);
    [[noreturn]] void Refuse(const QString& text);
};
