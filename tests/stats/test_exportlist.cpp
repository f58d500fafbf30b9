// The main window's export command on the list it shows: the file name handed
// by the prompter, the rows of the file, and a folder that does not exist.
#include <QAction>
#include <QDir>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "biffsheet.h"
#include "core/systemcontroller.h"
#include "csvsheet.h"
#include "support/fixedclock.h"
#include "support/testledger.h"
#include "ui/main/list/recordlistpanel.h"
#include "ui/main/menu/mainmenubuilder.h"
#include "ui/main/tfrmmain.h"

namespace {

// Two payouts and an income; the window opens on the payouts.
struct Household {
    // ledger is declared before c because c is bound to ledger's controller during member
    // initialisation.
    FixedClock clock{2008, 3, 15};
    TestLedger ledger;
    TSystemController& c = ledger.controller();

    Household()
    {
        ledger.exec("insert into MONEYTYPE(cCode,cName,cUserName) values('{CASH}','Cash','admin')");
        ledger.exec(
            "insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,cUserName) "
            "values('{FOOD}','001','0','1','Food','admin')");
        ledger.exec(
            "insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,cUserName) "
            "values('{PAY}','001','0','0','Salary','admin')");
        book("1", "{FOOD}", 12.5, "2008-03-14", "lunch, \"good\"");
        book("1", "{FOOD}", 7.5, "2008-03-15", "tea");
        book("0", "{PAY}", 1000, "2008-03-01", "March");
        // Written before logIn, after the records, so the window built later reads these options.
        ledger.exec(
            "update OPTIONS set cDefaultShow='0', cFirstShow='1', cShowInSameTree='1' "
            "where cUserName='admin'");
        ledger.logIn("admin");
    }

    void book(const QString& type, const QString& category, double amount, const QString& date,
              const QString& remark)
    {
        ledger.exec(
            "insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,"
            "fMoney,dDate,cRemark,cUserName,InputDate) values(?,?,?,'001','{CASH}',?,?,?,"
            "'admin','2008-03-15 10:00:00')",
            {TSystemController::NewId(), type, category, amount, date, remark});
    }

    std::unique_ptr<TfrmMain> open()
    {
        auto window = std::make_unique<TfrmMain>(c, ledger.dataDir(), TestLedger::shareDir());
        window->show();
        return window;
    }

    // The name is queued first, then the menu item is triggered, so the export runs the same way
    // as a user's menu choice.
    void exportTo(TfrmMain& window, const QString& name)
    {
        ledger.prompter().setNextFileName(name);
        MainMenuBuilder::FindItem(window.menuBar(), "mmExport")->trigger();
    }
};

}  // namespace

class TestExportList : public QObject {
    Q_OBJECT
private slots:
    void theExportCommandWritesTheShownList();
    void aMissingFolderIsReportedAndNothingWritten();
};

void TestExportList::theExportCommandWritesTheShownList()
{
    Household home;
    auto window = home.open();
    // The income is not listed, only the two payouts.
    QCOMPARE(window->ListPanel()->ListedRecords().size(), 2);
    QTemporaryDir dir;

    // No extension is given, so the file gets .xls.
    home.exportTo(*window, dir.filePath("payouts"));
    BiffSheet xls;
    QVERIFY(xls.ReadFile(dir.filePath("payouts.xls")));
    QCOMPARE(xls.LastRow(), 2);
    QCOMPARE(xls.Text(1, 1), QStringLiteral("Food"));
    // 7.5 on 03-15 is newer than 12.5 on 03-14, so it comes first.
    QCOMPARE(xls.At(1, 3)->number, 7.5);
    QCOMPARE(xls.At(2, 3)->number, 12.5);
    QCOMPARE(xls.Text(2, 5), QStringLiteral("lunch, \"good\""));

    home.exportTo(*window, dir.filePath("payouts.csv"));
    CsvSheet csv;
    QVERIFY(csv.ReadFile(dir.filePath("payouts.csv")));
    // One header line plus the two listed payouts.
    QCOMPARE(csv.rows.size(), 3);
    QCOMPARE(csv.rows.at(2),
             QStringList({"Payout", "Food", "Cash", "12.50", "2008-03-14", "lunch, \"good\""}));
    // Successful exports show no message.
    QVERIFY(home.ledger.prompter().shown().isEmpty());
}

void TestExportList::aMissingFolderIsReportedAndNothingWritten()
{
    Household home;
    auto window = home.open();
    QTemporaryDir dir;
    const QString name = dir.filePath("nowhere/list.xls");
    home.exportTo(*window, name);
    QCOMPARE(home.ledger.prompter().shown().size(), 1);
    QCOMPARE(home.ledger.prompter().shown().first().kind, RecordingPrompter::Kind::Error);
    QVERIFY(home.ledger.prompter().shown().first().text.contains(QDir::toNativeSeparators(name)));
    // The missing folder is not created and nothing else is written into the temporary folder.
    QVERIFY(QDir(dir.path()).isEmpty());
}

QTEST_MAIN(TestExportList)
#include "test_exportlist.moc"
