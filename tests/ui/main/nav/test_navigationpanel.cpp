// The left panel of the main window, driven headless over a real ledger: the tree
// layouts of the options, what focusing a node and turning a page report, the
// right mouse button, and the two charts.
#include <QAbstractItemView>
#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QToolTip>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <utility>

#include "core/systemcontroller.h"
#include "core/ui/ttreelist.h"
#include "ledger/list/recordfilter.h"
#include "support/fixedclock.h"
#include "support/testledger.h"
#include "ui/main/nav/navigationpanel.h"
#include "ui/main/tfrmzoomchart.h"
#include "users/tuseroption.h"

namespace {

// The one user every test logs in as.
const QString admin = QStringLiteral("admin");

// admin with the money type Cash. Payout: Food 001 (Lunch 001001), Travel 002 (its
// own Lunch 002001); income: Salary 001. Records in March 2008.
struct Books {
    Books()
    {
        ledger.logIn(admin);
        // The Cash money type, whose code every record below uses.
        ledger.exec("insert into MONEYTYPE(cCode,cName,cUserName) values('{CASH}','Cash',?)",
                    {admin});
        // Codes add three characters per level, so 001001 is a child of 001. Type "1" is payout
        // and "0" is income. Two Lunch categories under different parents let the pie show
        // grouping by name.
        const QString food = addCategory("001", "1", "Food");
        const QString foodLunch = addCategory("001001", "1", "Lunch");
        const QString travel = addCategory("002", "1", "Travel");
        const QString travelLunch = addCategory("002001", "1", "Lunch");
        const QString salary = addCategory("001", "0", "Salary");
        // Payout records: Food 30, Food's Lunch 12, Travel's Lunch 8 and Travel 100, 150 in all.
        // Salary's 500 is income.
        addRecord(food, "30", "2008-03-02");
        addRecord(foodLunch, "12", "2008-03-02");
        addRecord(travelLunch, "8", "2008-03-05");
        addRecord(travel, "100", "2008-03-09");
        addRecord(salary, "500", "2008-03-05");
    }

    // Adds a category for admin and returns its new Id for addRecord. The name is also used as PY.
    QString addCategory(const QString& code, const QString& type, const QString& name)
    {
        const QString id = TSystemController::NewId();
        // The parent code drops the last three characters, so "002001" gives "002". A
        // three-character code gets "0", the top level.
        const QString parent = code.size() > 3 ? code.left(code.size() - 3) : QStringLiteral("0");
        ledger.exec(
            "insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,PY,cMoneyType,cUserName)"
            " values(?,?,?,?,?,?,'',?)",
            {id, code, parent, type, name, name, admin});
        return id;
    }

    void addRecord(const QString& categoryId, const QString& amount, const QString& date)
    {
        // The insert-select copies type, Id and code from the category, so a record always agrees
        // with its category. An unknown Id selects no row and inserts nothing. Every record gets
        // the same fixed input time.
        ledger.exec(
            "insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,fMoney,"
            "dDate,cRemark,cUserName,InputDate,IsCanBeSeenByOther)"
            " select ?,cType,Id,cCode,'{CASH}',?,?,'',cUserName,'2008-01-01 08:00:00','1'"
            " from EXPENSETYPE where Id=?",
            {TSystemController::NewId(), amount, date, categoryId});
    }

    // The layout options: cShowInSameTree is on when "0".
    void setLayout(const QString& sameTree, const QString& treeType, const QString& firstShow)
    {
        // Only the held options change; the panel applies them at its next LoadLeftTrees.
        TUserOption& options = *ledger.controller().UserOption;
        options.cShowInSameTree = sameTree;
        options.cTreeType = treeType;
        options.cFirstShow = firstShow;
    }

    TestLedger ledger;
};

// The panel as the main window holds it, shown, its trees loaded for admin.
struct Panel {
    // Children are found by object name, so a renamed widget leaves its pointer null.
    explicit Panel(Books& books) : panel(books.ledger.controller())
    {
        first = panel.findChild<TTreeList*>("vtLeftFirst");
        second = panel.findChild<TTreeList*>("vtLeftSecond");
        pages = panel.findChild<QTabWidget*>("pcTreeType");
        ctMain = panel.findChild<QChartView*>("ctMain");
        ctHistory = panel.findChild<QChartView*>("ctHistory");
        // The panel is sized and shown before loading, so geometry, viewport heights and
        // visibility checks see a real layout.
        panel.resize(300, 700);
        panel.show();
        panel.LoadLeftTrees(admin);
    }

    // Lists each row as its level in spaces followed by its column-0 text, so Food's Lunch reads "
    // Lunch".
    static QStringList outline(const TTreeList* tree)
    {
        QStringList lines;
        for (const QModelIndex& row : tree->AllRows()) {
            lines.append(QString(tree->Level(row), QLatin1Char(' ')) + tree->Text(row, 0));
        }
        return lines;
    }

    // Returns the first row whose record has the given cName. Two categories are named Lunch, so
    // tests reach Travel's Lunch through its parent instead.
    static QModelIndex row(const TTreeList* tree, const QString& name)
    {
        return tree->FindRow(
            [&](const QVariant& record) { return record.value<TExpenseTypeInfo>().cName == name; });
    }

    // Returns nothing while the tab bar is hidden, as the one-tree layouts expect; otherwise both
    // tab texts in page order.
    QStringList visibleTabs() const
    {
        if (pages->tabBar()->isHidden()) {
            return {};
        }
        return {pages->tabText(0), pages->tabText(1)};
    }

    // FocusedNode is dereferenced, so a node must be focused first. With showChild "1" the records
    // of subcategories count too.
    RecordFilter filter(int period = RecordPeriod::ShowAll, const QString& showChild = "1") const
    {
        RecordFilter filter;
        filter.userName = admin;
        filter.period = period;
        filter.FocusNode(*panel.FocusedNode(), showChild);
        return filter;
    }

    // The first series of the proportion chart, cast without a check.
    QPieSeries* pie() const { return static_cast<QPieSeries*>(ctMain->chart()->series().at(0)); }
    QLineSeries* curve() const
    {
        return static_cast<QLineSeries*>(ctHistory->chart()->series().at(0));
    }

    // Each slice as the user reads it, its legend line (name and amount) and its
    // mark, and its size. The legend lists the slices largest first.
    QStringList slices() const
    {
        QStringList texts;
        const QList<QPieSlice*> pies = pie()->slices();
        // If the counts differ, a single line naming both counts is returned, so the failed
        // comparison shows them.
        if (legend()->RowCount() != pies.size()) {
            return {QStringLiteral("%1 slices, %2 legend lines")
                        .arg(pies.size())
                        .arg(legend()->RowCount())};
        }
        for (int i = 0; i < pies.size(); ++i) {
            // Slices ascend and the legend descends, so slice i pairs with legend row count-1-i.
            // With three slices, Lunch (slice 0) meets row 2.
            const QModelIndex line = legend()->Row(int(pies.size()) - 1 - i);
            texts.append(legend()->Text(line, 0) + "  " + legend()->Text(line, 1) + " | " +
                         pies.at(i)->label() + " | " + QString::number(pies.at(i)->value()));
        }
        return texts;
    }

    // Looked up on each call by object name.
    TTreeList* legend() const { return panel.findChild<TTreeList*>("lvScaleLegend"); }

    NavigationPanel panel;
    TTreeList* first = nullptr;
    TTreeList* second = nullptr;
    QTabWidget* pages = nullptr;
    QChartView* ctMain = nullptr;
    QChartView* ctHistory = nullptr;
};

// Every report of the panel, in the order it came.
struct Reports {
    explicit Reports(NavigationPanel& panel)
    {
        // Reports a focused node as "node <type> <code> <name>", for example "node 1 002001
        // Lunch".
        QObject::connect(&panel, &NavigationPanel::nodeFocused, [this](const TExpenseTypeInfo& n) {
            texts.append("node " + n.cType + " " + n.cCode + " " + n.cName);
        });
        QObject::connect(&panel, &NavigationPanel::pageTypeChanged,
                         [this](int type) { texts.append("page " + QString::number(type)); });
    }
    // Returns the reports so far and empties the list, so each check sees only what the last step
    // caused.
    QStringList take() { return std::exchange(texts, {}); }
    QStringList texts;
};

}  // namespace

class TestNavigationPanel : public QObject {
    Q_OBJECT
private slots:
    void treesFollowTheLayoutOptions_data();
    void treesFollowTheLayoutOptions();
    void focusingANodeReportsIt();
    void turningThePageReportsItsTypeBeforeAnyClick();
    void rightButtonTogglesTheExpansion();
    void pieOfATopNodeHasOneSlicePerName();
    void pieOfACategory_data();
    void pieOfACategory();
    void crowdedPieShowsItsLargestSlices();
    void curveHasOnePointPerBookingDay();
    void longCurveLabelsEvenlySpreadDays();
    void longPeriodCurveIsSummedPerMonth();
    void chartsFollowTheSkin();
    void failedRedrawKeepsTheCharts();
    void chartClicksAndZoom();
    void textsAndChartArea();
    void categoryNamesAreShownAsPlainText();
};

// Columns: the layout options and tree level to reload with, the expected outlines of both trees,
// the visible tab texts, and PageType of both pages.
void TestNavigationPanel::treesFollowTheLayoutOptions_data()
{
    QTest::addColumn<QString>("sameTree");
    QTest::addColumn<QString>("treeType");
    QTest::addColumn<QString>("firstShow");
    QTest::addColumn<int>("treeLevel");
    QTest::addColumn<QStringList>("firstTree");
    QTest::addColumn<QStringList>("secondTree");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QStringList>("pageTypes");

    // The full outlines: payout's two levels under its top node, and income's single category.
    const QStringList payout{"Payout", " Food", "  Lunch", " Travel", "  Lunch"};
    const QStringList income{"Income", " Salary"};
    // sameTree "0" puts both types into the first tree, leaves the second tree empty and hides the
    // tabs. A tree holding both types has page type "".
    QTest::newRow("one tree of both types")
        << "0"
        << "0"
        << "1" << 0 << payout + income << QStringList() << QStringList() << QStringList{"", ""};
    QTest::newRow("one tree, income first")
        << "0"
        << "0"
        << "0" << 0 << income + payout << QStringList() << QStringList() << QStringList{"", ""};
    // treeType "1" keeps only income, so the one tree's page type is "0".
    QTest::newRow("one tree of income")
        << "0"
        << "1"
        << "1" << 0 << income << QStringList() << QStringList() << QStringList{"0", ""};
    // treeType "2" keeps only payout, and TreeLevel 1 cuts off both Lunch rows.
    QTest::newRow("one tree of payout, one level")
        << "0"
        << "2"
        << "1" << 1 << QStringList{"Payout", " Food", " Travel"} << QStringList() << QStringList()
        << QStringList{"1", ""};
    // sameTree "1" gives two pages, payout first, with page types "1" and "0".
    QTest::newRow("payout page first")
        << "1"
        << "0"
        << "1" << 0 << payout << income << QStringList{"Payout", "Income"} << QStringList{"1", "0"};
    // firstShow "0" puts income first. TreeLevel 1 cuts only payout's Lunch rows, because Salary
    // has no children.
    QTest::newRow("income page first, one level")
        << "1"
        << "0"
        << "0" << 1 << income << QStringList{"Payout", " Food", " Travel"}
        << QStringList{"Income", "Payout"} << QStringList{"0", "1"};
}

void TestNavigationPanel::treesFollowTheLayoutOptions()
{
    QFETCH(QString, sameTree);
    QFETCH(QString, treeType);
    QFETCH(QString, firstShow);
    QFETCH(int, treeLevel);
    QFETCH(QStringList, firstTree);
    QFETCH(QStringList, secondTree);
    QFETCH(QStringList, tabs);
    QFETCH(QStringList, pageTypes);

    Books books;
    // The view starts in the two-page layout, so each row shows a reload replacing it.
    books.setLayout("1", "0", "1");
    Panel view(books);
    QCOMPARE(view.visibleTabs(), (QStringList{"Payout", "Income"}));

    // A reload follows the options as they are now and forgets the old trees.
    books.setLayout(sameTree, treeType, firstShow);
    // TreeLevel is set directly on the held options, like the layout above.
    books.ledger.controller().UserOption->TreeLevel = treeLevel;
    view.panel.LoadLeftTrees(admin);
    QCOMPARE(Panel::outline(view.first), firstTree);
    QCOMPARE(Panel::outline(view.second), secondTree);
    QCOMPARE(view.visibleTabs(), tabs);
    QCOMPARE((QStringList{view.panel.PageType(0), view.panel.PageType(1)}), pageTypes);
    // Both trees stay enabled after the load, including the empty second tree of the one-tree
    // layouts.
    QVERIFY(view.first->isEnabled());
    QVERIFY(view.second->isEnabled());
}

void TestNavigationPanel::focusingANodeReportsIt()
{
    Books books;
    books.setLayout("0", "0", "1");
    Panel view(books);
    Reports reports(view.panel);

    // The first node of the one tree is the payout top node.
    view.panel.FocusFirstNode();
    // A top node reports code 0.
    QCOMPARE(reports.take(), (QStringList{"node 1 0 Payout"}));
    QCOMPARE(view.panel.FocusedNode()->cType, QStringLiteral("1"));
    // Asked again, the node already focused is reported again.
    view.panel.FocusFirstNode();
    QCOMPARE(reports.take(), (QStringList{"node 1 0 Payout"}));

    // Travel's first child is its own Lunch, 002001. It is reached through Travel because two rows
    // are named Lunch.
    const QModelIndex lunch = view.first->Row(0, Panel::row(view.first, "Travel"));
    view.first->FocusRow(lunch);
    QCOMPARE(reports.take(), (QStringList{"node 1 002001 Lunch"}));
    QCOMPARE(view.panel.FocusedNode()->cCode, QStringLiteral("002001"));
    view.first->FocusRow(Panel::row(view.first, "Income"));
    // The income top node reports type 0 and code 0.
    QCOMPARE(reports.take(), (QStringList{"node 0 0 Income"}));

    // Losing the focus reports nothing.
    view.first->FocusRow(QModelIndex());
    QVERIFY(reports.take().isEmpty());
    // Once the focus is lost, no node is focused.
    QCOMPARE(view.panel.FocusedNode(), nullptr);
}

void TestNavigationPanel::turningThePageReportsItsTypeBeforeAnyClick()
{
    Books books;
    books.setLayout("1", "0", "1");
    Panel view(books);
    Reports reports(view.panel);
    // Food stays the remembered node of page 0 for when that page returns.
    view.panel.FocusFirstNode();
    view.first->FocusRow(Panel::row(view.first, "Food"));
    QCOMPARE(reports.take(), (QStringList{"node 1 0 Payout", "node 1 001 Food"}));

    // Nothing is focused on the income page yet: its first node is, then its type.
    QTest::mouseClick(view.pages->tabBar(), Qt::LeftButton, {},
                      view.pages->tabBar()->tabRect(1).center());
    QCOMPARE(view.pages->currentIndex(), 1);
    // The node comes first, then the page type.
    QCOMPARE(reports.take(), (QStringList{"node 0 0 Income", "page 0"}));
    QCOMPARE(view.panel.FocusedNode()->cName, QStringLiteral("Income"));

    // Back on the payout page its focused node is reported again.
    view.pages->setCurrentIndex(0);
    // Setting the index in code reports the same way as the click did.
    QCOMPARE(reports.take(), (QStringList{"node 1 001 Food", "page 1"}));
    QCOMPARE(view.panel.FocusedNode()->cName, QStringLiteral("Food"));
}

void TestNavigationPanel::rightButtonTogglesTheExpansion()
{
    Books books;
    books.setLayout("1", "0", "1");
    // Auto-expand makes the trees load fully expanded.
    books.ledger.controller().UserOption->SetAutoExpend(true);
    Panel view(books);
    QVERIFY(view.first->IsFullyExpanded());
    // A point near the bottom of the viewport, below the fixture's few rows, so the click lands on
    // no row.
    const QPoint empty(10, view.first->viewport()->height() - 5);

    QTest::mouseClick(view.first->viewport(), Qt::RightButton, {}, empty);
    // The first right click collapses the tree; the second expands every row again.
    QVERIFY(!view.first->isExpanded(Panel::row(view.first, "Payout")));
    QTest::mouseClick(view.first->viewport(), Qt::RightButton, {}, empty);
    QVERIFY(view.first->IsFullyExpanded());

    // After the view switch the next right click undoes it, on either page.
    view.panel.SetFullyExpanded(false);
    // SetFullyExpanded(false) collapsed both trees, so the next toggle expands.
    QVERIFY(!view.first->isExpanded(Panel::row(view.first, "Payout")));
    QVERIFY(!view.second->isExpanded(Panel::row(view.second, "Income")));
    QTest::mouseClick(view.first->viewport(), Qt::RightButton, {}, empty);
    QVERIFY(view.first->IsFullyExpanded());
    // The income page is shown first, because the next click goes to the second tree's viewport.
    view.pages->setCurrentIndex(1);
    QTest::mouseClick(view.second->viewport(), Qt::RightButton, {}, empty);
    QVERIFY(view.second->IsFullyExpanded());
}

void TestNavigationPanel::pieOfATopNodeHasOneSlicePerName()
{
    Books books;
    books.setLayout("1", "0", "1");
    Panel view(books);
    // 400 pixels leave room for every slice's mark.
    view.panel.SetChartAreaHeight(400);
    view.panel.FocusFirstNode();
    // Lunch 12 + 8 = 20, Food 30 (its own record only) and Travel 100 out of 150, giving 13.3%,
    // 20.0% and 66.7% with one decimal in the marks.
    view.panel.RedrawCharts(view.filter());

    // Both Lunch categories share one slice; values ascend.
    QCOMPARE(view.slices(), (QStringList{"Lunch  20.00 | 13.3% | 20", "Food  30.00 | 20.0% | 30",
                                         "Travel  100.00 | 66.7% | 100"}));
    // At this height every mark is shown.
    for (const QPieSlice* slice : view.pie()->slices()) {
        QVERIFY(slice->isLabelVisible());
    }
    // The legend under the pie: largest first, the amount on the right, the share
    // in the line's tool tip.
    QTextDocument tip;
    // The first legend line's tool tip is rich text; rendered, it shows name, amount and share in
    // brackets.
    tip.setHtml(view.legend()->model()->index(0, 0).data(Qt::ToolTipRole).toString());
    QCOMPARE(tip.toPlainText(), QStringLiteral("Travel  100.00  (66.7%)"));
    QVERIFY(view.legend()->isVisible());
    // The legend sits below the chart view.
    QVERIFY(view.legend()->geometry().top() >= view.ctMain->geometry().bottom());
    // Squeezed into a small chart area the marks that no longer fit go; the
    // legend still names every slice.
    view.panel.SetChartAreaHeight(90);
    // Processing events lets the new height take effect before the marks are read. The smallest
    // slice, Lunch, loses its mark.
    QCoreApplication::processEvents();
    QVERIFY(!view.pie()->slices().constFirst()->isLabelVisible());
    QCOMPARE(view.legend()->RowCount(), 3);
    view.panel.SetChartAreaHeight(400);
    QCoreApplication::processEvents();
    QVERIFY(view.pie()->slices().constFirst()->isLabelVisible());

    // A period without records leaves no slice.
    FixedClock clock(2010, 6, 1);
    // The fixed clock lies years after the records, so today holds none.
    view.panel.RedrawCharts(view.filter(RecordPeriod::ShowToday));
    QCOMPARE(view.slices(), QStringList());
}

// Sixty slivers say nothing: the small pie shows the eight largest and sums
// the rest, naming its parts; the zoom shows twenty and the rest.
void TestNavigationPanel::crowdedPieShowsItsLargestSlices()
{
    Books books;
    books.setLayout("1", "0", "1");
    // Beside Lunch (20), Food (30) and Travel (100): 25 more, of 0.10 to 2.50.
    for (int i = 1; i <= 25; ++i) {
        // Codes 003 to 027 (i + 2 padded to three digits) with amounts of 10·i cents, from 0.10 to
        // 2.50, give 28 payout slices in all.
        books.addRecord(books.addCategory(QStringLiteral("%1").arg(i + 2, 3, 10, QLatin1Char('0')),
                                          "1", QStringLiteral("Small %1").arg(i)),
                        Money::fromCents(10 * i).toText(2), "2008-03-03");
    }
    Panel view(books);
    view.panel.SetChartAreaHeight(400);
    view.panel.FocusFirstNode();
    view.panel.RedrawCharts(view.filter());

    // The small pie keeps MostSmallSlices slices and adds one slice for the rest.
    QCOMPARE(view.pie()->count(), NavigationPanel::MostSmallSlices + 1);
    QStringList legend;
    // Kept are Travel, Food, Lunch and Small 25 down to 21. Other comes last even though its 21.00
    // is more than the five Small lines.
    for (const QModelIndex& line : view.legend()->AllRows()) {
        legend.append(view.legend()->Text(line, 0) + "  " + view.legend()->Text(line, 1));
    }
    // Small 1 .. 20 sum to 21.
    QCOMPARE(legend, (QStringList{"Travel  100.00", "Food  30.00", "Lunch  20.00", "Small 25  2.50",
                                  "Small 24  2.40", "Small 23  2.30", "Small 22  2.20",
                                  "Small 21  2.10", "Other  21.00"}));
    // The ninth line, Other, names its parts in its tool tip.
    QTextDocument tip;
    tip.setHtml(view.legend()->model()->data(view.legend()->Row(8), Qt::ToolTipRole).toString());
    const QString otherTip = tip.toPlainText();
    QVERIFY(otherTip.contains("Small 20  2.00"));
    QVERIFY(otherTip.contains("Small 1  0.10"));

    QList<double> zoomed;
    QStringList parts;
    // A hook replaces the zoom window and records the zoomed pie's values and the first slice's
    // "parts" property.
    view.panel.ZoomChart = [&](int, const QChart* chart) {
        for (const QPieSlice* slice : static_cast<QPieSeries*>(chart->series().at(0))->slices()) {
            zoomed.append(slice->value());
        }
        parts = static_cast<QPieSeries*>(chart->series().at(0))
                    ->slices()
                    .at(0)
                    ->property("parts")
                    .toStringList();
    };
    // Double clicks the centre of the viewport, the default position.
    QTest::mouseDClick(view.ctMain->viewport(), Qt::LeftButton);
    // With 28 slices and twenty kept, the rest is Small 1 to 8: 0.10·(1+…+8) = 3.60. It comes
    // first in the series although it is larger than the smallest kept slices.
    QCOMPARE(zoomed.size(), NavigationPanel::MostZoomedSlices + 1);
    QCOMPARE(zoomed.first(), 3.6);  // Small 1 .. 8
    QCOMPARE(parts.size(), 8);
    // Parts are listed largest first.
    QCOMPARE(parts.first(), QStringLiteral("Small 8  0.80"));
}

// Columns: the page, the focused category, whether subcategories count, the period, and the two
// expected slices, the rest of that type first, then the category.
void TestNavigationPanel::pieOfACategory_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("showChild");
    QTest::addColumn<int>("period");
    QTest::addColumn<QStringList>("slices");

    // With its Lunch, Food is 30 + 12 = 42 of 150, which is 28.0%, leaving 108 for the rest.
    QTest::newRow("with its subcategories")
        << 0 << "Food"
        << "1" << int(RecordPeriod::ShowAll)
        << QStringList{"Other payout  108.00 | 72.0% | 108", "Food  42.00 | 28.0% | 42"};
    // Alone, Food is 30 of 150, which is 20.0%, leaving 120 for the rest.
    QTest::newRow("alone") << 0 << "Food"
                           << "0" << int(RecordPeriod::ShowAll)
                           << QStringList{"Other payout  120.00 | 80.0% | 120",
                                          "Food  30.00 | 20.0% | 30"};
    // With no records, both slices remain, each 0.00 and 0.0%.
    QTest::newRow("period without records")
        << 0 << "Food"
        << "1" << int(RecordPeriod::ShowToday)
        << QStringList{"Other payout  0.00 | 0.0% | 0", "Food  0.00 | 0.0% | 0"};
    // Salary is all of the income, so the rest is zero.
    QTest::newRow("on the income page")
        << 1 << "Salary"
        << "1" << int(RecordPeriod::ShowAll)
        << QStringList{"Other income  0.00 | 0.0% | 0", "Salary  500.00 | 100.0% | 500"};
}

void TestNavigationPanel::pieOfACategory()
{
    QFETCH(int, page);
    QFETCH(QString, category);
    QFETCH(QString, showChild);
    QFETCH(int, period);
    QFETCH(QStringList, slices);

    // The clock is fixed before anything is built, so the ShowToday row finds no records.
    FixedClock clock(2010, 6, 1);
    Books books;
    books.setLayout("1", "0", "1");
    Panel view(books);
    // The pie follows the tree of the page shown, whatever the other one holds.
    view.panel.FocusFirstNode();
    // Page 0 keeps Payout focused, so in the income row the hidden tree still holds a node while
    // the pie follows the shown page.
    view.pages->setCurrentIndex(page);
    TTreeList* tree = page == 0 ? view.first : view.second;
    tree->FocusRow(Panel::row(tree, category));
    view.panel.RedrawCharts(view.filter(period, showChild));
    QCOMPARE(view.slices(), slices);
}

void TestNavigationPanel::curveHasOnePointPerBookingDay()
{
    Books books;
    books.setLayout("1", "0", "1");
    Panel view(books);
    // The panel is made wider than the default 300 pixels.
    view.panel.resize(500, 700);  // room for three dates
    view.panel.FocusFirstNode();
    view.panel.RedrawCharts(view.filter());

    // One point per booking day, with x counting from 1: 30 + 12 = 42 on the first day, 8 on the
    // second (Salary's 500 is income and left out) and 100 on the third.
    QCOMPARE(view.curve()->points(),
             (QList<QPointF>{QPointF(1, 42), QPointF(2, 8), QPointF(3, 100)}));
    auto* dates = static_cast<QCategoryAxis*>(view.ctHistory->chart()->axes(Qt::Horizontal).at(0));
    QCOMPARE(dates->categoriesLabels(), (QStringList{"2008-03-02", "2008-03-05", "2008-03-09"}));
    // Each date is the middle of its stretch of the axis.
    QCOMPARE(dates->endValue("2008-03-05"), 2.5);
    QCOMPARE(dates->labelsPosition(), QCategoryAxis::AxisLabelsPositionCenter);
    QVERIFY(!view.ctHistory->chart()->legend()->isVisible());
    // The line is red and each point is blue.
    QCOMPARE(view.curve()->pen().color(), QColor(Qt::red));
    QVERIFY(view.curve()->pointsVisible());
    for (int point = 0; point < 3; ++point) {
        QCOMPARE(
            view.curve()->pointConfiguration(point).value(QXYSeries::PointConfiguration::Color),
            QVariant(QColor(Qt::blue)));
    }

    // A category's curve; then a period without records clears points and dates.
    view.first->FocusRow(Panel::row(view.first, "Travel"));
    // Travel with its subcategory: its Lunch 8 and its own 100, on two days.
    view.panel.RedrawCharts(view.filter(RecordPeriod::ShowAll, "1"));
    QCOMPARE(view.curve()->points(), (QList<QPointF>{QPointF(1, 8), QPointF(2, 100)}));
    QCOMPARE(dates->categoriesLabels(), (QStringList{"2008-03-05", "2008-03-09"}));
    // A clock later than any record empties the points and the date axis together.
    FixedClock clock(2010, 6, 1);
    view.panel.RedrawCharts(view.filter(RecordPeriod::ShowToday));
    QVERIFY(view.curve()->points().isEmpty());
    QVERIFY(dates->categoriesLabels().isEmpty());
}

void TestNavigationPanel::longCurveLabelsEvenlySpreadDays()
{
    Books books;
    books.setLayout("1", "0", "1");
    // Travel's Id, so the extra records below join that category.
    const QString travel = books.ledger.controller().GetTextValue(
        "select Id from EXPENSETYPE where cName='Travel'");
    // 3 booking days of the fixture and 27 more in April: 30 points.
    for (int day = 1; day <= 27; ++day) {
        // Each April day gets a record of 1.
        books.addRecord(travel, "1", QDate(2008, 4, day).toString(Qt::ISODate));
    }
    Panel view(books);
    view.panel.FocusFirstNode();
    view.panel.RedrawCharts(view.filter());

    // Three fixture days plus 27 new days give 30 points.
    QCOMPARE(view.curve()->points().size(), 30);
    // The history page is shown and events are processed so its chart has its real plot width.
    view.panel.SetActiveChartPage(NavigationPanel::HistoryPage);
    QCoreApplication::processEvents();
    auto* dates = static_cast<QCategoryAxis*>(view.ctHistory->chart()->axes(Qt::Horizontal).at(0));
    // As many labels as fit side by side, each in the middle of an equal stretch
    // of the axis that is wide enough for it.
    const QStringList labels = dates->categoriesLabels();
    // Fewer labels than points, but at least two.
    QVERIFY(labels.size() >= 2);
    QVERIFY(labels.size() < 30);
    QVERIFY(labels.first() > QStringLiteral("2008-03-01"));
    // Pixels per point are the plot width divided by the 30 points. Each label's stretch runs from
    // the previous label's end value, the first from the axis start.
    const double pixelsPerPoint = view.ctHistory->chart()->plotArea().width() / 30;
    const QFontMetricsF metrics(dates->labelsFont());
    double start = dates->startValue();
    for (int i = 0; i < labels.size(); ++i) {
        const double room = (dates->endValue(labels.at(i)) - start) * pixelsPerPoint;
        QVERIFY(room >= metrics.horizontalAdvance(labels.at(i)));
        // Labels follow date order.
        QVERIFY(i == 0 || labels.at(i) > labels.at(i - 1));
        start = dates->endValue(labels.at(i));
    }
    // A wider chart has room for more.
    view.panel.resize(500, 700);
    QCoreApplication::processEvents();
    // The wider panel shows more labels than the narrow one did.
    QVERIFY(dates->categoriesLabels().size() > labels.size());
}

void TestNavigationPanel::longPeriodCurveIsSummedPerMonth()
{
    Books books;
    books.setLayout("1", "0", "1");
    const QString travel = books.ledger.controller().GetTextValue(
        "select Id from EXPENSETYPE where cName='Travel'");
    // Records years apart stretch the span so the curve is summed per month: 150 in the fixture's
    // month, 2 + 3 = 5 in the next, 7 in the last.
    books.addRecord(travel, "2", "2009-01-05");
    books.addRecord(travel, "3", "2009-01-31");
    books.addRecord(travel, "7", "2017-12-01");
    Panel view(books);
    view.panel.resize(500, 700);
    view.panel.FocusFirstNode();
    view.panel.RedrawCharts(view.filter());

    QCOMPARE(view.curve()->points(), (QList<QPointF>{{1, 150}, {2, 5}, {3, 7}}));
    auto* dates = static_cast<QCategoryAxis*>(view.ctHistory->chart()->axes(Qt::Horizontal).at(0));
    // Month labels show year and month only.
    QCOMPARE(dates->categoriesLabels(), (QStringList{"2008-03", "2009-01", "2017-12"}));
}

// The charts draw themselves; they take the skin's colours from the panel.
void TestNavigationPanel::chartsFollowTheSkin()
{
    Books books;
    Panel view(books);
    // Lightness of a chart's background brush, from 0 to 255.
    const auto lightness = [](const QChartView* chart) {
        return chart->chart()->backgroundBrush().color().lightness();
    };
    // Without a style sheet the background is light.
    QVERIFY(lightness(view.ctMain) > 128);
    // The style sheet reaches the charts through style-change events, which processEvents
    // delivers.
    qApp->setStyleSheet("QWidget { background-color: #2b2d30; color: #e6e6e6; }");
    QCoreApplication::processEvents();
    QVERIFY(lightness(view.ctMain) < 128);
    QVERIFY(lightness(view.ctHistory) < 128);
    const auto* days = view.ctHistory->chart()->axes(Qt::Horizontal).at(0);
    // Axis labels become light against the dark background.
    QVERIFY(days->labelsBrush().color().lightness() > 128);
    // Clearing the sheet brings the light background back.
    qApp->setStyleSheet(QString());
    QCoreApplication::processEvents();
    QVERIFY(lightness(view.ctMain) > 128);
}

void TestNavigationPanel::failedRedrawKeepsTheCharts()
{
    Books books;
    books.setLayout("1", "0", "1");
    Panel view(books);
    view.panel.FocusFirstNode();
    view.panel.RedrawCharts(view.filter());
    // The charts as drawn before the failed redraw.
    const QStringList slices = view.slices();
    const QList<QPointF> points = view.curve()->points();

    // The pie of Food could still be read; the curve, which needs the dates, not.
    view.first->FocusRow(Panel::row(view.first, "Food"));
    // Renaming dDate makes every query on the record dates fail.
    books.ledger.exec("alter table EXPENSE rename column dDate to dDay");
    // RedrawCharts lets the QueryError reach the caller.
    QVERIFY_THROWS_EXCEPTION(QueryError, view.panel.RedrawCharts(view.filter()));
    // Neither chart changed, so the Food pie was not applied on its own.
    QCOMPARE(view.slices(), slices);
    QCOMPARE(view.curve()->points(), points);
}

void TestNavigationPanel::chartClicksAndZoom()
{
    Books books;
    books.setLayout("1", "0", "1");
    Panel view(books);
    view.panel.FocusFirstNode();
    view.panel.RedrawCharts(view.filter());
    QSignalSpy clicks(&view.panel, &NavigationPanel::chartClicked);
    // A single click is reported exactly once.
    QTest::mouseClick(view.ctMain->viewport(), Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);

    // The zoom window shows the pie with the names its small marks leave out.
    int zoomMode = -1;
    // zoomMode stays -1 and the marks stay empty if no zoom window appears.
    QStringList zoomedMarks;
    // A zero-delay timer runs inside the modal loop the double click starts. It reads the zoom
    // window's mode and pie marks, then closes the window.
    QTimer::singleShot(0, [&] {
        auto* zoom = qobject_cast<TfrmZoomChart*>(QApplication::activeModalWidget());
        if (zoom) {
            zoomMode = zoom->Mode();
            auto* pie = static_cast<QPieSeries*>(
                zoom->findChild<QChartView*>("ctZoomShow")->chart()->series().at(0));
            for (const QPieSlice* slice : pie->slices()) {
                // Line breaks in the marks become spaces for the comparison.
                zoomedMarks.append(QString(slice->label()).replace('\n', ' '));
            }
            zoom->close();
        }
    });
    // A late timer hides any modal window still open, so a window that never closes cannot stall
    // the test.
    QTimer::singleShot(10000, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->hide();
        }
    });
    QTest::mouseDClick(view.ctMain->viewport(), Qt::LeftButton);
    QCOMPARE(zoomMode, int(NavigationPanel::ZoomProportion));
    // The zoom's marks name every slice and show shares with two decimals.
    QCOMPARE(zoomedMarks, (QStringList{"Lunch<br>13.33%", "Food<br>20.00%", "Travel<br>66.67%"}));

    // The curve goes to the zoom window as a copy with room for more dates.
    QList<int> zoomModes;
    QList<QPointF> zoomedPoints;
    QStringList zoomedDates;
    // For the curve, a hook replaces the zoom window and records the mode, the points and the
    // dates.
    view.panel.ZoomChart = [&](int mode, const QChart* chart) {
        zoomModes.append(mode);
        zoomedPoints = static_cast<QLineSeries*>(chart->series().at(0))->points();
        zoomedDates = static_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).at(0))
                          ->categoriesLabels();
    };
    // The history page is shown before its view is double clicked.
    view.panel.SetActiveChartPage(NavigationPanel::HistoryPage);
    QTest::mouseDClick(view.ctHistory->viewport(), Qt::LeftButton);
    QCOMPARE(zoomModes, QList<int>{int(NavigationPanel::ZoomHistory)});
    QCOMPARE(zoomedPoints, view.curve()->points());
    // All three dates appear, although the panel is only 300 wide.
    QCOMPARE(zoomedDates, (QStringList{"2008-03-02", "2008-03-05", "2008-03-09"}));

    // Without a zoom window a double click is harmless.
    view.panel.ZoomChart = nullptr;
    // With the hook cleared the double click reaches no hook, so the count stays at one.
    QTest::mouseDClick(view.ctHistory->viewport(), Qt::LeftButton);
    QCOMPARE(zoomModes.size(), 1);
}

void TestNavigationPanel::textsAndChartArea()
{
    Books books;
    Panel view(books);
    QCOMPARE(view.panel.findChild<QGroupBox*>("gbLeftTop")->title(), QStringLiteral("Categories"));
    auto* charts = view.panel.findChild<QTabWidget*>("pcBottom");
    QCOMPARE(charts->tabText(0), QStringLiteral("Proportion"));
    QCOMPARE(charts->tabText(1), QStringLiteral("History"));
    // Both tab rows sit below their pages.
    QCOMPARE(charts->tabPosition(), QTabWidget::South);
    QCOMPARE(view.pages->tabPosition(), QTabWidget::South);
    QCOMPARE(view.ctMain->toolTip(), QStringLiteral("Double-click to enlarge the chart"));
    // The history chart shares the proportion chart's tool tip.
    QCOMPARE(view.ctHistory->toolTip(), view.ctMain->toolTip());

    // The only splitter; its second pane holds the charts.
    auto* splitter = view.panel.findChild<QSplitter*>();
    view.panel.SetChartAreaHeight(250);
    // The chart area height becomes the size of the splitter's second pane.
    QCOMPARE(splitter->sizes().at(1), 250);
    view.panel.SetChartsVisible(false);
    QVERIFY(!charts->isVisible());
    // Hiding the charts hides the splitter handle with them.
    QVERIFY(!splitter->handle(1)->isVisible());
    view.panel.SetChartsVisible(true);
    QVERIFY(charts->isVisible());
    QVERIFY(splitter->handle(1)->isVisible());

    view.panel.SetActiveChartPage(NavigationPanel::HistoryPage);
    // A page number out of range is ignored, and the history page stays active.
    view.panel.SetActiveChartPage(5);
    QCOMPARE(view.panel.ActiveChartPage(), int(NavigationPanel::HistoryPage));
}

namespace {

// A text as the user reads it: rich text is rendered, plain text shown as it stands.
QString readAs(const QString& text)
{
    // Qt::mightBeRichText guesses, so text that looks like markup is rendered and anything else
    // comes back unchanged.
    if (!Qt::mightBeRichText(text)) {
        return text;
    }
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// Every text the proportion chart's page shows: the chart's own texts and the
// lines of any list on the page.
QStringList shownOnScalePage(NavigationPanel& panel)
{
    QStringList texts;
    // Collects the text items in the proportion chart's scene, such as the slice marks.
    auto* view = panel.findChild<QChartView*>("ctMain");
    for (QGraphicsItem* item : view->scene()->items()) {
        if (auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item)) {
            texts.append(text->toPlainText());
        }
    }
    // Then collects every cell of every item view on the page, including the legend.
    for (const QAbstractItemView* list :
         panel.findChild<QWidget*>("tabScale")->findChildren<QAbstractItemView*>()) {
        const QAbstractItemModel* model = list->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                texts.append(model->index(row, column).data().toString());
            }
        }
    }
    return texts;
}

}  // namespace

// A category's name is the user's text: markup in it is shown, never obeyed.
void TestNavigationPanel::categoryNamesAreShownAsPlainText()
{
    // A name made of a bold tag and an image tag.
    const QString markup = QStringLiteral("<b>R</b><img src=\"x.png\">");
    Books books;
    books.setLayout("1", "0", "1");
    // The name gets its own category and record so that it becomes a slice.
    books.addRecord(books.addCategory("003", "1", markup), "50", "2008-03-04");
    Panel view(books);
    // A larger panel and chart area give the new slice room for its mark.
    view.panel.resize(500, 800);
    view.panel.SetChartAreaHeight(500);
    view.panel.FocusFirstNode();
    view.panel.RedrawCharts(view.filter());
    QCoreApplication::processEvents();

    // Shown as text, some entry begins with the literal markup; if the markup were obeyed, the
    // tags would be gone.
    const QStringList shown = shownOnScalePage(view.panel);
    QVERIFY2(std::any_of(shown.cbegin(), shown.cend(),
                         [&](const QString& text) { return text.startsWith(markup); }),
             qPrintable(shown.join(" | ")));

    QStringList tips;
    for (QPieSlice* slice : view.pie()->slices()) {
        // Emitting hovered directly shows the slice's tool tip without moving the mouse.
        emit view.pie()->hovered(slice, true);
        // The tip is rendered as the user would read it, so only a name shown as text reads back
        // with its tags.
        tips.append(readAs(QToolTip::text()));
    }
    QVERIFY2(std::any_of(tips.cbegin(), tips.cend(),
                         [&](const QString& tip) { return tip.startsWith(markup); }),
             qPrintable(tips.join(" | ")));
}

QTEST_MAIN(TestNavigationPanel)
#include "test_navigationpanel.moc"
