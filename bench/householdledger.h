#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "householdnames.h"

class TSystemController;

// Fills a fresh ledger (the installation's data.dat) with a whole household:
// the administrator and three more users, each with five money types and an
// income and a payout category tree of three levels (4 top categories, 2
// below each, 6 below those: 60 per kind), and `records` records spread evenly
// over the ten years before `lastDay` (every day has some), each booked by a
// randomly chosen user on one of his categories and money types. Names and
// remarks are a real household's, in English or in Chinese (HouseholdNames);
// a Chinese household also has every user's language set to Chinese.
//
// Everything goes in one transaction through statements prepared once and
// rebound per row, so that a million records take seconds, not hours.
class HouseholdLedger {
public:
    explicit HouseholdLedger(TSystemController& controller);

    // False with a message on stderr when a statement failed; nothing is kept then.
    // The same arguments give the same ledger (but for the generated ids).
    bool Generate(int records, const QDate& lastDay,
                  HouseholdNames::Language language = HouseholdNames::Language::English);

    static QStringList UserNames();
    // A top-level payout category of the administrator.
    static QString TopPayoutCode() { return QStringLiteral("001"); }

private:
    struct UserBasics {
        QString name;
        QStringList moneyTypes;
        QStringList incomeIds, incomeCodes;
        QStringList payoutIds, payoutCodes;
        QList<HouseholdNames::Habit> incomeHabits, payoutHabits;
    };

    bool AddUser(const QString& name);
    bool AddMoneyTypes(UserBasics& user);
    bool AddCategories(UserBasics& user);
    bool AddRecords(int records, const QDate& lastDay);
    bool NameAdministrator();
    bool SetLanguageOption();

    TSystemController& m_controller;
    HouseholdNames m_names;
    QList<UserBasics> m_users;
};
