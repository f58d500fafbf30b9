// Money types: unique names per user, the default money type, the record rule.
#include <QTest>

#include "core/queryerror.h"
#include "core/silentabort.h"
#include "core/systemcontroller.h"
#include "core/textformat.h"
#include "ledger/tmoneytypeinfo.h"
#include "support/testledger.h"
#include "users/tusermanager.h"
#include "users/tuseroption.h"

namespace {

const QString admin = QStringLiteral("admin");
const QString bob = QStringLiteral("bob");

// Adds both a USERS row and an OPTIONS row. The OPTIONS row is needed because storedDefault reads
// cDefaultMoneyType from it. The user name is reused as the display name. The admin user is used
// throughout without this helper, so each TestLedger is expected to hold that user already.
void addUser(TestLedger& ledger, const QString& userName)
{
    ledger.exec("insert into USERS(cUserName,cName) values(?,?)", {userName, userName});
    ledger.exec("insert into OPTIONS(cUserName) values(?)", {userName});
}

// Builds an unsaved money type whose code is empty. AddMoneyType is expected to fill in the code.
TMoneyTypeInfo moneyType(const QString& name, const QString& user = admin,
                         const QString& remark = {})
{
    return TMoneyTypeInfo{QString(), name, user, remark};
}

// Adds through the manager and returns the stored money type with its new code.
TMoneyTypeInfo addMoneyType(TestLedger& ledger, const QString& name, const QString& user = admin)
{
    // info is passed to AddMoneyType by reference and then returned, so callers get the generated
    // code (the 38-character checks depend on it).
    TMoneyTypeInfo info = moneyType(name, user);
    TUserManager(ledger.controller()).AddMoneyType(info);
    return info;
}

// Reads the table directly rather than UserOption, so tests can tell the stored default apart from
// the logged-in user's cached copy.
QString storedDefault(TestLedger& ledger, const QString& user)
{
    return ledger.controller().GetTextValue(
        "select cDefaultMoneyType from OPTIONS where cUserName=?", {user});
}

// Keeps the order GetMoneyTypes returns. Several tests compare whole lists, so this also checks
// the listing order.
QStringList namesOf(TestLedger& ledger, const QString& user)
{
    QStringList names;
    for (const TMoneyTypeInfo& info : TUserManager(ledger.controller()).GetMoneyTypes(user)) {
        names.append(info.cName);
    }
    return names;
}

// Inserts one expense of 10 with fixed category fields. Only the money type code and the owner
// vary, which are the two columns recordsUsing filters on. NewId keeps repeated inserts from
// colliding.
void addRecord(TestLedger& ledger, const QString& moneyTypeCode, const QString& user = admin)
{
    ledger.exec(
        "insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,fMoney,dDate,"
        "cUserName) values(?,'1','{C}','001',?,10,'2008-03-05',?)",
        {TSystemController::NewId(), moneyTypeCode, user});
}

// Counts per owner, so a record with the same code under another user is counted separately.
int recordsUsing(TestLedger& ledger, const QString& moneyTypeCode, const QString& user = admin)
{
    return ledger.controller().GetIntValue(
        "select count(*) from EXPENSE where cMoneyType=? and cUserName=?", {moneyTypeCode, user});
}

}  // namespace

// Each slot builds its own TestLedger, so no state carries over between tests. Each slot ending in
// _data feeds rows to the slot of the same name.
class TestMoneyType : public QObject {
    Q_OBJECT
private slots:
    void firstMoneyTypeBecomesTheDefault();
    void takenNamesAreRefusedWithinOneUser_data();
    void takenNamesAreRefusedWithinOneUser();
    void namesAreStoredAndFoundExactly();
    void renameChecksOnlyOtherMoneyTypes();
    void deletingTheDefaultLeavesNone();
    void protectedRecordsRefuseTheDeletion();
    void unprotectedDeletionTakesTheOwnersRecords();
    void aFailedDeletionChangesNothing();
    void moneyTypesAreListedAsPeopleRead_data();
    void moneyTypesAreListedAsPeopleRead();
};

void TestMoneyType::firstMoneyTypeBecomesTheDefault()
{
    TestLedger ledger;
    addUser(ledger, bob);
    // Logging in loads UserOption for admin. The checks below compare this cached default with the
    // stored one.
    ledger.logIn(admin);
    QVERIFY(!TUserManager(ledger.controller()).HasMoneyTypes(admin));
    // The first money type becomes the default both in OPTIONS and in the cached UserOption.
    const TMoneyTypeInfo cash = addMoneyType(ledger, "Cash");
    QVERIFY(TUserManager(ledger.controller()).HasMoneyTypes(admin));
    QVERIFY(!TUserManager(ledger.controller()).HasMoneyTypes(bob));
    QCOMPARE(cash.cCode.size(), 38);
    QCOMPARE(storedDefault(ledger, admin), cash.cCode);
    QCOMPARE(ledger.controller().UserOption->cDefaultMoneyType, cash.cCode);

    // A second money type must leave the existing default alone.
    addMoneyType(ledger, "Card");
    QCOMPARE(storedDefault(ledger, admin), cash.cCode);
    QCOMPARE(ledger.controller().UserOption->cDefaultMoneyType, cash.cCode);

    // Another user's first money type is his default; the logged-in user keeps his.
    const TMoneyTypeInfo bobsCash = addMoneyType(ledger, "Cash", bob);
    QCOMPARE(storedDefault(ledger, bob), bobsCash.cCode);
    QCOMPARE(ledger.controller().UserOption->cDefaultMoneyType, cash.cCode);
}

// Each row runs against a ledger holding admin's "Cash" and the second user's "Wallet". The rows
// show that the name check ignores letter case, stays within one user, and treats "_" and "%" as
// plain characters, so neither may match "Cash".
void TestMoneyType::takenNamesAreRefusedWithinOneUser_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("same name") << admin << "Cash" << true;
    QTest::newRow("other letter case") << admin << "CASH" << true;
    QTest::newRow("another user's name") << admin << "Wallet" << false;
    QTest::newRow("same name, other user") << bob << "Cash" << false;
    QTest::newRow("wildcards match nothing") << admin << "C_sh" << false;
    QTest::newRow("percent matches nothing") << admin << "%" << false;
}

void TestMoneyType::takenNamesAreRefusedWithinOneUser()
{
    QFETCH(QString, user);
    QFETCH(QString, name);
    QFETCH(bool, refused);
    TestLedger ledger;
    addUser(ledger, bob);
    addMoneyType(ledger, "Cash", admin);
    addMoneyType(ledger, "Wallet", bob);
    // Taken before the attempt, so the refused branch can show that nothing was inserted.
    const QStringList namesBefore = namesOf(ledger, user);
    TUserManager manager(ledger.controller());
    TMoneyTypeInfo info = moneyType(name, user);

    QCOMPARE(manager.MoneyTypeNameExists(info), refused);
    if (refused) {
        // A refused add shows exactly one message and then throws SilentAbort instead of returning
        // false.
        QVERIFY_THROWS_EXCEPTION(SilentAbort, manager.AddMoneyType(info));
        QCOMPARE(
            ledger.prompter().texts(),
            QStringList{ledger.controller().SystemMessage("UserManagerClass_SameRecordHasExist")});
        QCOMPARE(namesOf(ledger, user), namesBefore);
    } else {
        // An accepted add returns true and shows nothing at all.
        QVERIFY(manager.AddMoneyType(info));
        QVERIFY(namesOf(ledger, user).contains(name));
        QVERIFY(ledger.prompter().shown().isEmpty());
    }
}

void TestMoneyType::namesAreStoredAndFoundExactly()
{
    TestLedger ledger;
    // The names include SQL wildcard characters, a quote, and CJK text with a space. They are
    // listed here in the order GetMoneyTypes is expected to return them.
    const QStringList names{"100%_cash", "O'Brien's", "现金 银行卡"};
    for (const QString& name : names) {
        addMoneyType(ledger, name);
    }
    QCOMPARE(namesOf(ledger, admin), names);  // ordered by name
    TUserManager manager(ledger.controller());
    for (const QString& name : names) {
        QVERIFY2(manager.MoneyTypeNameExists(moneyType(name)), qPrintable(name));
    }
    // A shorter piece of a stored name and a near-miss of one must not count as taken, so the
    // lookup needs the whole name to match.
    QVERIFY(!manager.MoneyTypeNameExists(moneyType("现金")));
    QVERIFY(!manager.MoneyTypeNameExists(moneyType("100x_cash")));
}

// ModifyMoneyType takes the current name first. The duplicate check skips that row, so keeping the
// name or only changing its case passes. "Wallet" passes because only the second user holds it.
void TestMoneyType::renameChecksOnlyOtherMoneyTypes()
{
    TestLedger ledger;
    addUser(ledger, bob);
    TMoneyTypeInfo cash = addMoneyType(ledger, "Cash");
    addMoneyType(ledger, "Card");
    addMoneyType(ledger, "Wallet", bob);
    TUserManager manager(ledger.controller());

    cash.cRemark = "pocket";
    QVERIFY(manager.ModifyMoneyType("Cash", cash));
    cash.cName = "CASH";
    QVERIFY(manager.ModifyMoneyType("Cash", cash));
    cash.cName = "Wallet";
    QVERIFY(manager.ModifyMoneyType("CASH", cash));
    // last() finds the renamed row because "Wallet" sorts after "Card".
    const TMoneyTypeInfo stored = manager.GetMoneyTypes(admin).last();
    QCOMPARE(stored.cCode, cash.cCode);
    QCOMPARE(stored.cName, QStringLiteral("Wallet"));
    QCOMPARE(stored.cRemark, QStringLiteral("pocket"));

    cash.cName = "card";
    // "card" clashes with admin's "Card" despite the case difference. The refusal throws, shows
    // the same message as a refused add, and leaves both names as they were.
    QVERIFY_THROWS_EXCEPTION(SilentAbort, manager.ModifyMoneyType("Wallet", cash));
    QCOMPARE(ledger.prompter().texts(),
             QStringList{ledger.controller().SystemMessage("UserManagerClass_SameRecordHasExist")});
    QCOMPARE(namesOf(ledger, admin), (QStringList{"Card", "Wallet"}));
}

void TestMoneyType::deletingTheDefaultLeavesNone()
{
    TestLedger ledger;
    ledger.logIn(admin);
    const TMoneyTypeInfo cash = addMoneyType(ledger, "Cash");
    const TMoneyTypeInfo card = addMoneyType(ledger, "Card");
    // Two categories, one per money type, so the test can show that only the rows using the
    // deleted type are cleared.
    ledger.exec(
        "insert into EXPENSETYPE(Id,cCode,cType,cName,cMoneyType,cUserName) "
        "values('{A}','001','1','Food',?,'admin'),('{B}','002','1','Rent',?,'admin')",
        {cash.cCode, card.cCode});

    // Deleting the default clears it in OPTIONS and in UserOption. Categories pointing at it get
    // an empty cMoneyType, while other categories keep theirs.
    QVERIFY(TUserManager(ledger.controller()).DeleteMoneyType(cash));
    QCOMPARE(namesOf(ledger, admin), QStringList{"Card"});
    QCOMPARE(storedDefault(ledger, admin), QString());
    QCOMPARE(ledger.controller().UserOption->cDefaultMoneyType, QString());
    QCOMPARE(ledger.controller().GetTextValue("select cMoneyType from EXPENSETYPE where Id='{A}'"),
             QString());
    QCOMPARE(ledger.controller().GetTextValue("select cMoneyType from EXPENSETYPE where Id='{B}'"),
             card.cCode);
}

void TestMoneyType::protectedRecordsRefuseTheDeletion()
{
    TestLedger ledger;
    const TMoneyTypeInfo cash = addMoneyType(ledger, "Cash");
    const TMoneyTypeInfo card = addMoneyType(ledger, "Card");
    addRecord(ledger, cash.cCode);
    TUserManager manager(ledger.controller());

    // With protection on (second argument true), a money type used by any of the owner's records
    // is refused. The user sees one message, and the name, the default and the record stay.
    QVERIFY(!manager.DeleteMoneyTypeWithRecords(cash, true));
    QCOMPARE(ledger.prompter().texts(),
             QStringList{ledger.controller().SystemMessage("MoneyTypeManage_DoDelete_IsExists")});
    QCOMPARE(namesOf(ledger, admin), (QStringList{"Card", "Cash"}));
    QCOMPARE(storedDefault(ledger, admin), cash.cCode);
    QCOMPARE(recordsUsing(ledger, cash.cCode), 1);

    // A money type with no records is deleted even with protection on.
    QVERIFY(manager.DeleteMoneyTypeWithRecords(card, true));
    QCOMPARE(namesOf(ledger, admin), QStringList{"Cash"});
}

void TestMoneyType::unprotectedDeletionTakesTheOwnersRecords()
{
    TestLedger ledger;
    addUser(ledger, bob);
    const TMoneyTypeInfo cash = addMoneyType(ledger, "Cash");
    const TMoneyTypeInfo card = addMoneyType(ledger, "Card");
    const TMoneyTypeInfo purse = addMoneyType(ledger, "Purse");
    addRecord(ledger, cash.cCode);
    addRecord(ledger, cash.cCode);
    addRecord(ledger, card.cCode);
    addRecord(ledger, cash.cCode, bob);  // a merged copy may carry the same code
    TUserManager manager(ledger.controller());
    // The expected question is built from the same message with a count of 2. Only admin's two
    // "Cash" records count; the second user's copy does not. The check below shows that formatting
    // actually inserted the number.
    const QString question = TextFormat::format(
        ledger.controller().SystemMessage("MoneyTypeManage_DoDelete_RecordsGoToo"), {2});
    QVERIFY2(question.contains("2"), qPrintable(question));

    // answerNext queues the reply to the next question. Declining makes the call return false and
    // change nothing.
    ledger.prompter().answerNext(false);
    QVERIFY(!manager.DeleteMoneyTypeWithRecords(cash, false));
    QCOMPARE(ledger.prompter().texts(), QStringList{question});
    QCOMPARE(recordsUsing(ledger, cash.cCode), 2);
    QCOMPARE(namesOf(ledger, admin), (QStringList{"Card", "Cash", "Purse"}));

    ledger.prompter().answerNext(true);
    // Confirming deletes exactly the owner's records with that code. Other money types and the
    // other user's record are untouched.
    QVERIFY(manager.DeleteMoneyTypeWithRecords(cash, false));
    QCOMPARE(recordsUsing(ledger, cash.cCode), 0);
    QCOMPARE(recordsUsing(ledger, card.cCode), 1);
    QCOMPARE(recordsUsing(ledger, cash.cCode, bob), 1);
    QCOMPARE(namesOf(ledger, admin), (QStringList{"Card", "Purse"}));

    // Without records there is nothing to lose and nothing to ask.
    ledger.prompter().clear();
    QVERIFY(manager.DeleteMoneyTypeWithRecords(purse, false));
    QVERIFY(ledger.prompter().shown().isEmpty());
    QCOMPARE(namesOf(ledger, admin), QStringList{"Card"});
}

// The money type, its records, the categories and the default go together or not at all.
void TestMoneyType::aFailedDeletionChangesNothing()
{
    TestLedger ledger;
    const TMoneyTypeInfo cash = addMoneyType(ledger, "Cash");
    addRecord(ledger, cash.cCode);
    ledger.exec(
        "insert into EXPENSETYPE(Id,cCode,cType,cName,cMoneyType,cUserName) "
        "values('{A}','001','1','Food',?,'admin')",
        {cash.cCode});
    // The last step, clearing the default, is refused by the store.
    ledger.exec(
        "create trigger keep_default before update of cDefaultMoneyType on OPTIONS "
        "begin select raise(abort, 'default kept'); end");

    // Confirms the question so the deletion gets past it to the failing step.
    ledger.prompter().answerNext(true);
    // The store's abort surfaces as QueryError, not SilentAbort. The checks that follow show the
    // earlier steps were undone.
    QVERIFY_THROWS_EXCEPTION(
        QueryError, TUserManager(ledger.controller()).DeleteMoneyTypeWithRecords(cash, false));
    QCOMPARE(recordsUsing(ledger, cash.cCode), 1);
    QCOMPARE(namesOf(ledger, admin), QStringList{"Cash"});
    QCOMPARE(ledger.controller().GetTextValue("select cMoneyType from EXPENSETYPE where Id='{A}'"),
             cash.cCode);
    QCOMPARE(storedDefault(ledger, admin), cash.cCode);
}

void TestMoneyType::moneyTypesAreListedAsPeopleRead_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("listed");
    // The expected order ignores letter case. Digit runs compare as numbers, so "Card 9" comes
    // before "Card 10". Chinese names follow their reading.
    QTest::newRow("letter case does not count")
        << "English" << QStringList{"Wallet", "bank", "Cash", "card 2"}
        << QStringList{"bank", "card 2", "Cash", "Wallet"};
    QTest::newRow("numbers as numbers")
        << "English" << QStringList{"Card 10", "Card 9"} << QStringList{"Card 9", "Card 10"};
    QTest::newRow("Chinese by reading") << "Chinese" << QStringList{"支付宝", "银行卡", "现金"}
                                        << QStringList{"现金", "银行卡", "支付宝"};
}

void TestMoneyType::moneyTypesAreListedAsPeopleRead()
{
    QFETCH(QString, language);
    QFETCH(QStringList, names);
    QFETCH(QStringList, listed);
    TestLedger ledger;
    // The language is written to OPTIONS before logIn, so the logged-in session starts with it
    // before any money type is listed.
    ledger.exec("update OPTIONS set cLanuage=? where cUserName='admin'", {language});
    ledger.logIn(admin);
    for (const QString& name : names) {
        addMoneyType(ledger, name);
    }
    QCOMPARE(namesOf(ledger, admin), listed);
}

// Runs without a GUI. The .moc include supplies the Q_OBJECT code for a class declared in this
// .cpp file.
QTEST_GUILESS_MAIN(TestMoneyType)
#include "test_moneytype.moc"
