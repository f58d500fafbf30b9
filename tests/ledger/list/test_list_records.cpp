// The record list: its lines, order, narrowing, totals, summary, colouring,
// header sorting and deleting.
#include <QSqlQuery>
#include <QTest>

#include "core/queryerror.h"
#include "core/systemcontroller.h"
#include "ledger/list/amounttext.h"
#include "ledger/list/recorddeleter.h"
#include "ledger/list/recordlistquery.h"
#include "ledger/list/recordsort.h"
#include "ledger/list/usersummarycache.h"
#include "listbooks.h"
#include "support/fixedclock.h"
#include "users/tuseroption.h"

namespace {

// A filter that names only the user; every other field keeps its default, so the whole of that
// user's list is read.
RecordFilter allOf(const QString& user)
{
    RecordFilter filter;
    filter.userName = user;
    return filter;
}

// Remarks serve as labels, so a list of them shows which lines came back and in what order.
QStringList remarksOf(const QList<TExpenseInfo>& records)
{
    QStringList remarks;
    for (const TExpenseInfo& record : records) {
        remarks.append(record.cRemark);
    }
    return remarks;
}

}  // namespace

class TestListRecords : public QObject {
    Q_OBJECT
private slots:
    void linesComeByTypeThenNewestFirst_data();
    void linesComeByTypeThenNewestFirst();
    void focusedNodeNarrowsTheList_data();
    void focusedNodeNarrowsTheList();
    void recordOfDeletedMoneyTypeIsCountedButNotListed();
    void quotesInNamesStayLiteral();
    void totalsAndSummary();
    void firstRecordTodayGivesNoDays();
    void summaryIsKeptUntilTheLedgerChanges();
    void dailyAverageRoundsHalfToEven_data();
    void dailyAverageRoundsHalfToEven();
    void highlightOnlyAboveAThreshold_data();
    void highlightOnlyAboveAThreshold();
    void shortestAmountText_data();
    void shortestAmountText();
    void amountHeaderSortsByValue();
    void deleteAsksBeforeDeleting_data();
    void deleteAsksBeforeDeleting();
    void aFailedDeleteKeepsEverySelectedRecord();
    void aRefusedCommitIsAFailureAndKeepsTheRecords();
};

void TestListRecords::linesComeByTypeThenNewestFirst_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("incomeName");
    QTest::addColumn<QString>("payoutName");
    QTest::newRow("English") << "English"
                             << "Income"
                             << "Payout";
    // Income is still listed first when the kind names are Chinese, so the lines are grouped by
    // the stored kind and not by the shown name.
    QTest::newRow("Chinese, in pinyin order") << "Chinese"
                                              << "收入"
                                              << "支出";
}

void TestListRecords::linesComeByTypeThenNewestFirst()
{
    QFETCH(QString, language);
    QFETCH(QString, incomeName);
    QFETCH(QString, payoutName);
    ListBooks books;
    books.c.UserOption->SetLanguage(language);
    const QString food = books.addCategory("001", "1", "Food");
    const QString salary = books.addCategory("001", "0", "Salary");
    // Inserted out of date order on purpose: the expected i2, i1, p3, p1 puts income (type 0)
    // before payout (type 1), then the newer date first within each kind.
    books.addRecord(food, "5", "2008-03-01", "{CASH}", "p1");
    books.addRecord(salary, "100", "2008-03-02", "{CASH}", "i2");
    const QString lunch = books.addRecord(food, "7.5", "2008-03-05", "{CASH}", "p3");
    books.addRecord(salary, "90", "2008-02-01", "{CASH}", "i1");
    // Hiding the lunch record from other users must surface as IsPrivate on its line and on no
    // other line.
    books.ledger.exec("update EXPENSE set IsCanBeSeenByOther='0' where Id=?", {lunch});

    RecordListQuery list(books.c);
    const QList<TExpenseInfo> lines = list.Records(allOf("admin"));
    QCOMPARE(remarksOf(lines), (QStringList{"i2", "i1", "p3", "p1"}));
    const TExpenseInfo& line = lines.at(2);
    QCOMPARE(line.Id, lunch);
    QCOMPARE(line.cType, QStringLiteral("1"));
    QCOMPARE(line.cTypeName, payoutName);
    QCOMPARE(lines.at(0).cTypeName, incomeName);
    QCOMPARE(line.cExpenseTypeId, food);
    QCOMPARE(line.cExpenseTypeCode, QStringLiteral("001"));
    QCOMPARE(line.ExpenseTypeName, QStringLiteral("Food"));
    QCOMPARE(line.cMoneyType, QStringLiteral("{CASH}"));
    QCOMPARE(line.MoneyTypeName, QStringLiteral("Cash"));
    QCOMPARE(line.fMoney, *Money::parse("7.5"));
    QCOMPARE(line.dDate, QStringLiteral("2008-03-05"));
    QCOMPARE(line.cUserName, QStringLiteral("admin"));
    QCOMPARE(line.cUser, QStringLiteral("Administrator"));
    QCOMPARE(line.InputDate, QStringLiteral("2008-01-01 08:00:00"));
    QVERIFY(line.IsPrivate);
    QVERIFY(!lines.at(0).IsPrivate);

    // The print query runs the same statement, oldest first.
    auto print = list.Open(allOf("admin"), Qt::AscendingOrder);
    // Ascending order runs by date alone across both kinds: i1 (02-01), p1 (03-01), i2 (03-02), p3
    // (03-05), unlike the grouped list above.
    QStringList printed;
    while (print->next()) {
        printed.append(RecordListQuery::RecordOf(*print).cRemark);
    }
    QCOMPARE(printed, (QStringList{"i1", "p1", "i2", "p3"}));
}

// Each row focuses a node by code and type with a child-records option string and names the
// categories whose records must be listed.
void TestListRecords::focusedNodeNarrowsTheList_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("showChildRecords");
    QTest::addColumn<QStringList>("listed");
    // Code "0" is the top node of a kind: it lists every record of that type, and the income row
    // shows this even with the option "0".
    QTest::newRow("payout top node") << "0"
                                     << "1"
                                     << "1" << QStringList{"Food", "Lunch", "Rent"};
    QTest::newRow("income top node") << "0"
                                     << "0"
                                     << "0" << QStringList{"Salary"};
    QTest::newRow("category alone") << "001"
                                    << "1"
                                    << "0" << QStringList{"Food"};
    QTest::newRow("category and its subtree") << "001"
                                              << "1"
                                              << "1" << QStringList{"Food", "Lunch"};
    QTest::newRow("any other option lists it alone") << "001"
                                                     << "1"
                                                     << "yes" << QStringList{"Food"};
    QTest::newRow("a leaf with its subtree") << "001001"
                                             << "1"
                                             << "1" << QStringList{"Lunch"};
    // If "0_1" were a LIKE pattern, its underscore would match "001" and "001001"; nothing is
    // listed, so the prefix is compared literally.
    QTest::newRow("the code prefix is no pattern") << "0_1"
                                                   << "1"
                                                   << "1" << QStringList{};
}

void TestListRecords::focusedNodeNarrowsTheList()
{
    QFETCH(QString, code);
    QFETCH(QString, type);
    QFETCH(QString, showChildRecords);
    QFETCH(QStringList, listed);
    ListBooks books;
    struct Category {
        const char* code;
        const char* type;
        const char* name;
    };
    for (const Category& category :
         {Category{"001", "1", "Food"}, Category{"001001", "1", "Lunch"},
          Category{"002", "1", "Rent"}, Category{"001", "0", "Salary"}}) {
        // One record of 10 per category, with the category name as its remark, so the sorted
        // remarks name the categories the filter matched.
        books.addRecord(books.addCategory(category.code, category.type, category.name), "10",
                        "2008-03-01", "{CASH}", category.name);
    }
    TExpenseTypeInfo node;
    node.cCode = code;
    node.cType = type;
    RecordFilter filter = allOf("admin");
    filter.FocusNode(node, showChildRecords);

    QStringList remarks = remarksOf(RecordListQuery(books.c).Records(filter));
    remarks.sort();
    QCOMPARE(remarks, listed);
    const RecordListQuery::Totals totals = RecordListQuery(books.c).Load(filter).totals;
    QCOMPARE(totals.count, int(listed.size()));
    // Every listed record is 10, so the listed total is 1000 cents per line, e.g. 2000 cents for
    // Food and Lunch.
    QCOMPARE(totals.listed, Money::fromCents(1000 * listed.size()));
}

void TestListRecords::recordOfDeletedMoneyTypeIsCountedButNotListed()
{
    FixedClock clock(2008, 3, 15);
    ListBooks books;
    books.addMoneyType("{BANK}", "Bank");
    const QString salary = books.addCategory("001", "0", "Salary");
    books.addRecord(salary, "100", "2008-03-01");
    books.addRecord(salary, "50", "2008-03-05", "{BANK}");
    // With the money type gone, the 50 record drops out of the lines, count and listed total, yet
    // the balance (150) and the summary income still include it.
    books.ledger.exec("delete from MONEYTYPE where cCode='{BANK}'");

    RecordListQuery list(books.c);
    QCOMPARE(list.Records(allOf("admin")).size(), 1);
    const RecordListQuery::Totals totals = list.Load(allOf("admin")).totals;
    QCOMPARE(totals.count, 1);
    QCOMPARE(totals.listed, Money::fromCents(10000));
    QCOMPARE(totals.balance, Money::fromCents(15000));
    QCOMPARE(list.UserSummary("admin").income, Money::fromCents(15000));
}

// Apostrophes and a percent sign in user, money type, category and remark must come back as
// written and must not widen or break the filter.
void TestListRecords::quotesInNamesStayLiteral()
{
    ListBooks books;
    books.addUser("O'Brien", "Pat O'Brien");
    books.addMoneyType("{POCKET}", "Pocket's", "O'Brien");
    const QString sale = books.addCategory("001", "1", "Bob's 50%", "O'Brien");
    books.addRecord(sale, "3", "2008-03-01", "{POCKET}", "it's");
    books.addRecord(books.addCategory("001", "1", "Food"), "4", "2008-03-01");

    RecordListQuery list(books.c);
    const QList<TExpenseInfo> lines = list.Records(allOf("O'Brien"));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.at(0).ExpenseTypeName, QStringLiteral("Bob's 50%"));
    QCOMPARE(lines.at(0).MoneyTypeName, QStringLiteral("Pocket's"));
    QCOMPARE(lines.at(0).cUser, QStringLiteral("Pat O'Brien"));
    // Only O'Brien's payout of 3 counts, so the balance is -3; admin's Food record of 4 stays out.
    QCOMPARE(list.Load(allOf("O'Brien")).totals.balance, Money::fromCents(-300));
}

void TestListRecords::totalsAndSummary()
{
    FixedClock clock(2008, 3, 15);
    ListBooks books;
    books.addUser("eve", "Eve");
    books.addMoneyType("{EVE}", "Purse", "eve");
    const QString food = books.addCategory("001", "1", "Food");
    books.addRecord(books.addCategory("001", "0", "Salary"), "300", "2008-03-05");
    books.addRecord(food, "10", "2008-03-14");
    books.addRecord(food, "20.5", "2008-03-15");
    books.addRecord(books.addCategory("001", "1", "Food", "eve"), "999", "2001-01-01", "{EVE}");

    // Narrowed to today's payouts, only the 20.5 record is listed, while the balance still covers
    // every admin record: 300 - 10 - 20.5 = 269.5; Eve's 999 counts nowhere.
    RecordFilter today = allOf("admin");
    today.period = RecordPeriod::ShowToday;
    today.type = "1";
    RecordListQuery list(books.c);
    const RecordListQuery::Totals totals = list.Load(today).totals;
    QCOMPARE(totals.listed, *Money::parse("20.5"));
    QCOMPARE(totals.count, 1);
    QCOMPARE(totals.balance, *Money::parse("269.5"));
    QCOMPARE(list.StatusTexts(totals),
             (QStringList{"Total: 20.5", "Records: 1", "Balance: 269.5"}));

    const RecordListQuery::Summary summary = list.UserSummary("admin");
    // Days run from the first record (03-05) to the pinned today (03-15), giving 10, so per day
    // income is 300 / 10 = 30.00 and payout 30.50 / 10 = 3.05.
    QCOMPARE(summary.days, 10);
    QCOMPARE(summary.income, Money::fromCents(30000));
    QCOMPARE(summary.payout, Money::fromCents(3050));
    QCOMPARE(summary.balance, Money::fromCents(26950));
    QCOMPARE(summary.incomePerDay, Money::fromCents(3000));
    QCOMPARE(summary.payoutPerDay, Money::fromCents(305));
    // Summary texts show totals and averages with two decimals, but the balance in its shortest
    // form, 269.5.
    QCOMPARE(list.SummaryTexts(summary),
             (QStringList{"Kept for 10 days", "Total income: 300.00", "Total payout: 30.50",
                          "Balance: 269.5", "Income per day: 30.00", "Payout per day: 3.05"}));
}

void TestListRecords::firstRecordTodayGivesNoDays()
{
    FixedClock clock(2008, 3, 15);
    ListBooks books;
    RecordListQuery list(books.c);
    // With no records there is no first date, and days is 0.
    QCOMPARE(list.UserSummary("admin").days, 0);

    books.addRecord(books.addCategory("001", "1", "Food"), "12", "2008-03-15");
    const RecordListQuery::Summary summary = list.UserSummary("admin");
    // A first record dated today also gives 0 days, and both per-day averages come out zero
    // instead of being divided by zero.
    QCOMPARE(summary.days, 0);
    QCOMPARE(summary.payout, Money::fromCents(1200));
    QCOMPARE(summary.payoutPerDay, Money());
    QCOMPARE(summary.incomePerDay, Money());
}

void TestListRecords::summaryIsKeptUntilTheLedgerChanges()
{
    FixedClock clock(2008, 3, 15);
    ListBooks books;
    const QString food = books.addCategory("001", "1", "Food");
    books.addRecord(food, "10", "2008-03-10");
    UserSummaryCache summaries;
    // Each call asks the cache again, so the checks below show when it hands back kept figures and
    // when it reads fresh ones.
    const auto payout = [&] { return summaries.Summary(books.c, "admin").payout; };
    QCOMPARE(payout(), Money::fromCents(1000));

    // A statement through the controller, another connection committing, a new day:
    // each gives fresh figures.
    books.addRecord(food, "5", "2008-03-11");
    QCOMPARE(payout(), Money::fromCents(1500));
    // Another connection adds 1 to each of the two records: 15 + 2 = 17.
    TestLedger::execOn(books.ledger.databasePath(),
                       "update EXPENSE set fMoney=fMoney+1 where cUserName='admin'");
    QCOMPARE(payout(), Money::fromCents(1700));
    QCOMPARE(summaries.Summary(books.c, "admin").days, 5);
    // A second pinned clock moves today to 03-16, and the kept day count must follow from 5 to 6.
    FixedClock nextDay(2008, 3, 16);
    QCOMPARE(summaries.Summary(books.c, "admin").days, 6);
    // A user with no records gets a zero payout, and asking for them leaves admin's kept figures
    // as they were.
    QCOMPARE(summaries.Summary(books.c, "nobody").payout, Money());
    QCOMPARE(payout(), Money::fromCents(1700));

    // Bypassing the controller on its own connection goes unseen until told.
    QSqlQuery(books.c.Connection()).exec("update EXPENSE set fMoney=0");
    QCOMPARE(payout(), Money::fromCents(1700));
    books.c.LedgerChanged();
    QCOMPARE(payout(), Money());
}

void TestListRecords::dailyAverageRoundsHalfToEven_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("average");
    QTest::newRow("a third") << "10" << 3 << "3.333";
    QTest::newRow("two thirds round up") << "20" << 3 << "6.667";
    QTest::newRow("half to the even below") << "0.01" << 4 << "0.002";
    QTest::newRow("half to the even above") << "0.03" << 4 << "0.008";
    QTest::newRow("negative half to even") << "-0.01" << 4 << "-0.002";
    // Zero days gives 0 instead of a division by zero.
    QTest::newRow("no days") << "50" << 0 << "0";
}

void TestListRecords::dailyAverageRoundsHalfToEven()
{
    QFETCH(QString, total);
    QFETCH(int, days);
    QFETCH(QString, average);
    QCOMPARE(RecordListQuery::DailyAverage(*Money::parse(total), days), *Money::parse(average));
}

void TestListRecords::highlightOnlyAboveAThreshold_data()
{
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("red");
    // A threshold of 0 turns highlighting off, whatever the amount; otherwise only amounts
    // strictly above the threshold are red.
    QTest::newRow("0 paints nothing") << "0"
                                      << "100.01" << false;
    QTest::newRow("equal is not red") << "100"
                                      << "100.00" << false;
    QTest::newRow("a cent above is red") << "100"
                                         << "100.01" << true;
    QTest::newRow("below") << "100"
                           << "99.99" << false;
}

void TestListRecords::highlightOnlyAboveAThreshold()
{
    QFETCH(QString, threshold);
    QFETCH(QString, amount);
    QFETCH(bool, red);
    ListBooks books;
    books.c.UserOption->HighLightValue = *Money::parse(threshold);
    QCOMPARE(RecordListQuery(books.c).IsHighlighted(*Money::parse(amount)), red);
}

void TestListRecords::shortestAmountText_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("text");
    // The shortest text drops trailing zeros and then a bare decimal point, keeping any sign:
    // -3.10 becomes -3.1, 100.00 becomes 100.
    QTest::newRow("trailing zero") << "12.50"
                                   << "12.5";
    QTest::newRow("whole") << "100.00"
                           << "100";
    QTest::newRow("zero") << "0"
                          << "0";
    QTest::newRow("fen") << "0.05"
                         << "0.05";
    QTest::newRow("negative") << "-3.10"
                              << "-3.1";
}

void TestListRecords::shortestAmountText()
{
    QFETCH(QString, amount);
    QFETCH(QString, text);
    QCOMPARE(AmountText::Shortest(*Money::parse(amount)), text);
}

void TestListRecords::amountHeaderSortsByValue()
{
    QList<TExpenseInfo> records;
    // Compared as text, "9" would come before "100"; the expected order shows the sort uses
    // values, including one of twelve digits.
    for (const char* amount : {"9", "100", "20.5", "0.5", "100000000000"}) {
        TExpenseInfo record;
        record.fMoney = *Money::parse(amount);
        records.append(record);
    }
    const auto amounts = [&records]() {
        QStringList texts;
        for (const TExpenseInfo& record : records) {
            texts.append(RecordSort::ColumnText(record, RecordSort::Amount));
        }
        return texts;
    };
    RecordSort sort("English");
    // The first click on a column sorts descending, a second click on it ascends, and a click on
    // another column starts descending again.
    sort.HeaderClicked(RecordSort::Amount);
    QCOMPARE(sort.SortColumn(), int(RecordSort::Amount));
    QCOMPARE(sort.Order(), Qt::DescendingOrder);
    sort.Sort(records);
    // The column text always shows two decimals, unlike the shortest form used in the status
    // texts.
    QCOMPARE(amounts(), (QStringList{"100000000000.00", "100.00", "20.50", "9.00", "0.50"}));

    sort.HeaderClicked(RecordSort::Amount);
    QCOMPARE(sort.Order(), Qt::AscendingOrder);
    sort.Sort(records);
    QCOMPARE(amounts(), (QStringList{"0.50", "9.00", "20.50", "100.00", "100000000000.00"}));

    sort.HeaderClicked(RecordSort::Remark);
    QCOMPARE(sort.SortColumn(), int(RecordSort::Remark));
    QCOMPARE(sort.Order(), Qt::DescendingOrder);
}

void TestListRecords::deleteAsksBeforeDeleting_data()
{
    QTest::addColumn<QString>("shownUser");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("deleted");
    // Deleting from one's own ledger asks once. Another user's ledger asks a second question, and
    // a no to either question deletes nothing.
    QTest::newRow("own ledger, declined") << "admin" << QList<bool>{false} << 1 << false;
    QTest::newRow("own ledger, confirmed") << "admin" << QList<bool>{true} << 1 << true;
    QTest::newRow("other ledger, second question declined")
        << "eve" << QList<bool>{true, false} << 2 << false;
    QTest::newRow("other ledger, both confirmed") << "eve" << QList<bool>{true, true} << 2 << true;
}

void TestListRecords::deleteAsksBeforeDeleting()
{
    QFETCH(QString, shownUser);
    QFETCH(QList<bool>, answers);
    QFETCH(int, questions);
    QFETCH(bool, deleted);
    ListBooks books;
    books.addUser("eve", "Eve");
    books.addMoneyType("{EVE}", "Purse", "eve");
    const QString category = books.addCategory("001", "1", "Food", shownUser);
    const QString money = shownUser == "eve" ? "{EVE}" : "{CASH}";
    books.addRecord(category, "1", "2008-03-01", money);
    books.addRecord(category, "2", "2008-03-02", money);
    books.addRecord(category, "3", "2008-03-03", money);

    RecordListQuery list(books.c);
    const QList<TExpenseInfo> lines = list.Records(allOf(shownUser));
    RecordDeleter deleter(books.c);
    // An empty selection returns no ids and shows no question at all.
    QVERIFY(deleter.DeleteSelected({}, shownUser).isEmpty());
    QVERIFY(books.ledger.prompter().shown().isEmpty());

    for (const bool answer : answers) {
        books.ledger.prompter().answerNext(answer);
    }
    // Only the first two lines are selected, so a confirmed delete leaves one of the three
    // records.
    const QStringList ids = deleter.DeleteSelected(lines.mid(0, 2), shownUser);
    const QStringList texts = books.ledger.prompter().texts();
    QCOMPARE(texts.size(), questions);
    QCOMPARE(texts.at(0), books.c.SystemMessage("Main_mmDeleteClick_ConfirmDelete"));
    if (questions == 2) {
        QCOMPARE(texts.at(1), books.c.SystemMessage("Main_btnOKClick_NotIsCurrentUser"));
    }
    // The returned ids are those of the deleted lines, in selection order, or none when a question
    // was declined.
    QCOMPARE(ids, (deleted ? QStringList{lines.at(0).Id, lines.at(1).Id} : QStringList{}));
    QCOMPARE(list.Records(allOf(shownUser)).size(), deleted ? 1 : 3);
}

// The lines deleted together go together or not at all, so the list never shows
// lines the store no longer holds, nor misses lines it still holds.
void TestListRecords::aFailedDeleteKeepsEverySelectedRecord()
{
    ListBooks books;
    const QString category = books.addCategory("001", "1", "Food");
    books.addRecord(category, "1", "2008-03-01");
    books.addRecord(category, "2", "2008-03-02");
    books.addRecord(category, "3", "2008-03-03");
    RecordListQuery list(books.c);
    const QList<TExpenseInfo> lines = list.Records(allOf("admin"));
    // The trigger aborts the delete of the middle line only, so the deletion fails partway through
    // the selection.
    books.ledger.exec(QStringLiteral("create trigger keep_one before delete on EXPENSE "
                                     "when old.Id='%1' begin select raise(abort, 'kept'); end")
                          .arg(lines.at(1).Id));

    books.ledger.prompter().answerNext(true);
    QVERIFY_THROWS_EXCEPTION(QueryError, RecordDeleter(books.c).DeleteSelected(lines, "admin"));
    // All three records remain, including the first line, whose delete ran before the abort.
    QCOMPARE(list.Records(allOf("admin")).size(), 3);
}

// Another connection that is reading keeps the deletion from being committed: that
// is a failure, the records stay, and the connection is not left inside the
// unfinished transaction (which would swallow every later change).
void TestListRecords::aRefusedCommitIsAFailureAndKeepsTheRecords()
{
    ListBooks books;
    const QString category = books.addCategory("001", "1", "Food");
    books.addRecord(category, "1", "2008-03-01");
    books.addRecord(category, "2", "2008-03-02");
    RecordListQuery list(books.c);
    const QList<TExpenseInfo> lines = list.Records(allOf("admin"));
    // Keeps the wait on a locked database short, so the refused commit fails quickly instead of
    // stalling the test.
    books.ledger.exec("pragma busy_timeout=50");
    {
        QSqlDatabase reader = QSqlDatabase::addDatabase("QSQLITE", "reader");
        reader.setDatabaseName(books.ledger.databasePath());
        QVERIFY(reader.open());
        QSqlQuery reading(reader);
        // An open read transaction holds a shared lock on the file, so the deleter cannot take the
        // lock it needs to commit.
        QVERIFY(reading.exec("begin"));
        QVERIFY(reading.exec("select count(*) from EXPENSE") && reading.next());

        books.ledger.prompter().answerNext(true);
        QVERIFY_THROWS_EXCEPTION(QueryError, RecordDeleter(books.c).DeleteSelected(lines, "admin"));
        // The reader ends its transaction inside the scope, so its query and connection object are
        // gone before the connection is removed.
        QVERIFY(reading.exec("rollback"));
    }
    // Removing a connection while a QSqlDatabase or QSqlQuery still uses it draws a warning from
    // Qt, so this comes after the closing brace.
    QSqlDatabase::removeDatabase("reader");
    QCOMPARE(list.Records(allOf("admin")).size(), 2);
    // Starting a transaction fails while one is still open, so success here shows the failed
    // delete closed its own; the rollback then ends the probe.
    QVERIFY(books.c.Connection().transaction());  // no transaction left open
    QVERIFY(books.c.Connection().rollback());
}

// Builds main on a QCoreApplication, without a GUI, and runs every private slot of the test class.
QTEST_GUILESS_MAIN(TestListRecords)
#include "test_list_records.moc"
