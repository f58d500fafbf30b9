// The tree list that every list and tree of the program uses, as a real widget
// driven headless: sorting rules, header clicks, records, colours and signals.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "core/money.h"
#include "core/ui/ttreelist.h"
#include "core/ui/windowhelpers.h"

namespace {

// Record type stored in rows as a QVariant; the Q_DECLARE_METATYPE below makes fromValue and
// value<Entry> work.
struct Entry {
    QString code;
    int amount = 0;
};

using Kind = TTreeList::SortKind;

// A shown list of one column of the given kind, one row per text, each row
// carrying its text as its record.
void fillOneColumn(TTreeList& list, Kind kind, const QStringList& texts)
{
    // A column is given as title, width, a flag and a sort kind; a row's text is also its record.
    list.SetColumns({{QStringLiteral("Value"), 120, true, kind}});
    for (const QString& text : texts) {
        list.AddRow({text}, text);
    }
}

QStringList columnTexts(const TTreeList& list, int column)
{
    QStringList texts;
    // AllRows is read in shown order, so the result compares directly with an expected sorted
    // list.
    for (const QModelIndex& row : list.AllRows()) {
        texts << list.Text(row, column);
    }
    return texts;
}

QStringList codes(const QVariantList& records)
{
    QStringList result;
    for (const QVariant& record : records) {
        // value<Entry> gives a default Entry, with an empty code, for a record of another type.
        result << record.value<Entry>().code;
    }
    return result;
}

void clickHeader(TTreeList& list, int column)
{
    QHeaderView* header = list.header();
    // sectionViewportPosition takes scrolling and moved sections into account, so the click lands
    // on the column asked for.
    const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
}

// A shown two-column list: a code and an amount, in this order of rows.
void fillEntries(TTreeList& list, const QList<Entry>& entries)
{
    list.SetColumns(
        {{QStringLiteral("Code"), 100}, {QStringLiteral("Amount"), 100, true, Kind::Money}});
    for (const Entry& entry : entries) {
        list.AddRow({entry.code, QString::number(entry.amount)}, QVariant::fromValue(entry));
    }
    // The list is shown and exposed so that mouse clicks on the header and rows hit real geometry.
    list.resize(400, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
}

}  // namespace

// Must stand at global scope, outside the anonymous namespace that defines Entry.
Q_DECLARE_METATYPE(Entry)

class TestTreeList : public QObject {
    Q_OBJECT
private slots:
    void columnKindsSortByTheirRules_data();
    void columnKindsSortByTheirRules();
    void sortValuesReplaceTheShownText();
    void headerClickSortsStablyAndTogglesTheDirection();
    void recordsComeBackForFocusSelectionAndSearch();
    void treeRowsExpandAndAreFound();
    void rowsCarryTheirTextColour();
    void batchAddedRowsMatchRowsAddedOneByOne();
    void mouseSignalsNameTheRowUnderTheMouse();
    void listLookKeepsSortingAndTheLastColumn();
};

void TestTreeList::columnKindsSortByTheirRules_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("ascending");

    // Words that differ only in case, added in mixed order.
    const QStringList fruit{"Banana", "apple", "banana", "Apple", "cherry"};
    // Case-sensitive: "banana" and "Banana" are not equal, so their order does not
    // depend on the order they were added in.
    QTest::newRow("text, dictionary order of the locale")
        << int(Kind::Text) << "en_US" << fruit
        << QStringList{"apple", "Apple", "banana", "Banana", "cherry"};
    // In the C locale all uppercase code points come before lowercase ones, so both capitalised
    // words lead.
    QTest::newRow("text, C locale compares code points")
        << int(Kind::Text) << "C" << fruit
        << QStringList{"Apple", "Banana", "apple", "banana", "cherry"};
    // Amounts compare as their "%20.2f" texts: right-aligned, so the padding decides
    // first and a minus sign sorts before a digit of the same width.
    QTest::newRow("money as padded texts")
        << int(Kind::Money) << "C" << QStringList{"10", "-5", "5.5", "-15", "100", "9.99"}
        << QStringList{"5.5", "9.99", "-5", "10", "-15", "100"};
    // Without minus signs, more padding means fewer digits, so the padded order is the value
    // order: "0.00" and "2.50" have four characters, "10.00" five, and "100.00" and "100.01" six.
    QTest::newRow("money, non-negative amounts by value")
        << int(Kind::Money) << "en_US" << QStringList{"10", "2.5", "100.01", "100", "0"}
        << QStringList{"0", "2.5", "10", "100", "100.01"};
    // Number columns compare values, so "9.5" falls between "9" and "10" and "100" comes last,
    // unlike text order.
    QTest::newRow("number by value")
        << int(Kind::Number) << "C" << QStringList{"10", "9", "-1", "100", "9.5"}
        << QStringList{"-1", "9", "9.5", "10", "100"};
}

void TestTreeList::columnKindsSortByTheirRules()
{
    QFETCH(int, kind);
    QFETCH(QString, locale);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, ascending);
    TTreeList list;
    // The list's locale decides how text compares, as the en_US and C rows show.
    list.setLocale(QLocale(locale));
    fillOneColumn(list, Kind(kind), texts);

    list.SortRows(0, Qt::AscendingOrder);
    QCOMPARE(columnTexts(list, 0), ascending);
    list.SortRows(0, Qt::DescendingOrder);
    // Descending must be the exact reverse of ascending, which holds only because no two texts in
    // any row compare equal.
    std::reverse(ascending.begin(), ascending.end());
    QCOMPARE(columnTexts(list, 0), ascending);
}

void TestTreeList::sortValuesReplaceTheShownText()
{
    TTreeList list;
    list.SetColumns(
        {{QStringLiteral("Month")}, {QStringLiteral("Amount"), 100, true, Kind::Money}});
    // Months shown with two digits sort by their "%2d" text; amounts shown with
    // grouping sort by the amount itself.
    const QList<std::tuple<QString, QString, Money>> rows{
        {"10", "1,000.00", Money::fromCents(100000)},
        {"03", "250.00", Money::fromCents(25000)},
        {"12", "2,000.50", Money::fromCents(200050)},
    };
    for (const auto& [month, amount, value] : rows) {
        const QModelIndex row = list.AddRow({month, amount});
        // "%2d" of 3 is " 3", so the sort texts " 3", "10" and "12" order the months while the
        // shown "03" stays.
        list.SetSortValue(row, 0, QString::asprintf("%2d", month.toInt()));
        // Sorting by cents puts 200050 before 100000 and 25000, whereas as text "250.00" would
        // beat "2,000.50", because "," sorts before "5".
        list.SetSortValue(row, 1, QVariant::fromValue(value));
    }
    list.SortRows(0, Qt::AscendingOrder);
    QCOMPARE(columnTexts(list, 0), (QStringList{"03", "10", "12"}));
    list.SortRows(1, Qt::DescendingOrder);
    QCOMPARE(columnTexts(list, 1), (QStringList{"2,000.50", "1,000.00", "250.00"}));
}

void TestTreeList::headerClickSortsStablyAndTogglesTheDirection()
{
    TTreeList list;
    fillEntries(list, {{"b", 1}, {"a", 2}, {"b", 3}, {"a", 4}});
    // Row 2 is the third row added: code b, amount 3.
    list.FocusRow(list.Row(2));  // b3

    clickHeader(list, 0);
    QCOMPARE(list.SortColumn(), 0);
    QCOMPARE(list.SortDirection(), Qt::AscendingOrder);
    // A stable ascending sort on code keeps each code's rows in added order: the a rows (2, 4),
    // then the b rows (1, 3).
    QCOMPARE(columnTexts(list, 1), (QStringList{"2", "4", "1", "3"}));
    QCOMPARE(list.FocusedRecord().value<Entry>().amount, 3);  // the focus moves with its row

    clickHeader(list, 0);
    QCOMPARE(list.SortDirection(), Qt::DescendingOrder);
    // Descending is stable too (1 before 3, 2 before 4), so it is not the reverse of the ascending
    // order.
    QCOMPARE(columnTexts(list, 1), (QStringList{"1", "3", "2", "4"}));
    QCOMPARE(list.header()->sortIndicatorSection(), 0);
    QCOMPARE(list.header()->sortIndicatorOrder(), Qt::DescendingOrder);

    clickHeader(list, 1);  // a new sort column starts ascending
    QCOMPARE(list.SortColumn(), 1);
    QCOMPARE(list.SortDirection(), Qt::AscendingOrder);
    QCOMPARE(columnTexts(list, 1), (QStringList{"1", "2", "3", "4"}));

    // Coming back from another column starts ascending again, not from the column's last
    // direction.
    clickHeader(list, 0);  // back to the first column: ascending again
    QCOMPARE(list.SortDirection(), Qt::AscendingOrder);
    QCOMPARE(columnTexts(list, 1), (QStringList{"2", "4", "1", "3"}));

    // With header sorting off, a click changes neither the sort column nor the rows.
    list.SetHeaderClickSorting(false);
    clickHeader(list, 1);
    QCOMPARE(list.SortColumn(), 0);
    QCOMPARE(columnTexts(list, 1), (QStringList{"2", "4", "1", "3"}));
}

void TestTreeList::recordsComeBackForFocusSelectionAndSearch()
{
    TTreeList list;
    fillEntries(list, {{"c", 30}, {"a", 10}, {"b", 20}});
    // The list style gives extended selection, which the Ctrl+click below relies on.
    WindowHelpers::SetTreeStyle(&list, true, false, false, true);

    const QModelIndex b =
        list.FindRow([](const QVariant& r) { return r.value<Entry>().code == "b"; });
    QVERIFY(b.isValid());
    // Focusing also selects the row, as the selected records show.
    list.FocusRow(b);
    QCOMPARE(list.FocusedRecord().value<Entry>().amount, 20);
    QCOMPARE(codes(list.SelectedRecords()), QStringList{"b"});

    // Selected with the mouse in another order: the records come in the order shown.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list.visualRect(list.Row(0)).center());
    // c comes before b because records follow the shown order, not the order they were selected
    // in.
    QCOMPARE(codes(list.SelectedRecords()), (QStringList{"c", "b"}));
    QCOMPARE(list.FocusedRecord().value<Entry>().code, QStringLiteral("c"));

    QVERIFY(
        !list.FindRow([](const QVariant& r) { return r.value<Entry>().code == "z"; }).isValid());

    // The spy is made right before Clear, so only Clear's signals are counted.
    QSignalSpy focus(&list, &TTreeList::focusChanged);
    list.Clear();
    QVERIFY(list.IsEmpty());
    QCOMPARE(list.ColumnCount(), 2);  // the columns stay
    QVERIFY(!list.FocusedRecord().isValid());
    // Clear emits focusChanged once, with an invalid index.
    QCOMPARE(focus.count(), 1);
    QVERIFY(!focus.at(0).at(0).value<QModelIndex>().isValid());
}

void TestTreeList::treeRowsExpandAndAreFound()
{
    TTreeList tree;
    tree.SetColumns({{QStringLiteral("Name")}});
    const QModelIndex payout = tree.AddRow({"Payout"}, QVariant::fromValue(Entry{"1", 0}));
    // The index AddRow returns serves as the parent of the next row, building Payout > Food >
    // Fruit.
    const QModelIndex food = tree.AddRow({"Food"}, QVariant::fromValue(Entry{"001", 0}), payout);
    tree.AddRow({"Fruit"}, QVariant::fromValue(Entry{"001001", 0}), food);
    tree.AddRow({"Income"}, QVariant::fromValue(Entry{"0", 0}));
    // RowCount counts top-level rows only: Payout and Income.
    QCOMPARE(tree.RowCount(), 2);

    const QModelIndex fruit =
        tree.FindRow([](const QVariant& r) { return r.value<Entry>().code == "001001"; });
    QCOMPARE(tree.Text(fruit, 0), QStringLiteral("Fruit"));
    // Level counts ancestors: Fruit under Food under Payout is 2, and a top-level row is 0.
    QCOMPARE(tree.Level(fruit), 2);
    QCOMPARE(tree.Level(tree.Row(1)), 0);

    QVERIFY(!tree.IsFullyExpanded());
    tree.FocusRow(fruit);  // focusing a row opens its parents
    QVERIFY(tree.isExpanded(tree.Row(0)));
    QVERIFY(tree.IsFullyExpanded());
    // Row(0, Row(0)) is Food; collapsing it leaves Payout open but the tree no longer fully
    // expanded.
    tree.collapse(tree.Row(0, tree.Row(0)));
    QVERIFY(!tree.IsFullyExpanded());  // one closed branch is enough
    // The toggle expands everything when any branch is closed, and collapses everything when all
    // are open.
    tree.ToggleFullExpansion();
    QVERIFY(tree.IsFullyExpanded());
    tree.ToggleFullExpansion();
    QVERIFY(!tree.isExpanded(tree.Row(0)));
}

void TestTreeList::rowsCarryTheirTextColour()
{
    TTreeList list;
    fillEntries(list, {{"a", 100}, {"b", 101}});
    const QModelIndex over = list.Row(1);
    // The colour is set on every column of the row, as the loop below checks.
    list.SetRowTextColor(over, Qt::red);
    QCOMPARE(list.RowTextColor(over), QColor(Qt::red));
    for (int column = 0; column < list.ColumnCount(); ++column) {
        const QModelIndex cell = over.siblingAtColumn(column);
        QCOMPARE(cell.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    }
    // A row never coloured reads back an invalid colour.
    QVERIFY(!list.RowTextColor(list.Row(0)).isValid());

    // Sorting by amount, descending, moves 101 to the top, and its red goes with it.
    list.SortRows(1, Qt::DescendingOrder);  // the colour travels with its row
    QCOMPARE(list.RowTextColor(list.Row(0)), QColor(Qt::red));

    // An invalid colour clears the foreground role rather than storing an empty brush.
    list.SetRowTextColor(list.Row(0), QColor());
    QVERIFY(!list.Row(0).siblingAtColumn(1).data(Qt::ForegroundRole).isValid());
}

void TestTreeList::mouseSignalsNameTheRowUnderTheMouse()
{
    TTreeList list;
    fillEntries(list, {{"a", 1}, {"b", 2}});
    QSignalSpy right(&list, &TTreeList::rightButtonReleased);
    QSignalSpy doubleClick(&list, &TTreeList::rowDoubleClicked);
    // Both signals carry the row's index as their first argument, which the checks below turn back
    // into records.
    const QPoint onB = list.visualRect(list.Row(1)).center();

    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, onB);
    QCOMPARE(right.count(), 1);
    QCOMPARE(list.Record(right.at(0).at(0).value<QModelIndex>()).value<Entry>().code,
             QStringLiteral("b"));

    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, onB);
    QCOMPARE(doubleClick.count(), 1);
    QCOMPARE(list.Record(doubleClick.at(0).at(0).value<QModelIndex>()).value<Entry>().code,
             QStringLiteral("b"));

    // A point near the bottom of the 300-pixel list lies below both rows; the signal is still
    // emitted, with an invalid index.
    QTest::mouseClick(list.viewport(), Qt::RightButton, {},
                      QPoint(5, list.viewport()->height() - 5));
    QCOMPARE(right.count(), 2);
    QVERIFY(!right.at(1).at(0).value<QModelIndex>().isValid());
}

void TestTreeList::listLookKeepsSortingAndTheLastColumn()
{
    TTreeList list;
    fillEntries(list, {{"b", 1}, {"a", 2}});
    WindowHelpers::SetTreeStyle(&list, true, false, false, true);
    // After SetTreeStyle no sort indicator is shown, or none is set yet.
    QVERIFY(!list.header()->isSortIndicatorShown() || list.header()->sortIndicatorSection() == -1);
    // Header clicks still sort under the list style.
    clickHeader(list, 0);
    QCOMPARE(columnTexts(list, 0), (QStringList{"a", "b"}));

    // The header menu offers every column; hiding reaches the list, and the last
    // shown column cannot be hidden.
    list.SetColumnVisible(1, false);
    QVERIFY(!list.IsColumnVisible(1));
    QStringList offered;
    QList<bool> enabled;
    // The timer fires while the header menu is up, so the test expects the emit below to block
    // until the menu closes.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* action : menu->actions()) {
            offered << action->text();
            enabled << action->isEnabled();
        }
        // Actions follow column order, so the second one shows Amount again.
        menu->actions().at(1)->trigger();  // show the amount again
        menu->close();
    });
    emit list.header()->customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(offered, (QStringList{"Code", "Amount"}));
    // Code's action is disabled because Code is the only column shown while Amount is hidden.
    QCOMPARE(enabled, (QList<bool>{false, true}));
    QVERIFY(list.IsColumnVisible(1));
}


// A batch fill must leave the same rows as AddRow and SetRowTextColor would, after
// any rows already there, and the view must see every one of them.
void TestTreeList::batchAddedRowsMatchRowsAddedOneByOne()
{
    TTreeList list;
    list.SetColumns({{QStringLiteral("A")}, {QStringLiteral("B")}, {QStringLiteral("C")}});
    list.AddRow({QStringLiteral("first"), QStringLiteral("1")}, QStringLiteral("r0"));
    // The spy is made after the first row so only the batch's insertions are counted.
    QSignalSpy inserted(list.model(), &QAbstractItemModel::rowsInserted);
    // Each batch entry gives texts, a record and a colour; texts that are left out give empty
    // cells, and an invalid colour gives no colour.
    list.AddRows({{{QStringLiteral("x"), QStringLiteral("2"), QStringLiteral("p")},
                   QStringLiteral("r1"),
                   QColor(Qt::red)},
                  {{QStringLiteral("y")}, QStringLiteral("r2"), QColor()}});
    // The whole batch comes as a single rowsInserted signal, not one per row.
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(list.RowCount(), 3);
    QCOMPARE(list.model()->rowCount(), 3);
    const QModelIndex second = list.Row(1);
    QCOMPARE(list.Text(second, 0), QStringLiteral("x"));
    QCOMPARE(list.Text(second, 2), QStringLiteral("p"));
    QCOMPARE(list.Record(second).toString(), QStringLiteral("r1"));
    QCOMPARE(list.RowTextColor(second), QColor(Qt::red));
    QCOMPARE(list.model()->data(second.siblingAtColumn(2), Qt::ForegroundRole)
                 .value<QBrush>()
                 .color(),
             QColor(Qt::red));
    const QModelIndex third = list.Row(2);
    QCOMPARE(list.Text(third, 0), QStringLiteral("y"));
    QCOMPARE(list.Text(third, 1), QString());
    QVERIFY(!list.RowTextColor(third).isValid());
    QCOMPARE(list.Record(list.Row(0)).toString(), QStringLiteral("r0"));
    // Rows added in a batch are not editable.
    QVERIFY(!(list.model()->flags(third) & Qt::ItemIsEditable));
    // Descending on column A puts "y" before "x" and "first", and the record r2 goes with its row.
    list.SortRows(0, Qt::DescendingOrder);
    QCOMPARE(list.Text(list.Row(0), 0), QStringLiteral("y"));
    QCOMPARE(list.Record(list.Row(0)).toString(), QStringLiteral("r2"));
}

QTEST_MAIN(TestTreeList)
#include "test_treelist.moc"
