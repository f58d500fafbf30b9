#pragma once

#include <QString>

#include "core/money.h"
#include "support/testledger.h"

// A ledger for the record list tests: admin logged in with the money type Cash,
// and builders that speak the domain. Records go in with a few lines of SQL so
// that any date, owner or money type can be set up.
class ListBooks {
public:
    ListBooks();

    TestLedger ledger;
    TSystemController& c;

    void addUser(const QString& userName, const QString& displayName);
    void addMoneyType(const QString& code, const QString& name, const QString& user = "admin");
    // Returns the category's Id.
    QString addCategory(const QString& code, const QString& type, const QString& name,
                        const QString& user = "admin", const QString& moneyType = QString());
    // A record on a category; its type and code are the category's. Returns its Id.
    QString addRecord(const QString& categoryId, const QString& amount, const QString& date,
                      const QString& moneyType = "{CASH}", const QString& remark = QString());
};
