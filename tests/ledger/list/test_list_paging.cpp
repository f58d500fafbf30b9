// The record list read by pages: the same lines, order and totals as reading the
// whole list, across page boundaries, after header clicks and after changes.
#include <QSet>
#include <QTest>
#include <algorithm>

#include "core/systemcontroller.h"
#include "ledger/list/pagedrecordlist.h"
#include "ledger/list/recordlistquery.h"
#include "ledger/list/recordsort.h"
#include "listbooks.h"
#include "users/tuseroption.h"

namespace {

RecordFilter allOf(const QString& user)
{
    RecordFilter filter;
    filter.userName = user;
    return filter;
}

QStringList idsOf(const QList<TExpenseInfo>& records)
{
    QStringList ids;
    for (const TExpenseInfo& record : records) {
        ids.append(record.Id);
    }
    return ids;
}

// Over two full pages of lines on few dates, amounts and remarks, so that the
// order rests on ties everywhere: two kinds, a category with a sub-category, two
// money types, remarks that differ in letter case only. Besides them a record of
// a deleted category and another user's record, neither of them listed.
struct PagingBooks {
    ListBooks books;
    int listed = 0;
    Money total;

    PagingBooks()
    {
        books.addMoneyType("{BANK}", "Bank");
        const QStringList categories = {
            books.addCategory("001", "1", "Food"), books.addCategory("002", "1", "Rent"),
            books.addCategory("002001", "1", "Water"), books.addCategory("001", "0", "Salary")};
        const QStringList amounts = {"5", "12.5", "100", "7", "12.5", "1000"};
        const QStringList remarks = {"apple", "Apple", "banana", "", "Äpfel"};
        for (int i = 0; i < 300; ++i) {
            const QString amount = amounts[i % amounts.size()];
            books.addRecord(categories[i % categories.size()], amount,
                            QStringLiteral("2008-03-%1").arg(1 + i % 7, 2, 10, QLatin1Char('0')),
                            i % 3 == 0 ? "{BANK}" : "{CASH}", remarks[i % remarks.size()]);
            total += *Money::parse(amount);
        }
        listed = 300;
        const QString gone = books.addCategory("003", "1", "Gone");
        books.addRecord(gone, "9", "2008-03-02");
        books.ledger.exec("delete from EXPENSETYPE where Id=?", {gone});
        books.addUser("anna", "Anna");
        books.addMoneyType("{ANNA}", "Purse", "anna");
        books.addRecord(books.addCategory("001", "1", "Food", "anna"), "3", "2008-03-02", "{ANNA}");
    }

    // The fill order spelled out: kind (Income before Payout), newest first, a
    // day's records the later entered first.
    QStringList filledIds()
    {
        QStringList ids;
        auto rows = books.c.GetQuery(
            "select a.Id from EXPENSE a join EXPENSETYPE c on c.Id=a.cExpenseTypeId"
            " where a.cUserName='admin' order by a.cType asc, a.dDate desc, a.rowid desc");
        while (rows->next()) {
            ids.append(rows->value(0).toString());
        }
        return ids;
    }
};

}  // namespace

class TestListPaging : public QObject {
    Q_OBJECT
private slots:
    void linesTotalsAndRecordsAcrossPages();
    void headerClicksOrderAsTheWholeListWould_data();
    void headerClicksOrderAsTheWholeListWould();
    void subtreeAndPeriodNarrowAsTheStatementDoes();
    void changesShowAfterTheNextLoad();
    void linesReadTogetherLeaveTogether();
};

void TestListPaging::linesTotalsAndRecordsAcrossPages()
{
    PagingBooks fixture;
    PagedRecordList list;
    list.Load(fixture.books.c, allOf("admin"));

    QCOMPARE(list.Count(), fixture.listed);
    QCOMPARE(list.Total(), fixture.total);
    const QStringList filled = fixture.filledIds();
    QCOMPARE(idsOf(list.AllRecords()), filled);

    // Single lines on both sides of a page boundary, read in any order, are the
    // records the whole list holds at those rows, with every field filled.
    const QList<TExpenseInfo> whole = RecordListQuery(fixture.books.c).Records(allOf("admin"));
    for (int row : {299, 0, PagedRecordList::PageSize, PagedRecordList::PageSize - 1, 200}) {
        PagedRecordList fresh;
        fresh.Load(fixture.books.c, allOf("admin"));
        const TExpenseInfo record = fresh.RecordAt(row);
        QCOMPARE(record.Id, filled[row]);
        const auto same = std::find_if(whole.begin(), whole.end(),
                                       [&](const TExpenseInfo& r) { return r.Id == record.Id; });
        QVERIFY(same != whole.end());
        QCOMPARE(record.ExpenseTypeName, same->ExpenseTypeName);
        QCOMPARE(record.MoneyTypeName, same->MoneyTypeName);
        QCOMPARE(record.cTypeName, same->cTypeName);
        QCOMPARE(record.cUser, QStringLiteral("Administrator"));
        QCOMPARE(record.cRemark, same->cRemark);
        QCOMPARE(fresh.AmountAt(row), same->fMoney);
    }
    QCOMPARE(idsOf(list.RecordsAt({200, 3, 130})),
             (QStringList{filled[200], filled[3], filled[130]}));
}

void TestListPaging::headerClicksOrderAsTheWholeListWould_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QList<int>>("clicks");
    QTest::newRow("amount") << "English" << QList<int>{RecordSort::Amount};
    QTest::newRow("amount twice") << "English"
                                  << QList<int>{RecordSort::Amount, RecordSort::Amount};
    QTest::newRow("remark, letter case apart") << "English" << QList<int>{RecordSort::Remark};
    QTest::newRow("category, then amount keeps categories among equal amounts")
        << "English" << QList<int>{RecordSort::Category, RecordSort::Amount};
    QTest::newRow("money type, date, kind")
        << "English" << QList<int>{RecordSort::MoneyType, RecordSort::Date, RecordSort::TypeName};
    QTest::newRow("Chinese kind and remark")
        << "Chinese" << QList<int>{RecordSort::TypeName, RecordSort::Remark};
}

// RecordSort's stable sort of the whole list is the reference: each click
// orders the lines as they stand after the clicks before it.
void TestListPaging::headerClicksOrderAsTheWholeListWould()
{
    QFETCH(QString, language);
    QFETCH(QList<int>, clicks);
    PagingBooks fixture;
    fixture.books.c.UserOption->SetLanguage(language);
    PagedRecordList list;
    list.Load(fixture.books.c, allOf("admin"));
    QList<TExpenseInfo> whole = list.AllRecords();
    list.RecordAt(PagedRecordList::PageSize + 5);  // a page read before the sort

    RecordSort sort(language);
    for (int column : clicks) {
        sort.HeaderClicked(column);
        const QList<int> newRowOf = list.Sort(sort);
        const QList<TExpenseInfo> before = whole;
        sort.Sort(whole);
        QCOMPARE(idsOf(list.AllRecords()), idsOf(whole));
        // Every old row is told where it went, so the view keeps its selection.
        for (int oldRow = 0; oldRow < before.size(); ++oldRow) {
            QCOMPARE(whole[newRowOf[oldRow]].Id, before[oldRow].Id);
        }
    }
    QCOMPARE(list.RecordAt(PagedRecordList::PageSize + 5).Id,
             whole[PagedRecordList::PageSize + 5].Id);
}

void TestListPaging::subtreeAndPeriodNarrowAsTheStatementDoes()
{
    PagingBooks fixture;
    RecordFilter rent = allOf("admin");
    rent.type = "1";
    rent.categoryCode = "002";
    for (bool subtree : {false, true}) {
        rent.withSubcategories = subtree;
        PagedRecordList list;
        list.Load(fixture.books.c, rent);
        const QList<TExpenseInfo> whole = RecordListQuery(fixture.books.c).Records(rent);
        QCOMPARE(list.Count(), int(whole.size()));
        QSet<QString> expected;
        for (const TExpenseInfo& record : whole) {
            expected.insert(record.Id);
        }
        const QStringList ids = idsOf(list.AllRecords());
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()), expected);
    }
}

// A page read before a change is not shown after the next load: a deleted line
// is gone from both pages it stood on, a moved line stands at its new place.
void TestListPaging::changesShowAfterTheNextLoad()
{
    PagingBooks fixture;
    PagedRecordList list;
    list.Load(fixture.books.c, allOf("admin"));
    const QList<TExpenseInfo> before = list.AllRecords();
    const QString first = before[1].Id;
    const QString second = before[250].Id;
    const QString moved = before[100].Id;  // a payout: it moves to the last page
    fixture.books.ledger.exec("delete from EXPENSE where Id in (?,?)", {first, second});
    fixture.books.ledger.exec("update EXPENSE set dDate='2008-01-01',cRemark='moved' where Id=?",
                              {moved});

    list.Load(fixture.books.c, allOf("admin"));
    QCOMPARE(list.Count(), fixture.listed - 2);
    QCOMPARE(idsOf(list.AllRecords()), fixture.filledIds());
    const QList<TExpenseInfo> after = list.AllRecords();
    QVERIFY(!idsOf(after).contains(first));
    QVERIFY(!idsOf(after).contains(second));
    const auto at = idsOf(after).indexOf(moved);
    QVERIFY(at > PagedRecordList::PageSize);
    QCOMPARE(list.RecordAt(int(at)).cRemark, QStringLiteral("moved"));
}

// A selection longer than the records the list keeps is read and then taken
// out by id, as a delete of many lines does: every line goes, with its amount.
void TestListPaging::linesReadTogetherLeaveTogether()
{
    ListBooks books;
    const QString food = books.addCategory("001", "1", "Food");
    books.ledger.exec("begin");
    for (int i = 0; i < 5000; ++i) {
        books.addRecord(food, i % 2 ? "2" : "3", "2008-03-01");
    }
    books.ledger.exec("commit");
    PagedRecordList list;
    list.Load(books.c, allOf("admin"));
    QCOMPARE(list.Count(), 5000);

    QList<int> rows;
    for (int row = 1; row < 5000; ++row) {
        rows.append(row);
    }
    const QStringList ids = idsOf(list.RecordsAt(rows));
    list.RemoveIds(QSet<QString>(ids.cbegin(), ids.cend()));
    QCOMPARE(list.Count(), 1);
    QCOMPARE(list.Total(), list.AmountAt(0));
}

QTEST_GUILESS_MAIN(TestListPaging)
#include "test_list_paging.moc"
