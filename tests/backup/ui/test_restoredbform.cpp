// The restore wizard driven headless: the choice page, the refusals, an
// incremental restore merged into the live ledger and a full restore handed to
// the swap script.
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "backup/backupcommand.h"
#include "backup/ui/tfrmrestoredb.h"
#include "household.h"
#include "ui/main/list/recordlistpanel.h"
#include "ui/main/tfrmmain.h"

namespace {

// The wizard as the user sees it, with the program's end and restart replaced
// by something a test survives.
class Wizard {
public:
    explicit Wizard(Household& home, QWidget* parent = nullptr)
        : form(TfrmBaseForm::Create<TfrmRestoreDB>(home.c, home.ledger.dataDir(), parent)),
          m_home(home)
    {
        // Counts quit requests instead of ending the test process: a full restore must ask exactly
        // once, and every refusal must not ask at all.
        form->QuitApplication = [this] { ++quitRequests; };
        // The swap script waits for a process that the test ends when it wants the swap.
        m_sleeper.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        // Blocks until the process runs, because a QProcess that has not started reports process
        // id 0, and the swap script would then have no process to wait for.
        m_sleeper.waitForStarted();
        // The restart target is the sleeper's pid with /bin/true and no arguments, so the script
        // waits for a process the test controls and then runs a program that does nothing.
        form->Restart = {m_sleeper.processId(), QStringLiteral("/bin/true"), {}};
        form->show();
        // QTest mouse clicks and key presses reach the form only once its window is active.
        if (!QTest::qWaitForWindowActive(form.get())) {
            qFatal("the wizard did not become active");
        }
    }

    // Stops the sleeper whatever the test did. The full-restore test calls EndWaitedProcess
    // itself, so this can run a second time on a process that has already ended.
    ~Wizard() { EndWaitedProcess(); }

    // Ending the sleeper releases the swap script. waitForFinished makes the kill complete before
    // the caller goes on polling for the script's results.
    void EndWaitedProcess()
    {
        m_sleeper.kill();
        m_sleeper.waitForFinished();
    }

    // Looks up a control by object name anywhere under the form, filtered by class. A missing or
    // renamed control stops the run with its name, instead of returning null to the caller.
    template <typename Control>
    Control* get(const char* name) const
    {
        auto* control = form->findChild<Control*>(QString::fromLatin1(name));
        if (!control) {
            qFatal("no control %s", name);
        }
        return control;
    }

    // Clicks through QTest rather than calling click(), so radio buttons and push buttons go
    // through the same mouse path the user takes.
    void click(const char* name) const
    {
        QTest::mouseClick(get<QAbstractButton>(name), Qt::LeftButton);
    }

    // Queues the path as the prompter's next file-dialog answer, then opens the dialog. The order
    // matters: the queued name is what the form's select button receives.
    void chooseFile(const QString& path) const
    {
        m_home.ledger.prompter().setNextFileName(path);
        click("btnSelectFile");
    }

    // Owns the form. It is built from the constructor's `home` argument, not from m_home, so it
    // does not depend on member order.
    std::unique_ptr<TfrmRestoreDB> form;
    // Incremented by the replaced QuitApplication.
    int quitRequests = 0;

private:
    Household& m_home;
    QProcess m_sleeper;
};

// A backup taken by the backup command into `folder`, its record's remark changed.
QString makeBackup(Household& home, const QTemporaryDir& folder, const QString& remark)
{
    // The backup is taken by the real backup command, answering its save dialog with this path.
    // Its one record is then edited, so the live ledger keeps "lunch" while the backup holds the
    // given remark, for example "lunch with Ann"; a successful restore is visible as that remark
    // change.
    const QString path = folder.filePath("backup.dat");
    home.ledger.prompter().setNextFileName(path);
    BackupCommand(home.c).Run();
    // Cleared so nothing from the backup run is left in the prompter when a test compares the
    // wizard's prompts.
    home.ledger.prompter().clear();
    if (!QFile::exists(path)) {
        qFatal("the backup command wrote no backup");
    }
    // Edits the backup file directly, leaving the live ledger untouched.
    TestLedger::execOn(path, "update EXPENSE set cRemark=? where Id=?",
                       {remark, Household::recordId});
    return path;
}

QString writeTextFile(const QTemporaryDir& folder, const char* name)
{
    // Writes plain text under a .dat name, so only the file's content, not its extension, can make
    // the wizard refuse it.
    QFile file(folder.filePath(QString::fromLatin1(name)));
    if (!file.open(QIODevice::WriteOnly)) {
        qFatal("cannot write %s", name);
    }
    file.write("groceries 12.50\nrent 800.00\n");
    return file.fileName();
}

// Counts the files in the data folder's backups directory. A successful incremental restore leaves
// one; every refusal leaves none.
int safetyCopies(Household& home)
{
    return QDir(home.path("backups")).entryList(QDir::Files).size();
}

}  // namespace

class TestRestoreDBForm : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheChoiceWithIncrementalRestoreChosen();
    void nextWithoutAFileAsksForOne();
    void theLiveLedgerIsNeverRestored_data();
    void theLiveLedgerIsNeverRestored();
    void aFileOfAnotherKindIsRefused_data();
    void aFileOfAnotherKindIsRefused();
    void incrementalRestoreMergesAndReloadsTheMainWindow();
    void aFailedMergeLeavesTheLedgerAsItWas();
    void fullRestoreStagesTheBackupAndEndsTheProgram();
    void aFullRestoreThatCannotBeStagedSaysSo();
};

// The initial page state: first tab, incremental restore chosen, Next labelled as the start of the
// restore, no Back button, and a file field that can only be filled through the dialog.
void TestRestoreDBForm::opensOnTheChoiceWithIncrementalRestoreChosen()
{
    Household home;
    Wizard wizard(home);
    QCOMPARE(wizard.form->windowTitle(), home.formText("RestoreForm", "Caption"));
    QCOMPARE(wizard.get<QTabWidget>("pcMain")->currentIndex(), 0);
    QVERIFY(wizard.get<QRadioButton>("rbIncrementRestore")->isChecked());
    QVERIFY(!wizard.get<QRadioButton>("rbAllDb")->isChecked());
    QVERIFY(wizard.get<QPushButton>("btnSelectFile")->isEnabled());
    QVERIFY(wizard.get<QPushButton>("btnNext")->isEnabled());
    QCOMPARE(wizard.get<QPushButton>("btnNext")->text(),
             home.formText("RestoreForm", "BeginRestoreCaption"));
    QVERIFY(!wizard.get<QPushButton>("btnPrev")->isVisible());
    QVERIFY(wizard.get<QLineEdit>("edtDataFile")->isReadOnly());

    // A cancelled file dialog changes nothing.
    wizard.click("btnSelectFile");
    QVERIFY(wizard.get<QLineEdit>("edtDataFile")->text().isEmpty());
    // The cancelled dialog must not show a message either.
    QVERIFY(home.ledger.prompter().texts().isEmpty());
}

void TestRestoreDBForm::nextWithoutAFileAsksForOne()
{
    Household home;
    Wizard wizard(home);
    // Full restore is chosen so that Next with an empty file field must warn rather than stage
    // anything.
    wizard.click("rbAllDb");
    wizard.click("btnNext");
    QCOMPARE(home.ledger.prompter().texts(),
             QStringList{home.message("RestoreDB_NotSelectDataFile")});
    QCOMPARE(home.ledger.prompter().shown().first().kind, RecordingPrompter::Kind::Warn);
    QVERIFY(wizard.get<QPushButton>("btnNext")->isEnabled());
    // The wizard stays on the choice page with Next still usable, so the user can pick a file and
    // try again.
    QCOMPARE(wizard.get<QTabWidget>("pcMain")->currentIndex(), 0);
    QVERIFY(wizard.form->isVisible());
}

void TestRestoreDBForm::theLiveLedgerIsNeverRestored_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    // The three full-restore rows differ only in letter case, so the wizard must refuse the live
    // ledger's name whatever its case.
    QTest::newRow("full, as it is") << QStringLiteral("rbAllDb") << QStringLiteral("data.dat");
    QTest::newRow("full, in capitals") << QStringLiteral("rbAllDb") << QStringLiteral("DATA.DAT");
    QTest::newRow("full, mixed case") << QStringLiteral("rbAllDb") << QStringLiteral("Data.Dat");
    // Merging the ledger into itself would only lock the store against itself.
    QTest::newRow("incremental") << QStringLiteral("rbIncrementRestore")
                                 << QStringLiteral("data.dat");
}

void TestRestoreDBForm::theLiveLedgerIsNeverRestored()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    Household home;
    Wizard wizard(home);
    // qPrintable's buffer lives until the end of this full statement, which covers the click.
    wizard.click(qPrintable(kind));
    wizard.chooseFile(home.path(name));
    QCOMPARE(wizard.get<QLineEdit>("edtDataFile")->text(), home.path(name));
    wizard.click("btnNext");

    // Refusing the live ledger reuses the no-file warning text.
    QCOMPARE(home.ledger.prompter().texts(),
             QStringList{home.message("RestoreDB_NotSelectDataFile")});
    // None of a full restore's outputs may appear: no staged copy, no swap script, no safety copy
    // and no quit.
    QVERIFY(!QFile::exists(home.path("tmp_data.dat")));
    QVERIFY(!QFile::exists(home.path("_deleteme.sh")));
    QCOMPARE(safetyCopies(home), 0);
    QCOMPARE(wizard.quitRequests, 0);
}

void TestRestoreDBForm::aFileOfAnotherKindIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("full") << QStringLiteral("rbAllDb");
    QTest::newRow("incremental") << QStringLiteral("rbIncrementRestore");
}

void TestRestoreDBForm::aFileOfAnotherKindIsRefused()
{
    QFETCH(QString, kind);
    Household home;
    QTemporaryDir folder;
    const QString notALedger = writeTextFile(folder, "expenses.dat");
    // Spies on the controller before the wizard exists, so any reload request during the attempt
    // is counted.
    QSignalSpy reloads(&home.c, &TSystemController::mainReloadRequested);
    Wizard wizard(home);
    wizard.click(qPrintable(kind));
    wizard.chooseFile(notALedger);
    wizard.click("btnNext");

    QCOMPARE(home.ledger.prompter().texts(),
             QStringList{home.message("RestoreDB_DataFileFormatError")});
    QCOMPARE(home.ledger.prompter().shown().first().kind, RecordingPrompter::Kind::Warn);
    QVERIFY(!QFile::exists(home.path("tmp_data.dat")));
    QCOMPARE(safetyCopies(home), 0);
    // The live record keeps its original remark.
    QCOMPARE(home.liveRemark(), QStringLiteral("lunch"));
    QCOMPARE(reloads.size(), 0);
    QCOMPARE(wizard.quitRequests, 0);
    // One restore per showing: after the refusal only Close is left.
    QVERIFY(!wizard.get<QPushButton>("btnNext")->isEnabled());
    QVERIFY(wizard.get<QPushButton>("btnClose")->isEnabled());
}

void TestRestoreDBForm::incrementalRestoreMergesAndReloadsTheMainWindow()
{
    Household home;
    home.ledger.exec("update OPTIONS set cDefaultShow='0' where cUserName='admin'");
    QTemporaryDir folder;
    const QString backup = makeBackup(home, folder, QStringLiteral("lunch with Ann"));
    TfrmMain mainWindow(home.c, home.ledger.dataDir(), TestLedger::shareDir());
    mainWindow.show();
    QSignalSpy reloads(&home.c, &TSystemController::mainReloadRequested);
    // The wizard is a child of the main window so that the window can be reloaded after the merge.
    Wizard wizard(home, &mainWindow);
    wizard.chooseFile(backup);

    // What the user sees and can do while the merge runs.
    bool sawProgress = false;
    bool closeOffered = true;
    bool survivedClosing = false;
    // A zero-delay timer runs only when the event loop turns. Here that happens inside the
    // synchronous click on Next, while the merge is running, so this lambda sees the wizard
    // mid-restore. The form is the timer's context, so the lambda is dropped if the form goes
    // first.
    QTimer::singleShot(0, wizard.form.get(), [&] {
        sawProgress = wizard.get<QTabWidget>("pcMain")->currentIndex() == 1 &&
                      wizard.get<QProgressBar>("pbTotal")->isVisible() &&
                      wizard.get<QProgressBar>("pbTotal")->maximum() > 0;
        closeOffered = wizard.get<QPushButton>("btnClose")->isEnabled() ||
                       wizard.get<QPushButton>("btnNext")->isEnabled();
        // Tries both close() and Escape. The wizard must refuse both while the merge runs.
        wizard.form->close();
        QTest::keyClick(wizard.form.get(), Qt::Key_Escape);
        survivedClosing = wizard.form->isVisible();
    });
    wizard.click("btnNext");

    QVERIFY(sawProgress);
    QVERIFY(!closeOffered);
    QVERIFY(survivedClosing);
    // Success is reported once, as an Ok prompt carrying the form's RestoreSucc text.
    QCOMPARE(home.ledger.prompter().texts(),
             QStringList{home.formText("RestoreForm", "RestoreSucc")});
    QCOMPARE(home.ledger.prompter().shown().first().kind, RecordingPrompter::Kind::Ok);
    QCOMPARE(home.liveRemark(), QStringLiteral("lunch with Ann"));
    // Exactly one reload request. The list panel then shows the merged remark, which proves the
    // request reached the main window.
    QCOMPARE(reloads.size(), 1);
    const QList<TExpenseInfo> listed = mainWindow.ListPanel()->ListedRecords();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().cRemark, QStringLiteral("lunch with Ann"));
    // One safety copy is taken for the merge.
    QCOMPARE(safetyCopies(home), 1);
    QVERIFY(!wizard.form->isVisible());
}

void TestRestoreDBForm::aFailedMergeLeavesTheLedgerAsItWas()
{
    Household home;
    QTemporaryDir folder;
    const QString backup = makeBackup(home, folder, QStringLiteral("lunch with Ann"));
    // A money type merged before the records, then a record the live ledger refuses.
    TestLedger::execOn(
        backup, "insert into MONEYTYPE(cCode,cName,cUserName) values('{CARD}','Card','admin')");
    // The trigger aborts only updates. Because the backup's record shares the live record's Id,
    // the merge fails on updating it, after the money type row has already been merged.
    home.ledger.exec(
        "create trigger refuseChanges before update on EXPENSE "
        "begin select raise(abort, 'records are locked'); end");
    QSignalSpy reloads(&home.c, &TSystemController::mainReloadRequested);
    Wizard wizard(home);
    wizard.chooseFile(backup);
    wizard.click("btnNext");

    // Only the error prompt is shown; no success message follows it.
    QCOMPARE(home.ledger.prompter().shown().size(), 1);
    const RecordingPrompter::Shown error = home.ledger.prompter().shown().first();
    QCOMPARE(error.kind, RecordingPrompter::Kind::Error);
    // The error text carries SQLite's abort message followed by CRLF, and names the table.
    QVERIFY2(error.text.contains(QStringLiteral("records are locked\r\n")), qPrintable(error.text));
    QVERIFY2(error.text.contains(QStringLiteral("EXPENSE"), Qt::CaseInsensitive),
             qPrintable(error.text));
    QCOMPARE(home.liveRemark(), QStringLiteral("lunch"));
    // The merged money type is gone too, so the whole merge was undone and not just the failing
    // record.
    QCOMPARE(home.c.GetIntValue("select count(*) from MONEYTYPE where cCode='{CARD}'"), 0);
    QCOMPARE(reloads.size(), 0);
    // The wizard stays, with only Close left.
    QVERIFY(wizard.form->isVisible());
    QVERIFY(wizard.get<QPushButton>("btnClose")->isEnabled());
    QVERIFY(!wizard.get<QPushButton>("btnNext")->isEnabled());
    // The progress bar is hidden again after the failure.
    QVERIFY(!wizard.get<QProgressBar>("pbTotal")->isVisible());
}

void TestRestoreDBForm::fullRestoreStagesTheBackupAndEndsTheProgram()
{
    Household home;
    QTemporaryDir folder;
    const QString backup = makeBackup(home, folder, QStringLiteral("lunch with Ann"));
    Wizard wizard(home);
    wizard.click("rbAllDb");
    wizard.chooseFile(backup);
    wizard.click("btnNext");

    // The success text comes before the quit request, and the wizard hides itself.
    QCOMPARE(home.ledger.prompter().texts(),
             QStringList{home.formText("RestoreForm", "AllDBRestoreSucc")});
    QCOMPARE(wizard.quitRequests, 1);
    QVERIFY(!wizard.form->isVisible());
    // Staging writes two files into the data folder: the copy to swap in (tmp_data.dat) and the
    // script that does the swap (_deleteme.sh).
    QVERIFY(QFile::exists(home.path("tmp_data.dat")));
    QVERIFY(QFile::exists(home.path("_deleteme.sh")));
    // Nothing is swapped while the program runs.
    QCOMPARE(home.liveRemark(), QStringLiteral("lunch"));

    // Once the program has ended the backup becomes the ledger; the old one is kept.
    wizard.EndWaitedProcess();
    // Polls for up to 15000 ms. The script deleting itself marks the end of the swap.
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(home.path("_deleteme.sh")), 15000);
    // After the swap the old ledger survives as data.dat.bak, and the staged copy has become
    // data.dat.
    QVERIFY(QFile::exists(home.path("data.dat.bak")));
    QVERIFY(!QFile::exists(home.path("tmp_data.dat")));
    // Reads the file directly, since the swap happened on disk while the test's connection stayed
    // open.
    QCOMPARE(Household::remarkIn(home.path("data.dat")), QStringLiteral("lunch with Ann"));
}

void TestRestoreDBForm::aFullRestoreThatCannotBeStagedSaysSo()
{
    Household home;
    QTemporaryDir folder;
    const QString backup = makeBackup(home, folder, QStringLiteral("lunch with Ann"));
    // A folder where the staged copy belongs: the copy cannot be made.
    QVERIFY(QDir(home.ledger.dataDir()).mkdir(QStringLiteral("tmp_data.dat")));
    Wizard wizard(home);
    wizard.click("rbAllDb");
    wizard.chooseFile(backup);
    wizard.click("btnNext");

    // The failure is reported as an error, with no quit and no swap script. The live ledger is
    // unchanged and the wizard still closes.
    QCOMPARE(home.ledger.prompter().texts(),
             QStringList{home.formText("RestoreForm", "AllDBRestoreError")});
    QCOMPARE(home.ledger.prompter().shown().first().kind, RecordingPrompter::Kind::Error);
    QCOMPARE(wizard.quitRequests, 0);
    QVERIFY(!QFile::exists(home.path("_deleteme.sh")));
    QCOMPARE(home.liveRemark(), QStringLiteral("lunch"));
    QVERIFY(!wizard.form->isVisible());
}

// QTEST_MAIN builds a full GUI application, which the widgets under test require.
QTEST_MAIN(TestRestoreDBForm)
#include "test_restoredbform.moc"
