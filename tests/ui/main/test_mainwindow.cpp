// The main window as a whole: its panels wired together, its menus and keys.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/systemcontroller.h"
#include "ledger/list/recordlistquery.h"
#include "support/fixedclock.h"
#include "support/testledger.h"
#include "ui/main/entry/entrypanel.h"
#include "ui/main/list/recordlistpanel.h"
#include "ui/main/list/recordlistview.h"
#include "ui/main/menu/mainmenubuilder.h"
#include "ui/main/tfrmmain.h"
#include "users/tuseroption.h"

namespace {

// A household with a money type, a payout and an income category and a few
// records, admin logged in.
struct Household {
    FixedClock clock{2008, 3, 15};
    TestLedger ledger;
    TSystemController& c = ledger.controller();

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
        ledger.exec("update OPTIONS set cDefaultShow='0', cFirstShow='1', cShowInSameTree='1' where cUserName='admin'");
        ledger.logIn("admin");
    }

    void book(const QString& type, const QString& category, const QString& code, double amount,
              const QString& date)
    {
        ledger.exec("insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,fMoney,"
                    "dDate,cUserName,InputDate) values(?,?,?,?,'{CASH}',?,?,'admin','2008-03-15 10:00:00')",
                    {TSystemController::NewId(), type, category, code, amount, date});
    }

    std::unique_ptr<TfrmMain> open()
    {
        auto window = std::make_unique<TfrmMain>(c, ledger.dataDir(), TestLedger::shareDir());
        window->show();
        return window;
    }
};

// Runs `act` on the next modal dialog, then closes whatever is still open.
void onNextDialog(std::function<void(QDialog*)> act)
{
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog) {
            act(dialog);
            if (dialog->isVisible()) {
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
    void laterCommandsSayTheyAreNotThereYet();
    void periodMenuStoresTheChoice();
    void reloadNotificationRebuildsTheWindow();
    void closingKeepsSizesAndAsksWhenWanted();
    void languageSwitchesAtRunTime();
};

void TestMainWindow::opensOnTheLedgerOfTheLoggedInUser()
{
    Household home;
    auto window = home.open();
    QCOMPARE(window->windowTitle(), home.c.Text("MainForm", "Caption"));
    QCOMPARE(window->StatusPanelText(1), QStringLiteral("Administrator"));
    // Payout first: the payout top node is focused and its two records listed.
    QCOMPARE(window->ListPanel()->ListedRecords().size(), 2);
    QVERIFY(window->StatusPanelText(3).endsWith("2"));
    QVERIFY(window->StatusPanelText(2).contains("20"));
    QVERIFY(window->StatusPanelText(4).contains("980"));
    QVERIFY(!window->StatusPanelText(0).isEmpty());
    QVERIFY(home.ledger.prompter().shown().isEmpty());
}

void TestMainWindow::anEntryRefreshesTheListAndTotals()
{
    Household home;
    auto window = home.open();
    EntryPanel* entry = window->Entry();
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
        tree->setCurrentIndex(tree->model()->index(0, 0, top));
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnSave"), Qt::LeftButton);
    });
    QTest::keyClick(money, Qt::Key_Return);
    QTest::mouseClick(entry->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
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
        QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(amount, "42");
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnSave"), Qt::LeftButton);
    });
    const QRect line = list->visualRect(rowOf("12.5"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line.center());
    QCOMPARE(home.c.GetIntValue("select count(*) from EXPENSE where fMoney=42"), 1);
    QVERIFY(rowOf("42").isValid());
    QVERIFY(window->StatusPanelText(2).contains("49.5"));

    // Delete on the selected line, after the question.
    list->FocusRow(rowOf("42"));
    home.ledger.prompter().answerNext(true);
    QTest::keyClick(list, Qt::Key_Delete);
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
    // Switching the grid lines off is stored at once.
    QAction* grid = MainMenuBuilder::FindItem(window->menuBar(), "mmShowGridLine");
    const bool before = grid->isChecked();
    grid->trigger();
    QCOMPARE(home.c.GetTextValue("select cShowGridLine from OPTIONS where cUserName='admin'"),
             before ? QStringLiteral("1") : QStringLiteral("0"));
}

void TestMainWindow::laterCommandsSayTheyAreNotThereYet()
{
    Household home;
    auto window = home.open();
    for (const char* handler : {"mmBackupClick", "mmQueryClick", "mmOptionsClick"}) {
        QVERIFY(window->RunHandler(handler));
    }
    QCOMPARE(home.ledger.prompter().texts(),
             QStringList(3, home.c.SystemMessage("SystemControl_NoThisFunction")));
    QVERIFY(!window->RunHandler("mmNoSuchThingClick"));
}

void TestMainWindow::periodMenuStoresTheChoice()
{
    Household home;
    auto window = home.open();
    auto* periods = window->findChild<QMenu*>("mmSbPopMenu");
    QVERIFY(periods);
    QCOMPARE(periods->actions().size(), 9);
    QAction* today = periods->actions().at(1);
    today->trigger();
    QCOMPARE(home.c.GetTextValue("select cDefaultShow from OPTIONS where cUserName='admin'"), QStringLiteral("1"));
    QCOMPARE(window->StatusPanelText(0), today->text());
    QCOMPARE(window->ListPanel()->ListedRecords().size(), 1);  // only the 15th
}

void TestMainWindow::reloadNotificationRebuildsTheWindow()
{
    Household home;
    auto window = home.open();
    home.book("1", "{FOOD}", "001", 5, "2008-03-10");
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
        auto window = home.open();
        window->resize(800, 500);
        QVERIFY(window->close());
    }
    QCOMPARE(home.c.UserOption->GetOptionInt("frmMainW"), 800);
    QCOMPARE(home.c.UserOption->GetOptionInt("frmMainH"), 500);
    home.c.UserOption->SetQuitConfirm(true);
    auto window = home.open();
    QVERIFY(!window->close());  // the question is answered No
    QCOMPARE(home.ledger.prompter().texts().last(), home.c.SystemMessage("Main_FormCloseQuery"));
    home.ledger.prompter().answerNext(true);
    QVERIFY(window->close());
}

void TestMainWindow::languageSwitchesAtRunTime()
{
    Household home;
    auto window = home.open();
    const QString englishFile = window->menuBar()->actions().first()->text();
    QAction* chinese = MainMenuBuilder::FindItem(window->menuBar(), "mmLanguageCN");
    QVERIFY(chinese && !chinese->isChecked());
    chinese->trigger();
    QCOMPARE(home.c.LanguageName(), QStringLiteral("Chinese"));
    QCOMPARE(home.c.GetTextValue("select cLanuage from OPTIONS where cUserName='admin'"), QStringLiteral("Chinese"));
    const QString chineseFile = window->menuBar()->actions().first()->text();
    QVERIFY(chineseFile != englishFile);
    QCOMPARE(chineseFile, home.c.LanguageRoot()->mainMenu().mainItems.first().caption);
    QVERIFY(MainMenuBuilder::FindItem(window->menuBar(), "mmLanguageCN")->isChecked());
    // The window keeps its ledger through the switch.
    QCOMPARE(window->ListPanel()->ListedRecords().size(), 2);
}

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
