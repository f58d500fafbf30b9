// The proportion chart and the history curve of the main window.
#include <QTest>

#include "ledger/list/chartdata.h"
#include "listbooks.h"
#include "support/fixedclock.h"

namespace {

// Payout categories Food (001) with Lunch (001001), Travel (002) with its own
// Lunch (002001), and an income category; records in March 2008.
struct ChartBooks : ListBooks {
    // The member initialisers run after the ListBooks constructor, so admin is logged in and Cash
    // exists when these categories are added.
    QString food = addCategory("001", "1", "Food");
    QString foodLunch = addCategory("001001", "1", "Lunch");
    QString travel = addCategory("002", "1", "Travel");
    QString travelLunch = addCategory("002001", "1", "Lunch");
    // Salary reuses the code 001 but has type "0", so it is told apart from Food only by its type.
    QString salary = addCategory("001", "0", "Salary");

    ChartBooks()
    {
        // The payout records sum to 30 + 12 + 8 - 100 = -50, and the one income record is 500.
        addRecord(food, "30", "2008-03-02");
        addRecord(foodLunch, "12", "2008-03-02");
        addRecord(travelLunch, "8", "2008-03-05");
        addRecord(travel, "-100", "2008-03-09");
        addRecord(salary, "500", "2008-03-05");
    }

    // Builds a tree node from only code, type and name; code "0" is used for the top node.
    static TExpenseTypeInfo node(const QString& code, const QString& type, const QString& name)
    {
        TExpenseTypeInfo info;
        info.cCode = code;
        info.cType = type;
        info.cName = name;
        return info;
    }

    // The filter is for admin over the given period, with the node focused through FocusNode with
    // "1".
    RecordFilter focused(const TExpenseTypeInfo& node, int period = RecordPeriod::ShowAll)
    {
        RecordFilter filter;
        filter.userName = "admin";
        filter.period = period;
        filter.FocusNode(node, "1");
        return filter;
    }
};

QStringList describe(const QList<ChartData::Slice>& slices)
{
    QStringList texts;
    for (const ChartData::Slice& slice : slices) {
        texts.append(slice.label + "=" + slice.value.toText(2));
    }
    return texts;
}

}  // namespace

class TestListChart : public QObject {
    Q_OBJECT
private slots:
    void topNodeHasOneSlicePerName();
    void categoryAgainstTheRestOfItsType();
    void periodWithoutRecords();
    void curveHasOnePointPerBookingDay();
};

void TestListChart::topNodeHasOneSlicePerName()
{
    // Under Payout the two Lunch records give 12 + 8 = 20, and Travel's -100 is shown as 100, so
    // the slices ascend Lunch, Food, Travel.
    ChartBooks books;
    const TExpenseTypeInfo payout = ChartBooks::node("0", "1", "Payout");
    ChartData chart(books.c);
    // Both Lunch categories share a slice; values are absolute and ascend.
    QCOMPARE(describe(chart.ProportionSlices(books.focused(payout), &payout)),
             (QStringList{"Lunch=20.00", "Food=30.00", "Travel=100.00"}));

    // With no node focused, both types are counted, so the income Salary appears as well.
    RecordFilter nothingFocused;
    nothingFocused.userName = "admin";
    QCOMPARE(describe(chart.ProportionSlices(nothingFocused, nullptr)),
             (QStringList{"Lunch=20.00", "Food=30.00", "Travel=100.00", "Salary=500.00"}));
}

void TestListChart::categoryAgainstTheRestOfItsType()
{
    ChartBooks books;
    ChartData chart(books.c);
    const TExpenseTypeInfo food = ChartBooks::node("001", "1", "Food");
    // The type sums to -50, Food with Lunch to 42: the rest is |-50 - 42|.
    QCOMPARE(describe(chart.ProportionSlices(books.focused(food), &food)),
             (QStringList{"Other payout=92.00", "Food=42.00"}));

    // Salary is all of the income, so Other income is 0.00.
    const TExpenseTypeInfo salary = ChartBooks::node("001", "0", "Salary");
    QCOMPARE(describe(chart.ProportionSlices(books.focused(salary), &salary)),
             (QStringList{"Other income=0.00", "Salary=500.00"}));
}

void TestListChart::periodWithoutRecords()
{
    // The clock stands in June 2008 and every record is from March, so "this month" has no
    // records.
    FixedClock clock(2008, 6, 15);
    ChartBooks books;
    ChartData chart(books.c);
    const TExpenseTypeInfo payout = ChartBooks::node("0", "1", "Payout");
    const TExpenseTypeInfo food = ChartBooks::node("001", "1", "Food");
    // The top node gives no slices, but the focused Food category still yields its two zero
    // slices, and its curve is empty.
    QVERIFY(chart.ProportionSlices(books.focused(payout, RecordPeriod::ShowThisMonth), &payout)
                .isEmpty());
    QCOMPARE(
        describe(chart.ProportionSlices(books.focused(food, RecordPeriod::ShowThisMonth), &food)),
        (QStringList{"Other payout=0.00", "Food=0.00"}));
    QVERIFY(chart.HistoryPoints(books.focused(food, RecordPeriod::ShowThisMonth)).isEmpty());
}

void TestListChart::curveHasOnePointPerBookingDay()
{
    // Payout points sum by day: 03-02 is 30 + 12 = 42, 03-05 counts only the payout 8 and not the
    // income 500, and 03-09 shows |-100| = 100.
    ChartBooks books;
    ChartData chart(books.c);
    QStringList points;
    for (const ChartData::Point& point :
         chart.HistoryPoints(books.focused(ChartBooks::node("0", "1", "Payout")))) {
        points.append(QString::number(point.x) + " " + point.label + " " + point.y.toText(2));
    }
    QCOMPARE(points,
             (QStringList{"1 2008-03-02 42.00", "2 2008-03-05 8.00", "3 2008-03-09 100.00"}));

    // The category condition applies as in the list.
    const QList<ChartData::Point> travel =
        chart.HistoryPoints(books.focused(ChartBooks::node("002", "1", "Travel")));
    QCOMPARE(travel.size(), 2);
    QCOMPARE(travel.at(0).label, QStringLiteral("2008-03-05"));
    QCOMPARE(travel.at(1).x, 2);
}

QTEST_GUILESS_MAIN(TestListChart)
#include "test_list_chart.moc"
