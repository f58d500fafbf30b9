// The custom query window, driven headless as a user does over a real ledger:
// conditions typed and chosen with the keys, Enter running the query, the user
// tabs, red lines, changing and deleting in place, print and export, the
// remembered conditions and Reset.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "biffsheet.h"
#include "core/systemcontroller.h"
#include "core/ui/ttreelist.h"
#include "csvsheet.h"
#include "ledger/texpensetypeinfo.h"
#include "ledger/ui/recordlistview.h"
#include "stats/customquerymemory.h"
#include "stats/reportpresenter.h"
#include "stats/support/querybooks.h"
#include "stats/ui/tfrmcustomquery.h"
#include "support/fixedclock.h"
#include "support/shownform.h"
#include "xlsxsheet.h"

namespace {

// A remark with a percent sign and an apostrophe, characters special in SQL LIKE patterns and
// string literals. It is expected among the remarks of the query books.
const QString lunch = QStringLiteral("50% off at O'Brien's");

// Acts on the modal dialog that the next exec() opens, once it runs; hides it
// after a while should the action leave it open.
void whenModal(const std::function<void(QWidget*)>& act)
{
    // A zero-delay timer fires only once the event loop runs, which happens inside the dialog's
    // exec(), so the active modal widget is then that dialog.
    QTimer::singleShot(0, [act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            act(modal);
        }
    });
    // Fallback that hides any modal left open after ten seconds, so a blocked exec() returns
    // instead of hanging the test run.
    QTimer::singleShot(10000, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->hide();
        }
    });
}

// Keeps what the print command hands to the report window.
struct RecordingPresenter : ReportPresenter {
    // Records each call and shows nothing; statements and titles keep matching positions.
    void ShowRecordReport(const SqlCondition& statement, const QString& title) override
    {
        statements.append(statement);
        titles.append(title);
    }
    QList<SqlCondition> statements;
    QStringList titles;
};

// The window over the query books, shown and active.
struct Shown : ShownForm<TfrmCustomQuery> {
    // The window is created over the books' controller; books is held by reference and must
    // outlive the window.
    explicit Shown(QueryBooks& books)
        : ShownForm(TfrmBaseForm::Create<TfrmCustomQuery>(books.c)), books(books)
    {
    }

    RecordListView* list() const { return get<RecordListView>("vtMain"); }
    // Texts of one column in display order, so sorting by a header shows up in the result.
    QStringList column(int column) const
    {
        QStringList texts;
        for (const QModelIndex& row : list()->AllRows()) {
            texts << list()->Text(row, column);
        }
        return texts;
    }
    // Column 5 holds the remark, which tests use to identify lines.
    QStringList remarks() const { return column(5); }
    // The two status panels: the record count, then the totals.
    QStringList status() const
    {
        return {get<QLabel>("sbMainPanel0")->text(), get<QLabel>("sbMainPanel1")->text()};
    }
    // Picks a combo box's item with the arrow keys, from no choice.
    void choose(const char* combo, int position) const
    {
        auto* box = get<QComboBox>(combo);
        box->setFocus();
        for (int i = 0; i <= position; ++i) {
            QTest::keyClick(box, Qt::Key_Down);
        }
    }
    // Selects all and deletes before typing, so earlier text never mixes with the new text.
    void type(const char* editor, const QString& text) const
    {
        auto* edit = get<QLineEdit>(editor);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    // Focuses the control first so Return reaches it as the user's Enter would.
    void enterIn(const char* control) const
    {
        get<QWidget>(control)->setFocus();
        QTest::keyClick(get<QWidget>(control), Qt::Key_Return);
    }
    void clickHead(int column) const
    {
        QHeaderView* header = list()->header();
        // Clicks 10 pixels into the section from its left edge, at mid-height of the header.
        const QPoint head(header->sectionViewportPosition(column) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, head);
    }
    void clickTab(int index) const
    {
        auto* tabs = get<QTabBar>("tcMain");
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }
    // Returns the first row whose remark matches, or an invalid index, which tests use to check
    // that a line has gone.
    QModelIndex rowOf(const QString& remark) const
    {
        for (const QModelIndex& row : list()->AllRows()) {
            if (list()->Text(row, 5) == remark) {
                return row;
            }
        }
        return QModelIndex();
    }
    // A single click selects the line; with twice set, a double click follows at the same point.
    void clickLine(const QString& remark, bool twice = false) const
    {
        const QPoint at = list()->visualRect(rowOf(remark)).center();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
        if (twice) {
            QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
        }
    }

    QueryBooks& books;
};

}  // namespace

class TestCustomQueryWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and clears admin's remembered conditions, so one test's choices never
    // carry into the next.
    void init() { CustomQueryMemory::ForThisRun().Forget("admin"); }
    void enterInAConditionRunsTheQuery();
    void aDateTickedWithoutComparisonEndsCleared();
    void theCategoryComesFromTheSelectionDialog();
    void tabsChooseTheUserAndTheAdministratorSeesAll();
    void linesAboveTheHighlightAmountAreRed();
    void linesAreChangedAndDeletedInPlace();
    void printAndExportHandOnTheResult();
    void badInputIsToldAndTheListKept();
    void conditionsAreRememberedUntilReset();
};

void TestCustomQueryWindow::enterInAConditionRunsTheQuery()
{
    QueryBooks books;
    Shown w(books);
    // Focus starts on the Query button, and the second amount stays hidden until a range
    // comparison is chosen.
    QCOMPARE(w.form->focusWidget(), w.get<QWidget>("btnQuery"));
    QVERIFY(!w.get<QWidget>("edtMoney2")->isVisible());

    w.choose("cbInOrPayOut", 1);  // payout
    w.choose("cbMoney", 6);       // between
    QVERIFY(w.get<QWidget>("edtMoney2")->isVisible());
    QVERIFY(w.get<QWidget>("lbTwoMoney")->isVisible());
    w.type("edtMoney", "100");
    w.type("edtMoney2", "200");
    w.enterIn("edtMoney2");
    // Both bounds count: 200 + 150 + 100 gives the total of 450.
    QCOMPARE(w.remarks(), QStringList({"rent_march", lunch, "groceries"}));
    QCOMPARE(w.column(0), QStringList(3, "Payout"));
    QCOMPARE(w.status(), QStringList({"Records: 3", "Total: 450"}));
    // A click on the amount head orders by it, turning the direction each time.
    w.clickHead(3);
    QCOMPARE(w.column(3), QStringList({"200.00", "150.00", "100.00"}));
    w.clickHead(3);
    QCOMPARE(w.column(3), QStringList({"100.00", "150.00", "200.00"}));

    // Any condition runs it: a remark, with Enter.
    w.type("edtRemark", "  groc ");
    w.enterIn("edtRemark");
    QCOMPARE(w.remarks(), QStringList{"groceries"});
    // Another comparison hides the second amount.
    QTest::keyClick(w.get<QComboBox>("cbMoney"), Qt::Key_Up);
    QVERIFY(!w.get<QWidget>("edtMoney2")->isVisible());
}

void TestCustomQueryWindow::aDateTickedWithoutComparisonEndsCleared()
{
    QueryBooks books;
    Shown w(books);
    auto* ticked = w.get<QCheckBox>("ckbInputDate");
    auto* comparison = w.get<QComboBox>("cbDate");
    // The comparison stays disabled until the date box is ticked with Space.
    QVERIFY(!comparison->isEnabled());
    ticked->setFocus();
    QTest::keyClick(ticked, Qt::Key_Space);
    QVERIFY(comparison->isEnabled());
    w.choose("cbDate", 4);  // between
    QVERIFY(w.get<QWidget>("dtpInputDate2")->isVisible());
    // Clearing the box clears the comparison and hides the second date.
    ticked->setFocus();
    QTest::keyClick(ticked, Qt::Key_Space);
    // Unticking resets the comparison to no choice (index -1).
    QCOMPARE(comparison->currentIndex(), -1);
    QVERIFY(!comparison->isEnabled());
    QVERIFY(!w.get<QWidget>("dtpInputDate2")->isVisible());

    // Ticks the box again but leaves the comparison unchosen. Enter then runs an unfiltered query
    // over all six of admin's records and ends with the box cleared.
    QTest::keyClick(ticked, Qt::Key_Space);
    w.enterIn("ckbInputDate");
    QCOMPARE(w.remarks().size(), 6);
    QVERIFY(!ticked->isChecked());
    QVERIFY(!comparison->isEnabled());
}

void TestCustomQueryWindow::theCategoryComesFromTheSelectionDialog()
{
    QueryBooks books;
    Shown w(books);
    auto* category = w.get<QLineEdit>("edtExpenseType");
    // The category box shows a hint whose text depends on the chosen kind.
    QCOMPARE(category->text(), books.c.Text("MainForm", "DoubleClickToSelectIPType"));
    w.choose("cbInOrPayOut", 1);
    QCOMPARE(category->text(), books.c.Text("MainForm", "DoubleClickToSelectPayoutType"));

    // Registered before the double click, because the double click opens the selection dialog
    // through exec(). The callback focuses the Food row and presses Return to pick it.
    whenModal([&](QWidget* modal) {
        auto* tree = modal->findChild<TTreeList*>("vtMain");
        tree->FocusRow(tree->FindRow([](const QVariant& node) {
            return node.value<TExpenseTypeInfo>().cName == QLatin1String("Food");
        }));
        QTest::keyClick(tree, Qt::Key_Return);
    });
    QTest::mouseDClick(category, Qt::LeftButton);
    QCOMPARE(category->text(), QStringLiteral("Food"));
    w.enterIn("edtExpenseType");
    QCOMPARE(w.remarks(), QStringList({lunch, "cake", "groceries"}));

    // Another kind drops the category and asks for one of its own.
    QTest::keyClick(w.get<QComboBox>("cbInOrPayOut"), Qt::Key_Up);
    QCOMPARE(category->text(), books.c.Text("MainForm", "DoubleClickToSelectIncomeType"));
    w.enterIn("cbInOrPayOut");
    QCOMPARE(w.remarks(), QStringList({"Bonus", "March pay"}));
}

void TestCustomQueryWindow::tabsChooseTheUserAndTheAdministratorSeesAll()
{
    QueryBooks books;
    // Logs in again after renaming admin so the window reads the new name for the first tab.
    books.ledger.exec("update USERS set cName='Adam' where cUserName='admin'");
    books.ledger.logIn("admin");
    {
        Shown w(books);
        auto* tabs = w.get<QTabBar>("tcMain");
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Adam"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Eve"));
        QCOMPARE(tabs->tabText(2), books.c.Text("CustomQueryForm", "AllData"));
        // The second user's tab shows only his single record. The All data tab adds it to admin's
        // six, making seven.
        w.clickTab(1);
        QCOMPARE(w.remarks(), QStringList{"eve's book"});
        QCOMPARE(w.get<QComboBox>("cbMoneyType")->itemText(0), QStringLiteral("Purse"));
        w.clickTab(2);
        QCOMPARE(w.remarks().size(), 7);
        QCOMPARE(w.get<QComboBox>("cbMoneyType")->itemText(0), QStringLiteral("Purse"));
    }
    // Without grants a user who is no administrator has no tabs: his own records only.
    books.ledger.logIn("eve");
    Shown eve(books);
    QCOMPARE(eve.get<QTabBar>("tcMain")->count(), 0);
    eve.click("btnQuery");
    QCOMPARE(eve.remarks(), QStringList{"eve's book"});
}

void TestCustomQueryWindow::linesAboveTheHighlightAmountAreRed()
{
    QueryBooks books;
    for (const char* threshold : {"150", "0"}) {
        // Logs in again after each update so the new threshold is read. A threshold of 0 turns red
        // lines off entirely.
        books.ledger.exec("update OPTIONS set HighLightValue=? where cUserName='admin'",
                          {QString::fromLatin1(threshold)});
        books.ledger.logIn("admin");
        Shown w(books);
        w.click("btnQuery");
        QStringList red;
        for (const QModelIndex& row : w.list()->AllRows()) {
            if (w.list()->RowTextColor(row) == QColor(Qt::red)) {
                red << w.list()->Text(row, 5);
            }
        }
        QCOMPARE(red, QString::fromLatin1(threshold) == "150"
                          ? QStringList({"March pay", "rent_march", "cake"})
                          : QStringList());
    }
}

void TestCustomQueryWindow::linesAreChangedAndDeletedInPlace()
{
    QueryBooks books;
    Shown w(books);
    // Counts the controller's refresh requests: one per change or deletion made in the window.
    QSignalSpy refreshes(&books.c, &TSystemController::mainRefreshRequested);
    w.click("btnQuery");

    // The double click opens the edit dialog. The amount is replaced by 175 and saved, and the
    // line shows the new amount without a new query.
    whenModal([](QWidget* modal) {
        auto* amount = modal->findChild<QLineEdit*>("edtMoney");
        QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(amount, "175");
        QTest::mouseClick(modal->findChild<QPushButton*>("btnSave"), Qt::LeftButton);
    });
    w.clickLine("groceries", true);
    QCOMPARE(w.list()->Text(w.rowOf("groceries"), 3), QStringLiteral("175.00"));
    QCOMPARE(refreshes.size(), 1);

    // No keeps the line; Yes deletes it, and the totals follow the lines left.
    w.clickLine("cake");
    // No answer is queued, so the confirmation is answered No and the line stays.
    QTest::keyClick(w.list(), Qt::Key_Delete);
    QVERIFY(w.rowOf("cake").isValid());
    books.ledger.prompter().answerNext(true);
    QTest::keyClick(w.list(), Qt::Key_Delete);
    QVERIFY(!w.rowOf("cake").isValid());
    QCOMPARE(books.c.GetIntValue("select count(*) from EXPENSE where cRemark='cake'"), 0);
    // The payouts left, 200 + 100 + 175, give 475, and the balance is 1099.99 − 475 = 624.99.
    QCOMPARE(w.status(),
             QStringList({"Records: 5", "Income: 1099.99   Payout: 475   Balance: 624.99"}));
    QCOMPARE(refreshes.size(), 2);

    // Another user's line asks about his ledger too; No leaves it in place.
    w.clickTab(2);
    w.clickLine("eve's book");
    books.ledger.prompter().clear();
    // Only the first prompt, the delete confirmation, is answered Yes. The second prompt, about
    // another user's ledger, gets No, so the record stays in the list and in the database.
    books.ledger.prompter().answerNext(true);
    QTest::keyClick(w.list(), Qt::Key_Delete);
    QCOMPARE(books.ledger.prompter().texts(),
             QStringList({books.c.SystemMessage("Main_mmDeleteClick_ConfirmDelete"),
                          books.c.SystemMessage("Main_btnOKClick_NotIsCurrentUser")}));
    QVERIFY(w.rowOf("eve's book").isValid());
    QCOMPARE(books.c.GetIntValue("select count(*) from EXPENSE where cUserName='eve'"), 1);
}

void TestCustomQueryWindow::printAndExportHandOnTheResult()
{
    QueryBooks books;
    RecordingPresenter presenter;
    books.c.SetReportPresenter(&presenter);
    Shown w(books);
    // Nothing run yet: nothing to print or export.
    w.click("btnPrint");
    w.click("btnExport");
    QVERIFY(presenter.statements.isEmpty());
    QVERIFY(books.ledger.prompter().shown().isEmpty());

    w.choose("cbInOrPayOut", 1);
    w.enterIn("cbInOrPayOut");
    w.click("btnPrint");
    QCOMPARE(presenter.titles, QStringList{QString()});
    // Running the handed statement with its values reproduces the listed payouts in the same
    // order.
    auto printed =
        books.c.GetQuery(presenter.statements.first().sql, presenter.statements.first().values);
    QStringList printedRemarks;
    while (printed->next()) {
        printedRemarks << printed->value("cRemark").toString();
    }
    QCOMPARE(printedRemarks, QStringList({"rent_march", lunch, "cake", "groceries"}));

    QTemporaryDir dir;
    // A name without an extension is saved as .xls; the other two names choose their format by
    // extension.
    for (const char* name : {"payouts", "payouts.xlsx", "payouts.csv"}) {
        books.ledger.prompter().setNextFileName(dir.filePath(name));
        w.click("btnExport");
    }
    BiffSheet xls;
    QVERIFY(xls.ReadFile(dir.filePath("payouts.xls")));
    QCOMPARE(xls.LastRow(), 4);
    QCOMPARE(xls.Text(2, 5), lunch);
    XlsxSheet xlsx;
    QVERIFY(xlsx.ReadFile(dir.filePath("payouts.xlsx")));
    QCOMPARE(xlsx.LastRow(), 4);
    CsvSheet csv;
    QVERIFY(csv.ReadFile(dir.filePath("payouts.csv")));
    // Five CSV rows: a header and the four payouts, so the third payout (cake) is at index 3.
    QCOMPARE(csv.rows.size(), 5);
    QCOMPARE(csv.rows.at(3),
             QStringList({"Payout", "Food", "Cash", "250.50", "2008-03-04", "cake"}));
    QVERIFY(books.ledger.prompter().shown().isEmpty());
    // Unset before the presenter is destroyed, which happens before books, so the controller keeps
    // no dangling pointer.
    books.c.SetReportPresenter(nullptr);
}

void TestCustomQueryWindow::badInputIsToldAndTheListKept()
{
    QueryBooks books;
    Shown w(books);
    w.click("btnQuery");
    w.choose("cbMoney", 6);
    w.type("edtMoney", "200");
    w.type("edtMoney2", "100");
    // Reversed bounds are told through the prompter. The query is not run, and the earlier six
    // lines and the buttons stay as they were.
    w.enterIn("edtMoney2");
    QCOMPARE(books.ledger.prompter().texts(),
             QStringList{books.c.Text("CustomQueryForm", "MoneyRangeReversed")});
    QCOMPARE(w.remarks().size(), 6);
    QVERIFY(w.get<QPushButton>("btnQuery")->isEnabled());
    QVERIFY(w.get<QPushButton>("btnExport")->isEnabled());
}

void TestCustomQueryWindow::conditionsAreRememberedUntilReset()
{
    QueryBooks books;
    FixedClock clock(2008, 3, 20);
    {
        Shown w(books);
        w.choose("cbInOrPayOut", 1);
        w.choose("cbMoney", 0);
        w.type("edtMoney", "120");
        w.type("edtRemark", "cake");
        w.clickTab(1);
    }
    Shown w(books);
    QCOMPARE(w.get<QComboBox>("cbInOrPayOut")->currentIndex(), 1);
    QCOMPARE(w.get<QComboBox>("cbMoney")->currentIndex(), 0);
    QCOMPARE(w.get<QLineEdit>("edtRemark")->text(), QStringLiteral("cake"));
    QCOMPARE(w.get<QTabBar>("tcMain")->currentIndex(), 1);
    w.click("btnQuery");
    // No record of the second user matches payout, the amount and "cake".
    QCOMPARE(w.remarks(), QStringList{});  // eve's tab

    // Reset clears every condition, selects the first tab, sets the date to the clock's today, and
    // empties the list and status panels. A new query then lists all six of admin's records.
    w.click("btnReset");
    QCOMPARE(w.get<QComboBox>("cbInOrPayOut")->currentIndex(), -1);
    QCOMPARE(w.get<QComboBox>("cbMoney")->currentIndex(), -1);
    QVERIFY(w.get<QLineEdit>("edtMoney")->text().isEmpty());
    QVERIFY(w.get<QLineEdit>("edtRemark")->text().isEmpty());
    QCOMPARE(w.get<QTabBar>("tcMain")->currentIndex(), 0);
    QCOMPARE(w.get<QDateEdit>("dtpInputDate")->date(), QDate(2008, 3, 20));
    QCOMPARE(w.list()->RowCount(), 0);
    QCOMPARE(w.status(), QStringList({"", ""}));
    w.click("btnQuery");
    QCOMPARE(w.remarks().size(), 6);
}

QTEST_MAIN(TestCustomQueryWindow)
#include "test_customquerywindow.moc"
