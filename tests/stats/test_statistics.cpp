/*
 * Tests the statistics layer: grey-model fitting on plain vectors, monthly and weekly series built
 * from ledger records, per-category forecasts, the custom statistics pages and the contrast of two
 * periods. A Household logs in as admin and inserts its categories into a TestLedger, and add()
 * then inserts single records. Tests whose result depends on the current day create a FixedClock
 * before anything else and pass clock.today() on explicitly. Series are compared through
 * periodsOfYear and numbers, which reduce entries to ordered period lists.
 */
#include <QtTest>

#include <cmath>

#include "core/systemcontroller.h"
#include "stats/contraststatistics.h"
#include "stats/customstatistics.h"
#include "stats/forecastcomputation.h"
#include "stats/forecastseries.h"
#include "stats/greymodel.h"
#include "support/fixedclock.h"
#include "support/testledger.h"

using Entry = ForecastSeries::Entry;
using Mode = ForecastSeries::Mode;

namespace {

// Builds expected amounts from literals such as "7" or "12.5" through Money::parse, whose result
// is dereferenced directly.
Money money(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// admin's ledger with income categories Salary (001) and Bonus (002), payout
// categories Food (001) and Rent (002), and a second user with a Food of his own.
struct Household {
    TestLedger ledger;
    // Counter for record ids: each add() pre-increments it, so ids run {R1}, {R2}, … and never
    // repeat within one Household.
    int next = 0;

    // Logs in as admin before inserting. The second user's Food reuses code 001 under another
    // cUserName, so tests can check that results keep to one user even where codes and names
    // match.
    Household()
    {
        ledger.logIn(QStringLiteral("admin"));
        ledger.exec(QStringLiteral(
            "insert into EXPENSETYPE (Id,cCode,cParentCode,cType,cName,cUserName) values "
            "('{SAL}','001','','0','Salary','admin'),('{BON}','002','','0','Bonus','admin'),"
            "('{FOOD}','001','','1','Food','admin'),('{RENT}','002','','1','Rent','admin'),"
            "('{OFOOD}','001','','1','Food','other')"));
    }
    // Derives kind and code from the id alone: {SAL} and {BON} are income (cType "0"), the rest
    // payout ("1"); {BON} and {RENT} get code "002", the rest "001". For example, add("{RENT}", …)
    // stores cType "1" with code "002". Dates are passed as yyyy-MM-dd text, and every record uses
    // money type M1 and is visible to others.
    void add(const char* categoryId, const char* amount, const char* date,
             const QString& user = QStringLiteral("admin"))
    {
        const QString id = QString::fromLatin1(categoryId);
        const bool income = id == QLatin1String("{SAL}") || id == QLatin1String("{BON}");
        const bool second = id == QLatin1String("{BON}") || id == QLatin1String("{RENT}");
        ledger.exec(QStringLiteral("insert into EXPENSE (Id,cType,cExpenseTypeId,cExpenseTypeCode,"
                                   "cMoneyType,fMoney,dDate,cUserName,IsCanBeSeenByOther) "
                                   "values (?,?,?,?,'M1',?,?,?,'1')"),
                    {QStringLiteral("{R%1}").arg(++next), income ? "0" : "1", id,
                     second ? "002" : "001", amount, date, user});
    }
    // The controller handed to every statistics class under test.
    TSystemController& controller() { return ledger.controller(); }
};

// Keeps the periods in the order Build returned them, so comparing with numbers() also checks
// order and that no period is skipped.
QList<int> periodsOfYear(const QList<Entry>& entries, int year)
{
    QList<int> periods;
    for (const Entry& entry : entries) {
        if (entry.year == year) {
            periods.append(entry.period);
        }
    }
    return periods;
}

// Inclusive on both ends: numbers(3, 12) gives ten values, 3 through 12; from greater than to
// gives an empty list.
QList<int> numbers(int from, int to)
{
    QList<int> numbers;
    for (int i = from; i <= to; ++i) {
        numbers.append(i);
    }
    return numbers;
}

}  // namespace

class TestStatistics : public QObject {
    Q_OBJECT
private slots:
    void greyModelFitsARisingSeries();
    void greyModelGivesCodesNeverNonFiniteNumbers_data();
    void greyModelGivesCodesNeverNonFiniteNumbers();
    void horizonSumsTheComingPeriods();

    void weekOfYearStartsOnSundayWithTheWeekOfFirstJanuary_data();
    void weekOfYearStartsOnSundayWithTheWeekOfFirstJanuary();
    void monthlySeriesFillsPastYearsFromTheirFirstMonthAndThisYearToNow();
    void weeklySeriesFillsToWeek52AndKeepsOneCategoryAndUser();

    void forecastListsCategoriesInCodeOrderAndUsesPastYears();
    void kindWithoutRecordsForecastsNothingWithE001();

    void customStatisticsOfAUserWithoutRecordsHasOnlyTotals();
    void customStatisticsSectionsAppearOnlyWithFigures();

    void defaultContrastPeriods_data();
    void defaultContrastPeriods();
    void contrastIncludesTheEndDayAndListsEachPeriodsCategories();
};

void TestStatistics::greyModelFitsARisingSeries()
{
    // The second argument is the number of periods ahead; with four inputs and a horizon of 1,
    // fitted holds five values.
    const auto fit = GreyModel::Fit({100, 120, 140, 160}, 1);
    QCOMPARE(fit.errorCode, QString());
    QVERIFY(std::fabs(fit.a - -0.1426) < 0.0001);
    QVERIFY(std::fabs(fit.u - 97.69) < 0.01);
    QVERIFY(std::fabs(fit.forecast - 184.58) < 0.01);
    QVERIFY(std::fabs(fit.p - 0.998) < 0.001);
    QVERIFY(std::fabs(fit.c - 0.032) < 0.001);
    QCOMPARE(fit.grade, GreyModel::Grade::High);
    QCOMPARE(fit.fitted.size(), 5);
    // The first fitted value equals the first input exactly, not just within a tolerance.
    QCOMPARE(fit.fitted.first(), 100.0);
}

void TestStatistics::greyModelGivesCodesNeverNonFiniteNumbers_data()
{
    QTest::addColumn<QVector<double>>("series");
    // Where a row lists two codes, either one is accepted.
    QTest::addColumn<QStringList>("codes");  // empty: any grade, but finite figures
    QTest::newRow("empty") << QVector<double>{} << QStringList{"E001"};
    QTest::newRow("one value") << QVector<double>{50} << QStringList{"E002"};
    QTest::newRow("two values") << QVector<double>{100, 120} << QStringList{"E002"};
    QTest::newRow("two zeros") << QVector<double>{0, 0} << QStringList{"E002"};
    QTest::newRow("constant") << QVector<double>{80, 80, 80, 80, 80} << QStringList{"E003", "E006"};
    QTest::newRow("all zero") << QVector<double>{0, 0, 0, 0} << QStringList{"E002", "E006"};
    QTest::newRow("overflowing") << QVector<double>{1e300, 1e307, 1e308, 1e308}
                                 << QStringList{"E006"};
    QTest::newRow("zeros then a value") << QVector<double>{0, 0, 0, 10} << QStringList();
    QTest::newRow("alternating") << QVector<double>{100, 0, 100, 0, 100} << QStringList();
    // Fifty-two values of 10 followed by one 500: a year of flat weeks ending in a sudden jump,
    // which must still give finite figures.
    QTest::newRow("a year of weeks")
        << QVector<double>(52, 10.0) + QVector<double>{500} << QStringList();
}

// Every row fits with a horizon of 3 and must yield finite scalars and fitted values. Rows with
// codes must fail with grade None, one of those codes and a forecast of exactly 0.
void TestStatistics::greyModelGivesCodesNeverNonFiniteNumbers()
{
    QFETCH(QVector<double>, series);
    QFETCH(QStringList, codes);
    const auto fit = GreyModel::Fit(series, 3);
    for (double value : {fit.a, fit.u, fit.forecast, fit.c, fit.p}) {
        QVERIFY(std::isfinite(value));
    }
    for (double value : fit.fitted) {
        QVERIFY(std::isfinite(value));
    }
    if (codes.isEmpty()) {
        // Rules out only a silent failure: a None grade that carries no error code.
        QVERIFY(fit.grade != GreyModel::Grade::None || !fit.errorCode.isEmpty());
        return;
    }
    QCOMPARE(fit.grade, GreyModel::Grade::None);
    QVERIFY2(codes.contains(fit.errorCode), qPrintable(fit.errorCode));
    QCOMPARE(fit.forecast, 0.0);
}

// The forecast is the sum of the coming periods, so a horizon of 0 or a negative one gives 0 while
// the grade matches the horizon-3 fit. With six inputs and three periods ahead, fitted has 6 + 3 =
// 9 values.
void TestStatistics::horizonSumsTheComingPeriods()
{
    const QVector<double> series{30, 35, 33, 40, 42, 45};
    const auto none = GreyModel::Fit(series, 0);
    const auto three = GreyModel::Fit(series, 3);
    QCOMPARE(none.forecast, 0.0);
    QCOMPARE(none.grade, three.grade);
    QCOMPARE(three.fitted.size(), 9);
    // Index 6 is the first period after the six inputs.
    QCOMPARE(three.forecast, three.fitted[6] + three.fitted[7] + three.fitted[8]);
    QVERIFY(three.fitted[6] > 45 && three.fitted[8] > three.fitted[6]);
    QCOMPARE(GreyModel::Fit(series, -2).forecast, 0.0);
}

// Weeks start on Sunday, and week 1 is the week holding 1 January, however short. When 1 January
// is a Thursday, the Saturday is still week 1 and the Sunday starts week 2. A leap year that
// starts on a Saturday has 1 January alone in week 1, and its remaining 365 days make 52 weeks and
// one day, so 31 December is week 54.
void TestStatistics::weekOfYearStartsOnSundayWithTheWeekOfFirstJanuary_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("week");
    QTest::newRow("Thursday 1 January") << QDate(2026, 1, 1) << 1;
    QTest::newRow("the Saturday after") << QDate(2026, 1, 3) << 1;
    QTest::newRow("the first Sunday") << QDate(2026, 1, 4) << 2;
    QTest::newRow("Sunday 1 January") << QDate(2023, 1, 1) << 1;
    QTest::newRow("the Sunday after it") << QDate(2023, 1, 8) << 2;
    QTest::newRow("end of a leap year") << QDate(2024, 12, 31) << 53;
    QTest::newRow("leap year from Saturday") << QDate(2028, 12, 31) << 54;
}

void TestStatistics::weekOfYearStartsOnSundayWithTheWeekOfFirstJanuary()
{
    QFETCH(QDate, date);
    QFETCH(int, week);
    QCOMPARE(ForecastSeries::WeekOfYear(date), week);
}

// Past years run from their first record's month to December, and the current year runs from
// January to today's month. Months without records carry the default amount.
void TestStatistics::monthlySeriesFillsPastYearsFromTheirFirstMonthAndThisYearToNow()
{
    FixedClock clock(2026, 5, 15);
    Household home;
    home.add("{FOOD}", "100.00", "2025-03-10");
    home.add("{FOOD}", "20.00", "2025-03-31");
    home.add("{RENT}", "50.00", "2025-07-01");
    home.add("{FOOD}", "30.00", "2026-02-03");
    ForecastSeries series(home.controller());
    const auto range = series.LoadRange(QStringLiteral("admin"));
    // The range spans the earliest and latest record days of the user, not whole months.
    QCOMPARE(range.first, QDate(2025, 3, 10));
    QCOMPARE(range.last, QDate(2026, 2, 3));

    // Kind "1" with an empty category takes every payout category, which is why the July Rent
    // record appears.
    const auto entries = series.Build(QStringLiteral("admin"), QStringLiteral("1"), QString(),
                                      range, Mode::ByMonth, money("7"), clock.today());
    QCOMPARE(periodsOfYear(entries, 2025), numbers(3, 12));
    QCOMPARE(periodsOfYear(entries, 2026), numbers(1, 5));
    // Both March records, including the one on the month's last day, add up to 100 + 20 = 120.
    QCOMPARE(entries.first(), (Entry{2025, 3, money("120")}));
    // April has no record, so it carries the default of 7.
    QCOMPARE(entries.at(1), (Entry{2025, 4, money("7")}));
    QCOMPARE(entries.at(4), (Entry{2025, 7, money("50")}));
    // Index 11: the ten months of 2025 take indexes 0–9, January 2026 takes 10 and February 11.
    QCOMPARE(entries.at(11), (Entry{2026, 2, money("30")}));
    // Ten past months plus five months of the current year give 15 amounts.
    QCOMPARE(ForecastSeries::Amounts(entries).size(), 15);

    // Nothing of the kind: no series at all, not a series of defaults.
    QVERIFY(series
                .Build(QStringLiteral("admin"), QStringLiteral("0"), QString(), range,
                       Mode::ByMonth, money("7"), clock.today())
                .isEmpty());
}

void TestStatistics::weeklySeriesFillsToWeek52AndKeepsOneCategoryAndUser()
{
    // Clock fixed on the Thursday of week 2.
    FixedClock clock(2026, 1, 8);  // week 2
    Household home;
    home.add("{FOOD}", "10.00", "2024-12-01");  // week 49 of 2024
    home.add("{FOOD}", "5.00", "2024-12-31");   // week 53
    home.add("{RENT}", "99.00", "2024-11-01");
    home.add("{FOOD}", "12.00", "2026-01-07");
    home.add("{OFOOD}", "77.00", "2024-06-01", QStringLiteral("other"));
    ForecastSeries series(home.controller());
    const auto range = series.LoadRange(QStringLiteral("admin"));
    // Restricted to {FOOD} and admin, the series starts at the week of the first Food record,
    // although the range begins with an earlier Rent record. A Money() default leaves weeks
    // without records at zero.
    const auto entries =
        series.Build(QStringLiteral("admin"), QStringLiteral("1"), QStringLiteral("{FOOD}"), range,
                     Mode::ByWeek, Money(), clock.today());
    QCOMPARE(periodsOfYear(entries, 2024), QList<int>({49, 50, 51, 52, 53}));
    QCOMPARE(periodsOfYear(entries, 2026), QList<int>({1, 2}));
    // 2025 holds no Food record and yields no entries at all, hence seven amounts: weeks 49–53 of
    // 2024, then weeks 1 and 2 of 2026.
    QCOMPARE(ForecastSeries::Amounts(entries), QVector<double>({10, 0, 0, 0, 5, 0, 12}));
    // A user without records gets an empty range.
    QVERIFY(series.LoadRange(QStringLiteral("nobody")).IsEmpty());

    // On 30 December the current week is the year's last by the same count as
    // the records' weeks, not the first week of the next year.
    const auto december =
        series.Build(QStringLiteral("admin"), QStringLiteral("1"), QStringLiteral("{RENT}"), range,
                     Mode::ByWeek, Money(), QDate(2024, 12, 30));
    // Here 2024 is the current year, so it runs from week 1, not from the Rent record's week, to
    // week 53, which holds the Monday 30 December.
    QCOMPARE(periodsOfYear(december, 2024), numbers(1, 53));
}

void TestStatistics::forecastListsCategoriesInCodeOrderAndUsesPastYears()
{
    FixedClock clock(2026, 3, 20);
    Household home;
    // Rent has nothing this year; its past months still make a series.
    const char* rent[] = {"100", "110", "121", "133", "146"};
    for (int i = 0; i < 5; ++i) {
        // Month numbers are built as "0" plus one digit, which holds because i + 2 is at most 6.
        // Rent fills January to May and Food February to June.
        home.add("{RENT}", rent[i], qPrintable(QStringLiteral("2025-0%1-05").arg(i + 1)));
        home.add("{FOOD}", "40.00", qPrintable(QStringLiteral("2025-0%1-06").arg(i + 2)));
    }
    home.add("{FOOD}", "45.00", "2026-01-09");
    ForecastComputation::Settings settings;
    settings.mode = Mode::ByMonth;
    settings.horizon = 2;
    settings.defaultPayout = money("40");
    ForecastComputation computation(home.controller());
    QStringList told;
    const auto result = computation.Compute(
        QStringLiteral("admin"), QStringLiteral("1"),
        ForecastSeries(home.controller()).LoadRange(QStringLiteral("admin")), settings,
        clock.today(), [&](const QString& name, int position, int count) {
            told.append(QStringLiteral("%1 %2/%3").arg(name).arg(position).arg(count));
        });
    // Food (code 001) comes before Rent (code 002).
    QCOMPARE(told, QStringList({"Food 1/2", "Rent 2/2"}));
    QCOMPARE(result.categories.size(), 2);
    const auto& rentLine = result.categories.at(1);
    QCOMPARE(rentLine.name, QStringLiteral("Rent"));
    QCOMPARE(rentLine.series.first(), (Entry{2025, 1, money("100")}));
    QCOMPARE(rentLine.series.size(), 12);  // January to December of 2025 only
    QVERIFY(rentLine.fit.grade != GreyModel::Grade::None);
    QVERIFY(rentLine.Forecast() != Money());
    // The category sum is exactly the sum of the two lines' forecasts.
    QCOMPARE(result.CategorySum(), result.categories.at(0).Forecast() + rentLine.Forecast());
    // The overall line covers all of admin's payouts from January 2025 through March 2026: 12 + 3
    // = 15 months.
    QCOMPARE(result.overall.series.size(), 15);
    QVERIFY(result.overall.fit.grade != GreyModel::Grade::None);
}

void TestStatistics::kindWithoutRecordsForecastsNothingWithE001()
{
    FixedClock clock(2026, 3, 20);
    Household home;
    home.add("{FOOD}", "40.00", "2026-01-06");
    ForecastComputation computation(home.controller());
    const auto range = ForecastSeries(home.controller()).LoadRange(QStringLiteral("admin"));
    // Braces give default Settings, and the progress callback is left out.
    const auto income =
        computation.Compute(QStringLiteral("admin"), QStringLiteral("0"), range, {}, clock.today());
    QVERIFY(income.categories.isEmpty());
    QCOMPARE(income.CategorySum(), Money());
    QCOMPARE(income.overall.Forecast(), Money());
    // With no income record the overall fit reports E001, shown through GradeText.
    QCOMPARE(ForecastComputation::GradeText(home.controller(), income.overall.fit),
             QStringLiteral("Not possible (E001)"));

    // A user without any record at all: the same, for both kinds.
    const auto nobody = computation.Compute(
        QStringLiteral("other"), QStringLiteral("1"),
        ForecastSeries(home.controller()).LoadRange(QStringLiteral("nobody")), {}, clock.today());
    // The "other" user has no record in this Household either.
    QCOMPARE(nobody.overall.fit.errorCode, QStringLiteral("E001"));
    // One month of payouts: too short a series to fit.
    const auto payout = computation.Compute(QStringLiteral("admin"), QStringLiteral("1"), range, {},
                                            QDate(2026, 1, 20));
    QCOMPARE(ForecastComputation::GradeText(home.controller(), payout.categories.at(0).fit),
             QStringLiteral("Not possible (E002)"));
}

// With no records, each page holds only a zero total and the "By category" heading, with no
// category lines.
void TestStatistics::customStatisticsOfAUserWithoutRecordsHasOnlyTotals()
{
    FixedClock clock(2026, 6, 10);
    Household home;
    CustomStatistics::Pages pages;
    CustomStatistics(home.controller()).Compute(QStringLiteral("admin"), pages);
    QCOMPARE(pages.income, QList<StatLine>({StatLine::Amount("Total income:", Money()),
                                            StatLine::Heading("By category")}));
    QCOMPARE(pages.payout, QList<StatLine>({StatLine::Amount("Total payout:", Money()),
                                            StatLine::Heading("By category")}));
}

// The Food record of the "other" user must stay out of admin's figures.
void TestStatistics::customStatisticsSectionsAppearOnlyWithFigures()
{
    FixedClock clock(2026, 6, 10);
    Household home;
    home.add("{BON}", "200.00", "2026-01-01");
    home.add("{SAL}", "1000.00", "2026-02-01");
    home.add("{SAL}", "1000.00", "2026-03-01");
    home.add("{FOOD}", "12.50", "2026-06-01");
    home.add("{OFOOD}", "99.00", "2026-06-01", QStringLiteral("other"));
    // Only warning lines among the category limits, one of them 0 (no limit).
    home.ledger.exec(
        QStringLiteral("update EXPENSETYPE set cFundType='1', fMoney=300 where Id='{FOOD}';"));
    home.ledger.exec(
        QStringLiteral("update EXPENSETYPE set cFundType='1', fMoney=0 where Id='{RENT}';"));
    // A fixed income of this month.
    home.ledger.exec(QStringLiteral(
        "insert into FIXEDMONEY (Id,cUserName,cType,cExpenseType,cYear,fMoney) values "
        "('{F1}','admin','0','0','6',500)"));

    CustomStatistics::Pages pages;
    CustomStatistics(home.controller()).Compute(QStringLiteral("admin"), pages);
    // Categories are listed in code order, Salary (001) before Bonus (002), with Salary summing
    // its two records into 2000.
    QCOMPARE(
        pages.income.mid(0, 4),
        QList<StatLine>(
            {StatLine::Amount("Total income:", money("2200")), StatLine::Heading("By category"),
             StatLine::Amount("Salary", money("2000")), StatLine::Amount("Bonus", money("200"))}));
    QCOMPARE(pages.income.mid(4, 2),
             QList<StatLine>({StatLine::Separator(400),
                              StatLine::Amount("Fixed income this month:", money("500"))}));
    // Only the label of the last income line is compared, not its amount.
    QCOMPARE(pages.income.last().label, QStringLiteral("Fixed income to date:"));
    // No fixed payout, no month quota or warning line, no category quota.
    QCOMPARE(
        pages.payout,
        QList<StatLine>({StatLine::Amount("Total payout:", money("12.5")),
                         StatLine::Heading("By category"), StatLine::Amount("Food", money("12.5")),
                         StatLine::Separator(200), StatLine::Label("Category warning lines"),
                         StatLine::Amount("Food", money("300"))}));
}

// The first period is the whole previous month and the second runs from the first of the current
// month to today. The previous month may end on 29 February or fall in the year before.
void TestStatistics::defaultContrastPeriods_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("firstEnd");
    QTest::newRow("15 March") << QDate(2026, 3, 15) << QDate(2026, 2, 28);
    QTest::newRow("15 March of a leap year") << QDate(2024, 3, 15) << QDate(2024, 2, 29);
    QTest::newRow("January") << QDate(2026, 1, 1) << QDate(2025, 12, 31);
}

void TestStatistics::defaultContrastPeriods()
{
    QFETCH(QDate, today);
    QFETCH(QDate, firstEnd);
    // DefaultPeriods returns a pair, unpacked in order.
    const auto [first, second] = ContrastStatistics::DefaultPeriods(today);
    QCOMPARE(first.start, QDate(firstEnd.year(), firstEnd.month(), 1));
    QCOMPARE(first.end, firstEnd);
    QCOMPARE(second.start, QDate(today.year(), today.month(), 1));
    QCOMPARE(second.end, today);
}

// Totals are kept per user and kind, and the period's end day is included.
void TestStatistics::contrastIncludesTheEndDayAndListsEachPeriodsCategories()
{
    Household home;
    home.add("{FOOD}", "10.00", "2026-02-01");
    home.add("{FOOD}", "20.00", "2026-02-28");  // the end day
    home.add("{FOOD}", "40.00", "2026-03-01");
    home.add("{RENT}", "500.00", "2026-03-15");  // only in the second period
    home.add("{SAL}", "900.00", "2026-03-02");
    home.add("{OFOOD}", "8.00", "2026-02-10", QStringLiteral("other"));
    ContrastStatistics contrast(home.controller());
    const QString admin = QStringLiteral("admin");
    const ContrastStatistics::Period february{QDate(2026, 2, 1), QDate(2026, 2, 28)};
    const ContrastStatistics::Period march{QDate(2026, 3, 1), QDate(2026, 3, 15)};

    const auto firstPayout = contrast.Compute(admin, QStringLiteral("1"), february);
    // 10 + 20 = 30: the 28 February record counts, and the other user's 8 in February does not.
    QCOMPARE(firstPayout.total, money("30"));
    QCOMPARE(firstPayout.categories,
             QList<ContrastStatistics::CategoryTotal>({{"001", "Food", money("30")}}));
    const auto secondPayout = contrast.Compute(admin, QStringLiteral("1"), march);
    // Food 40 plus Rent 500 gives 540, with categories listed by code.
    QCOMPARE(secondPayout.total, money("540"));
    QCOMPARE(secondPayout.categories,
             QList<ContrastStatistics::CategoryTotal>(
                 {{"001", "Food", money("40")}, {"002", "Rent", money("500")}}));
    // The only income record falls in March, so February's income is zero.
    QCOMPARE(contrast.Compute(admin, QStringLiteral("0"), february).total, Money());

    // A period that ends before it starts holds nothing.
    const auto reversed =
        contrast.Compute(admin, QStringLiteral("1"), {QDate(2026, 3, 15), QDate(2026, 2, 1)});
    QCOMPARE(reversed.total, Money());
    QVERIFY(reversed.categories.isEmpty());
    // Periods are shown as ISO dates joined by the given word.
    QCOMPARE(ContrastStatistics::PeriodText(march, QStringLiteral("to")),
             QStringLiteral("2026-03-01 to 2026-03-15"));
}

QTEST_GUILESS_MAIN(TestStatistics)
#include "test_statistics.moc"
