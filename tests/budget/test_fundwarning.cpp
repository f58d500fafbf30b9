// Monthly limits as stored: identified by their six values, never by Id.
#include <QTest>

#include "core/silentabort.h"
#include "support/testledger.h"
#include "users/tusermanager.h"

namespace {

// Builds a limit for the user admin from the values that identify it, plus a remark that is not
// among them. The amount text must parse, because the result of Money::parse is dereferenced
// unchecked.
TWarningMoneyInfo limit(const QString& type, const QString& operation, int year, int month,
                        const QString& amount, const QString& remark = {})
{
    TWarningMoneyInfo info;
    info.cUserName = "admin";
    info.cType = type;
    info.cOperation = operation;
    info.Year = year;
    info.Month = month;
    info.fMoney = *Money::parse(amount);
    info.cRemark = remark;
    return info;
}

}  // namespace

class TestFundWarning : public QObject {
    Q_OBJECT
private slots:
    void limitsAreStoredAndFoundByTheirValues();
    void identicalLimitsAreRefused();
    void remarkAloneChangesWithoutTheCheck();
};

void TestFundWarning::limitsAreStoredAndFoundByTheirValues()
{
    TestLedger ledger;
    ledger.logIn("admin");
    TUserManager users(ledger.controller());
    // The remark " rent " is stored trimmed and month 3 is stored as the text "03". The amount
    // 300.5 is stored with two decimals, and the setter is the logged-in user.
    QVERIFY(users.AddFundWarning(limit("0", "1", 2006, 3, "300.5", " rent ")));
    auto& c = ledger.controller();
    auto row = c.GetQuery("select cYear,cMonth,fMoney,cRemark,cSetUserName,length(Id) from FUNDWARNING");
    QVERIFY(row->next());
    QCOMPARE(row->value(0).toString(), QStringLiteral("2006"));
    QCOMPARE(row->value(1).toString(), QStringLiteral("03"));
    QCOMPARE(Money::fromVariant(row->value(2)).toStoreText(), QStringLiteral("300.50"));
    QCOMPARE(row->value(3).toString(), QStringLiteral("rent"));
    QCOMPARE(row->value(4).toString(), QStringLiteral("admin"));
    // The generated Id is checked only for its length; no call below finds a limit through it.
    QCOMPARE(row->value(5).toInt(), 38);
    // "300.50" matches the stored 300.5 as an amount, not as text. The remark is left empty here
    // and still matches the stored "rent", so the remark is not compared.
    QVERIFY(users.FundWarningExists(limit("0", "1", 2006, 3, "300.50")));
    QVERIFY(!users.FundWarningExists(limit("0", "1", 2006, 3, "300.51")));
    QVERIFY(!users.FundWarningExists(limit("1", "1", 2006, 3, "300.50")));
    // Deleting also goes by values, so "300.5" reaches the row stored as 300.50.
    QVERIFY(users.DeleteFundWarning(limit("0", "1", 2006, 3, "300.5")));
    QCOMPARE(c.GetIntValue("select count(*) from FUNDWARNING"), 0);
}

void TestFundWarning::identicalLimitsAreRefused()
{
    TestLedger ledger;
    ledger.logIn("admin");
    TUserManager users(ledger.controller());
    users.AddFundWarning(limit("1", "0", 2006, 3, "200"));
    // The duplicate rule compares all six values, so amounts 200 and 100 in the same month are two
    // separate limits.
    users.AddFundWarning(limit("1", "0", 2006, 3, "100"));  // another amount: another limit
    QVERIFY_THROWS_EXCEPTION(SilentAbort, users.AddFundWarning(limit("1", "0", 2006, 3, "200")));
    // Modifying into the values of another stored limit is refused the same way as adding a
    // duplicate.
    QVERIFY_THROWS_EXCEPTION(SilentAbort, users.ModifyFundWarning(limit("1", "0", 2006, 3, "100"),
                                                                  limit("1", "0", 2006, 3, "200")));
    // One message per refusal: the failed add and the failed modify give two identical prompts.
    QCOMPARE(ledger.prompter().texts(),
             QStringList(2, ledger.controller().SystemMessage("UserManagerClass_SameRecordHasExist")));
    QVERIFY(users.ModifyFundWarning(limit("1", "0", 2006, 3, "100"), limit("1", "0", 2006, 4, "100")));
    QCOMPARE(ledger.controller().GetIntValue("select count(*) from FUNDWARNING where cMonth='04'"), 1);
}

void TestFundWarning::remarkAloneChangesWithoutTheCheck()
{
    TestLedger ledger;
    ledger.logIn("admin");
    TUserManager users(ledger.controller());
    users.AddFundWarning(limit("0", "1", 2006, 3, "300", "old"));
    // Only the remark differs between the old and new values. The duplicate check would match the
    // row being changed, so the remark must be written without that check.
    QVERIFY(users.ModifyFundWarning(limit("0", "1", 2006, 3, "300"), limit("0", "1", 2006, 3, "300", "it's new")));
    QCOMPARE(ledger.controller().GetTextValue("select cRemark from FUNDWARNING"), QStringLiteral("it's new"));
    QVERIFY(ledger.prompter().shown().isEmpty());
}

// Runs the slots without a widget application; these calls need only the controller and its
// database.
QTEST_GUILESS_MAIN(TestFundWarning)
#include "test_fundwarning.moc"
