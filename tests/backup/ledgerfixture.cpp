/*
 * Reads and writes SQLite ledger files for tests, each time through a short-lived connection of
 * its own, apart from the connection of the code under test. Dump and Value open that connection
 * through withConnection and end the whole test process with qFatal if the file cannot be opened
 * or a query fails. The insert helpers go through TestLedger::execOn with bound values. Content
 * and Write work on raw bytes, so tests can compare a file before and after a call or plant
 * damaged and non-database files.
 */
#include "ledgerfixture.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QUuid>

#include "support/testledger.h"

namespace {

// A connection of its own, removed when done.
template <typename Work>
auto withConnection(const QString& databasePath, Work work)
{
    // A fresh UUID as connection name keeps nested or repeated helpers from clashing with the
    // default connection or with each other.
    const QString name = QUuid::createUuid().toString();
    // Declared before db, so it is destroyed after db. removeDatabase then runs once no
    // QSqlDatabase handle of this function is still alive.
    struct Remover {
        QString name;
        ~Remover() { QSqlDatabase::removeDatabase(name); }
    } remover{name};
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(databasePath);
    if (!db.open()) {
        qFatal("cannot open %s", qPrintable(databasePath));
    }
    return work(db);
}

}  // namespace

QString LedgerFixture::Dump(const QString& databasePath)
{
    return withConnection(databasePath, [](QSqlDatabase& db) {
        QStringList tables;
        // SQLite's internal tables are skipped, and tables are sorted by name, so two files with
        // the same tables dump in the same order.
        QSqlQuery names(QStringLiteral("select name from sqlite_master where type='table' and "
                                       "name not like 'sqlite_%' order by name"),
                        db);
        while (names.next()) {
            tables << names.value(0).toString();
        }
        QString dump;
        for (const QString& table : tables) {
            dump += QStringLiteral("[%1]\n").arg(table);
            // Rows are ordered by their first column, and NULL is written as <null> so it differs
            // from an empty string. A row of AddRecords comes out as "{R000001}|1|{CAT}|..." with
            // cells joined by '|'.
            QSqlQuery rows(QStringLiteral("select * from %1 order by 1").arg(table), db);
            while (rows.next()) {
                QStringList cells;
                for (int i = 0; i < rows.record().count(); ++i) {
                    const QVariant value = rows.value(i);
                    cells << (value.isNull() ? QStringLiteral("<null>") : value.toString());
                }
                dump += cells.join(QLatin1Char('|')) + QLatin1Char('\n');
            }
        }
        return dump;
    });
}

QVariant LedgerFixture::Value(const QString& databasePath, const QString& sql,
                              const QVariantList& values)
{
    return withConnection(databasePath, [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        query.prepare(sql);
        for (const QVariant& value : values) {
            query.addBindValue(value);
        }
        if (!query.exec()) {
            qFatal("fixture query failed: %s", qPrintable(query.lastError().text()));
        }
        // The first column of the first row; no row gives an invalid QVariant.
        return query.next() ? query.value(0) : QVariant();
    });
}

void LedgerFixture::AddRecord(const QString& databasePath, const QString& id, const QString& user,
                              const QString& amount, const QString& remark)
{
    // Category, currency, dates and flags are fixed. The id, amount, remark and user are bound, so
    // quotes in a remark need no escaping.
    TestLedger::execOn(
        databasePath,
        QStringLiteral("insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,"
                       "cMoneyType,fMoney,dDate,cRemark,cUserName,InputDate,"
                       "IsCanBeSeenByOther,cFlag) values(?,'1','{CAT}','001','CASH',"
                       "?,'2026-03-05',?,?,'2026-03-05 10:00:00','1','0')"),
        {id, amount, remark, user});
}

void LedgerFixture::AddRecords(const QString& databasePath, int count)
{
    // The recursive CTE numbers rows from 1 up to count. For i = 25 that gives id {R000025},
    // amount 25 × 0.25 = 6.25 and remark "groceries 25". A count below 1 still yields the row for
    // i = 1.
    TestLedger::execOn(
        databasePath,
        QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<?) "
                       "insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,"
                       "fMoney,dDate,cRemark,cUserName,InputDate,IsCanBeSeenByOther,cFlag) "
                       "select printf('{R%06d}',i),'1','{CAT}','001','CASH',i*0.25,'2026-03-05',"
                       "'groceries '||i,'admin','2026-03-05 10:00:00','1','0' from n"),
        {count});
}

void LedgerFixture::AddUser(const QString& databasePath, const QString& userName, bool admin)
{
    TestLedger::execOn(
        databasePath,
        QStringLiteral("insert into USERS(cUserName,cName,cPassword,IsEnable,IsAdmin) "
                       "values(?,?,'','1',?)"),
        {userName, userName, admin ? QStringLiteral("1") : QStringLiteral("0")});
    // Each user also gets an OPTIONS row. The password is empty, and the admin flag is stored as
    // the text "1" or "0".
    TestLedger::execOn(databasePath,
                       QStringLiteral("insert into OPTIONS(cUserName,cLanuage,cSkinFile) "
                                      "values(?,'English','blue.qss')"),
                       {userName});
}

QByteArray LedgerFixture::Content(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void LedgerFixture::Write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // WriteOnly truncates an existing file; a failed open or a short write ends the test process.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}
