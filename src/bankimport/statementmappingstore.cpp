/*
 * Remembers, per user, which category code a source category of each kind and which money type a
 * source account was mapped to, in two SQLite tables. Reads return empty maps unless both tables
 * exist, so reading never creates anything; EnsureTables must run before either Remember call.
 * Writing again for the same key replaces the earlier choice.
 */
#include "bankimport/statementmappingstore.h"

#include <QSqlQuery>

#include "core/systemcontroller.h"

StatementMappingStore::StatementMappingStore(TSystemController& controller)
    : m_controller(controller)
{
}

// Counts only the two tables by name; a ledger that has just one of them reads as having none.
bool StatementMappingStore::HasTables()
{
    return m_controller.GetIntValue(
               QStringLiteral("select count(*) from sqlite_master where type='table' and "
                              "name in ('StatementCategoryMap','StatementAccountMap')")) == 2;
}

void StatementMappingStore::EnsureTables()
{
    if (HasTables()) {
        return;
    }
    // "if not exists" lets this complete a ledger that holds only one of the two tables.
    m_controller.ExecuteSQL(QStringLiteral(
        "create table if not exists StatementCategoryMap (cUserName TEXT NOT NULL, "
        "cSource TEXT NOT NULL, cType TEXT NOT NULL, cExpenseTypeCode TEXT NOT NULL, "
        "primary key (cUserName, cSource, cType))"));
    m_controller.ExecuteSQL(QStringLiteral(
        "create table if not exists StatementAccountMap (cUserName TEXT NOT NULL, "
        "cSource TEXT NOT NULL, cMoneyType TEXT NOT NULL, primary key (cUserName, cSource))"));
}

QHash<QString, QString> StatementMappingStore::Categories(const QString& userName,
                                                          const QString& type)
{
    QHash<QString, QString> map;
    if (!HasTables()) {
        return map;
    }
    auto query = m_controller.GetQuery(
        QStringLiteral("select cSource,cExpenseTypeCode from StatementCategoryMap "
                       "where cUserName=? and cType=?"),
        {userName, type});
    while (query->next()) {
        map.insert(query->value(0).toString(), query->value(1).toString());
    }
    return map;
}

QHash<QString, QString> StatementMappingStore::Accounts(const QString& userName)
{
    QHash<QString, QString> map;
    if (!HasTables()) {
        return map;
    }
    auto query = m_controller.GetQuery(
        QStringLiteral("select cSource,cMoneyType from StatementAccountMap where cUserName=?"),
        {userName});
    while (query->next()) {
        map.insert(query->value(0).toString(), query->value(1).toString());
    }
    return map;
}

void StatementMappingStore::RememberCategory(const QString& userName, const QString& source,
                                             const QString& type, const QString& code)
{
    // The primary key is user, source and kind, so a later choice for the same source and kind
    // replaces the earlier one.
    m_controller.ExecuteSQL(
        QStringLiteral("insert or replace into StatementCategoryMap "
                       "(cUserName,cSource,cType,cExpenseTypeCode) values (?,?,?,?)"),
        {userName, source, type, code});
}

void StatementMappingStore::RememberAccount(const QString& userName, const QString& source,
                                            const QString& moneyType)
{
    // Keyed by user and source only: one money type per source account name.
    m_controller.ExecuteSQL(
        QStringLiteral("insert or replace into StatementAccountMap (cUserName,cSource,cMoneyType) "
                       "values (?,?,?)"),
        {userName, source, moneyType});
}
