// The main window as a whole: its panels wired together, its menus and keys.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QPieSeries>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/systemcontroller.h"
#include "ledger/list/recordlistquery.h"
#include "ledger/ui/recordlistview.h"
#include "support/fixedclock.h"
#include "support/testledger.h"
#include "ui/main/entry/entrypanel.h"
#include "ui/main/list/recordlistpanel.h"
#include "ui/main/menu/mainmenubuilder.h"
#include "ui/main/nav/navigationpanel.h"
#include "ui/main/tfrmmain.h"
#include "users/tuseroption.h"

namespace {

// A household with a money type, a payout and an income category and a few
// records, admin logged in.
struct Household {
    // The clock is fixed at 15 March 2008. Periods such as the current day therefore cover the
    // record dated 2008-03-15 and no other.
    FixedClock clock{2008, 3, 15};
    TestLedger ledger;
    // A reference into the ledger's controller. It is valid only because `ledger` is declared
    // above it, and members are built in that order.
    TSystemController& c = ledger.controller();

    // The two payouts of 12.5 and 7.5 total 20, and the one income is 1000, so the window opens
    // with 1000 − 20 = 980. Later cases build on these figures.
    Household()
    {
        ledger.exec("insert into MONEYTYPE(cCode,cName,cUserName) values('{CASH}','Cash','admin')");
        ledger.exec("insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,cUserName) "
                    "values('{FOOD}','001','0','1','Food','admin')");
        ledger.exec("insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,cUserName) "
                    "values('{PAY}','001','0','0','Salary','admin')");
        book("1", "{FOOD}", "001", 12.5, "2008-03-14");
        book("1", "{FOOD}", "001", 7.5, "2008-03-15");
        book("0", "{PAY}", "001", 1000, "2008-03-01");
        // These options are written before logIn so that the login reads them.
        // periodMenuStoresTheChoice later overwrites cDefaultShow through the menu.
        ledger.exec("update OPTIONS set cDefaultShow='0', cFirstShow='1', cShowInSameTree='1' where cUserName='admin'");
        ledger.logIn("admin");
    }

    // Every record uses money type '{CASH}', user admin and the same input time. Each call takes a
    // fresh id from NewId, so booking the same amount twice gives two separate rows.
    void book(const QString& type, const QString& category, const QString& code, double amount,
              const QString& date)
    {
        ledger.exec("insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,fMoney,"
                    "dDate,cUserName,InputDate) values(?,?,?,?,'{CASH}',?,?,'admin','2008-03-15 10:00:00')",
                    {TSystemController::NewId(), type, category, code, amount, date});
    }

    // Eve keeps a purse and one payout; admin may see her ledger.
    void addEveWithGrant()
    {
        ledger.exec("insert into USERS(cUserName,cName,cPassword) values('eve','Eve','')");
        ledger.exec("insert into MONEYTYPE(cCode,cName,cUserName) values('{PURSE}','Purse','eve')");
        ledger.exec("insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,cUserName) "
                    "values('{BOOKS}','001','0','1','Books','eve')");
        ledger.exec("insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,fMoney,"
                    "dDate,cUserName,InputDate) values('{EVE1}','1','{BOOKS}','001','{PURSE}',42,"
                    "'2008-03-02','eve','2008-03-02 10:00:00')");
        // The grant lets admin see eve's ledger, which gives the main window a second user tab;
        // tabChangeListsOnce expects exactly two.
        ledger.exec("insert into CANSEEOTHERINFO(Id,cUserName,cUser) values(?,'admin','eve')",
                    {TSystemController::NewId()});
    }

    std::unique_ptr<TfrmMain> open()
    {
        // The window is built after the login in the constructor. The caller owns it, so resetting
        // the pointer runs the window's teardown, which aStoreFailingAsTheWindowGoesIsReported
        // relies on.
        auto window = std::make_unique<TfrmMain>(c, ledger.dataDir(), TestLedger::shareDir());
        window->show();
        return window;
    }
};

// Runs `act` on the next modal dialog, then closes whatever is still open.
void onNextDialog(std::function<void(QDialog*)> act)
{
    // A zero timer fires once the event loop runs, which happens inside the modal dialog's own
    // loop. onNextDialog must therefore be called before the step that opens the dialog.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // If no modal dialog is active when the timer fires, `act` is skipped. The caller's later
        // checks, such as the flags in menusRunTheirCommands, are what notice that no dialog
        // appeared.
        if (dialog) {
            act(dialog);
            if (dialog->isVisible()) {
                // Rejecting a dialog that is still open ends its loop, so the triggering call
                // returns to the test.
                dialog->reject();
            }
        }
    });
}

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheLedgerOfTheLoggedInUser();
    void anEntryRefreshesTheListAndTotals();
    void aLineIsChangedAndDeletedThroughTheWindow();
    void menusRunTheirCommands();
    void unknownCommandsAreRefused();
    void periodMenuStoresTheChoice();
    void reloadNotificationRebuildsTheWindow();
    void closingKeepsSizesAndAsksWhenWanted();
    void aStoreFailingAsTheWindowGoesIsReported();
    void languageSwitchesAtRunTime();
    void chartsFollowEveryChangeOfTheList();
    void columnsAndSortSurviveRefreshAndReload();
    void tabChangeListsOnce();
    void hiddenTreesKeepTheirWidth();
    void summaryFiguresAreNeverCut();
};

void TestMainWindow::opensOnTheLedgerOfTheLoggedInUser()
{
    Household home;
    auto window = home.open();
    QCOMPARE(window->windowTitle(), home.c.Text("MainForm", "Caption"));
    QCOMPARE(window->StatusPanelText(1), QStringLiteral("Administrator"));
    // Payout first: the payout top node is focused and its two records listed.
    QCOMPARE(window->ListPanel()->ListedRecords().size(), 2);
    // Status section 3 ends with the number of listed records, 2 here.
    QVERIFY(window->StatusPanelText(3).endsWith("2"));
    // Section 2 holds the payout total, 12.5 + 7.5 = 20.
    QVERIFY(window->StatusPanelText(2).contains("20"));
    // Section 4 holds the income minus the payouts: 1000 − 20 = 980.
    QVERIFY(window->StatusPanelText(4).contains("980"));
    QVERIFY(!window->StatusPanelText(0).isEmpty());
    QVERIFY(home.ledger.prompter().shown().isEmpty());
}

void TestMainWindow::anEntryRefreshesTheListAndTotals()
{
    Household home;
    auto window = home.open();
    EntryPanel* entry = window->Entry();
    // Type 1 matches the payout records' cType, so a new entry is a payout.
    QCOMPARE(entry->Type(), 1);
    entry->findChild<QComboBox*>("cbInputMode");
    // Choose the category through the selection dialog opened by Enter in the amount.
    auto* money = entry->findChild<QWidget*>("edtMoney");
    QVERIFY(money);
    QTest::keyClicks(money, "30");
    onNextDialog([](QDialog* dialog) {
        auto* tree = dialog->findChild<QAbstractItemView*>("vtMain");
        QVERIFY(tree);
        const QModelIndex top = tree->model()->index(0, 0);
        // The first child of the first top-level node becomes current before Save.
        tree->setCurrentIndex(tree->model()->index(0, 0, top));
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnSave"), Qt::LeftButton);
    });
    // Enter in the amount opens the selection dialog, and the queued lambda then acts inside it.
    QTest::keyClick(money, Qt::Key_Return);
    QTest::mouseClick(entry->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    // A third payout now exists in the store, in the list and in the count.
    QCOMPARE(home.c.GetIntValue("select count(*) from EXPENSE where cType='1'"), 3);
    QCOMPARE(window->ListPanel()->ListedRecords().size(), 3);
    QVERIFY(window->StatusPanelText(3).endsWith("3"));
}

void TestMainWindow::aLineIsChangedAndDeletedThroughTheWindow()
{
    Household home;
    auto window = home.open();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto* list = window->findChild<RecordListView*>("vtMain");
    QVERIFY(list);
    // Returns the row whose amount column (3) shows the given text, or an invalid index if no row
    // does.
    const auto rowOf = [list](const QString& amount) {
        for (const QModelIndex& row : list->AllRows()) {
            if (list->Text(row, 3) == amount) {
                return row;
            }
        }
        return QModelIndex();
    };

    // A double click opens the line in the record dialog; saving refreshes the window.
    onNextDialog([](QDialog* dialog) {
        auto* amount = dialog->findChild<QLineEdit*>("edtMoney");
        // Ctrl+A selects the old amount, so the typed "42" replaces it instead of being added to
        // it.
        QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(amount, "42");
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnSave"), Qt::LeftButton);
    });
    const QRect line = list->visualRect(rowOf("12.50"));
    // The single click selects the line first, so the double click opens that same line.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line.center());
    QCOMPARE(home.c.GetIntValue("select count(*) from EXPENSE where fMoney=42"), 1);
    QVERIFY(rowOf("42.00").isValid());
    // 12.5 became 42, so the payouts now total 7.5 + 42 = 49.5.
    QVERIFY(window->StatusPanelText(2).contains("49.5"));

    // Delete on the selected line, after the question.
    list->FocusRow(rowOf("42.00"));
    // The answer is queued before Delete, because the delete asks its question inside the key
    // handling.
    home.ledger.prompter().answerNext(true);
    QTest::keyClick(list, Qt::Key_Delete);
    // Only the 7.50 payout remains.
    QCOMPARE(home.c.GetIntValue("select count(*) from EXPENSE where cType='1'"), 1);
    QCOMPARE(window->ListPanel()->ListedRecords().size(), 1);
    QVERIFY(window->StatusPanelText(3).endsWith("1"));
}

void TestMainWindow::menusRunTheirCommands()
{
    Household home;
    auto window = home.open();
    QVERIFY(MainMenuBuilder::FindItem(window->menuBar(), "mmUserManage"));
    // F10 opens the category dialog.
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    bool categories = false;
    onNextDialog([&](QDialog* dialog) { categories = dialog->findChild<QWidget*>("vtLeft") != nullptr; });
    QTest::keyClick(window.get(), Qt::Key_F10);
    QVERIFY(categories);
    // The money type item opens the money type dialog.
    bool moneyTypes = false;
    onNextDialog([&](QDialog* dialog) { moneyTypes = dialog->findChild<QWidget*>("edtMoneyType") != nullptr; });
    MainMenuBuilder::FindItem(window->menuBar(), "mmMoneyType")->trigger();
    QVERIFY(moneyTypes);
    // The query item opens the custom query with the list's pop-up menu; a delete there
    // refreshes the main window's totals.
    QStringList popItems;
    onNextDialog([&](QDialog* dialog) {
        auto* menu = dialog->findChild<QMenu*>("vtPopMenu");
        for (QAction* item : menu->actions()) {
            popItems << item->objectName();
        }
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnQuery"), Qt::LeftButton);
        auto* found = dialog->findChild<RecordListView*>("vtMain");
        found->FocusRow(found->Row(0));  // the income, listed first
        home.ledger.prompter().answerNext(true);
        // The delete runs inside the still open query dialog and removes the only income.
        menu->findChild<QAction*>("mmPopDelete")->trigger();
    });
    MainMenuBuilder::FindItem(window->menuBar(), "mmQuery")->trigger();
    QCOMPARE(popItems, QStringList({"mmPopRefresh", "mmPopModify", "mmPopDelete", "mmPopPrint",
                                    "mmPopExport"}));
    QCOMPARE(home.c.GetIntValue("select count(*) from EXPENSE where cType='0'"), 0);
    // With the income gone, the balance is 0 − 20 = -20. The main window shows it although the
    // delete happened in another dialog.
    QVERIFY(window->StatusPanelText(4).endsWith("-20"));
    // Switching the grid lines off is stored at once.
    QAction* grid = MainMenuBuilder::FindItem(window->menuBar(), "mmShowGridLine");
    const bool before = grid->isChecked();
    grid->trigger();
    QCOMPARE(home.c.GetTextValue("select cShowGridLine from OPTIONS where cUserName='admin'"),
             before ? QStringLiteral("1") : QStringLiteral("0"));
}

void TestMainWindow::unknownCommandsAreRefused()
{
    Household home;
    auto window = home.open();
    // RunHandler returns false for a handler name it does not know, and it shows no message.
    QVERIFY(!window->RunHandler("mmNoSuchThingClick"));
    QVERIFY(home.ledger.prompter().shown().isEmpty());
}

void TestMainWindow::periodMenuStoresTheChoice()
{
    Household home;
    auto window = home.open();
    auto* periods = window->findChild<QMenu*>("mmSbPopMenu");
    QVERIFY(periods);
    // With the clock fixed at 15 March 2008, the second of the nine entries lists only the
    // 2008-03-15 record.
    QCOMPARE(periods->actions().size(), 9);
    QAction* today = periods->actions().at(1);
    today->trigger();
    // The choice is stored as "1", matching the position of the triggered entry.
    QCOMPARE(home.c.GetTextValue("select cDefaultShow from OPTIONS where cUserName='admin'"), QStringLiteral("1"));
    // Status section 0 shows the caption of the chosen period.
    QCOMPARE(window->StatusPanelText(0), today->text());
    QCOMPARE(window->ListPanel()->ListedRecords().size(), 1);  // only the 15th
}

void TestMainWindow::reloadNotificationRebuildsTheWindow()
{
    Household home;
    auto window = home.open();
    home.book("1", "{FOOD}", "001", 5, "2008-03-10");
    // Both notifications reread the store: the reload takes the list from 2 to 3 records, and the
    // refresh takes it from 3 to 4.
    home.c.NotifyMainReload();
    QCOMPARE(window->ListPanel()->ListedRecords().size(), 3);
    home.book("1", "{FOOD}", "001", 5, "2008-03-11");
    home.c.NotifyMainRefresh();
    QCOMPARE(window->ListPanel()->ListedRecords().size(), 4);
}

void TestMainWindow::closingKeepsSizesAndAsksWhenWanted()
{
    Household home;
    {
        // The inner block destroys this window before the stored sizes are read back.
        auto window = home.open();
        window->resize(800, 500);
        QVERIFY(window->close());
    }
    QCOMPARE(home.c.UserOption->GetOptionInt("frmMainW"), 800);
    QCOMPARE(home.c.UserOption->GetOptionInt("frmMainH"), 500);
    // With the quit confirmation on, close() asks Main_FormCloseQuery first.
    home.c.UserOption->SetQuitConfirm(true);
    auto window = home.open();
    QVERIFY(!window->close());  // the question is answered No
    QCOMPARE(home.ledger.prompter().texts().last(), home.c.SystemMessage("Main_FormCloseQuery"));
    // The queued Yes lets the second close go through.
    home.ledger.prompter().answerNext(true);
    QVERIFY(window->close());
}

void TestMainWindow::aStoreFailingAsTheWindowGoesIsReported()
{
    Household home;
    auto window = home.open();
    window->resize(810, 510);
    // The trigger aborts every update of OPTIONS with "disk full", so the window's attempt to
    // store its size fails with that text.
    home.ledger.exec("create trigger refuse before update on OPTIONS "
                     "begin select raise(abort, 'disk full'); end");
    window.reset();  // ended the program before: a destructor that threw
    // The error reaches the prompter during teardown, and the new width of 810 is never stored.
    QVERIFY(home.ledger.prompter().texts().last().contains("disk full"));
    QVERIFY(home.c.GetIntValue("select count(*) from OPTIONS where frmMainW=810") == 0);
}

void TestMainWindow::languageSwitchesAtRunTime()
{
    Household home;
    auto window = home.open();
    // The first menu bar item is read as text, so it can be compared after the switch.
    const QString englishFile = window->menuBar()->actions().first()->text();
    QAction* chinese = MainMenuBuilder::FindItem(window->menuBar(), "mmLanguageCN");
    QVERIFY(chinese && !chinese->isChecked());
    chinese->trigger();
    QCOMPARE(home.c.LanguageName(), QStringLiteral("Chinese"));
    QCOMPARE(home.c.GetTextValue("select cLanuage from OPTIONS where cUserName='admin'"), QStringLiteral("Chinese"));
    const QString chineseFile = window->menuBar()->actions().first()->text();
    QVERIFY(chineseFile != englishFile);
    // The new caption equals the first main item of the Chinese language root, so the menu bar was
    // rebuilt from that language.
    QCOMPARE(chineseFile, home.c.LanguageRoot()->mainMenu().mainItems.first().caption);
    QVERIFY(MainMenuBuilder::FindItem(window->menuBar(), "mmLanguageCN")->isChecked());
    // The window keeps its ledger through the switch.
    QCOMPARE(window->ListPanel()->ListedRecords().size(), 2);
}

namespace {

double pieTotal(TfrmMain& window)
{
    // Takes the first series of the chart as a pie series; sum() adds up the values of all its
    // slices.
    auto* view = window.findChild<QChartView*>("ctMain");
    return static_cast<QPieSeries*>(view->chart()->series().at(0))->sum();
}

void clickHeader(QHeaderView* header, int column)
{
    // The click lands at the centre of the section in viewport coordinates, so it still hits the
    // right column after sections are moved or resized.
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

void clickTab(QTabBar* tabs, int index)
{
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
}

}  // namespace

void TestMainWindow::chartsFollowEveryChangeOfTheList()
{
    Household home;
    auto window = home.open();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The pie adds up to the listed payouts, 12.5 + 7.5 = 20.
    QCOMPARE(pieTotal(*window), 20.0);
    auto* list = window->findChild<RecordListView*>("vtMain");
    list->FocusRow(list->AllRows().first());
    home.ledger.prompter().answerNext(true);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(window->ListPanel()->ListedRecords().size(), 1);
    // After the delete, the pie equals the amount of the one remaining record.
    QCOMPARE(pieTotal(*window), window->ListPanel()->ListedRecords().first().fMoney.toDouble());

    home.book("1", "{FOOD}", "001", 100, "2008-03-10");
    home.c.NotifyMainRefresh();
    // Adds up the listed amounts as Money, so the pie is compared with the list itself and not
    // with a fixed figure.
    Money listed;
    for (const TExpenseInfo& record : window->ListPanel()->ListedRecords()) {
        listed += record.fMoney;
    }
    QCOMPARE(window->ListPanel()->ListedRecords().size(), 2);
    QCOMPARE(pieTotal(*window), listed.toDouble());
}

void TestMainWindow::columnsAndSortSurviveRefreshAndReload()
{
    Household home;
    // A 300 payout gives three different amounts, so a descending order is visible.
    home.book("1", "{FOOD}", "001", 300, "2008-03-02");
    auto window = home.open();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto* list = window->findChild<RecordListView*>("vtMain");
    QHeaderView* header = list->header();
    // The user's arrangement: a wider category, the remark hidden, the date first.
    header->resizeSection(1, 211);
    header->hideSection(5);
    header->moveSection(header->visualIndex(4), 0);
    clickHeader(header, 3);  // amounts, descending
    const auto amounts = [&] {
        QStringList texts;
        for (const QModelIndex& row : list->AllRows()) {
            texts.append(list->Text(row, 3));
        }
        return texts;
    };
    const QStringList descending{"300.00", "12.50", "7.50"};
    QCOMPARE(amounts(), descending);

    QApplication::setActiveWindow(window.get());
    // F5 refreshes the list, and the sort column and direction must survive it.
    QTest::keyClick(window.get(), Qt::Key_F5);
    QCOMPARE(amounts(), descending);
    QCOMPARE(header->sortIndicatorSection(), 3);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);

    // On the income page when the reload comes: it comes back to the first page.
    auto* pages = window->findChild<QTabWidget*>("pcTreeType");
    clickTab(pages->tabBar(), 1);
    QCOMPARE(pages->currentIndex(), 1);
    home.c.NotifyMainReload();
    // The reload returns to page 0 but keeps the header's width, hidden section, column order and
    // sort.
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(header->sectionSize(1), 211);
    QVERIFY(header->isSectionHidden(5));
    QCOMPARE(header->visualIndex(4), 0);
    QCOMPARE(amounts(), descending);
}

void TestMainWindow::tabChangeListsOnce()
{
    Household home;
    home.addEveWithGrant();
    auto window = home.open();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto* tabs = window->findChild<QTabBar*>("tcMain");
    QCOMPARE(tabs->count(), 2);
    // The spy is attached before the click, so it counts only the refreshes caused by the tab
    // change. Exactly one is expected.
    QSignalSpy refreshes(window->ListPanel(), &RecordListPanel::refreshStarted);
    clickTab(tabs, 1);
    QCOMPARE(window->ListPanel()->ShownUser(), QStringLiteral("eve"));
    QCOMPARE(window->ListPanel()->ListedRecords().size(), 1);
    QCOMPARE(refreshes.count(), 1);
    // The pie now shows eve's only record, 42.
    QCOMPARE(pieTotal(*window), 42.0);
}

void TestMainWindow::hiddenTreesKeepTheirWidth()
{
    Household home;
    // The width is stored before the window opens. F4 hides the navigation panel, and closing must
    // not overwrite the stored width with the hidden panel's width.
    home.c.UserOption->SetLeftTreeWidth(260);
    {
        auto window = home.open();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QApplication::setActiveWindow(window.get());
        QTest::keyClick(window.get(), Qt::Key_F4);
        QVERIFY(!window->Navigation()->isVisible());
        QVERIFY(window->close());
    }
    QCOMPARE(home.c.GetIntValue("select LeftTreeWidth from OPTIONS where cUserName='admin'"), 260);
}

// Large figures at the smallest default size, in both languages: every section
// of the summary strip shows its whole text.
void TestMainWindow::summaryFiguresAreNeverCut()
{
    Household home;
    // Income is 1000 + (7622635.67 − 1000) = 7622635.67, the figure summary text 1 must contain.
    home.book("0", "{PAY}", "001", 7622635.67 - 1000, "2008-03-02");
    home.book("1", "{FOOD}", "001", 5123456.78, "2008-03-03");
    // Zero stored sizes make the window open at its default size, which must be at least 1024 by
    // 700.
    home.ledger.exec("update OPTIONS set frmMainW=0, frmMainH=0 where cUserName='admin'");
    auto window = home.open();
    QVERIFY(window->width() >= 1024 && window->height() >= 700);
    window->resize(1024, 700);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const auto checkFits = [&](const char* language) {
        // Processing events first lets the layout settle, above all after the language switch.
        QCoreApplication::processEvents();
        const QStringList texts = window->ListPanel()->SummaryTexts();
        QVERIFY(texts.at(1).contains("7622635.67"));
        // Sections are numbered from 1 to SummarySectionCount, matching the object names
        // plSummarySection1 and onward.
        for (int section = 1; section <= RecordListPanel::SummarySectionCount; ++section) {
            auto* label = window->findChild<QLabel*>(QStringLiteral("plSummarySection%1").arg(section));
            QVERIFY(label->isVisible());
            // The label's own font measures the whole text, and the result is compared with the
            // width inside the label's margins. A failure names the language, the text and both
            // widths.
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            if (needed > label->contentsRect().width()) {
                QFAIL(qPrintable(QStringLiteral("%1: \"%2\" needs %3 pixels, has %4")
                                     .arg(language, label->text())
                                     .arg(needed)
                                     .arg(label->contentsRect().width())));
            }
        }
    };
    checkFits("English");
    MainMenuBuilder::FindItem(window->menuBar(), "mmLanguageCN")->trigger();
    checkFits("Chinese");
}

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
