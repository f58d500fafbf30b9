// Records and the budget check every payout passes before it is stored.
#include <QTest>

#include "budget/budgetlookups.h"
#include "core/queryerror.h"
#include "core/silentabort.h"
#include "ledger/limitmessage.h"
#include "ledger/texpense.h"
#include "support/testledger.h"

namespace {

// A ledger with a logged-in admin, one money type and one payout and one income
// category; helpers speak the domain.
struct Books {
    // The ledger must be built before c, which refers to its controller, so the two fields keep
    // this order.
    TestLedger ledger;
    TSystemController& c = ledger.controller();

    Books()
    {
        // Every category and limit below is written for 'admin', so the checks run for the user
        // who is logged in.
        ledger.logIn("admin");
        ledger.exec("insert into MONEYTYPE(cCode,cName,cUserName) values('{CASH}','Cash','admin')");
        // Both categories use code "001". Only cType tells them apart: "1" makes {FOOD} a payout
        // category and "0" makes {SALARY} an income category.
        addCategory("{FOOD}", "001", "1");
        addCategory("{SALARY}", "001", "0");
    }

    // The parent code '0' puts every category at the top level. With the default fundType "" and
    // limit 0, a category has no limit of its own. The tests use fundType "0" for a quota and "1"
    // for a warning line.
    void addCategory(const QString& id, const QString& code, const QString& type,
                     const QString& fundType = "", double limit = 0, const QString& moneyType = "")
    {
        ledger.exec("insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,cMoneyType,cFundType,"
                    "fMoney,cUserName) values(?,?,'0',?,?,?,?,?,'admin')",
                    {id, code, type, id, moneyType, fundType, limit});
    }

    // A limit applies to one user's month, given as year and month text. type "0" makes it a quota
    // and "1" a warning line. operation "1" refuses a payout above it, while "0" only notifies.
    // setBy records who set it, which the effective-limit test groups by.
    void addLimit(const QString& type, const QString& operation, const QString& year,
                  const QString& month, double amount, const QString& setBy = "admin",
                  const QString& user = "admin")
    {
        ledger.exec("insert into FUNDWARNING(Id,cUserName,cType,cOperation,cYear,cMonth,fMoney,"
                    "cSetUserName) values(?,?,?,?,?,?,?,?)",
                    {TSystemController::NewId(), user, type, operation, year, month, amount, setBy});
    }

    // This builds a payout record in cash dated March 2008. The amount goes through Money::parse
    // and is dereferenced, so test amounts must be plain decimal text.
    TExpenseInfo record(const QString& category, const QString& amount, const QString& date = "2008-03-05")
    {
        TExpenseInfo info;
        info.Id = TSystemController::NewId();
        info.cExpenseTypeId = category;
        info.cExpenseTypeCode = "001";
        info.cMoneyType = "{CASH}";
        info.fMoney = *Money::parse(amount);
        info.dDate = date;
        info.InputDate = "2008-03-05 10:00:00";
        return info;
    }

    // Adds a payout; false when the check refused it.
    bool pay(const QString& amount, const QString& category = "{FOOD}", const QString& date = "2008-03-05",
             const QString& ledgerUser = "admin")
    {
        // A refusal shows up either as SilentAbort or as a false return, for example when the
        // other-user question is answered No. Both read as "not stored". Other exceptions, such as
        // QueryError or std::invalid_argument, pass through to the test.
        TExpenseInfo info = record(category, amount, date);
        try {
            // "1" is the type handed to Add. ledgerUser is the owner the record is written for,
            // which may differ from the logged-in user.
            return TExpense(c).Add("1", ledgerUser, info);
        } catch (const SilentAbort&) {
            return false;
        }
    }

    // This counts every stored record, of any type and user.
    int records() { return c.GetIntValue("select count(*) from EXPENSE"); }
};

}  // namespace

class TestExpense : public QObject {
    Q_OBJECT
private slots:
    void storesTheRecordAsEntered();
    void incomeIsNeverChecked();
    // Each _data slot fills rows that QTest feeds one at a time, through QFETCH, into the slot of
    // the same name.
    void monthlyQuotaRefusesAboveIt_data();
    void monthlyQuotaRefusesAboveIt();
    void warningLineNotifiesOrForbids();
    void changingAPayoutLeavesItsOldAmountOut();
    void categoryQuotaComparesTheWholeMonth();
    void aFailedLookupStopsThePayout_data();
    void aFailedLookupStopsThePayout();
    void categoryMoneyTypeWins();
    void missingMoneyTypeIsRefused();
    void anotherUsersLedgerAsksFirst();
    void aDateThatIsNoDayIsRefusedBeforeAnyStatement();
    void effectiveLimitTakesTheLowerSum_data();
    void effectiveLimitTakesTheLowerSum();
    void limitMessagesAreComposedFromTheirParts();
};

void TestExpense::storesTheRecordAsEntered()
{
    Books books;
    // The stored amount has two decimals: 12.345 comes back as 12.35.
    TExpenseInfo info = books.record("{FOOD}", "12.345");
    // The apostrophes and inner text must survive unchanged, while the outer blanks are trimmed on
    // storing.
    info.cRemark = "  O'Hara's lunch ";
    QVERIFY(TExpense(books.c).Add("1", "admin", info));
    auto row = books.c.GetQuery("select cType,fMoney,dDate,cRemark,cUserName,cMoneyType from EXPENSE where Id=?", {info.Id});
    QVERIFY(row->next());
    // cType comes from the first argument of Add, not from the record.
    QCOMPARE(row->value(0).toString(), QStringLiteral("1"));
    QCOMPARE(Money::fromVariant(row->value(1)).toStoreText(), QStringLiteral("12.35"));
    QCOMPARE(row->value(2).toString(), QStringLiteral("2008-03-05"));
    QCOMPARE(row->value(3).toString(), QStringLiteral("O'Hara's lunch"));
    QCOMPARE(row->value(4).toString(), QStringLiteral("admin"));
    QCOMPARE(row->value(5).toString(), QStringLiteral("{CASH}"));
    QVERIFY(TExpense(books.c).Delete("admin", info.Id));
    QCOMPARE(books.records(), 0);
}

void TestExpense::incomeIsNeverChecked()
{
    Books books;
    // A limit of 1 would refuse any checked amount, so passing here with no prompt shows that
    // income skips the check.
    books.addLimit("0", "1", "2008", "03", 1);
    TExpenseInfo info = books.record("{SALARY}", "5000");
    QVERIFY(TExpense(books.c).Add("0", "admin", info));
    QVERIFY(books.ledger.prompter().shown().isEmpty());
}

void TestExpense::monthlyQuotaRefusesAboveIt_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("stored");
    QTest::newRow("reaching the quota passes") << "100" << true;
    QTest::newRow("a cent above is refused") << "100.01" << false;
}

void TestExpense::monthlyQuotaRefusesAboveIt()
{
    QFETCH(QString, amount);
    QFETCH(bool, stored);
    Books books;
    // Worked case: 900 is already spent in March. 100 brings the total to exactly 1000, which
    // passes. 100.01 gives 1000.01, which is refused with an excess of 0.01.
    books.addLimit("0", "1", "2008", "03", 1000);
    QVERIFY(books.pay("900"));
    QVERIFY(books.pay("5000", "{FOOD}", "2008-04-01"));  // another month counts apart
    QCOMPARE(books.pay(amount), stored);
    QCOMPARE(books.records(), stored ? 3 : 2);
    if (!stored) {
        const auto& shown = books.ledger.prompter().shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, RecordingPrompter::Kind::Warn);
        // The refusal text fills the quota message with the limit, the month total including the
        // refused amount, and the excess.
        QCOMPARE(shown[0].text, LimitMessage::ForBox(books.c.SystemMessage("Main_btnOKClick_QuotaMoney"),
                                                     *Money::parse("1000"), *Money::parse("1000.01"),
                                                     *Money::parse("0.01")));
        QVERIFY(shown[0].text.contains("0.01"));
    }
}

void TestExpense::warningLineNotifiesOrForbids()
{
    Books books;
    // A warning line of 500 that only notifies. 450 then 150 gives a total of 600, so the second
    // payout is still stored, with one notice for an excess of 100 and no caption.
    books.addLimit("1", "0", "2008", "03", 500);
    QVERIFY(books.pay("450"));
    QVERIFY(books.pay("150"));
    const auto& shown = books.ledger.prompter().shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, RecordingPrompter::Kind::Notice);
    QCOMPARE(shown[0].text, LimitMessage::ForNotice(books.c.SystemMessage("Main_btnOKClick_WarningMoney"),
                                                    *Money::parse("500"), *Money::parse("600"),
                                                    *Money::parse("100")));
    QCOMPARE(shown[0].caption, QString());

    // The same line with operation '1' now forbids. One more unit makes 601, which is refused with
    // a Warn, and the record count stays at 2.
    books.ledger.exec("update FUNDWARNING set cOperation='1'");
    QVERIFY(!books.pay("1"));
    QCOMPARE(books.ledger.prompter().shown().last().kind, RecordingPrompter::Kind::Warn);
    QCOMPARE(books.records(), 2);
}

void TestExpense::changingAPayoutLeavesItsOldAmountOut()
{
    Books books;
    books.addLimit("0", "1", "2008", "03", 1000);
    // 650 and then 300 leave March at 950 before the change is checked.
    QVERIFY(books.pay("650"));
    TExpenseInfo changed = books.record("{FOOD}", "300");
    QVERIFY(TExpense(books.c).Add("1", "admin", changed));
    changed.fMoney = *Money::parse("350");
    changed.cType = "1";
    // Passing false checks a change rather than an addition, so the record's stored amount leaves
    // the total before the new one is counted. Reaching 1000 exactly must not throw.
    TExpense(books.c).CheckFundWarning("1", "admin", false, changed);  // 950 - 300 + 350 = 1000
    QVERIFY(TExpense(books.c).Modify("admin", changed.Id, changed));
    QCOMPARE(books.c.GetMoneyValue("select fMoney from EXPENSE where Id=?", {changed.Id}).toStoreText(),
             QStringLiteral("350.00"));
    changed.fMoney = *Money::parse("350.01");
    // 350.01 makes the total 1000.01, one cent over the quota, so the check aborts silently.
    QVERIFY_THROWS_EXCEPTION(SilentAbort, TExpense(books.c).CheckFundWarning("1", "admin", false, changed));
}

void TestExpense::categoryQuotaComparesTheWholeMonth()
{
    Books books;
    // A category's own limit is compared with the whole month's payouts, not only its own. Food's
    // 150 counts towards rent's quota of 200.
    books.addCategory("{RENT}", "002", "1", "0", 200);
    books.addCategory("{FUN}", "003", "1", "1", 250);
    QVERIFY(books.pay("150"));               // food, no limit of its own
    QVERIFY(books.pay("50", "{RENT}"));      // month total 200: the rent quota is reached
    QVERIFY(!books.pay("0.01", "{RENT}"));   // 200.01 > 200
    QVERIFY(books.pay("40", "{FUN}"));       // 240 <= 250
    QVERIFY(books.pay("20", "{FUN}"));       // 260 > 250: a category warning only notifies
    QCOMPARE(books.ledger.prompter().shown().last().kind, RecordingPrompter::Kind::Notice);
    // The notice begins with the category-warning message up to its first @CF@ marker.
    QVERIFY(books.ledger.prompter().shown().last().text.startsWith(
        books.c.SystemMessage("Main_btnOKClick_ExpenseWarningMoney").split("@CF@").first()));
}

void TestExpense::aFailedLookupStopsThePayout_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("monthWarning");
    QTest::addColumn<QString>("unreadable");  // table and column the check cannot read
    // Dropping one column makes exactly one limit lookup fail.
    QTest::newRow("the category's quota") << "{CAPPED}" << false << "EXPENSETYPE cFundType";
    QTest::newRow("the month's operation") << "{FOOD}" << true << "FUNDWARNING cOperation";
}

// A lookup that fails must never read as "no limit" or "only notify".
void TestExpense::aFailedLookupStopsThePayout()
{
    QFETCH(QString, category);
    QFETCH(bool, monthWarning);
    QFETCH(QString, unreadable);
    Books books;
    books.addCategory("{CAPPED}", "002", "1", "0", 200);
    if (monthWarning) {
        books.addLimit("1", "1", "2008", "03", 500);
    }
    // "EXPENSETYPE cFundType" splits into the table and the column to drop.
    const QStringList tableAndColumn = unreadable.split(' ');
    books.ledger.exec(QStringLiteral("alter table %1 drop column %2")
                          .arg(tableAndColumn.at(0), tableAndColumn.at(1)));

    TExpenseInfo info = books.record(category, "600");
    // The QueryError reaches the caller, nothing is stored and no prompt is shown.
    QVERIFY_THROWS_EXCEPTION(QueryError, TExpense(books.c).Add("1", "admin", info));
    QCOMPARE(books.records(), 0);
    QVERIFY(books.ledger.prompter().shown().isEmpty());
}

void TestExpense::categoryMoneyTypeWins()
{
    Books books;
    books.ledger.exec("insert into MONEYTYPE(cCode,cName,cUserName) values('{CARD}','Card','admin')");
    // The category carries its own money type, {CARD}, which differs from the record's {CASH}.
    books.addCategory("{FUEL}", "004", "1", "", 0, "{CARD}");
    TExpenseInfo info = books.record("{FUEL}", "30");
    QVERIFY(TExpense(books.c).Add("1", "admin", info));
    // Add writes the category's money type back into the record it was given, not only into the
    // store.
    QCOMPARE(info.cMoneyType, QStringLiteral("{CARD}"));
    QCOMPARE(books.c.GetTextValue("select cMoneyType from EXPENSE"), QStringLiteral("{CARD}"));
}

void TestExpense::missingMoneyTypeIsRefused()
{
    Books books;
    TExpenseInfo info = books.record("{FOOD}", "30");
    // A money type of blanks only counts as missing.
    info.cMoneyType = "  ";
    QVERIFY_THROWS_EXCEPTION(SilentAbort, TExpense(books.c).Add("1", "admin", info));
    QCOMPARE(books.ledger.prompter().texts(),
             QStringList{books.c.SystemMessage("ExpenseClass_Add_MoneyTypeIsNull")});
    QCOMPARE(books.records(), 0);
}

void TestExpense::anotherUsersLedgerAsksFirst()
{
    Books books;
    books.ledger.exec("insert into USERS(cUserName,cName) values('bob','Bob')");
    // Writing into bob's ledger while admin is logged in asks a yes/no question first. With no
    // answer queued, the prompter answers No, so nothing is stored.
    QVERIFY(!books.pay("10", "{FOOD}", "2008-03-05", "bob"));  // answered No
    QCOMPARE(books.ledger.prompter().texts(),
             QStringList{books.c.SystemMessage("Main_btnOKClick_NotIsCurrentUser")});
    QCOMPARE(books.records(), 0);
    // This queues a Yes for the next question. The record is then stored under bob, not under the
    // logged-in user.
    books.ledger.prompter().answerNext(true);
    QVERIFY(books.pay("10", "{FOOD}", "2008-03-05", "bob"));
    QCOMPARE(books.c.GetTextValue("select cUserName from EXPENSE"), QStringLiteral("bob"));
}

void TestExpense::aDateThatIsNoDayIsRefusedBeforeAnyStatement()
{
    Books books;
    // The dates are a day that does not exist, another format, empty text, and a valid date
    // followed by extra text. Each must throw std::invalid_argument, with no row stored and no
    // prompt shown.
    for (const char* date : {"2008-02-30", "05/03/2008", "", "2008-03-05'--"}) {
        TExpenseInfo info = books.record("{FOOD}", "10", date);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TExpense(books.c).Add("1", "admin", info));
    }
    QCOMPARE(books.records(), 0);
    QVERIFY(books.ledger.prompter().shown().isEmpty());
}

void TestExpense::effectiveLimitTakesTheLowerSum_data()
{
    // Limits as "setBy:amount" for March 2006 of admin.
    QTest::addColumn<QStringList>("quotas");
    QTest::addColumn<QString>("expected");
    // Rule traced by these rows: limits set by the user and limits set by others are summed
    // separately. When both exist, the lower sum wins; otherwise the one that exists is used; with
    // none the result is 0. Example: own 200+100=300 against bob's 500 gives 300.
    QTest::newRow("none") << QStringList{} << "0.00";
    QTest::newRow("others 500, own 300") << QStringList{"bob:500", "admin:300"} << "300.00";
    QTest::newRow("others 500, own 800") << QStringList{"bob:500", "admin:800"} << "500.00";
    QTest::newRow("only own 300") << QStringList{"admin:300"} << "300.00";
    QTest::newRow("own 200 and 100 add up") << QStringList{"admin:200", "admin:100"} << "300.00";
    QTest::newRow("only others") << QStringList{"bob:120", "carl:30"} << "150.00";
}

void TestExpense::effectiveLimitTakesTheLowerSum()
{
    QFETCH(QStringList, quotas);
    QFETCH(QString, expected);
    Books books;
    for (const QString& quota : quotas) {
        const QStringList parts = quota.split(':');
        // Each figure is stored both as a refusing quota and as a notifying warning line, so both
        // lookups face the same sums.
        books.addLimit("0", "1", "2006", "03", parts[1].toDouble(), parts[0]);
        books.addLimit("1", "0", "2006", "03", parts[1].toDouble(), parts[0]);
    }
    // A limit in April must not add to March's figure.
    books.addLimit("0", "1", "2006", "04", 1);  // another month
    BudgetLookups lookups(books.c);
    QCOMPARE(lookups.GetQuotaMoney(QDate(2006, 3, 15), "").toStoreText(), expected);
    QCOMPARE(lookups.GetWarningMoney(QDate(2006, 3, 15), "admin").toStoreText(), expected);
    // All the warning lines have operation "0", so none of them forbids.
    QVERIFY(!lookups.IsWarningForbidden(QDate(2006, 3, 15), "admin"));
}

void TestExpense::limitMessagesAreComposedFromTheirParts()
{
    const Money limit = *Money::parse("500");
    const Money total = *Money::parse("600");
    const Money excess = *Money::parse("100");
    // Each @CF@ marker becomes a line break. The first becomes a double break, leaving a blank
    // line. The %.2f slots take the limit, total and excess in that order. ForBox breaks with
    // "\r\n", ForNotice with "\r".
    QCOMPARE(LimitMessage::ForBox("Over!@CF@Limit %.2f@CF@Total %.2f@CF@Excess %.2f", limit, total, excess),
             QStringLiteral("Over!\r\n\r\nLimit 500.00\r\nTotal 600.00\r\nExcess 100.00"));
    QCOMPARE(LimitMessage::ForNotice("Over!@CF@L %.2f@CF@T %.2f@CF@E %.2f", limit, total, excess),
             QStringLiteral("Over!\r\rL 500.00\rT 600.00\rE 100.00"));
    // A text that lost its markers still shows the amounts and never breaks.
    QCOMPARE(LimitMessage::ForBox("Over the limit", limit, total, excess),
             QStringLiteral("Over the limit\r\n\r\n500.00\r\n600.00\r\n100.00"));
    QCOMPARE(LimitMessage::ForBox("", limit, total, excess), QStringLiteral("\r\n\r\n500.00\r\n600.00\r\n100.00"));
}

// This runs the test slots under a console application, without a GUI.
QTEST_GUILESS_MAIN(TestExpense)
#include "test_expense.moc"
