// The record list panel shown headless over a real ledger: user tabs, the lines
// and their colours, header sorting, deleting, the status and summary texts,
// the columns and the commands on a line.
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/systemcontroller.h"
#include "ledger/list/listbooks.h"
#include "ledger/ui/recordlistview.h"
#include "support/fixedclock.h"
#include "ui/main/list/recordlistpanel.h"
#include "users/tuseroption.h"

namespace {

enum Column { TypeColumn = 0, CategoryColumn, MoneyTypeColumn, AmountColumn, DateColumn };

// The panel as the main window holds it, shown, with its controls at hand.
struct Panel {
    explicit Panel(ListBooks& books) : panel(books.c)
    {
        // The window gets a real size and is shown before any lookup, so the header sections and
        // row rectangles that the click helpers measure have a geometry; findChild gives null if
        // either object name changes, and every helper then dereferences it.
        panel.resize(800, 400);
        panel.show();
        tabs = panel.findChild<QTabBar*>("tcMain");
        list = panel.findChild<RecordListView*>("vtMain");
        // The user tabs are loaded before the first RefreshList, the same order the tests depend
        // on when they check the tab count and the first ledger listed.
        panel.LoadUserTabs();
        panel.RefreshList();
    }

    // Collects one column's text from every row, in the order AllRows yields them, so comparisons
    // check the order shown and not only the contents.
    QStringList column(int column) const
    {
        QStringList texts;
        for (const QModelIndex& row : list->AllRows()) {
            texts.append(list->Text(row, column));
        }
        return texts;
    }

    // Returns the first row whose amount text matches exactly, or an invalid index if none does;
    // amounts are displayed with two decimals, so callers pass "20.00" and not "20".
    QModelIndex rowWithAmount(const QString& amount) const
    {
        for (const QModelIndex& row : list->AllRows()) {
            if (list->Text(row, AmountColumn) == amount) {
                return row;
            }
        }
        return {};
    }

    // Clicks the middle of a header section in viewport coordinates: a section at x 300 that is 90
    // wide is clicked at x 345, at half the header's height, and sectionViewportPosition already
    // allows for horizontal scrolling.
    void clickHeader(int column)
    {
        QHeaderView* header = list->header();
        const QPoint centre(
            header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    }

    // Replaces the selection with whole rows, one select call per index, then gives the list focus
    // before the tests send it keys such as Delete.
    void selectRows(const QList<QModelIndex>& rows)
    {
        list->clearSelection();
        for (const QModelIndex& row : rows) {
            list->selectionModel()->select(row,
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        list->setFocus();
    }

    // Declared first, so the panel exists before the constructor body looks up its children; tabs
    // and list point into the panel and do not own what they point to.
    RecordListPanel panel;
    QTabBar* tabs = nullptr;
    RecordListView* list = nullptr;
};

// Eve, whose ledger admin may see once granted: a purse and one payout.
struct Eve {
    // Adds user eve, a money type "{PURSE}", a category "Books" and one record of 42 on
    // 2008-03-02, all under eve; record keeps the id that addRecord returns so a test can check
    // that this row was deleted.
    explicit Eve(ListBooks& books)
    {
        books.addUser("eve", "Eve");
        books.addMoneyType("{PURSE}", "Purse", "eve");
        const QString category = books.addCategory("001", "1", "Books", "eve");
        record = books.addRecord(category, "42", "2008-03-02", "{PURSE}", "novel");
    }
    // Adds a CANSEEOTHERINFO row with a fresh id that lets admin see eve's ledger; the tests call
    // it before building Panel, because the tabs are loaded in Panel's constructor.
    static void grantTo(ListBooks& books)
    {
        books.ledger.exec("insert into CANSEEOTHERINFO(Id,cUserName,cUser) values(?,?,?)",
                          {TSystemController::NewId(), "admin", "eve"});
    }

    QString record;
};

// Looks up a system message by its key, so a test can compare the questions asked with the texts
// the panel really uses.
QString message(ListBooks& books, const char* name)
{
    return books.c.SystemMessage(QString::fromLatin1(name));
}

// Counts every EXPENSE row whatever its owner, so one number covers admin's records and eve's
// together.
int recordCount(ListBooks& books)
{
    return books.c.GetIntValue("select count(*) from EXPENSE");
}

// Acts on the modal dialog that the next exec() opens, once it runs.
void whenModal(const std::function<void(QWidget*)>& act)
{
    // A zero-delay timer posts the lambda to the event queue, so it runs inside the event loop of
    // the modal dialog that exec() opens; if no modal widget is active at that moment, act is
    // never called. act is captured by value so it outlives the caller's argument.
    QTimer::singleShot(0, [act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            act(modal);
        }
    });
}

}  // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the test slot with
// the same stem.
class TestRecordListPanel : public QObject {
    Q_OBJECT
private slots:
    void withoutGrantsThereAreNoTabs();
    void secondTabShowsAndDeletesTheOtherUsersLedger();
    void linesAboveTheThresholdAreRed_data();
    void linesAboveTheThresholdAreRed();
    void amountHeaderTwiceSortsByValueBothWays();
    void deleteRemovesEverySelectedLine();
    void deleteOfLinesOnTwoPages();
    void statusAndSummaryTexts();
    void failedRefreshKeepsTheList();
    void columnsFollowTheLanguageAndTheStoredWidths();
    void doubleClickOpensTheRecord();
};

// Eve owns a record here, but because no grant row exists the tab bar stays empty and admin's list
// shows only "Food".
void TestRecordListPanel::withoutGrantsThereAreNoTabs()
{
    ListBooks books;
    const QString food = books.addCategory("001", "1", "Food");
    books.addRecord(food, "12", "2008-03-01");
    Eve eve(books);
    Panel view(books);

    QCOMPARE(view.tabs->count(), 0);
    QVERIFY(view.panel.TabUserNames().isEmpty());
    QCOMPARE(view.panel.ShownUser(), QStringLiteral("admin"));
    QCOMPARE(view.column(CategoryColumn), QStringList{"Food"});
}

void TestRecordListPanel::secondTabShowsAndDeletesTheOtherUsersLedger()
{
    ListBooks books;
    // Renames admin and then logs in again, so the first tab's caption "Adam" can be told apart
    // from the user name "admin".
    books.ledger.exec("update USERS set cName='Adam' where cUserName='admin'");
    books.ledger.logIn("admin");
    const QString food = books.addCategory("001", "1", "Food");
    books.addRecord(food, "12", "2008-03-01");
    Eve eve(books);
    Eve::grantTo(books);
    Panel view(books);
    // The spy is attached after Panel is built, so whatever the initial load emits is not counted
    // and only the tab click below can produce the one signal.
    QSignalSpy shown(&view.panel, &RecordListPanel::shownUserChanged);

    QCOMPARE(view.tabs->count(), 2);
    QCOMPARE(view.tabs->tabText(0), QStringLiteral("Adam"));
    QCOMPARE(view.tabs->tabText(1), QStringLiteral("Eve"));
    QCOMPARE(view.tabs->currentIndex(), 0);
    QCOMPARE(view.column(CategoryColumn), QStringList{"Food"});

    QTest::mouseClick(view.tabs, Qt::LeftButton, {}, view.tabs->tabRect(1).center());
    QCOMPARE(view.panel.ShownUser(), QStringLiteral("eve"));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("eve"));
    QVERIFY(view.tabs->isEnabled());
    QCOMPARE(view.column(CategoryColumn), QStringList{"Books"});
    QCOMPARE(view.column(MoneyTypeColumn), QStringList{"Purse"});

    // Declining the question about Eve's ledger keeps her record.
    view.selectRows({view.list->Row(0)});
    // Two answers are queued in the order the questions come: yes to the delete confirmation, then
    // no to the question about deleting from another user's ledger; both records, admin's 12 and
    // eve's 42, remain.
    books.ledger.prompter().answerNext(true);
    books.ledger.prompter().answerNext(false);
    QTest::keyClick(view.list, Qt::Key_Delete);
    const QStringList questions{message(books, "Main_mmDeleteClick_ConfirmDelete"),
                                message(books, "Main_btnOKClick_NotIsCurrentUser")};
    QCOMPARE(books.ledger.prompter().texts(), questions);
    QCOMPARE(recordCount(books), 2);

    // After the prompter is cleared, two yes answers go through the same two questions and remove
    // eve's one record, which leaves her list empty.
    books.ledger.prompter().clear();
    books.ledger.prompter().answerNext(true);
    books.ledger.prompter().answerNext(true);
    QTest::keyClick(view.list, Qt::Key_Delete);
    QCOMPARE(books.ledger.prompter().texts(), questions);
    QCOMPARE(books.c.GetIntValue("select count(*) from EXPENSE where Id=?", {eve.record}), 0);
    QCOMPARE(recordCount(books), 1);
    QVERIFY(view.list->IsEmpty());
}

void TestRecordListPanel::linesAboveTheThresholdAreRed_data()
{
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<QStringList>("redAmounts");
    // A threshold of 0 colours nothing; with 100 only amounts strictly above it turn red, so 100
    // itself is left alone while 100.01 and 2500 are coloured.
    QTest::newRow("no threshold") << "0" << QStringList{};
    QTest::newRow("only above 100") << "100" << QStringList{"100.01", "2500.00"};
}

void TestRecordListPanel::linesAboveTheThresholdAreRed()
{
    QFETCH(QString, threshold);
    QFETCH(QStringList, redAmounts);
    ListBooks books;
    // parse's result is dereferenced directly, which relies on both threshold strings parsing.
    books.c.UserOption->HighLightValue = *Money::parse(threshold);
    const QString food = books.addCategory("001", "1", "Food");
    for (const char* amount : {"5", "100", "100.01", "2500"}) {
        books.addRecord(food, amount, "2008-03-01");
    }
    Panel view(books);

    QStringList red;
    for (const QModelIndex& row : view.list->AllRows()) {
        if (view.list->RowTextColor(row) == QColor(Qt::red)) {
            red.append(view.list->Text(row, AmountColumn));
        } else {
            // A line that is not red must have no colour set at all (an invalid QColor), not just
            // some other colour.
            QVERIFY(!view.list->RowTextColor(row).isValid());
        }
    }
    // Both lists are sorted because this test is about which lines are red, not about the order of
    // the rows.
    red.sort();
    redAmounts.sort();
    QCOMPARE(red, redAmounts);
}

void TestRecordListPanel::amountHeaderTwiceSortsByValueBothWays()
{
    ListBooks books;
    const QString food = books.addCategory("001", "1", "Food");
    for (const char* amount : {"9.5", "1000.25", "100", "20"}) {
        books.addRecord(food, amount, "2008-03-01");
    }
    Panel view(books);
    // The 20.00 line is selected and focused beforehand, so the test can check afterwards that
    // focus follows that record through both sorts.
    view.selectRows({view.rowWithAmount("20.00")});
    view.list->FocusRow(view.rowWithAmount("20.00"));

    // A new sort column turns the direction round too: the first click sorts descending.
    view.clickHeader(AmountColumn);
    // The amounts are ordered by value: ordered as text, descending would give "9.50", "20.00",
    // "1000.25", "100.00".
    QCOMPARE(view.column(AmountColumn), (QStringList{"1000.25", "100.00", "20.00", "9.50"}));
    QCOMPARE(view.list->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    view.clickHeader(AmountColumn);
    QCOMPARE(view.column(AmountColumn), (QStringList{"9.50", "20.00", "100.00", "1000.25"}));
    QCOMPARE(view.list->header()->sortIndicatorSection(), int(AmountColumn));
    QCOMPARE(view.list->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    // The focused line stays the same record.
    QCOMPARE(view.list->Text(view.list->FocusedRow(), AmountColumn), QStringLiteral("20.00"));
    // ListedRecords follows the sorted view, so after the ascending click its first record is 9.5.
    QCOMPARE(view.panel.ListedRecords().first().fMoney, *Money::parse("9.5"));
}

void TestRecordListPanel::deleteRemovesEverySelectedLine()
{
    ListBooks books;
    const QString food = books.addCategory("001", "1", "Food");
    for (const char* amount : {"1", "2", "3"}) {
        books.addRecord(food, amount, "2008-03-01");
    }
    Panel view(books);
    // The spy starts after construction, so only the deletes below can count towards it.
    QSignalSpy status(&view.panel, &RecordListPanel::statusTextsChanged);
    view.selectRows({view.rowWithAmount("1.00"), view.rowWithAmount("3.00")});

    // A no to the single question cancels the delete: all three records and all three lines
    // remain.
    books.ledger.prompter().answerNext(false);
    QTest::keyClick(view.list, Qt::Key_Delete);
    QCOMPARE(recordCount(books), 3);
    QCOMPARE(view.list->RowCount(), 3);

    books.ledger.prompter().answerNext(true);
    QTest::keyClick(view.list, Qt::Key_Delete);
    // The logged-in user's own ledger: one question only.
    QCOMPARE(books.ledger.prompter().texts(),
             QStringList(2, message(books, "Main_mmDeleteClick_ConfirmDelete")));
    QCOMPARE(recordCount(books), 1);
    QCOMPARE(view.column(AmountColumn), QStringList{"2.00"});
    // Only the delete that went through emits a status update; at index 1 of its list is the
    // record count, here 3 - 2 = 1.
    QCOMPARE(status.size(), 1);
    QCOMPARE(status.at(0).at(0).toStringList().at(1), QStringLiteral("Records: 1"));

    // Nothing selected: no question at all.
    books.ledger.prompter().clear();
    view.list->clearSelection();
    QTest::keyClick(view.list, Qt::Key_Delete);
    QVERIFY(books.ledger.prompter().shown().isEmpty());
}

// The list reads its lines by page: a selection that spans pages deletes every
// selected record, and the refreshed list, its totals included, has them gone.
void TestRecordListPanel::deleteOfLinesOnTwoPages()
{
    // 300 records with amounts 1 to 300, one per day from 2008-01-01, so with newest first row i
    // holds the amount 300 - i.
    ListBooks books;
    const QString food = books.addCategory("001", "1", "Food");
    const QDate first(2008, 1, 1);
    for (int day = 0; day < 300; ++day) {
        books.addRecord(food, QString::number(day + 1), first.addDays(day).toString(Qt::ISODate));
    }
    Panel view(books);
    QSignalSpy status(&view.panel, &RecordListPanel::statusTextsChanged);
    // Newest first: row 3 holds the amount 297, row 250 the amount 50.
    view.list->scrollToBottom();
    view.selectRows({view.list->Row(3), view.list->Row(250)});

    books.ledger.prompter().answerNext(true);
    QTest::keyClick(view.list, Qt::Key_Delete);
    QCOMPARE(recordCount(books), 298);
    QCOMPARE(view.list->RowCount(), 298);
    const QStringList amounts = view.column(AmountColumn);
    QVERIFY(!amounts.contains("297.00"));
    QVERIFY(!amounts.contains("50.00"));
    // With 297 and 50 removed, index 3 moves up to 296, and index 249 now holds the record that
    // was at 251, 300 - 251 = 49.
    QCOMPARE(amounts.at(3), QStringLiteral("296.00"));
    QCOMPARE(amounts.at(249), QStringLiteral("49.00"));
    QCOMPARE(status.size(), 1);
    QCOMPARE(status.at(0).at(0).toStringList().at(1), QStringLiteral("Records: 298"));
}

void TestRecordListPanel::statusAndSummaryTexts()
{
    // Today is fixed at 2008-03-15, so the summary counts 10 days from the earliest record on
    // 2008-03-05; income per day is 1000 / 10 = 100.00 and payout per day 42.50 / 10 = 4.25.
    FixedClock clock(2008, 3, 15);
    ListBooks books;
    const QString salary = books.addCategory("001", "0", "Salary");
    const QString food = books.addCategory("001", "1", "Food");
    books.addRecord(salary, "1000", "2008-03-05");
    books.addRecord(food, "30", "2008-03-10");
    books.addRecord(food, "12.5", "2008-03-14");
    Panel view(books);
    QSignalSpy started(&view.panel, &RecordListPanel::refreshStarted);
    QSignalSpy finished(&view.panel, &RecordListPanel::refreshFinished);
    QSignalSpy status(&view.panel, &RecordListPanel::statusTextsChanged);

    // Type "1" keeps only the two Food payouts, 30 + 12.5 = 42.5 over 2 records, while the balance
    // 1000 - 42.5 = 957.5 still counts the Salary income that the filter hides.
    view.panel.Filter().type = "1";
    QVERIFY(view.panel.RefreshList());
    QCOMPARE(started.size(), 1);
    QCOMPARE(finished.size(), 1);
    const QStringList expected{"Total: 42.5", "Records: 2", "Balance: 957.5"};
    QCOMPARE(status.size(), 1);
    QCOMPARE(status.at(0).at(0).toStringList(), expected);
    QCOMPARE(view.panel.StatusTexts(), expected);
    // Newest first: the record of 03-14 (12.50) comes before the one of 03-10 (30.00).
    QCOMPARE(view.column(AmountColumn), (QStringList{"12.50", "30.00"}));
    // Amounts stand right-aligned, their head too.
    const auto alignment = [](const QVariant& value) {
        return Qt::Alignment(value.toInt()) & Qt::AlignHorizontal_Mask;
    };
    QCOMPARE(alignment(view.list->model()->index(0, AmountColumn).data(Qt::TextAlignmentRole)),
             Qt::AlignRight);
    QCOMPARE(alignment(view.list->model()->headerData(AmountColumn, Qt::Horizontal,
                                                      Qt::TextAlignmentRole)),
             Qt::AlignRight);

    QCOMPARE(view.panel.SummaryTexts(),
             (QStringList{"Kept for 10 days", "Total income: 1000.00", "Total payout: 42.50",
                          "Balance: 957.5", "Income per day: 100.00", "Payout per day: 4.25"}));
    auto* first = view.panel.findChild<QLabel*>("plSummarySection1");
    QCOMPARE(first->text(), QStringLiteral("Kept for 10 days"));
    // The first summary label must be at least as wide as its text needs, so the text is not
    // clipped.
    QVERIFY(first->contentsRect().width() >= first->fontMetrics().horizontalAdvance(first->text()));

    // The summary alone follows a new record; the list and the status wait.
    books.addRecord(salary, "500", "2008-03-15");
    QVERIFY(view.panel.RefreshSummary());
    QCOMPARE(view.panel.SummaryTexts().at(1), QStringLiteral("Total income: 1500.00"));
    QCOMPARE(view.panel.StatusTexts(), expected);
    QCOMPARE(status.size(), 1);
}

void TestRecordListPanel::failedRefreshKeepsTheList()
{
    ListBooks books;
    const QString food = books.addCategory("001", "1", "Food");
    books.addRecord(food, "7", "2008-03-01");
    Panel view(books);
    QSignalSpy finished(&view.panel, &RecordListPanel::refreshFinished);

    // With MONEYTYPE dropped the refresh fails: it still emits refreshFinished once, shows one
    // error prompt, and keeps the old 7.00 line instead of listing the new 8.
    books.ledger.exec("drop table MONEYTYPE");
    books.addRecord(food, "8", "2008-03-02");
    QVERIFY(!view.panel.RefreshList());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(books.ledger.prompter().shown().size(), 1);
    QCOMPARE(books.ledger.prompter().shown().first().kind, RecordingPrompter::Kind::Error);
    QCOMPARE(view.column(AmountColumn), QStringList{"7.00"});
}

void TestRecordListPanel::columnsFollowTheLanguageAndTheStoredWidths()
{
    ListBooks books;
    // The stored width keys are numbered from one: MFGW_Col2 holds the category column's (index 1)
    // width and MFGW_Col4 the amount column's (index 3).
    books.c.UserOption->SetOptionInt("MFGW_Col2", 222);
    {
        Panel view(books);
        QCOMPARE(view.list->ColumnCount(), 6);
        QCOMPARE(view.list->ColumnTitle(AmountColumn), QStringLiteral("Amount"));
        QCOMPARE(view.list->columnWidth(CategoryColumn), 222);
        QCOMPARE(view.list->columnWidth(AmountColumn), 90);  // the language file's width
        QCOMPARE(view.list->header()->visualIndex(DateColumn), int(DateColumn));
        QCOMPARE(view.list->selectionMode(), QAbstractItemView::ExtendedSelection);

        // The inner scope destroys this panel before the checks below, so the second panel can
        // only see what StoreColumnWidths wrote into the options.
        view.list->setColumnWidth(AmountColumn, 133);
        view.panel.StoreColumnWidths();
        view.panel.SetGridLines(true);
        QVERIFY(view.panel.GridLines());
    }
    QCOMPARE(books.c.UserOption->GetOptionInt("MFGW_Col4"), 133);
    QCOMPARE(books.c.UserOption->GetOptionInt("MFGW_Col2"), 222);
    Panel again(books);
    QCOMPARE(again.list->columnWidth(AmountColumn), 133);
    // The grid lines switched on in the first panel do not carry over to a new panel, unlike the
    // stored widths.
    QVERIFY(!again.panel.GridLines());
}

void TestRecordListPanel::doubleClickOpensTheRecord()
{
    ListBooks books;
    const QString food = books.addCategory("001", "1", "Food");
    books.addRecord(food, "64.5", "2008-03-01", "{CASH}", "dinner");
    Panel view(books);
    // Waits until the window is exposed, so clicks at row coordinates land on a visible line.
    QVERIFY(QTest::qWaitForWindowExposed(&view.panel));

    QString shownAmount;
    // The hook must be set up before the double click, because the dialog's exec() blocks; the
    // hook reads the money field and closes the dialog, which lets mouseDClick return.
    whenModal([&](QWidget* dialog) {
        shownAmount = dialog->findChild<QLineEdit*>("edtMoney")->text();
        dialog->close();
    });
    const QRect line = view.list->visualRect(view.list->Row(0));
    QTest::mouseClick(view.list->viewport(), Qt::LeftButton, {}, line.center());
    QTest::mouseDClick(view.list->viewport(), Qt::LeftButton, {}, line.center());
    QCOMPARE(shownAmount, QStringLiteral("64.50"));
    // Once closed, no modal dialog is left active.
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestRecordListPanel)
#include "test_recordlistpanel.moc"
