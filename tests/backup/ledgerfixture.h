#pragma once

#include <QString>
#include <QVariantList>

// Fixtures for the backup tests, in the ledger's own terms, on database files
// reached through connections of their own.
class LedgerFixture {
public:
    // Every row of every table of the file, in a stable order: two dumps are equal
    // exactly when the ledgers hold the same data.
    static QString Dump(const QString& databasePath);
    // One value read from the file; an empty variant when there is no row.
    static QVariant Value(const QString& databasePath, const QString& sql,
                          const QVariantList& values = {});
    // A payout record of `user`.
    static void AddRecord(const QString& databasePath, const QString& id, const QString& user,
                          const QString& amount, const QString& remark);
    // `count` payout records with the ids {R000001}, {R000002}, ... in one statement.
    static void AddRecords(const QString& databasePath, int count);
    // A user with his options row.
    static void AddUser(const QString& databasePath, const QString& userName, bool admin);
    static QByteArray Content(const QString& path);
    static void Write(const QString& path, const QByteArray& content);
};
