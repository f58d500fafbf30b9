/*
 * Builds SQLite files laid out with the tables of earlier ledger versions and of the daily-expense
 * program, so tests have old-format data to read. The constructor creates the schema for the
 * chosen Kind at m_path, and the add methods then insert single rows into that schema through
 * TestLedger::execOn, so they may only be called after construction. Versions 1.0 and 2.0 share
 * one table list and differ in an IsAdmin column of USERS, in the synchronisation columns of
 * OPTIONS, and in a SYSOPTION table that only 2.0 has.
 */
#include "legacysource.h"

#include "support/testledger.h"

namespace {

// %ADMIN% in USERS becomes "IsAdmin text," for version 1.0 and nothing for 2.0. The replacement
// carries its own trailing comma, so both forms stay valid SQL.
const char* versionTables[] = {
    "create table USERS(cUserName text primary key, cName text, cPassword text, Email text, "
    "MSN text, PhotoFile text, IsEnable text, %ADMIN% cRemark text)",
    "create table CANBESEENBYOTHER(Id text primary key, cUserName text, cUser text)",
    "create table CANSEEOTHERINFO(Id text primary key, cUserName text, cUser text)",
    "create table MONEYTYPE(cCode text primary key, cName text, cType text, cFundType text, "
    "fMoney real, cUserName text, cRemark text)",
    "create table EXPENSETYPE(Id text primary key, cCode text, cParentCode text, cType text, "
    "cName text, cMoneyType text, cFundType text, fMoney real, cUserName text, cRemark text)",
    "create table EXPENSE(Id text primary key, cType text, cExpenseType text, cMoneyType text, "
    "fMoney real, dDate date, cRemark text, cUserName text, InputDate datetime, "
    "IsCanBeSeenByOther text, cFlag text)",
    "create table FUNDWARNING(Id text primary key, cUserName text, cType text, cOperation text, "
    "cYear text, cMonth text, fMoney real, cRemark text, cSetUserName text)",
    "create table FIXEDMONEY(Id text primary key, cUserName text, cType text, cExpenseType text, "
    "cYear text, fMoney real, cRemark text, cSetUserName text)",
    "create table NOTES(Id integer primary key, cUserName text, cNote text)",
};

}  // namespace

LegacySource::LegacySource(const QString& path, Kind kind) : m_path(path), m_kind(kind)
{
    // The daily-expense kind gets only its two tables and returns before the version tables. Its
    // Expense Id is an integer primary key, so SQLite assigns it when addDailyRecord leaves it
    // out.
    if (kind == Kind::DailyExpense) {
        exec("create table ExpenseType(cCode text, cType text, cName text, cRemark text)");
        exec(
            "create table Expense(Id integer primary key, cExpenseType text, fMoney real, "
            "dDate date, cRemark text, cOperateDate datetime)");
        return;
    }
    const bool version10 = kind == Kind::Version10;
    for (const char* table : versionTables) {
        exec(QString::fromLatin1(table).replace(
            QStringLiteral("%ADMIN%"), version10 ? QStringLiteral("IsAdmin text,") : QString()));
    }
    // Version 1.0 kept the synchronisation account in the administrator's options,
    // version 2.0 in the system options.
    exec(version10 ? "create table OPTIONS(cUserName text, cLanuage text, cSkinFile text, "
                     "cDefaultMoneyType text, cSynUserName text, cSynPwd text, LastSynTime text)"
                   : "create table OPTIONS(cUserName text, cLanuage text, cSkinFile text, "
                     "cDefaultMoneyType text)");
    if (!version10) {
        exec(
            "create table SYSOPTION(cCurrentVersion text, cSynURL text, cSynUserName text, "
            "cSynPwd text, LastSynTime text)");
        // The single SYSOPTION row holds "2.0" as current version, with empty synchronisation
        // fields.
        exec("insert into SYSOPTION values('2.0','','','','')");
    }
}

void LegacySource::exec(const QString& sql, const QVariantList& values) const
{
    TestLedger::execOn(m_path, sql, values);
}

void LegacySource::addUser(const QString& userName, const QString& isAdmin) const
{
    // Positional inserts: 1.0's USERS has nine columns with IsAdmin eighth, 2.0's has eight. The
    // password is "pw" and IsEnable is "1"; isAdmin is ignored for 2.0.
    if (m_kind == Kind::Version10) {
        exec("insert into USERS values(?,?,'pw','','','','1',?,'')",
             {userName, userName + QStringLiteral(" name"), isAdmin});
    } else {
        exec("insert into USERS values(?,?,'pw','','','','1','')",
             {userName, userName + QStringLiteral(" name")});
    }
}

void LegacySource::addOptions(const QString& userName, const QString& language, const QString& skin,
                              const QString& moneyType) const
{
    // Names its columns, so it fits both OPTIONS layouts; 1.0's synchronisation columns stay NULL.
    exec("insert into OPTIONS(cUserName,cLanuage,cSkinFile,cDefaultMoneyType) values(?,?,?,?)",
         {userName, language, skin, moneyType});
}

void LegacySource::addMoneyType(const QString& code, const QString& name, const QString& user) const
{
    // Positional: cType and cFundType "0", fMoney 100.5, an empty remark.
    exec("insert into MONEYTYPE values(?,?,'0','0',100.5,?,'')", {code, name, user});
}

void LegacySource::addCategory(const QString& id, const QString& code, const QString& type,
                               const QString& name, const QString& user) const
{
    // Positional: cParentCode "0", empty cMoneyType, cFundType "0", fMoney 0, an empty remark.
    exec("insert into EXPENSETYPE values(?,?,'0',?,?,'','0',0,?,'')", {id, code, type, name, user});
}

void LegacySource::addRecord(const QString& id, const QString& type, const QString& categoryCode,
                             const QString& user, const QVariant& amount, const QString& date) const
{
    // Positional into the versions' EXPENSE: categoryCode goes into cExpenseType, cMoneyType is
    // "001", and InputDate and IsCanBeSeenByOther "1" are fixed. amount is bound as the QVariant
    // given.
    exec("insert into EXPENSE values(?,?,?,'001',?,?,'remark',?,'2007-01-02 10:11:12','1','')",
         {id, type, categoryCode, amount, date, user});
}

void LegacySource::addDailyCategory(const QString& code, const QString& type,
                                    const QString& name) const
{
    exec("insert into ExpenseType values(?,?,?,'')", {code, type, name});
}

void LegacySource::addDailyRecord(const QString& categoryCode, const QVariant& amount,
                                  const QString& date) const
{
    // Id is left out, so rows are numbered by SQLite in insert order.
    exec(
        "insert into Expense(cExpenseType,fMoney,dDate,cRemark,cOperateDate) "
        "values(?,?,?,'daily','2006-05-06 07:08:09')",
        {categoryCode, amount, date});
}
