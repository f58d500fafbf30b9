#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class TSystemController;

// Fills a ledger with a household's bookings: money types, an income and a
// payout category tree, monthly limits and `records` records spread over the
// months before `lastDay`, for measuring the program on a ledger of some age.
class HouseholdGenerator {
public:
    HouseholdGenerator(TSystemController& controller, const QString& userName);

    void Generate(int records, const QDate& lastDay);

    QStringList PayoutCategoryIds() const { return m_payoutIds; }
    QString MoneyTypeCode() const { return m_moneyType; }

private:
    void AddMoneyTypes();
    void AddCategories();
    void AddLimits(const QDate& lastDay);
    void AddRecords(int records, const QDate& lastDay);

    TSystemController& m_controller;
    QString m_user;
    QString m_moneyType;
    QStringList m_payoutIds;
    QStringList m_payoutCodes;
    QStringList m_incomeIds;
};
