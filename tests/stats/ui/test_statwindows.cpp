// The forecast, custom statistics and contrast windows driven headless: what
// their pages show, the user tabs, the forecast's settings and its chart
// following the focused line, the contrast's periods and bar chart.
#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QDateEdit>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>

#include "core/ui/moneyedit.h"
#include "core/ui/tfrmbaseform.h"
#include "stats/ui/contrastchart.h"
#include "stats/ui/forecastchart.h"
#include "stats/ui/tfrmcontrast.h"
#include "stats/ui/tfrmcustomstat.h"
#include "stats/ui/tfrmforecast.h"
#include "support/fixedclock.h"
#include "support/testledger.h"
#include "users/tuseroption.h"

namespace {

// admin with income category Salary and payout categories Food and Rent; the
// user "other" (Otto) with a Food of his own, whose book admin may see.
struct Household {
    // Each Household has its own ledger, so tests never share rows.
    TestLedger ledger;
    // The id counter is per Household, so every test starts again at "{R1}".
    int next = 0;

    Household()
    {
        // Adds the second user, lets admin see that user's book, and adds the four categories
        // described above.
        ledger.exec(QStringLiteral("insert into USERS (cUserName,cName) values ('other','Otto')"));
        ledger.exec(QStringLiteral(
            "insert into CANSEEOTHERINFO (Id,cUserName,cUser) values ('{G}','admin','other')"));
        ledger.exec(QStringLiteral(
            "insert into EXPENSETYPE (Id,cCode,cParentCode,cType,cName,cUserName) values "
            "('{SAL}','001','','0','Salary','admin'),('{FOOD}','001','','1','Food','admin'),"
            "('{RENT}','002','','1','Rent','admin'),('{OFOOD}','001','','1','Food','other')"));
    }
    // Derives the record type and category code from the category id: cType is "0" only for {SAL},
    // and the code is "002" only for {RENT}. Every other category gets "1" and "001".
    void add(const char* categoryId, const QString& amount, const QString& date,
             const QString& user = QStringLiteral("admin"))
    {
        const QString id = QString::fromLatin1(categoryId);
        ledger.exec(QStringLiteral("insert into EXPENSE (Id,cType,cExpenseTypeId,cExpenseTypeCode,"
                                   "cMoneyType,fMoney,dDate,cUserName,IsCanBeSeenByOther) "
                                   "values (?,?,?,?,'M1',?,?,?,'1')"),
                    {QStringLiteral("{R%1}").arg(++next), id == QLatin1String("{SAL}") ? "0" : "1",
                     id, id == QLatin1String("{RENT}") ? "002" : "001", amount, date, user});
    }
};

template <typename Form>
std::unique_ptr<Form> showForm(TestLedger& ledger)
{
    // The form is created without a user name.
    auto form = TfrmBaseForm::Create<Form>(ledger.controller());
    form->show();
    // Several checks depend on keyboard focus, so a window that never becomes active aborts the
    // whole run with qFatal.
    if (!QTest::qWaitForWindowActive(form.get())) {
        qFatal("the window did not become active");
    }
    return form;
}

template <typename Control>
Control* get(QWidget* form, const char* name)
{
    // A missing control aborts with qFatal rather than returning null, so callers can dereference
    // the result directly.
    auto* control = form->findChild<Control*>(QString::fromLatin1(name));
    if (!control) {
        qFatal("no control %s", name);
    }
    return control;
}

// What a scroll box shows, line by line from the top, each line's texts from
// the left: labels as they read, amounts as their fields show them.
QStringList linesOf(QWidget* form, const char* scrollBox)
{
    // Only direct children of the scroll box's inner widget are read. Widgets nested deeper are
    // ignored.
    QWidget* box = get<QScrollArea>(form, scrollBox)->widget();
    QList<QWidget*> shown;
    for (QWidget* child : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QLabel*>(child) || qobject_cast<QLineEdit*>(child)) {
            shown.append(child);
        }
    }
    // Sorting by (y, x) puts widgets in reading order: top to bottom, then left to right within a
    // row.
    std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    QStringList lines;
    // A start far above any widget makes sure the first widget always opens a line.
    int top = -1000;
    for (QWidget* widget : shown) {
        const QString text =
            qobject_cast<QLabel*>(widget)
                ? static_cast<QLabel*>(widget)->text()
                : QLatin1Char('[') + static_cast<QLineEdit*>(widget)->text() + QLatin1Char(']');
        // A widget more than 10 pixels below the top of the current line starts a new line, and
        // anything closer joins it after a space. For example, a label at y=0 and an edit at y=4
        // give "Total payout: [12.50]", while a label at y=30 opens the next line.
        if (widget->y() > top + 10) {
            lines.append(text);
            top = widget->y();
        } else {
            lines.last() += QLatin1Char(' ') + text;
        }
    }
    return lines;
}

void retype(QWidget* editor, const QString& text)
{
    // The click gives the editor focus. Ctrl+A then selects all, Backspace clears it, and the new
    // text is typed in.
    QTest::mouseClick(editor, Qt::LeftButton);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
}

}  // namespace

class TestStatWindows : public QObject {
    Q_OBJECT
private slots:
    void forecastShowsEachCategoryAndSavesItsSettings();
    void forecastChartFollowsTheFocusedLine();
    void customStatisticsRecomputeForTheChosenUserTab();
    void failingStatementKeepsWhatWasPlacedAndFreesTheWindow();
    void contrastComparesLastMonthWithThisMonthUntilToday();
};

void TestStatWindows::forecastShowsEachCategoryAndSavesItsSettings()
{
    // All dates in this test are measured from 2026-05-20.
    FixedClock clock(2026, 5, 20);
    Household home;
    // Food rises month by month; Rent stopped last year; no income at all.
    for (int month = 1; month <= 17; ++month) {
        // Food falls on the 10th of each month from January 2025 to May 2026. The amounts rise
        // from 110 to 270.
        const QDate date = QDate(2025, 1, 10).addMonths(month - 1);
        home.add("{FOOD}", QString::number(100 + 10 * month), date.toString(Qt::ISODate));
    }
    for (int month = 1; month <= 6; ++month) {
        // Rent falls on the first of each month from January to June 2025. The month is a single
        // digit, so "0%1" yields a valid date.
        home.add("{RENT}", QString::number(500 + month), QStringLiteral("2025-0%1-01").arg(month));
    }
    // The stored settings select a type of 1, a count of 2 and the income page first. The form
    // must show these settings as it opens.
    home.ledger.exec(
        QStringLiteral("update OPTIONS set cDefaultForecastType=1, ForecastDays=2, cFirstShow='0' "
                       "where cUserName='admin'"));
    home.ledger.logIn(QStringLiteral("admin"));
    auto form = showForm<TfrmForecast>(home.ledger);

    QCOMPARE(form->windowTitle(), QStringLiteral("Forecast"));
    QVERIFY(get<QRadioButton>(form.get(), "rbByMonth")->isChecked());
    QCOMPARE(get<QLabel>(form.get(), "lbForecastType")->text(),
             QStringLiteral("Months to forecast:"));
    QCOMPARE(get<QLineEdit>(form.get(), "edtDays")->text(), QStringLiteral("2"));
    // The scroll box stays empty until Stat is clicked.
    QVERIFY(linesOf(form.get(), "ScrollBox1").isEmpty());  // nothing until asked
    QCOMPARE(QApplication::focusWidget(), get<QPushButton>(form.get(), "btnStat"));

    // The forecast period and the default payout are replaced before Stat is clicked.
    retype(get<QLineEdit>(form.get(), "edtDays"), QStringLiteral("3"));
    retype(get<QLineEdit>(form.get(), "edtPayout"), QStringLiteral("5"));
    QTest::mouseClick(get<QPushButton>(form.get(), "btnStat"), Qt::LeftButton);

    // Income first (cFirstShow "0"): no records, nothing to forecast.
    QCOMPARE(form->findChild<QTabWidget*>(QStringLiteral("pcMain"))->tabText(0),
             QStringLiteral("Income"));
    QCOMPARE(linesOf(form.get(), "ScrollBox1"),
             QStringList({"Income forecast: [0.00] (overall: [0.00] "
                          "Precision:Not possible (E001))",
                          "By category Precision"}));
    const QStringList payout = linesOf(form.get(), "ScrollBox2");
    // There are two heading lines, then one line each for Food and Rent.
    QCOMPARE(payout.size(), 4);
    QVERIFY2(payout.at(2).startsWith(QStringLiteral("Food [")), qPrintable(payout.at(2)));
    QVERIFY2(payout.at(2).endsWith(QStringLiteral("] High")), qPrintable(payout.at(2)));
    QVERIFY2(payout.at(3).startsWith(QStringLiteral("Rent [")), qPrintable(payout.at(3)));
    QVERIFY(!payout.join(' ').contains(QStringLiteral("nan"), Qt::CaseInsensitive));

    QStringList notices;
    for (const auto& shown : home.ledger.prompter().processingShown()) {
        notices.append(shown.text);
    }
    // One processing notice is shown per forecast category, in the order of these lines.
    QCOMPARE(notices, QStringList({"Forecasting Food...", "Forecasting Rent..."}));
    // After the run, the notice is hidden again and Stat is enabled again.
    QVERIFY(!home.ledger.prompter().processingVisible());
    QVERIFY(get<QPushButton>(form.get(), "btnStat")->isEnabled());

    TUserOption& options = *home.ledger.controller().UserOption;
    // Clicking Stat stored the edited settings. The default payout of 5 is kept as 500 cents.
    QCOMPARE(options.GetOptionInt(QStringLiteral("ForecastDays")), 3);
    QCOMPARE(options.GetOptionInt(QStringLiteral("cDefaultForecastType")), 1);
    QCOMPARE(options.GetOptionMoney(QStringLiteral("ForecastDefaultPayout")),
             Money::fromCents(500));

    // By week the labels follow, and the forecast runs again on the weeks.
    QTest::mouseClick(get<QRadioButton>(form.get(), "rbByWeek"), Qt::LeftButton);
    // Choosing weeks relabels the form without clicking Stat.
    QCOMPARE(get<QLabel>(form.get(), "lbDefault")->text(),
             QStringLiteral("Amount assumed for a week without records"));
    QTest::mouseClick(get<QPushButton>(form.get(), "btnStat"), Qt::LeftButton);
    QCOMPARE(linesOf(form.get(), "ScrollBox2").size(), 4);
    // The second run stores the week type as 0.
    QCOMPARE(options.GetOptionInt(QStringLiteral("cDefaultForecastType")), 0);
}

void TestStatWindows::forecastChartFollowsTheFocusedLine()
{
    FixedClock clock(2026, 5, 20);
    Household home;
    for (int month = 1; month <= 6; ++month) {
        // Rent falls on 2026-01-01 through 2026-05-01. The sixth record is clamped to May, so May
        // holds two records.
        home.add("{RENT}", QString::number(500 + 7 * month),
                 QStringLiteral("2026-0%1-01").arg(month > 5 ? 5 : month));
        // month % 3 gives 1, 2, 0, 1, 2, 0, so Food lands twice each on 2025-11-03, 2025-12-03 and
        // 2025-10-03, all in the previous year.
        home.add("{FOOD}", QString::number(40 + month),
                 QStringLiteral("2025-1%1-03").arg(month % 3));
    }
    home.ledger.exec(QStringLiteral(
        "update OPTIONS set cDefaultForecastType=1, ForecastDays=2 where cUserName='admin'"));
    home.ledger.logIn(QStringLiteral("admin"));
    auto form = showForm<TfrmForecast>(home.ledger);
    QTest::mouseClick(get<QPushButton>(form.get(), "btnStat"), Qt::LeftButton);
    auto* chart = get<ForecastChart>(form.get(), "chtForecast");
    // Before any line has focus, the chart shows the whole page's series under the page title.
    QCOMPARE(chart->chart()->title(), QStringLiteral("Payout"));  // the page's own series

    // Rent's line: the months of this year so far, the model two months further.
    QWidget* box = get<QScrollArea>(form.get(), "ScrollBox1")->widget();
    MoneyEdit* rent = nullptr;
    // Picks the field whose ForecastLine property is 1. If several match, the last one found wins.
    for (auto* field : box->findChildren<MoneyEdit*>()) {
        if (field->property("ForecastLine").toInt() == 1) {
            rent = field;
        }
    }
    QVERIFY(rent);
    QTest::mouseClick(rent, Qt::LeftButton);
    QCOMPARE(chart->chart()->title(), QStringLiteral("Rent"));
    const auto series = chart->chart()->series();
    QCOMPARE(series.size(), 3);
    // The counts are 5 points for January to May, 7 points for the model (5 plus the two forecast
    // months), and 2 forecast points.
    QCOMPARE(static_cast<QLineSeries*>(series.at(0))->count(), 5);
    QCOMPARE(static_cast<QLineSeries*>(series.at(1))->count(), 7);
    QCOMPARE(static_cast<QScatterSeries*>(series.at(2))->count(), 2);
    QCOMPARE(series.at(2)->name(), QStringLiteral("Forecast"));

    // Tab moves to Food's line and the chart with it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    // Backtab moves focus back to Food's field, and the chart's title follows the focused line.
    QCOMPARE(chart->chart()->title(), QStringLiteral("Food"));
}

void TestStatWindows::customStatisticsRecomputeForTheChosenUserTab()
{
    // The clock is fixed at 2026-06-10.
    FixedClock clock(2026, 6, 10);
    Household home;
    home.add("{SAL}", QStringLiteral("1000"), QStringLiteral("2026-01-05"));
    home.add("{FOOD}", QStringLiteral("12.5"), QStringLiteral("2026-06-01"));
    home.add("{OFOOD}", QStringLiteral("99"), QStringLiteral("2026-06-01"),
             QStringLiteral("other"));
    // Food gets a fund type and an amount of 300. The payout page is expected to list that amount
    // under "Category warning lines".
    home.ledger.exec(
        QStringLiteral("update EXPENSETYPE set cFundType='1', fMoney=300 where Id='{FOOD}'"));
    home.ledger.logIn(QStringLiteral("admin"));
    auto form = showForm<TfrmCustomStat>(home.ledger);

    QCOMPARE(form->windowTitle(), QStringLiteral("Income and payout statistics"));
    // Payout first: the default page order.
    QCOMPARE(linesOf(form.get(), "ScrollBox1"),
             QStringList({"Total payout: [12.50]", "By category", "Food [12.50]",
                          "Category warning lines", "Food [300.00]"}));
    QCOMPARE(linesOf(form.get(), "ScrollBox2"),
             QStringList({"Total income: [1,000.00]", "By category", "Salary [1,000.00]"}));

    // There are two tabs: admin's own book and Otto's, which admin may see.
    auto* tabs = get<QTabBar>(form.get(), "tcMain");
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(1), QStringLiteral("Otto"));
    // Clicks the centre of the second tab.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(form->UserName(), QStringLiteral("other"));
    // Otto's page shows only his own Food record. His Food has no warning amount, so no warning
    // lines appear.
    QCOMPARE(linesOf(form.get(), "ScrollBox1"),
             QStringList({"Total payout: [99.00]", "By category", "Food [99.00]"}));
    QCOMPARE(linesOf(form.get(), "ScrollBox2"),
             QStringList({"Total income: [0.00]", "By category"}));
}

void TestStatWindows::failingStatementKeepsWhatWasPlacedAndFreesTheWindow()
{
    FixedClock clock(2026, 6, 10);
    Household home;
    home.add("{SAL}", QStringLiteral("1000"), QStringLiteral("2026-01-05"));
    home.ledger.logIn(QStringLiteral("admin"));
    auto form = showForm<TfrmCustomStat>(home.ledger);
    // Before the failure, the income page holds three lines: the total, the heading and Salary.
    QCOMPARE(linesOf(form.get(), "ScrollBox2").size(), 3);
    // The messages are cleared so that only the failure is counted.
    home.ledger.prompter().clear();

    // The categories can no longer be read: the totals before them stay.
    home.ledger.exec(QStringLiteral("alter table EXPENSETYPE rename to EXPENSETYPE_GONE"));
    // Renaming the table makes the category query fail while the totals can still be read.
    QTest::mouseClick(get<QPushButton>(form.get(), "btnStat"), Qt::LeftButton);
    QCOMPARE(home.ledger.prompter().shown().size(), 1);
    QCOMPARE(home.ledger.prompter().shown().first().kind, RecordingPrompter::Kind::Error);
    // The lines placed before the failure stay, and the category lines are missing.
    QCOMPARE(linesOf(form.get(), "ScrollBox2"),
             QStringList({"Total income: [1,000.00]", "By category"}));
    // After the failure, the box is still shown, Stat is enabled, and no busy cursor is left
    // behind.
    QVERIFY(!get<QScrollArea>(form.get(), "ScrollBox2")->widget()->isHidden());
    QVERIFY(get<QPushButton>(form.get(), "btnStat")->isEnabled());
    QVERIFY(!QApplication::overrideCursor());

    // The forecast likewise: an error box, no notice left, Stat usable again.
    auto forecast = showForm<TfrmForecast>(home.ledger);
    // Cleared again so that only the forecast's failure is counted.
    home.ledger.prompter().clear();
    QTest::mouseClick(get<QPushButton>(forecast.get(), "btnStat"), Qt::LeftButton);
    QCOMPARE(home.ledger.prompter().shown().size(), 1);
    QVERIFY(!home.ledger.prompter().processingVisible());
    QVERIFY(get<QPushButton>(forecast.get(), "btnStat")->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
}

void TestStatWindows::contrastComparesLastMonthWithThisMonthUntilToday()
{
    // Today is 2026-03-15.
    FixedClock clock(2026, 3, 15);
    Household home;
    home.add("{FOOD}", QStringLiteral("20"), QStringLiteral("2026-02-28"));
    home.add("{FOOD}", QStringLiteral("40"), QStringLiteral("2026-03-15"));
    home.add("{RENT}", QStringLiteral("500"), QStringLiteral("2026-03-02"));
    // This record falls after today, so neither period may include it.
    home.add("{FOOD}", QStringLiteral("7"), QStringLiteral("2026-03-16"));  // after today
    home.ledger.logIn(QStringLiteral("admin"));
    auto form = showForm<TfrmContrast>(home.ledger);

    // The first period is all of the previous month. February 2026 ends on the 28th.
    QCOMPARE(get<QDateEdit>(form.get(), "dtpStart1")->date(), QDate(2026, 2, 1));
    QCOMPARE(get<QDateEdit>(form.get(), "dtpEnd1")->date(), QDate(2026, 2, 28));
    QCOMPARE(get<QDateEdit>(form.get(), "dtpStart2")->date(), QDate(2026, 3, 1));
    // The second period runs from the first of this month to today.
    QCOMPARE(get<QDateEdit>(form.get(), "dtpEnd2")->date(), QDate(2026, 3, 15));
    QCOMPARE(get<QLabel>(form.get(), "plStart1")->text(),
             QStringLiteral("2026-02-01 to 2026-02-28"));
    QCOMPARE(get<QLabel>(form.get(), "plEnd1")->text(), QStringLiteral("2026-03-01 to 2026-03-15"));

    // Payout first: February on the left, March until today on the right.
    QCOMPARE(linesOf(form.get(), "ScrollBox1"),
             QStringList({"Total payout: [20.00]", "By category", "Food [20.00]"}));
    QCOMPARE(
        linesOf(form.get(), "ScrollBox3"),
        QStringList({"Total payout: [540.00]", "By category", "Food [40.00]", "Rent [500.00]"}));
    QCOMPARE(linesOf(form.get(), "ScrollBox2"),
             QStringList({"Total income: [0.00]", "By category"}));

    // The chart pairs the page's categories, the largest first.
    auto* chart = get<ContrastChart>(form.get(), "chtContrast");
    // There is one bar set per period, and each bar set is labelled with its period's text.
    const auto bars = static_cast<QAbstractBarSeries*>(chart->chart()->series().at(0))->barSets();
    QCOMPARE(bars.size(), 2);
    QCOMPARE(bars.at(0)->label(), QStringLiteral("2026-02-01 to 2026-02-28"));
    // Categories are ordered by size: Rent's 500 comes before Food's 20 + 40 = 60. Rent has
    // nothing in February, so its bar is 0.
    QCOMPARE(bars.at(0)->at(0), 0.0);  // Rent
    QCOMPARE(bars.at(1)->at(0), 500.0);
    QCOMPARE(bars.at(0)->at(1), 20.0);  // Food
    QCOMPARE(bars.at(1)->at(1), 40.0);

    // The income page's chart has nothing to pair.
    QTest::mouseClick(get<QTabWidget>(form.get(), "pcMain")->tabBar(), Qt::LeftButton, {},
                      get<QTabWidget>(form.get(), "pcMain")->tabBar()->tabRect(1).center());
    // The income page has no category records, so the chart holds no series but keeps its title.
    QVERIFY(chart->chart()->series().isEmpty());
    QCOMPARE(chart->chart()->title(), QStringLiteral("Largest categories in both periods"));
}

// Creates the application object and runs each private slot in declaration order.
QTEST_MAIN(TestStatWindows)
#include "test_statwindows.moc"
