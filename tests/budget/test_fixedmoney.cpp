// Fixed amounts as stored, found by their five values; the spreading of a yearly
// amount over the months; the expected fixed income and payout sums.
#include <QTest>

#include "budget/fixedmoneyrounding.h"
#include "budget/tfixedmoneylist.h"
#include "core/silentabort.h"
#include "support/fixedclock.h"
#include "support/testledger.h"
#include "users/tusermanager.h"

// Tests each build a fresh TestLedger, usually log in as admin, then add, change or spread fixed
// amounts through TUserManager (one row at a time) or TFixedMoneyList (a yearly amount split over
// twelve months). Results are read back by SQL on FIXEDMONEY and from the texts the ledger's
// prompter recorded. A refused save shows its message and then throws SilentAbort. FixedClock pins
// the current date so the month and year counts in the sum tests stay fixed. The metatype
// declaration lets the Field enum serve as a QTest data column.
Q_DECLARE_METATYPE(TFixedMoneyList::Field)

namespace {

// Type codes are "0" monthly and "1" yearly, kind codes "0" income and "1" payout, so storedRows
// writes yearly income as "10" and monthly payout as "01".
const QString admin = QStringLiteral("admin");
const QString monthly = QStringLiteral("0");
const QString yearly = QStringLiteral("1");
const QString income = QStringLiteral("0");
const QString payout = QStringLiteral("1");

// The number goes into the Year field for both types: it is a month 1 to 12 for monthly rows and a
// calendar year for yearly ones. The amount is dereferenced unchecked, so it must parse.
TFixedMoneyInfo fixed(const QString& type, const QString& kind, int number, const QString& amount,
                      const QString& remark = {})
{
    TFixedMoneyInfo info;
    info.cUserName = admin;
    info.cType = type;
    info.cExpenseType = kind;
    info.Year = number;
    info.fMoney = *Money::parse(amount);
    info.cRemark = remark;
    return info;
}

// Writes an EXPENSE row straight to the table, bypassing the managers, with a fresh Id, the
// amount's store value and an ISO date, always for admin.
void addRecord(TestLedger& ledger, const QString& kind, const QDate& date, const QString& amount)
{
    ledger.exec("insert into EXPENSE(Id,cType,fMoney,dDate,cUserName) values(?,?,?,?,'admin')",
                {TSystemController::NewId(), kind, Money::parse(amount)->toStoreValue(),
                 date.toString(Qt::ISODate)});
}

// Joins every FIXEDMONEY row as type, kind, colon, number, equals sign and two-decimal amount. The
// number is cast to integer in the ordering so month 10 sorts after 9 rather than after 1.
QString storedRows(TestLedger& ledger)
{
    return ledger.controller().GetTextValue(
        "select group_concat(r, ', ') from (select cType||cExpenseType||':'||cYear||'='||"
        "printf('%.2f',fMoney) as r from FIXEDMONEY order by cType, cast(cYear as integer), "
        "fMoney)");
}

// Expected texts come from the system's own message table, so they follow whatever text is
// configured for the key.
QString message(TestLedger& ledger, const char* name)
{
    return ledger.controller().SystemMessage(QString::fromLatin1(name));
}

}  // namespace

class TestFixedMoney : public QObject {
    Q_OBJECT
private slots:
    void amountsAreStoredAndFoundByTheirValues();
    void identicalAmountsAreRefusedButRemarkAloneIsSaved();
    void monthShareRoundsHalfToEven_data();
    void monthShareRoundsHalfToEven();
    void spreadStoresTwelveMonths();
    void duplicateStopsTheSeriesAndKeepsTheMonthsBefore();
    void spreadModifyIsAllOrNothing();
    void entryIsCheckedInOrder_data();
    void entryIsCheckedInOrder();
    void currentMonthSum();
    void sinceFirstRecordSum();
};

void TestFixedMoney::amountsAreStoredAndFoundByTheirValues()
{
    TestLedger ledger;
    ledger.logIn(admin);
    TUserManager users(ledger.controller());
    // The remark has surrounding spaces and an apostrophe: it is stored trimmed with the quote
    // intact.
    QVERIFY(users.AddFixedMoney(fixed(monthly, payout, 3, "850.5", " it's rent ")));
    auto row = ledger.controller().GetQuery(
        "select cType,cExpenseType,cYear,fMoney,cRemark,cSetUserName,length(Id) from FIXEDMONEY");
    QVERIFY(row->next());
    QCOMPARE(row->value(0).toString(), monthly);
    QCOMPARE(row->value(1).toString(), payout);
    QCOMPARE(row->value(2).toString(), QStringLiteral("3"));
    QCOMPARE(Money::fromVariant(row->value(3)).toStoreText(), QStringLiteral("850.50"));
    QCOMPARE(row->value(4).toString(), QStringLiteral("it's rent"));
    QCOMPARE(row->value(5).toString(), admin);
    // The new Id is 38 characters long, and the logged-in user is recorded as the setter.
    QCOMPARE(row->value(6).toInt(), 38);

    // A row is found only when user, type, kind, number and amount all match; 850.5 and 850.50 are
    // the same amount, while each one-field change below, including the user, misses.
    QVERIFY(users.FixedMoneyExists(fixed(monthly, payout, 3, "850.50")));
    QVERIFY(!users.FixedMoneyExists(fixed(monthly, payout, 3, "850.51")));
    QVERIFY(!users.FixedMoneyExists(fixed(monthly, income, 3, "850.50")));
    QVERIFY(!users.FixedMoneyExists(fixed(yearly, payout, 3, "850.50")));
    QVERIFY(!users.FixedMoneyExists(fixed(monthly, payout, 4, "850.50")));
    TFixedMoneyInfo other = fixed(monthly, payout, 3, "850.50");
    other.cUserName = "bob";
    QVERIFY(!users.FixedMoneyExists(other));

    QVERIFY(users.DeleteFixedMoney(fixed(monthly, payout, 3, "850.5")));
    QCOMPARE(ledger.controller().GetIntValue("select count(*) from FIXEDMONEY"), 0);
}

void TestFixedMoney::identicalAmountsAreRefusedButRemarkAloneIsSaved()
{
    TestLedger ledger;
    ledger.logIn(admin);
    TUserManager users(ledger.controller());
    users.AddFixedMoney(fixed(yearly, income, 2008, "1200", "bonus"));
    users.AddFixedMoney(fixed(yearly, income, 2008, "600"));  // another amount: another row
    // Same five values as the first row, remark aside: the add shows the duplicate message and
    // aborts.
    QVERIFY_THROWS_EXCEPTION(SilentAbort, users.AddFixedMoney(fixed(yearly, income, 2008, "1200")));
    // Changing the 600 row into a copy of the 1200 row is refused the same way, so both refusals
    // add one identical prompt each and leave the table as it was.
    QVERIFY_THROWS_EXCEPTION(SilentAbort,
                             users.ModifyFixedMoney(fixed(yearly, income, 2008, "600"),
                                                    fixed(yearly, income, 2008, "1200")));
    QCOMPARE(ledger.prompter().texts(),
             QStringList(2, message(ledger, "UserManagerClass_SameRecordHasExist")));
    QCOMPARE(storedRows(ledger), QStringLiteral("10:2008=600.00, 10:2008=1200.00"));
    ledger.prompter().clear();

    // The row's own values are all unchanged: no duplicate of itself.
    QVERIFY(users.ModifyFixedMoney(fixed(yearly, income, 2008, "1200"),
                                   fixed(yearly, income, 2008, "1200", " bonus and gift ")));
    QVERIFY(ledger.prompter().shown().isEmpty());
    QCOMPARE(ledger.controller().GetTextValue("select cRemark from FIXEDMONEY where fMoney=1200"),
             QStringLiteral("bonus and gift"));

    // A modify may change every key value at once: here yearly income becomes monthly payout for
    // month 7.
    QVERIFY(users.ModifyFixedMoney(fixed(yearly, income, 2008, "600"),
                                   fixed(monthly, payout, 7, "50")));
    QCOMPARE(storedRows(ledger), QStringLiteral("01:7=50.00, 10:2008=1200.00"));
}

// The month share is the yearly amount divided by twelve, rounded to whole units with exact halves
// going to the even neighbour: 1002/12 = 83.5 gives 84, 990/12 = 82.5 gives 82, but 990.01/12 =
// 82.5008 is above the half and gives 83.
void TestFixedMoney::monthShareRoundsHalfToEven_data()
{
    QTest::addColumn<QString>("yearly");
    QTest::addColumn<QString>("share");
    QTest::newRow("1000: 83.33 down") << "1000"
                                      << "83.00";
    QTest::newRow("1002: 83.5 to the even 84") << "1002"
                                               << "84.00";
    QTest::newRow("990: 82.5 to the even 82") << "990"
                                              << "82.00";
    QTest::newRow("990.01: just above the half") << "990.01"
                                                 << "83.00";
    QTest::newRow("1001.99: 83.4992 down") << "1001.99"
                                           << "83.00";
    QTest::newRow("6: a half to the even 0") << "6"
                                             << "0.00";
    QTest::newRow("18: 1.5 to the even 2") << "18"
                                           << "2.00";
}

void TestFixedMoney::monthShareRoundsHalfToEven()
{
    QFETCH(QString, yearly);
    QFETCH(QString, share);
    QCOMPARE(FixedMoneyRounding::MonthShare(*Money::parse(yearly)).toStoreText(), share);
}

void TestFixedMoney::spreadStoresTwelveMonths()
{
    TestLedger ledger;
    ledger.logIn(admin);
    TFixedMoneyList list(ledger.controller(), admin, false);
    // Add with spreading returns the number of months stored. Each month is a monthly row with the
    // share of 1002, which is 84, carrying the kind, remark and setter of the yearly entry.
    QCOMPARE(list.Add(fixed(yearly, payout, 2008, "1002", "insurance"), true), 12);
    QCOMPARE(storedRows(ledger),
             QStringLiteral("01:1=84.00, 01:2=84.00, 01:3=84.00, 01:4=84.00, 01:5=84.00, "
                            "01:6=84.00, 01:7=84.00, 01:8=84.00, 01:9=84.00, 01:10=84.00, "
                            "01:11=84.00, 01:12=84.00"));
    QCOMPARE(
        ledger.controller().GetIntValue(
            "select count(*) from FIXEDMONEY where cRemark='insurance' and cSetUserName='admin'"),
        12);
    QVERIFY(ledger.prompter().shown().isEmpty());
}

void TestFixedMoney::duplicateStopsTheSeriesAndKeepsTheMonthsBefore()
{
    TestLedger ledger;
    ledger.logIn(admin);
    // This monthly payout for May at 83 equals the share of 1000, so the spread below collides
    // with it in month 5.
    TUserManager(ledger.controller()).AddFixedMoney(fixed(monthly, payout, 5, "83"));
    TFixedMoneyList list(ledger.controller(), admin, false);

    // Months 1 to 4 are stored and the count 4 is returned. The duplicate message is followed by a
    // text naming the months that were kept.
    QCOMPARE(list.Add(fixed(yearly, payout, 2008, "1000"), true), 4);
    QCOMPARE(storedRows(ledger), QStringLiteral("01:1=83.00, 01:2=83.00, 01:3=83.00, "
                                                "01:4=83.00, 01:5=83.00"));
    QCOMPARE(
        ledger.prompter().texts(),
        (QStringList{message(ledger, "UserManagerClass_SameRecordHasExist"),
                     "Months 1 to 4 were saved. Month 5 and the later months were not saved."}));

    // A duplicate in the first month stores nothing: the save is refused.
    ledger.prompter().clear();
    // Months 1 to 4 now exist with 83, so a second 1000 spread collides at month 1. Nothing new is
    // stored, only the duplicate message is shown, and the call throws.
    QVERIFY_THROWS_EXCEPTION(SilentAbort, list.Add(fixed(yearly, payout, 2009, "1000"), true));
    QCOMPARE(ledger.prompter().texts(),
             QStringList{message(ledger, "UserManagerClass_SameRecordHasExist")});
    QCOMPARE(ledger.controller().GetIntValue("select count(*) from FIXEDMONEY"), 5);
}

// Replacing a line by its twelve months deletes it only when all twelve are stored.
void TestFixedMoney::spreadModifyIsAllOrNothing()
{
    TestLedger ledger;
    ledger.logIn(admin);
    TUserManager users(ledger.controller());
    users.AddFixedMoney(fixed(yearly, income, 2008, "1200"));
    users.AddFixedMoney(fixed(monthly, income, 9, "100"));
    TFixedMoneyList list(ledger.controller(), admin, true);

    // Spreading the same 1200 gives shares of 100, which collide with the existing month-9 income
    // of 100. The throw leaves the yearly row in place.
    QVERIFY_THROWS_EXCEPTION(SilentAbort, list.Modify(fixed(yearly, income, 2008, "1200"),
                                                      fixed(yearly, income, 2008, "1200"), true));
    QCOMPARE(storedRows(ledger), QStringLiteral("00:9=100.00, 10:2008=1200.00"));

    // 1260/12 = 105 collides with nothing, so twelve monthly rows are stored and the yearly row is
    // removed. The untouched month-9 row makes 13.
    list.Modify(fixed(yearly, income, 2008, "1200"), fixed(yearly, income, 2008, "1260"), true);
    QCOMPARE(ledger.controller().GetIntValue(
                 "select count(*) from FIXEDMONEY where cType='0' and fMoney=105"),
             12);
    QCOMPARE(ledger.controller().GetIntValue("select count(*) from FIXEDMONEY"), 13);
}

// Validate reports the first missing field in a fixed order: type, kind, then month or year
// depending on the type, then amount. -1 stands for an unset choice, and a number of 0 is a
// missing month or year. With spreading, 5 is refused because 5/12 rounds to a zero share. The
// last row is complete, so Validate returns None.
void TestFixedMoney::entryIsCheckedInOrder_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("spread");
    QTest::addColumn<TFixedMoneyList::Field>("missing");
    using F = TFixedMoneyList::Field;
    QTest::newRow("nothing") << -1 << -1 << 0 << "0" << false << F::Type;
    QTest::newRow("no income or payout") << 0 << -1 << 0 << "0" << false << F::ExpenseType;
    QTest::newRow("monthly without month") << 0 << 1 << 0 << "0" << false << F::Month;
    QTest::newRow("yearly without year") << 1 << 1 << 0 << "0" << false << F::Year;
    QTest::newRow("no amount") << 1 << 0 << 2008 << "0" << false << F::Money;
    QTest::newRow("negative amount") << 0 << 0 << 3 << "-5" << false << F::Money;
    QTest::newRow("spread to nothing a month") << 1 << 0 << 2008 << "5" << true << F::Money;
    QTest::newRow("complete") << 1 << 0 << 2008 << "5" << false << F::None;
}

void TestFixedMoney::entryIsCheckedInOrder()
{
    QFETCH(int, type);
    QFETCH(int, kind);
    QFETCH(int, number);
    QFETCH(QString, amount);
    QFETCH(bool, spread);
    QFETCH(TFixedMoneyList::Field, missing);
    TestLedger ledger;
    const TFixedMoneyList list(ledger.controller(), admin, false);
    // Entry trims the remark, checked after the validation result.
    const TFixedMoneyInfo entry = list.Entry(type, kind, number, *Money::parse(amount), " r ");
    QCOMPARE(TFixedMoneyList::Validate(entry, spread), missing);
    QCOMPARE(entry.cRemark, QStringLiteral("r"));
}

void TestFixedMoney::currentMonthSum()
{
    TestLedger ledger;
    ledger.logIn(admin);
    // June 2008 is now, so only month-6 rows and 2008 yearly rows count toward this month.
    FixedClock clock(2008, 6, 15);
    TUserManager users(ledger.controller());
    users.AddFixedMoney(fixed(monthly, income, 6, "3000"));
    users.AddFixedMoney(fixed(monthly, income, 7, "100"));
    users.AddFixedMoney(fixed(yearly, income, 2008, "1200"));
    users.AddFixedMoney(fixed(yearly, income, 2007, "9000"));  // another year
    users.AddFixedMoney(fixed(monthly, payout, 6, "700"));
    users.AddFixedMoney(fixed(yearly, payout, 2008, "1002"));
    TFixedMoneyInfo bobs = fixed(monthly, income, 6, "50");
    bobs.cUserName = "bob";
    users.AddFixedMoney(bobs);
    TSystemController& c = ledger.controller();

    // The empty name gives admin's rows here: 3000 for June plus 1200/12 = 100 for 2008 gives
    // 3100. The month-7 row, the 2007 row and bob's 50 are left out.
    QCOMPARE(c.GetFixedIncome("", true).toStoreText(), QStringLiteral("3100.00"));
    // 700 plus the 83.5 share sums to 783.5, and rounding either the share or the total to even
    // gives 784.
    QCOMPARE(c.GetFixedPayout(admin, true).toStoreText(), QStringLiteral("784.00"));  // 700 + 83.5
    QCOMPARE(c.GetFixedIncome("bob", true).toStoreText(), QStringLiteral("50.00"));
    // A user with no rows sums to zero rather than failing.
    QCOMPARE(c.GetFixedIncome("nobody", true).toStoreText(), QStringLiteral("0.00"));
}

void TestFixedMoney::sinceFirstRecordSum()
{
    TestLedger ledger;
    ledger.logIn(admin);
    FixedClock clock(2008, 3, 20);
    const QDate today(2008, 3, 20);
    // The counted span runs from the earliest record of each kind: 400 days back for income and 10
    // days back for payout. The middle income record does not move it.
    addRecord(ledger, income, today.addDays(-400), "10");
    addRecord(ledger, income, today.addDays(-30), "10");
    addRecord(ledger, payout, today.addDays(-10), "10");
    TUserManager users(ledger.controller());
    users.AddFixedMoney(fixed(monthly, income, 1, "20"));
    users.AddFixedMoney(fixed(monthly, income, 8, "30"));
    users.AddFixedMoney(fixed(yearly, income, 2007, "1000"));
    users.AddFixedMoney(fixed(yearly, income, 2008, "200"));
    users.AddFixedMoney(fixed(monthly, payout, 1, "10"));
    users.AddFixedMoney(fixed(yearly, payout, 2008, "6"));
    TSystemController& c = ledger.controller();

    // 400 days: 13 whole months, 1 whole year; March is 3/12 of this year's yearly amounts.
    QCOMPARE(c.GetFixedIncome("", false).toStoreText(), QStringLiteral("2200.00"));
    // 10 days: no whole month or year; 10 × 1 + 6 × 3/12 = 1.5, to the even 2.
    QCOMPARE(c.GetFixedPayout("", false).toStoreText(), QStringLiteral("12.00"));

    // December counts the whole year's yearly amounts.
    clock.set(QDateTime(QDate(2008, 12, 20), QTime(12, 0)));
    // 675 days: 22 months, 1 year -> 50 × 23 + 1200 + 1200.
    QCOMPARE(c.GetFixedIncome("", false).toStoreText(), QStringLiteral("3550.00"));

    // Without a record of the kind nothing has passed yet: this month only.
    ledger.exec("delete from EXPENSE where cType='1'");
    // With no payout record, only the current December counts: the monthly 10 plus the whole 6
    // yearly gives 16.
    QCOMPARE(c.GetFixedPayout("", false).toStoreText(), QStringLiteral("16.00"));
}

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestFixedMoney)
#include "test_fixedmoney.moc"
