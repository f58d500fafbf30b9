/*
 * A household fixture: a clock fixed at 2008-03-15 and a TestLedger holding one money type, one
 * payout category and one payout {LUNCH} with the remark "lunch". Admin is logged in once the rows
 * are inserted. Helpers read that remark from the live ledger or from any database file, and look
 * up system messages and form texts through the controller.
 */
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include "support/fixedclock.h"
#include "support/testledger.h"

// A small household for the backup windows: a money type, a payout category and
// one payout of admin, who is logged in.
struct Household {
    static inline const QString recordId = QStringLiteral("{LUNCH}");

    // Members are built in declaration order, so the clock is fixed before the ledger exists.
    FixedClock clock{2008, 3, 15};
    TestLedger ledger;
    // Bound after ledger is built, since it is declared after it.
    TSystemController& c = ledger.controller();

    Household()
    {
        ledger.exec("insert into MONEYTYPE(cCode,cName,cUserName) values('{CASH}','Cash','admin')");
        ledger.exec(
            "insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,cUserName) "
            "values('{FOOD}','001','0','1','Food','admin')");
        ledger.exec(
            "insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,"
            "fMoney,dDate,cRemark,cUserName,InputDate) values(?,'1','{FOOD}','001',"
            "'{CASH}',12.5,'2008-03-14','lunch','admin','2008-03-14 12:00:00')",
            {recordId});
        // Logs in only after the rows exist.
        ledger.logIn("admin");
    }

    // The remark of the household's record as a database file holds it, read
    // through a connection of its own.
    static QString remarkIn(const QString& databasePath)
    {
        // A named connection keeps this check apart from the ledger's own connection.
        const QString name = QStringLiteral("remark check");
        QString remark;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(databasePath);
            // Opened read-only, so the check cannot change the file it inspects.
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery query(db);
                query.prepare(QStringLiteral("select cRemark from EXPENSE where Id=?"));
                query.addBindValue(recordId);
                // Returns an empty string if the file does not open, the query fails or the record
                // is missing.
                if (query.exec() && query.next()) {
                    remark = query.value(0).toString();
                }
            }
        }
        QSqlDatabase::removeDatabase(name);
        return remark;
    }

    // Joins the ledger's data folder and the given name with a slash.
    QString path(const QString& name) const { return ledger.dataDir() + QLatin1Char('/') + name; }
    QString liveRemark()
    {
        return c.GetTextValue("select cRemark from EXPENSE where Id=?", {recordId});
    }
    QString message(const char* name)
    {
        return ledger.controller().SystemMessage(QString::fromLatin1(name));
    }
    QString formText(const char* section, const char* name)
    {
        return ledger.controller().Text(QString::fromLatin1(section), QString::fromLatin1(name));
    }
};
