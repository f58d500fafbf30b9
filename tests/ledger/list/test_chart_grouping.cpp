// The rules that keep the charts readable: the largest slices and one summed
// slice, and a long curve summed per week or month.
#include <QTest>

#include "ledger/list/chartgrouping.h"

namespace {

// "name=value" slices, ascending as ChartData gives them.
QList<ChartData::Slice> slices(const QStringList& described)
{
    // Each entry is split at '=' into a label and a parsed Money, and list order is kept, so
    // callers must give them ascending.
    QList<ChartData::Slice> result;
    for (const QString& slice : described) {
        const QStringList parts = slice.split('=');
        result.append({parts.at(0), *Money::parse(parts.at(1))});
    }
    return result;
}

QStringList describe(const QList<ChartData::Slice>& slices)
{
    QStringList texts;
    for (const ChartData::Slice& slice : slices) {
        texts.append(slice.label + "=" + slice.value.toText(2));
    }
    return texts;
}

// "yyyy-MM-dd=value" booking days in date order.
QList<ChartData::Point> days(const QStringList& described)
{
    QList<ChartData::Point> result;
    for (const QString& day : described) {
        const QStringList parts = day.split('=');
        // x counts from 1 in list order, as booking days are numbered.
        result.append({int(result.size()) + 1, parts.at(0), *Money::parse(parts.at(1))});
    }
    return result;
}

QStringList describe(const QList<ChartData::Point>& points)
{
    QStringList texts;
    for (const ChartData::Point& point : points) {
        // Formats a point as "x label=value" with two decimals, so x renumbering shows in the
        // expected strings.
        texts.append(QString::number(point.x) + " " + point.label + "=" + point.y.toText(2));
    }
    return texts;
}

}  // namespace

class TestChartGrouping : public QObject {
    Q_OBJECT
private slots:
    void largestSlices_data();
    void largestSlices();
    void stepFollowsTheSpan_data();
    void stepFollowsTheSpan();
    void curveSummedPerStep_data();
    void curveSummedPerStep();
};

// Each row gives ascending input slices, the largest number that may be shown, the expected shown
// slices and the slices summed into Other.
void TestChartGrouping::largestSlices_data()
{
    QTest::addColumn<QStringList>("ascending");
    QTest::addColumn<int>("most");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("otherParts");

    QTest::newRow("none") << QStringList() << 3 << QStringList() << QStringList();
    QTest::newRow("as many as may be shown")
        << QStringList{"Coffee=2.50", "Food=300", "Rent=900"} << 3
        << QStringList{"Coffee=2.50", "Food=300.00", "Rent=900.00"} << QStringList();
    // With room for two, the smallest slice, Coffee, is folded into Other=2.50, which leads the
    // shown list; the kept ones keep their order.
    QTest::newRow("one too many") << QStringList{"Coffee=2.50", "Food=300", "Rent=900"} << 2
                                  << QStringList{"Other=2.50", "Food=300.00", "Rent=900.00"}
                                  << QStringList{"Coffee=2.50"};
    // The summed slice may outweigh the kept ones; it still comes first.
    QTest::newRow("many small ones") << QStringList{"A=10", "B=20", "C=30", "D=40", "E=50"} << 1
                                     << QStringList{"Other=100.00", "E=50.00"}
                                     << QStringList{"D=40.00", "C=30.00", "B=20.00", "A=10.00"};
    // Among equal values the earlier entries are folded away, so with room for two A goes into
    // Other and B and C stay.
    QTest::newRow("equal values keep the later ones")
        << QStringList{"A=5", "B=5", "C=5"} << 2 << QStringList{"Other=5.00", "B=5.00", "C=5.00"}
        << QStringList{"A=5.00"};
}

void TestChartGrouping::largestSlices()
{
    QFETCH(QStringList, ascending);
    QFETCH(int, most);
    const ChartGrouping::GroupedSlices grouped =
        ChartGrouping::LargestSlices(slices(ascending), most, "Other");
    QTEST(describe(grouped.slices), "shown");
    QTEST(describe(grouped.otherParts), "otherParts");
    // HasOther must agree with whether any slice was folded, including the "none" and "as many as
    // may be shown" rows.
    QCOMPARE(grouped.HasOther(), !grouped.otherParts.isEmpty());
}

void TestChartGrouping::stepFollowsTheSpan_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<int>("step");
    const QDate start(2020, 1, 1);
    // The steps are compared as ints because the data column is int.
    const auto day = int(ChartGrouping::Step::Day);
    const auto week = int(ChartGrouping::Step::Week);
    const auto month = int(ChartGrouping::Step::Month);
    QTest::newRow("one day") << start << start << day;
    // A span of exactly LongestDailySpan days stays daily, and one more day switches to weekly.
    QTest::newRow("a quarter") << start << start.addDays(ChartGrouping::LongestDailySpan) << day;
    QTest::newRow("just over a quarter")
        << start << start.addDays(ChartGrouping::LongestDailySpan + 1) << week;
    // Exactly LongestWeeklySpan days is still weekly, and ten years goes monthly.
    QTest::newRow("two years") << start << start.addDays(ChartGrouping::LongestWeeklySpan) << week;
    QTest::newRow("ten years") << start << start.addYears(10) << month;
    // Invalid dates fall back to the daily step.
    QTest::newRow("no dates") << QDate() << QDate() << day;
}

void TestChartGrouping::stepFollowsTheSpan()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QTEST(int(ChartGrouping::StepFor(first, last)), "step");
}

void TestChartGrouping::curveSummedPerStep_data()
{
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<QStringList>("curve");

    // Within a short span the points keep their days and their x of 1 and 2, even with a gap day
    // between them.
    QTest::newRow("short period stays per day")
        << QStringList{"2020-01-01=5", "2020-01-03=7"}
        << QStringList{"1 2020-01-01=5.00", "2 2020-01-03=7.00"};
    // 2020-01-06 is a Monday; Sunday 2020-01-12 still belongs to its week.
    QTest::newRow("half a year per week")
        << QStringList{"2020-01-06=1", "2020-01-12=2", "2020-01-13=4", "2020-06-30=8"}
        << QStringList{"1 2020-01-06=3.00", "2 2020-01-13=4.00", "3 2020-06-29=8.00"};
    // Monthly points are labelled yyyy-MM; 2015-01-01 and 2015-01-31 sum to 3, and the nine-year
    // gap adds no empty points, so December 2024 has x 3.
    QTest::newRow("years per month")
        << QStringList{"2015-01-01=1", "2015-01-31=2", "2015-02-01=4", "2024-12-31=8"}
        << QStringList{"1 2015-01=3.00", "2 2015-02=4.00", "3 2024-12=8.00"};
    QTest::newRow("nothing") << QStringList() << QStringList();
}

void TestChartGrouping::curveSummedPerStep()
{
    QFETCH(QStringList, days);
    // ::days reaches the helper, because the local QStringList named days hides it.
    QTEST(describe(ChartGrouping::SummedCurve(::days(days))), "curve");
}

QTEST_GUILESS_MAIN(TestChartGrouping)
#include "test_chart_grouping.moc"
