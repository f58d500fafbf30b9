#pragma once

#include <QHash>
#include <QString>

class TSystemController;

// What each user chose for the names a statement file uses: a source category of
// a kind goes to one of his categories (by code), a source account to one of his
// money types. Kept in two small tables of our own, created on first use, so that
// a ledger of an earlier version opens and imports without them.
class StatementMappingStore {
public:
    explicit StatementMappingStore(TSystemController& controller);

    // Creates the tables when the ledger lacks them; nothing is written before the
    // first import is booked.
    void EnsureTables();
    bool HasTables();
    // Source category -> cExpenseTypeCode, for one kind ("0" income, "1" payout).
    QHash<QString, QString> Categories(const QString& userName, const QString& type);
    // Source account -> money type code.
    QHash<QString, QString> Accounts(const QString& userName);
    void RememberCategory(const QString& userName, const QString& source, const QString& type,
                          const QString& code);
    void RememberAccount(const QString& userName, const QString& source, const QString& moneyType);

private:
    TSystemController& m_controller;
};
