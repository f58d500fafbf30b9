/*
 * Sets up ledger rows for the list tests by writing SQL straight into the test database. The
 * constructor logs in admin and gives him the money type Cash. Categories must be added before
 * their records, because a record's insert copies its type, code and owner from the category row.
 * Every builder returns or uses the new row's Id.
 */
#include "listbooks.h"

#include "core/systemcontroller.h"

// c is bound to the controller of ledger, which works because ledger is declared before c and so
// is constructed first.
ListBooks::ListBooks() : c(ledger.controller())
{
    ledger.logIn("admin");
    addMoneyType("{CASH}", "Cash");
}

void ListBooks::addUser(const QString& userName, const QString& displayName)
{
    // Users get an empty password; only the user name and display name vary.
    ledger.exec("insert into USERS(cUserName,cName,cPassword) values(?,?,'')",
                {userName, displayName});
}

void ListBooks::addMoneyType(const QString& code, const QString& name, const QString& user)
{
    ledger.exec("insert into MONEYTYPE(cCode,cName,cUserName) values(?,?,?)", {code, name, user});
}

QString ListBooks::addCategory(const QString& code, const QString& type, const QString& name,
                               const QString& user, const QString& moneyType)
{
    const QString id = TSystemController::NewId();
    // The parent code is the code minus its last three characters, so "001001" gets "001" and
    // "001" or anything shorter gets "0".
    const QString parent = code.size() > 3 ? code.left(code.size() - 3) : QStringLiteral("0");
    // PY holds c.GetPY(name), the short key that the category quick search matches, e.g. "CY" for
    // 餐饮.
    ledger.exec(
        "insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,PY,cMoneyType,cUserName)"
        " values(?,?,?,?,?,?,?,?)",
        {id, code, parent, type, name, c.GetPY(name), moneyType, user});
    return id;
}

QString ListBooks::addRecord(const QString& categoryId, const QString& amount, const QString& date,
                             const QString& moneyType, const QString& remark)
{
    const QString id = TSystemController::NewId();
    // The insert reads cType, Id, cCode and cUserName from the EXPENSETYPE row, so an unknown
    // categoryId inserts nothing while the new Id is still returned. InputDate and the visibility
    // flag are fixed values.
    ledger.exec(
        "insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,fMoney,"
        "dDate,cRemark,cUserName,InputDate,IsCanBeSeenByOther)"
        " select ?,cType,Id,cCode,?,?,?,?,cUserName,'2008-01-01 08:00:00','1'"
        " from EXPENSETYPE where Id=?",
        {id, moneyType, Money::parse(amount)->toStoreValue(), date, remark, categoryId});
    return id;
}
