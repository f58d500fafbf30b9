#pragma once

#include <QDate>
#include <QString>

#include "core/money.h"

class TSystemController;

// The month totals and limits that the budget check of payouts compares, and
// that the statistics show. An empty user name means the logged-in user.
//
// A month is the calendar month of the given date: its records are those dated
// from its first day up to (not including) the first day of the next month.
class BudgetLookups {
public:
    explicit BudgetLookups(TSystemController& controller);

    // Sum of the user's income or payout records: all of them, or those of the
    // date's month. No records sum to 0.
    Money GetTotalIncome(const QDate& date, const QString& userName, bool monthOnly);
    Money GetTotalPayout(const QDate& date, const QString& userName, bool monthOnly);
    // The payouts of the date's month without the record itself (it is being changed).
    Money GetMonthPayoutExcept(const QString& recordId, const QDate& date,
                               const QString& userName);

    // The payout category's own quota or warning line; 0 when it has none.
    Money GetExpenseTypeQuota(const QString& categoryId, const QString& userName);
    Money GetExpenseTypeWarning(const QString& categoryId, const QString& userName);

    // The effective monthly quota and warning line: limits of one kind add up;
    // when both the user and others set some for the month, the lower sum applies,
    // so nobody loosens a limit another user set for him. 0 means no limit.
    Money GetQuotaMoney(const QDate& date, const QString& userName);
    Money GetWarningMoney(const QDate& date, const QString& userName);
    // Whether the month's warning line refuses a payout above it ("1") rather
    // than only warning.
    bool IsWarningForbidden(const QDate& date, const QString& userName);

    // The fixed income or payout the user expects. For the current month: the
    // monthly amounts of this month number plus a twelfth of this year's yearly
    // amounts. Otherwise for the time since his first record of the kind: every
    // monthly amount once for each month begun since then, every yearly amount
    // once for each whole year, and this year's share of the yearly amounts up to
    // the current month. Shares are whole units, a half to the even unit.
    Money GetFixedIncome(const QString& userName, bool currentMonth);
    Money GetFixedPayout(const QString& userName, bool currentMonth);

private:
    QString ResolveUser(const QString& userName) const;
    Money TotalOfKind(const QString& type, const QDate& date, const QString& userName,
                      bool monthOnly);
    Money CategoryLimit(const QString& fundType, const QString& categoryId,
                        const QString& userName);
    Money EffectiveLimit(const QString& type, const QDate& date, const QString& userName);
    Money FixedAmount(const QString& kind, const QString& userName, bool currentMonth);
    Money FixedSum(const QString& fixedType, const QString& kind, const QString& user,
                   const QString& number);
    int DaysSinceFirstRecord(const QString& kind, const QString& user);

    TSystemController& m_controller;
};
