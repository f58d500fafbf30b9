// The store: the initial ledger, how values go in and come back out, and the
// lookups the record list and the budget check lean on.
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include "core/money.h"
#include "support/testledger.h"

// Each slot builds its own TestLedger and works only through its controller. Between them the
// slots check the schema, the seeded rows and how the SQL engine treats bound values, empty sums,
// date text and indexes.
class TestStore : public QObject {
    Q_OBJECT
private slots:
    void everyTableHasItsColumns_data();
    void everyTableHasItsColumns();
    void initialLedgerHoldsTheAdministrator();
    void sumOverNoRowsReadsZero();
    void amountsAreStoredWithTwoDecimals();
    void quotesInValuesAreStoredAsTyped();
    void yearAndMonthComeFromTheDateText();
    void notesAreNumberedByTheDatabase();
    void recordLookupsUseAnIndex();
};

// Each data row names one table and lists the exact column names it must have. The OPTIONS row is
// built in code from its fixed option names plus numbered grid columns and window size columns.
void TestStore::everyTableHasItsColumns_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("USERS") << "USERS"
                           << QStringList{"cUserName", "cName", "cPassword", "Email", "MSN",
                                          "PhotoFile", "IsEnable", "IsAdmin", "cRemark"};
    QTest::newRow("SYSOPTION") << "SYSOPTION"
                               << QStringList{"cCurrentVersion", "cSynURL", "cSynUserName", "cSynPwd",
                                              "LastSynTime", "SynTimeOut", "EnableAccessNetwork"};
    QTest::newRow("EXPENSE") << "EXPENSE"
                             << QStringList{"Id", "cType", "cExpenseTypeId", "cExpenseTypeCode",
                                            "cMoneyType", "fMoney", "dDate", "cRemark", "cUserName",
                                            "InputDate", "IsCanBeSeenByOther", "cFlag"};
    QTest::newRow("EXPENSETYPE") << "EXPENSETYPE"
                                 << QStringList{"Id", "cCode", "cParentCode", "cType", "cName", "PY",
                                                "cMoneyType", "cFundType", "fMoney", "cUserName", "cRemark"};
    QTest::newRow("MONEYTYPE") << "MONEYTYPE"
                               << QStringList{"cCode", "cName", "cType", "cFundType", "fMoney",
                                              "cUserName", "cRemark"};
    QTest::newRow("FUNDWARNING") << "FUNDWARNING"
                                 << QStringList{"Id", "cUserName", "cType", "cOperation", "cYear",
                                                "cMonth", "fMoney", "cRemark", "cSetUserName"};
    QTest::newRow("FIXEDMONEY") << "FIXEDMONEY"
                                << QStringList{"Id", "cUserName", "cType", "cExpenseType", "cYear",
                                               "fMoney", "cRemark", "cSetUserName"};
    QTest::newRow("NOTES") << "NOTES"
                           << QStringList{"Id", "Notes", "dDate", "cType", "IsAlarm", "AlarmStart",
                                          "AlarmEnd", "cUserName"};
    QTest::newRow("CANSEEOTHERINFO") << "CANSEEOTHERINFO" << QStringList{"Id", "cUserName", "cUser"};
    QTest::newRow("CANBESEENBYOTHER") << "CANBESEENBYOTHER" << QStringList{"Id", "cUserName", "cUser"};
    // The names are compared exactly as written here, spelling included. A schema column that
    // differs by one letter fails the comparison.
    QStringList options{"cUserName", "cLanuage", "cSkinFile", "cFormMax", "cShowSplashForm",
                        "cCheckNewVersion", "cSynWhenStart", "cQuitConfirm", "cDefaultExpenseType",
                        "cDefaultMoneyType", "cTreeType", "cShowInSameTree", "cFirstShow",
                        "cDefaultShow", "cDeleteDetail", "cDeleteConfirm", "cAutoExpend",
                        "cShowGridLine", "cShowChart", "SynWhenExit", "cAutoLogin",
                        "cShowChildRecords", "cShowLeftTree", "LimitTreeLevelWhenInput",
                        "HighLightValue", "ForecastDefaultIncome", "ForecastDefaultPayout",
                        "TreeLevel", "LeftTreeWidth", "ScaleOrCurveActive", "PopHintShowTime",
                        "cDefaultForecastType", "ForecastDays", "InputMode",
                        "frmExpenseTypeManageTreeW"};
    // Appends MFGW_Col1 through MFGW_Col6, six names.
    for (int i = 1; i <= 6; ++i) {
        options << QStringLiteral("MFGW_Col%1").arg(i);
    }
    // Appends NBGW_Col1 through NBGW_Col5, five names.
    for (int i = 1; i <= 5; ++i) {
        options << QStringLiteral("NBGW_Col%1").arg(i);
    }
    // Each of the 15 window names adds two columns, the name plus "H" and the name plus "W". For
    // example, frmMain gives frmMainH and frmMainW, so this loop adds 30 names in all.
    for (const char* window : {"frmContrast", "frmCustomQuery", "frmCustomStat", "frmExpenseTypeManage",
                               "frmFixedMoney", "frmForecast", "frmMain", "frmNoteBook", "frmReportPrint",
                               "frmSelectExpenseType", "frmStatByMonth", "frmSynWithNetwork",
                               "frmUserManage", "frmWarningMoney", "frmZoomChart"}) {
        options << QString::fromLatin1(window) + "H" << QString::fromLatin1(window) + "W";
    }
    QTest::newRow("OPTIONS") << "OPTIONS" << options;
}

void TestStore::everyTableHasItsColumns()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    TestLedger ledger;
    // The record lists the table's fields by name. An absent table yields no fields, so it fails
    // as an empty list rather than with an error.
    const QSqlRecord record = ledger.controller().Connection().record(table);
    QStringList actual;
    for (int i = 0; i < record.count(); ++i) {
        actual << record.fieldName(i);
    }
    // Both lists are sorted, so the comparison ignores the order of columns in the schema. A
    // missing, extra or duplicated name still makes the lists differ.
    actual.sort();
    columns.sort();
    QCOMPARE(actual, columns);
}

void TestStore::initialLedgerHoldsTheAdministrator()
{
    TestLedger ledger;
    auto& c = ledger.controller();
    // The seeded user is found with a bound parameter. next() must succeed first, so a missing row
    // fails here and not on a value read.
    auto admin = c.GetQuery("select cName, cPassword, IsAdmin, IsEnable from USERS where cUserName=?",
                            {"admin"});
    QVERIFY(admin->next());
    QCOMPARE(admin->value(0).toString(), QStringLiteral("Administrator"));
    // The stored password text is compared as a literal, so the seed must write exactly this text.
    QCOMPARE(admin->value(1).toString(), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    // IsAdmin and IsEnable are read back as text and must convert to "1".
    QCOMPARE(admin->value(2).toString(), QStringLiteral("1"));
    QCOMPARE(admin->value(3).toString(), QStringLiteral("1"));
    // The administrator has exactly one OPTIONS row in a new ledger.
    QCOMPARE(c.GetIntValue("select count(*) from OPTIONS where cUserName='admin'"), 1);
    // SYSOPTION must hold a single row: after one next() succeeds, the following next() has to
    // fail.
    auto system = c.GetQuery("select cCurrentVersion, EnableAccessNetwork, SynTimeOut from SYSOPTION");
    QVERIFY(system->next());
    QCOMPARE(system->value(0).toString(), QStringLiteral("2.2"));
    QCOMPARE(system->value(1).toString(), QStringLiteral("1"));
    // SynTimeOut is read as an integer, not as text.
    QCOMPARE(system->value(2).toInt(), 1);
    QVERIFY(!system->next());
    // A new ledger starts with no expense rows.
    QCOMPARE(c.GetIntValue("select count(Id) from EXPENSE"), 0);
}

void TestStore::sumOverNoRowsReadsZero()
{
    TestLedger ledger;
    auto& c = ledger.controller();
    // No row has cUserName "nobody", so sum() runs over an empty set and yields NULL. Both helpers
    // must turn that NULL into zero rather than fail.
    const QString sum = "select sum(fMoney) from EXPENSE where cType=? and cUserName=?";
    QCOMPARE(c.GetMoneyValue(sum, {"1", "nobody"}), Money());
    QCOMPARE(c.GetIntValue(sum, {"1", "nobody"}), 0);
    // A date comparison over an empty table also counts zero.
    QCOMPARE(c.GetIntValue("select count(*) from EXPENSE where dDate>=?", {"2008-03-01"}), 0);
}

void TestStore::amountsAreStoredWithTwoDecimals()
{
    TestLedger ledger;
    auto& c = ledger.controller();
    // Money::parse returns an optional, and the dereference takes for granted that "12.345"
    // parses.
    const Money typed = *Money::parse("12.345");
    c.ExecuteSQL("insert into EXPENSE(Id,cType,fMoney,dDate,cUserName) values(?,?,?,?,?)",
                 {TSystemController::NewId(), "1", typed.toStoreValue(), "2008-03-05", "admin"});
    c.ExecuteSQL("insert into EXPENSE(Id,cType,fMoney,dDate,cUserName) values(?,?,?,?,?)",
                 {TSystemController::NewId(), "1", Money::fromCents(10).toStoreValue(), "2008-03-06", "admin"});
    // Formatting the stored number with two decimals must give 12.35. The third decimal of 12.345
    // has therefore been rounded up by the time the row is read.
    QCOMPARE(c.GetTextValue("select printf('%.2f', fMoney) from EXPENSE where dDate='2008-03-05'"),
             QStringLiteral("12.35"));
    // The read-back 12.35 has a raw count of 123500, that is, 12.35 × 10000.
    QCOMPARE(c.GetMoneyValue("select fMoney from EXPENSE where dDate='2008-03-05'").raw(), 123500);
    // Many small amounts summed by the engine still read back to the cent.
    for (int i = 0; i < 9; ++i) {
        // Nine more rows of 0.10 each, on top of 12.35 and one 0.10 already stored.
        c.ExecuteSQL("insert into EXPENSE(Id,cType,fMoney,dDate,cUserName) values(?,?,?,?,?)",
                     {TSystemController::NewId(), "1", Money::fromCents(10).toStoreValue(), "2008-03-07", "admin"});
    }
    // 12.35 + 0.10 + 9 × 0.10 = 13.35. Adding 0.10 ten times in floating point can drift, and the
    // text read back must still be exactly 13.35.
    QCOMPARE(c.GetMoneyValue("select sum(fMoney) from EXPENSE where cType='1'").toStoreText(),
             QStringLiteral("13.35"));
}

void TestStore::quotesInValuesAreStoredAsTyped()
{
    TestLedger ledger;
    auto& c = ledger.controller();
    // The remarks carry single and double quotes, a statement-like fragment, the LIKE wildcards %
    // and _, a backslash and non-ASCII text.
    const QStringList remarks{"O'Brien's \"tea\"", "'); drop table USERS; --", "100% _off_ \\ 餐饮"};
    for (const QString& remark : remarks) {
        // Every value is bound as a parameter. The insert must succeed, and each exact text must
        // then match exactly one row by equality.
        QVERIFY(c.ExecuteSQL("insert into EXPENSE(Id,cType,fMoney,dDate,cUserName,cRemark) values(?,?,?,?,?,?)",
                             {TSystemController::NewId(), "0", 1.0, "2008-03-05", "admin", remark}));
        QCOMPARE(c.GetIntValue("select count(*) from EXPENSE where cRemark=?", {remark}), 1);
    }
    // USERS still holds its single seeded row, so the fragment was stored as text and not run.
    QCOMPARE(c.GetIntValue("select count(*) from USERS"), 1);
    // The bound pattern matches only the first remark, which is returned unchanged.
    QCOMPARE(c.GetTextValue("select cRemark from EXPENSE where cRemark like ?", {"O'Brien%"}), remarks.first());
}

void TestStore::yearAndMonthComeFromTheDateText()
{
    TestLedger ledger;
    auto& c = ledger.controller();
    c.ExecuteSQL("insert into EXPENSE(Id,cType,fMoney,dDate,cUserName) values(?,?,?,?,?)",
                 {TSystemController::NewId(), "1", 5.0, "2008-03-05", "admin"});
    // Year and month are cut from the date text by position. Characters 1–4 and 6–7 of
    // "2008-03-05" give "2008" and "03", which holds only while dDate is stored as zero-padded
    // year-month-day text.
    auto q = c.GetQuery("select substr(dDate,1,4), substr(dDate,6,2), sum(fMoney) from EXPENSE "
                        "group by substr(dDate,1,4), substr(dDate,6,2)");
    QVERIFY(q->next());
    QCOMPARE(q->value(0).toString(), QStringLiteral("2008"));
    QCOMPARE(q->value(1).toString(), QStringLiteral("03"));
    // Date texts compare as dates: the month condition of the totals.
    QCOMPARE(c.GetIntValue("select count(*) from EXPENSE where dDate>=? and dDate<?",
                           {"2008-03-01", "2008-04-01"}), 1);
}

void TestStore::notesAreNumberedByTheDatabase()
{
    TestLedger ledger;
    auto& c = ledger.controller();
    // Id is left out of the insert, so the database assigns it.
    c.ExecuteSQL("insert into NOTES(Notes,dDate,cUserName) values(?,?,?)", {"a", "2008-03-05 10:00:00", "admin"});
    c.ExecuteSQL("insert into NOTES(Notes,dDate,cUserName) values(?,?,?)", {"b", "2008-03-05 11:00:00", "admin"});
    const int first = c.GetIntValue("select Id from NOTES where Notes='a'");
    // Two inserts in a row get consecutive Ids: if "a" got n, "b" must get n + 1.
    QCOMPARE(c.GetIntValue("select Id from NOTES where Notes='b'"), first + 1);
}

void TestStore::recordLookupsUseAnIndex()
{
    TestLedger ledger;
    auto& c = ledger.controller();
    // The four query shapes filter on user, type, a date range and a code prefix, and one of them
    // sorts by code.
    const QStringList lookups{
        "select sum(fMoney) from EXPENSE where cType='1' and cUserName='admin' and dDate>='2008-03-01' and dDate<'2008-04-01'",
        "select * from EXPENSE where cUserName='admin' and dDate>='2008-03-01'",
        "select count(1) from EXPENSE where cUserName='admin' and cExpenseTypeCode like '001%'",
        "select * from EXPENSETYPE where cUserName='admin' and cType='1' order by cCode",
    };
    for (const QString& lookup : lookups) {
        // Prefixing "explain query plan" returns the engine's plan rows instead of data. Column 3
        // of each plan row holds the text of one step.
        auto plan = c.GetQuery("explain query plan " + lookup);
        QString details;
        while (plan->next()) {
            details += plan->value(3).toString() + "; ";
        }
        // At least one step of every plan must mention INDEX. On failure, the message prints the
        // query and its plan.
        QVERIFY2(details.contains("INDEX"), qPrintable(lookup + " -> " + details));
    }
}

QTEST_GUILESS_MAIN(TestStore)
#include "test_store.moc"
