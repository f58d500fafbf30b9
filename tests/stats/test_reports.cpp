/*
 * Checks the printed reports by laying them out with a fixed-pitch measure and reading the placed
 * cells back as lines of text. Household seeds an admin ledger; MonthlyStatement or RecordReport
 * loads rows, StatementReport or RecordReport builds them into a ReportLayout, and Pages splits
 * the layout into pages whose cells textLines groups by shared top. The cases cover the monthly
 * statement with year groups, subtotals and a grand total, an empty statement, page breaks with
 * the page-count footer, long remarks held inside their cells, the record report grouped by kind,
 * and PrintQuery skipping the presenter when the list is empty.
 */
#include <QtTest>

#include "core/systemcontroller.h"
#include "ledger/list/recordfilter.h"
#include "ledger/list/recordlistquery.h"
#include "stats/cellmeasure.h"
#include "stats/monthlystatement.h"
#include "stats/recordreport.h"
#include "stats/reportlayout.h"
#include "stats/reportpresenter.h"
#include "stats/statementreport.h"
#include "support/testledger.h"

namespace {

// Every character 2 mm wide and every line 4 mm high: enough to show when a
// cell has to grow, without fonts.
class FixedPitchMeasure : public CellMeasure {
public:
    // Characters per line are width ÷ 2, at least 1; each newline-separated line takes ceil(length
    // ÷ perLine) lines, at least 1, at 4 mm each. Width 60 gives 30 per line, so 65 characters
    // take 3 lines, 12 mm; empty text still takes 4 mm.
    qreal TextHeight(const QString& text, qreal widthMm, bool) const override
    {
        const int perLine = qMax(1, int(widthMm / 2.0));
        int lines = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            lines += qMax(1, int((line.size() + perLine - 1) / perLine));
        }
        return lines * 4.0;
    }
};

class RecordingPresenter : public ReportPresenter {
public:
    void ShowRecordReport(const SqlCondition& statement, const QString& title) override
    {
        // Keeps each statement and title instead of showing a report.
        shown.append({statement, title});
    }
    QList<std::pair<SqlCondition, QString>> shown;
};

// A ledger with one income and one payout category and a money type for admin.
struct Household {
    TestLedger ledger;
    // Counter that makes the record ids {R1}, {R2} and so on.
    int next = 0;

    Household()
    {
        ledger.logIn(QStringLiteral("admin"));
        // Salary is the income category '{I}' with cType '0', Food the payout category '{P}' with
        // cType '1'.
        ledger.exec(
            QStringLiteral("insert into EXPENSETYPE (Id,cCode,cParentCode,cType,cName,"
                           "cUserName) values ('{I}','001','','0','Salary','admin'),"
                           "('{P}','001','','1','Food','admin')"));
        ledger.exec(
            QStringLiteral("insert into MONEYTYPE (cCode,cName,cUserName) values "
                           "('M1','Cash','admin')"));
    }
    void add(const QString& type, const QString& amount, const QString& date,
             const QString& remark = QString(), const QString& user = QStringLiteral("admin"))
    {
        // Type "0" books against '{I}' and any other type against '{P}'; every record is marked as
        // seen by others.
        ledger.exec(QStringLiteral("insert into EXPENSE (Id,cType,cExpenseTypeId,cExpenseTypeCode,"
                                   "cMoneyType,fMoney,dDate,cRemark,cUserName,"
                                   "IsCanBeSeenByOther) values (?,?,?,'001','M1',?,?,?,?,'1')"),
                    {QStringLiteral("{R%1}").arg(++next), type,
                     type == QLatin1String("0") ? QStringLiteral("{I}") : QStringLiteral("{P}"),
                     amount, date, remark, user});
    }
};

// The texts of the cells of all pages, line by line: cells of one band share a top.
QList<QStringList> textLines(const QList<ReportLayout::Page>& pages)
{
    QList<QStringList> lines;
    for (const auto& page : pages) {
        qreal top = -1;
        for (const auto& cell : page.cells) {
            // A new line starts whenever a cell's top changes; top is reset per page, so each
            // page's first cell starts a new line.
            if (cell.rect.top() != top || lines.isEmpty()) {
                lines.append(QStringList());
                top = cell.rect.top();
            }
            lines.last().append(cell.text);
        }
    }
    return lines;
}

}  // namespace

class TestReports : public QObject {
    Q_OBJECT
private slots:
    void statementHasYearGroupsSubtotalsAndGrandTotal();
    void statementOfUserWithoutRecordsHasOnlyZeroTotals();
    void pagesBreakBeforeTheFooterAndCountThemselves();
    void longRemarksStayInsideTheirCell();
    void recordReportGroupsByKindWithSums();
    void printQueryShowsNothingForAnEmptyList();
};

void TestReports::statementHasYearGroupsSubtotalsAndGrandTotal()
{
    Household home;
    home.add("0", "100.00", "2005-12-01");
    home.add("1", "30.50", "2005-12-31");
    home.add("0", "200.00", "2006-01-15");
    home.add("1", "50.00", "2006-01-20");
    home.add("1", "20.00", "2006-02-03");  // a month of payouts only
    // A record of another user, which must not appear in admin's statement.
    home.add("0", "999.00", "2006-01-15", QString(), QStringLiteral("other"));

    const auto rows = MonthlyStatement(home.ledger.controller()).Load(QStringLiteral("admin"));
    // Three months: 2005-12, 2006-01 and 2006-02.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).years, QStringLiteral("Year 2005"));
    QCOMPARE(rows.at(0).months, QStringLiteral("12"));
    QCOMPARE(rows.at(1).years, QStringLiteral("Year 2006"));
    QCOMPARE(rows.at(1).months, QStringLiteral("01"));
    QCOMPARE(rows.at(2).income, Money());
    // February has no income, so its surplus is 0 − 20.00 = −2000 cents.
    QCOMPARE(rows.at(2).Surplus(), Money::fromCents(-2000));

    FixedPitchMeasure measure;
    ReportLayout layout(measure);
    StatementReport(home.ledger.controller()).Build(rows, layout);
    const auto lines = textLines(layout.Pages({QStringLiteral("User: admin"), "2006-03-01"}));
    const QStringList heads = {"Month", "Income", "Payout", "Balance"};
    // Totals: income 100 + 200 = 300.00, payout 30.50 + 50 + 20 = 100.50, balance 199.50.
    const QList<QStringList> expected = {
        {""},
        {"Year 2005"},
        heads,
        {"12", "100.00", "30.50", "69.50"},
        {"Subtotal", "100.00", "30.50", "69.50"},
        {"Year 2006"},
        heads,
        {"01", "200.00", "50.00", "150.00"},
        {"02", "0.00", "20.00", "-20.00"},
        {"Subtotal", "200.00", "70.00", "130.00"},
        {""},  // the rule
        {"Total", "300.00", "100.50", "199.50"},
        {"User: admin", "2006-03-01", "1 / 1"},
    };
    QCOMPARE(lines, expected);
}

void TestReports::statementOfUserWithoutRecordsHasOnlyZeroTotals()
{
    Household home;
    home.add("0", "10.00", "2006-01-01", QString(), QStringLiteral("other"));
    const auto rows = MonthlyStatement(home.ledger.controller()).Load(QStringLiteral("admin"));
    // Only the other user's record exists, so admin's statement has no rows.
    QVERIFY(rows.isEmpty());
    FixedPitchMeasure measure;
    ReportLayout layout(measure);
    StatementReport(home.ledger.controller()).Build(rows, layout);
    const auto lines = textLines(layout.Pages({}));
    // Even without rows the layout keeps four lines, the third being zero totals.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(2), QStringList({"Total", "0.00", "0.00", "0.00"}));
}

void TestReports::pagesBreakBeforeTheFooterAndCountThemselves()
{
    FixedPitchMeasure measure;
    ReportLayout layout(measure);
    const qreal width = 50;
    // Enough lines for three pages; a group's heads come just where the first
    // page is nearly full and must move on with their first line.
    const int perPage =
        int((ReportLayout::BodyBottom() - ReportLayout::BodyTop()) / ReportLayout::LineHeight);
    // perPage − 1 lines leave room for exactly one more line on the first page.
    for (int at = 0; at < perPage - 1; ++at) {
        layout.AddLine({{ReportLayout::Margin, width, QString::number(at)}});
    }
    // The group and heads lines are added with the flag set and must move to page 2 together with
    // the first row.
    layout.AddLine({{ReportLayout::Margin, width, QStringLiteral("group")}}, true);
    layout.AddLine({{ReportLayout::Margin, width, QStringLiteral("heads")}}, true);
    for (int at = 0; at < perPage + 10; ++at) {
        layout.AddLine({{ReportLayout::Margin, width, QStringLiteral("row")}});
    }
    const auto pages = layout.Pages({QStringLiteral("User: Ann"), QStringLiteral("2010-05-05")});
    QCOMPARE(pages.size(), 3);
    for (int number = 1; number <= pages.size(); ++number) {
        const auto& cells = pages.at(number - 1).cells;
        QCOMPARE(cells.last().text, QStringLiteral("%1 / 3").arg(number));
        // Every cell except the last three, the footer, must end inside the body, within rounding.
        for (int at = 0; at + 3 < cells.size(); ++at) {
            QVERIFY(cells.at(at).rect.bottom() <= ReportLayout::BodyBottom() + 1e-9);
        }
    }
    QCOMPARE(pages.at(1).cells.first().text, QStringLiteral("group"));
    // Page 2 begins with the group, then the heads, then the first row at index 2.
    QCOMPARE(pages.at(1).cells.at(2).text, QStringLiteral("row"));
}

void TestReports::longRemarksStayInsideTheirCell()
{
    FixedPitchMeasure measure;
    ReportLayout layout(measure);
    const QString remark =
        QStringLiteral("a\tb, \"quoted\"\nnext line ") + QString(300, QLatin1Char('x'));
    const QString huge = QString(20000, QLatin1Char('y'));
    layout.AddLine({{10, 40, QStringLiteral("Food")}, {50, 60, remark}});
    layout.AddLine({{10, 40, QStringLiteral("Food")}, {50, 60, huge}});
    const auto pages = layout.Pages({});
    QCOMPARE(pages.size(), 2);
    const auto& first = pages.at(0).cells;
    // The tab is shown as a space, while the quotes and the line break stay.
    QCOMPARE(first.at(1).text,
             QStringLiteral("a b, \"quoted\"\nnext line ") + QString(300, QLatin1Char('x')));
    // The Food cell grows to the same height as its remark cell.
    QCOMPARE(first.at(0).rect.height(), first.at(1).rect.height());
    // The 300 x's need 10 lines at 30 per line, more than four line heights.
    QVERIFY(first.at(1).rect.height() > 4 * ReportLayout::LineHeight);
    // A text higher than a page is cut at the page's body.
    QCOMPARE(pages.at(1).cells.at(1).rect.bottom(), ReportLayout::BodyBottom());
    QCOMPARE(pages.at(1).cells.at(1).rect.left(), 50.0);
    QCOMPARE(pages.at(1).cells.at(1).rect.width(), 60.0);
}

void TestReports::recordReportGroupsByKindWithSums()
{
    Household home;
    home.add("1", "12.50", "2008-03-05", QStringLiteral("it's lunch"));
    home.add("0", "1000.00", "2008-03-01");
    home.add("1", "2.25", "2008-03-06");
    RecordFilter filter;
    filter.userName = QStringLiteral("admin");
    const SqlCondition statement =
        RecordListQuery(home.ledger.controller()).Statement(filter, Qt::AscendingOrder);
    const RecordReport report(home.ledger.controller());
    const auto records = report.Load(statement);
    QCOMPARE(records.size(), 3);

    FixedPitchMeasure measure;
    ReportLayout layout(measure);
    report.Build(records, QStringLiteral("March"), layout);
    const QStringList heads = {"Category", "Money type", "Amount", "Date", "Remark"};
    // Income comes before Payout, amounts use a thousands separator, and the payout subtotal is
    // 12.50 + 2.25 = 14.75.
    const QList<QStringList> expected = {
        {"March"},
        {"Income"},
        heads,
        {"Salary", "Cash", "1,000.00", "2008-03-01", ""},
        {"Subtotal", "1,000.00"},
        {"Payout"},
        heads,
        {"Food", "Cash", "12.50", "2008-03-05", "it's lunch"},
        {"Food", "Cash", "2.25", "2008-03-06", ""},
        {"Subtotal", "14.75"},
        {"", "", "1 / 1"},
    };
    // With no footer texts given, only the page count is filled in.
    QCOMPARE(textLines(layout.Pages({})), expected);
}

void TestReports::printQueryShowsNothingForAnEmptyList()
{
    Household home;
    RecordingPresenter presenter;
    home.ledger.controller().SetReportPresenter(&presenter);
    RecordFilter filter;
    filter.userName = QStringLiteral("admin");
    const SqlCondition statement =
        RecordListQuery(home.ledger.controller()).Statement(filter, Qt::AscendingOrder);

    // The list is empty, so neither the presenter nor the prompter is called.
    home.ledger.controller().PrintQuery(statement, QString());
    QVERIFY(presenter.shown.isEmpty());
    QVERIFY(home.ledger.prompter().shown().isEmpty());

    home.add("1", "5.00", "2008-03-05");
    // The statement built before the record was added now finds it, and it is handed on unchanged,
    // SQL and bound values alike.
    home.ledger.controller().PrintQuery(statement, QString());
    QCOMPARE(presenter.shown.size(), 1);
    QCOMPARE(presenter.shown.first().first.sql, statement.sql);
    QCOMPARE(presenter.shown.first().first.values, statement.values);
}

QTEST_GUILESS_MAIN(TestReports)
#include "test_reports.moc"
