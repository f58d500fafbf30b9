/*
 * Qt Test cases that drive the report windows on screen: the monthly statement, the record report,
 * and the record list's print command. Each test builds a TestLedger, logs in as admin and inserts
 * EXPENSE rows. It then opens a form through TfrmBaseForm::Create followed by Prepare and show. It
 * checks the page count of the QPrintPreviewWidget named frxPreview1 against the cells of Pages().
 * PDF saving is driven by queuing a file name on the ledger's prompter before clicking btnSavePdf,
 * and every error the window reports is read back from prompter().shown().
 */
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "core/systemcontroller.h"
#include "core/ui/tfrmbaseform.h"
#include "stats/ui/reportpreviewpresenter.h"
#include "stats/ui/tfrmreportprint.h"
#include "stats/ui/tfrmstatbymonth.h"
#include "support/fixedclock.h"
#include "support/testledger.h"
#include "ui/main/list/recordlistpanel.h"
#include "users/tuser.h"

namespace {

// Inserts one EXPENSE row with a fixed category id '{T}', code '001', money type 'M1' and user
// admin. Type, amount, date and remark are bound in that order after the generated id.
void addRecord(TestLedger& ledger, const QString& type, const QString& amount, const QString& date,
               const QString& remark = QString())
{
    // The counter is static, so ids keep rising across every test in the process even though each
    // test uses a fresh ledger. The first call binds "{W1}" and the second "{W2}".
    static int next = 0;
    ledger.exec(QStringLiteral("insert into EXPENSE (Id,cType,cExpenseTypeId,cExpenseTypeCode,"
                               "cMoneyType,fMoney,dDate,cRemark,cUserName,IsCanBeSeenByOther) "
                               "values (?,?,'{T}','001','M1',?,?,?,'admin','1')"),
                {QStringLiteral("{W%1}").arg(++next), type, amount, date, remark});
}

// Five bytes are enough to compare with the "%PDF-" signature. If the file cannot be opened, the
// result is an empty array, so a missing file makes the comparison fail instead of aborting the
// test.
QByteArray head(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(5) : QByteArray();
}

// Returns nullptr when Prepare fails, so the caller's QVERIFY(form) stops the test. The window is
// shown only after a successful Prepare.
std::unique_ptr<TfrmStatByMonth> openStatement(TestLedger& ledger)
{
    auto form = TfrmBaseForm::Create<TfrmStatByMonth>(ledger.controller(), QStringLiteral("admin"));
    if (!form->Prepare()) {
        return nullptr;
    }
    form->show();
    return form;
}

}  // namespace

class TestReportWindows : public QObject {
    Q_OBJECT
private slots:
    void statementWindowShowsItsPagesAndSavesThemAsPdf();
    void chineseStatementSavesAsPdf();
    void pdfIntoAMissingOrReadOnlyFolderLeavesNothing();
    void recordReportOfManyRowsHasPagesAndFooters();
    void printCommandOfTheListShowsItsRecordsAndNothingWhenEmpty();
};

void TestReportWindows::statementWindowShowsItsPagesAndSavesThemAsPdf()
{
    TestLedger ledger;
    ledger.logIn(QStringLiteral("admin"));
    // The two records fall in different months.
    addRecord(ledger, "0", "100.00", "2005-12-01");
    addRecord(ledger, "1", "40.00", "2006-01-02");
    auto form = openStatement(ledger);
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("Monthly statement"));
    auto* preview = form->findChild<QPrintPreviewWidget*>(QStringLiteral("frxPreview1"));
    QVERIFY(preview);
    // Both records together still fit on a single preview page.
    QCOMPARE(preview->pageCount(), 1);
    // The last cell of a page is its footer, in the form "page / total".
    QCOMPARE(form->Pages().first().cells.last().text, QStringLiteral("1 / 1"));

    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("statement"));
    // The name carries no extension. The check below expects the saved file to gain ".pdf".
    ledger.prompter().setNextFileName(path);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnSavePdf")), Qt::LeftButton);
    // A successful save shows no message at all.
    QVERIFY(ledger.prompter().shown().isEmpty());
    QCOMPARE(head(path + QStringLiteral(".pdf")), QByteArray("%PDF-"));
    // Exactly one file is left in the folder, with no side files.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({"statement.pdf"}));

    // Cancelling the file dialog writes nothing and says nothing.
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnSavePdf")), Qt::LeftButton);
    // The folder still holds only the file from the first save.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 1);
    QVERIFY(ledger.prompter().shown().isEmpty());
}

void TestReportWindows::chineseStatementSavesAsPdf()
{
    // The ledger is built with the Chinese language file.
    TestLedger ledger(QStringLiteral("Chinese.lan"));
    // The user's display name becomes non-Latin text, so the page and the PDF must carry it.
    ledger.exec(QStringLiteral("update USERS set cName='管理员' where cUserName='admin'"));
    ledger.logIn(QStringLiteral("admin"));
    addRecord(ledger, "0", "1234.00", "2006-01-02");
    auto form = openStatement(ledger);
    QVERIFY(form);
    // The third cell from the end is expected to end with the user's display name.
    QVERIFY(form->Pages()
                .first()
                .cells.at(form->Pages().first().cells.size() - 3)
                .text.endsWith(QStringLiteral("管理员")));
    QTemporaryDir folder;
    // Both the file name and its extension are given, so head reads exactly this path.
    const QString path = QDir(folder.path()).filePath(QStringLiteral("月度.pdf"));
    ledger.prompter().setNextFileName(path);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnSavePdf")), Qt::LeftButton);
    QCOMPARE(head(path), QByteArray("%PDF-"));
}

void TestReportWindows::pdfIntoAMissingOrReadOnlyFolderLeavesNothing()
{
    TestLedger ledger;
    ledger.logIn(QStringLiteral("admin"));
    addRecord(ledger, "1", "5.00", "2006-01-02");
    auto form = openStatement(ledger);
    QVERIFY(form);
    auto* save = form->findChild<QPushButton*>(QStringLiteral("btnSavePdf"));

    QTemporaryDir folder;
    // The subfolder "gone" was never created, so the save must fail.
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("gone/report.pdf"));
    ledger.prompter().setNextFileName(missing);
    QTest::mouseClick(save, Qt::LeftButton);
    // Exactly one message is expected: an error whose text begins with the translated
    // SavePdfFailed string.
    QCOMPARE(ledger.prompter().shown().size(), 1);
    QCOMPARE(ledger.prompter().shown().first().kind, RecordingPrompter::Kind::Error);
    QVERIFY(ledger.prompter().shown().first().text.startsWith(
        ledger.controller().Text("ReportPrintForm", "SavePdfFailed")));
    // The failed save must not create the missing folder or the file.
    QVERIFY(!QFile::exists(missing));

    // A folder the user may not write into (root may write anywhere).
    const QString locked = QDir(folder.path()).filePath(QStringLiteral("locked"));
    // Write permission is removed from the new folder.
    QVERIFY(QDir().mkdir(locked));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    // A root user can still write, so this check runs only when the folder really is read-only.
    if (!QFileInfo(locked).isWritable()) {
        ledger.prompter().setNextFileName(QDir(locked).filePath(QStringLiteral("report.pdf")));
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(ledger.prompter().shown().size(), 2);
        // Hidden files are listed too, so a leftover partial file would also fail the check.
        QVERIFY(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    // Write permission is restored so QTemporaryDir can delete the folder afterwards.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A name that is a folder cannot become the file; the folder stays as it was.
    const QString folderName = QDir(folder.path()).filePath(QStringLiteral("taken.pdf"));
    QVERIFY(QDir().mkdir(folderName));
    // The count is taken here because the locked-folder branch may or may not have added a
    // message.
    const int shownBefore = int(ledger.prompter().shown().size());
    ledger.prompter().setNextFileName(folderName);
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(ledger.prompter().shown().size(), shownBefore + 1);
    QCOMPARE(ledger.prompter().shown().last().kind, RecordingPrompter::Kind::Error);
    QVERIFY(QFileInfo(folderName).isDir());
    // No file, hidden or not, appears anywhere in the top folder.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestReportWindows::recordReportOfManyRowsHasPagesAndFooters()
{
    TestLedger ledger;
    ledger.logIn(QStringLiteral("admin"));
    // The category and money type rows let the report's join below match every record.
    ledger.exec(
        QStringLiteral("insert into EXPENSETYPE (Id,cCode,cParentCode,cType,cName,"
                       "cUserName) values ('{T}','001','','1','Food','admin')"));
    ledger.exec(
        QStringLiteral("insert into MONEYTYPE (cCode,cName,cUserName) values "
                       "('M1','Cash','admin')"));
    // There are 28 days with 4 records each, so 112 rows of 1.00, which gives the expected sum of
    // 112.00.
    for (int day = 1; day <= 28; ++day) {
        for (int at = 0; at < 4; ++at) {
            addRecord(
                ledger, "1", "1.00", QStringLiteral("2008-02-%1").arg(day, 2, 10, QChar('0')),
                at == 0 ? QString(300, QLatin1Char('r')) : QStringLiteral("bread\tand, \"milk\""));
        }
    }
    // The inner join keeps only records whose category id and money type exist. All 112 match
    // '{T}' and 'M1'.
    const SqlCondition statement{
        QStringLiteral("select a.*, 'Payout' as cTypeName, c.cName as ExpenseTypeName, "
                       "d.cName as MoneyTypeName from EXPENSE a, EXPENSETYPE c, MONEYTYPE d "
                       "where a.cExpenseTypeId=c.Id and a.cMoneyType=d.cCode and a.cUserName=? "
                       "order by dDate asc"),
        {QStringLiteral("admin")}};
    auto form = TfrmBaseForm::Create<TfrmReportPrint>(ledger.controller(), statement, QString());
    QVERIFY(form->Prepare());
    form->show();
    const auto& pages = form->Pages();
    // The row count must spread the report over more than two pages.
    QVERIFY(pages.size() > 2);
    auto* preview = form->findChild<QPrintPreviewWidget*>(QStringLiteral("frxPreview1"));
    QCOMPARE(preview->pageCount(), int(pages.size()));
    // The footer of the last page reads "N / N", where N is the page count.
    QCOMPARE(pages.last().cells.last().text, QStringLiteral("%1 / %1").arg(pages.size()));
    // The fourth cell from the end of the last page holds the total, 112.00.
    QCOMPARE(pages.last().cells.at(pages.last().cells.size() - 4).text, QStringLiteral("112.00"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Print preview"));
}

void TestReportWindows::printCommandOfTheListShowsItsRecordsAndNothingWhenEmpty()
{
    TestLedger ledger;
    ledger.logIn(QStringLiteral("admin"));
    ledger.exec(
        QStringLiteral("insert into EXPENSETYPE (Id,cCode,cParentCode,cType,cName,"
                       "cUserName) values ('{T}','001','','1','Food','admin')"));
    ledger.exec(
        QStringLiteral("insert into MONEYTYPE (cCode,cName,cUserName) values "
                       "('M1','Cash','admin')"));
    // The presenter is registered with the controller before the panel's print command is used.
    ReportPreviewPresenter presenter(ledger.controller());
    ledger.controller().SetReportPresenter(&presenter);
    RecordListPanel panel(ledger.controller());
    panel.show();
    panel.LoadUserTabs();
    panel.RefreshList();

    // Whatever modal window the command opens is looked at and closed.
    QStringList opened;
    QList<QStringList> reportLines;
    // Each call schedules one zero-delay timer. The timer fires inside the modal window's event
    // loop, records the window's objectName and the cell texts of its first page, and then calls
    // reject so PrintList can return. It must be armed again before every PrintList because a
    // single shot fires only once.
    const auto closeReport = [&] {
        QTimer::singleShot(0, [&] {
            if (auto* report = qobject_cast<TfrmReportPrint*>(QApplication::activeModalWidget())) {
                opened.append(report->objectName());
                QStringList texts;
                for (const auto& cell : report->Pages().first().cells) {
                    texts.append(cell.text);
                }
                reportLines.append(texts);
                report->reject();
            }
        });
    };
    closeReport();
    panel.PrintList();
    // When no modal window opened, this runs the pending timer, which finds no modal widget and
    // does nothing.
    QCoreApplication::processEvents();
    // An empty list opens no report and shows no message.
    QVERIFY(opened.isEmpty());
    QVERIFY(ledger.prompter().shown().isEmpty());

    // The remarks and amounts add up to 7.25 + 2.75 = 10.00. The remark contains an apostrophe.
    addRecord(ledger, "1", "7.25", "2008-03-05", QStringLiteral("it's bread"));
    addRecord(ledger, "1", "2.75", "2008-03-01");
    panel.RefreshList();
    closeReport();
    panel.PrintList();
    // Exactly one report window opened.
    QCOMPARE(opened, QStringList({"TfrmReportPrint"}));
    const QStringList& texts = reportLines.first();
    // Oldest first, and the group's sum.
    QVERIFY(texts.indexOf("2008-03-01") < texts.indexOf("2008-03-05"));
    QVERIFY(texts.contains("it's bread"));
    QVERIFY(texts.contains("10.00"));
}

// Creates the application object and runs each private slot in declaration order.
QTEST_MAIN(TestReportWindows)
#include "test_reportwindows.moc"
