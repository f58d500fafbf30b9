// The periods of the record list: which booking dates each one lists.
#include <QTest>

#include "ledger/list/recordlistquery.h"
#include "ledger/list/recordperiod.h"
#include "listbooks.h"
#include "support/fixedclock.h"

// Checks which booking dates each list period keeps, counted from a pinned today, and how period
// indices map to menu item names and to a stored option text.
class TestListPeriod : public QObject {
    Q_OBJECT
private slots:
    void periodListsItsDates_data();
    void periodListsItsDates();
    void itemNamesAndStoredOption();
};

// Each row books one record per date under a pinned today and names the dates the period must
// list, sorted; the dates sit just outside each bound, e.g. with today 2008-03-15 one week lists
// 03-09 but not 03-08, so the week is today and the six days before.
void TestListPeriod::periodListsItsDates_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QStringList>("booked");
    QTest::addColumn<QStringList>("listed");

    const QDate march15(2008, 3, 15);
    QTest::newRow("0 all") << 0 << march15 << QStringList{"1999-01-01", "2008-03-15", "2030-12-31"}
                           << QStringList{"1999-01-01", "2008-03-15", "2030-12-31"};
    QTest::newRow("1 today") << 1 << march15
                             << QStringList{"2008-03-14", "2008-03-15", "2008-03-16"}
                             << QStringList{"2008-03-15"};
    // On 2008-03-01, yesterday falls back across the month end onto the leap day 2008-02-29, not
    // onto 02-28.
    QTest::newRow("2 yesterday, across a month")
        << 2 << QDate(2008, 3, 1) << QStringList{"2008-02-28", "2008-02-29", "2008-03-01"}
        << QStringList{"2008-02-29"};
    // Period 3 starts two days before today, on 03-13, and this row shows no upper bound: the
    // later 03-16 is listed, just as period 7 lists 04-02.
    QTest::newRow("3 three days including today")
        << 3 << march15 << QStringList{"2008-03-12", "2008-03-13", "2008-03-15", "2008-03-16"}
        << QStringList{"2008-03-13", "2008-03-15", "2008-03-16"};
    QTest::newRow("4 one week") << 4 << march15 << QStringList{"2008-03-08", "2008-03-09"}
                                << QStringList{"2008-03-09"};
    QTest::newRow("5 thirty days")
        << 5 << march15 << QStringList{"2008-02-14", "2008-02-15"} << QStringList{"2008-02-15"};
    QTest::newRow("6 previous month, leap February")
        << 6 << march15 << QStringList{"2008-01-31", "2008-02-01", "2008-02-29", "2008-03-01"}
        << QStringList{"2008-02-01", "2008-02-29"};
    QTest::newRow("6 previous month, February of 28 days")
        << 6 << QDate(2009, 3, 15)
        << QStringList{"2009-01-31", "2009-02-01", "2009-02-28", "2009-03-01"}
        << QStringList{"2009-02-01", "2009-02-28"};
    QTest::newRow("6 previous month in January is December")
        << 6 << QDate(2008, 1, 10)
        << QStringList{"2007-11-30", "2007-12-01", "2007-12-31", "2008-01-01"}
        << QStringList{"2007-12-01", "2007-12-31"};
    QTest::newRow("7 this month, later dates included")
        << 7 << march15 << QStringList{"2008-02-29", "2008-03-01", "2008-03-31", "2008-04-02"}
        << QStringList{"2008-03-01", "2008-03-31", "2008-04-02"};
    // The year period is closed at both ends: 2007-12-31 and 2009-01-01 both stay out.
    QTest::newRow("8 this year") << 8 << march15
                                 << QStringList{"2007-12-31", "2008-01-01", "2008-12-31",
                                                "2009-01-01"}
                                 << QStringList{"2008-01-01", "2008-12-31"};
}

void TestListPeriod::periodListsItsDates()
{
    QFETCH(int, period);
    QFETCH(QDate, today);
    QFETCH(QStringList, booked);
    QFETCH(QStringList, listed);

    // Pins the day the periods count from, so the expected dates hold on whatever day the test
    // runs; it is built before any query reads the date.
    FixedClock clock(today.year(), today.month(), today.day());
    ListBooks books;
    const QString food = books.addCategory("001", "1", "Food");
    for (const QString& date : booked) {
        books.addRecord(food, "1", date);
    }
    RecordFilter filter;
    filter.userName = "admin";
    filter.period = period;

    QStringList dates;
    for (const TExpenseInfo& record : RecordListQuery(books.c).Records(filter)) {
        dates.append(record.dDate);
    }
    // Records comes in list order, kind first and then newest first, so sorting makes the check
    // depend only on which dates are listed.
    dates.sort();
    QCOMPARE(dates, listed);
    // The count in the totals that Load gives must match the lines that Records gives for the same
    // filter.
    QCOMPARE(RecordListQuery(books.c).Load(filter).totals.count, int(listed.size()));
}

void TestListPeriod::itemNamesAndStoredOption()
{
    for (int period = 0; period < RecordPeriod::Count; ++period) {
        QCOMPARE(RecordPeriod::FromItemName(RecordPeriod::ItemName(period)), period);
    }
    QCOMPARE(RecordPeriod::ItemName(0), QStringLiteral("popSbMmShowAll"));
    QCOMPARE(RecordPeriod::ItemName(8), QStringLiteral("popSbMmShowThisYear"));
    // A name that belongs to no period maps to -1. The option text instead falls back to 0 when it
    // is out of range or empty, after its spaces are trimmed, as " 3 " shows.
    QCOMPARE(RecordPeriod::FromItemName("popSbMmShowNextWeek"), -1);
    QCOMPARE(RecordPeriod::FromOption(" 3 "), 3);
    QCOMPARE(RecordPeriod::FromOption("9"), 0);
    QCOMPARE(RecordPeriod::FromOption(""), 0);
}

QTEST_GUILESS_MAIN(TestListPeriod)
#include "test_list_period.moc"
