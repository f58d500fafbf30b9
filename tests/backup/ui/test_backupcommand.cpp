// The backup command as the main window's menu runs it: the save dialog, the
// refusals and the copy that results.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "backup/dialogfilter.h"
#include "household.h"
#include "ui/main/tfrmmain.h"

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty one read
// alike.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestBackupCommand : public QObject {
    Q_OBJECT
private slots:
    void aNameWithoutExtensionGetsDatAndHoldsTheLedger();
    void anExistingTargetIsRefusedAndUntouched();
    void aFailedCopyIsReported();
    void cancellingSaysNothing();
    void languageFiltersBecomeDialogFilters_data();
    void languageFiltersBecomeDialogFilters();
};

void TestBackupCommand::aNameWithoutExtensionGetsDatAndHoldsTheLedger()
{
    Household home;
    TfrmMain window(home.c, home.ledger.dataDir(), TestLedger::shareDir());
    QTemporaryDir target;
    // The prompter hands this name to the save dialog. It has no extension.
    home.ledger.prompter().setNextFileName(target.filePath("household"));

    QVERIFY(window.RunHandler("mmBackupClick"));

    // The success text is the only text shown.
    QCOMPARE(home.ledger.prompter().texts(), QStringList{home.formText("BackupForm", "BackSucc")});
    QVERIFY(!QFile::exists(target.filePath("household")));
    // The .dat extension was added, and the copy opens as a ledger holding the lunch record.
    QCOMPARE(Household::remarkIn(target.filePath("household.dat")), QStringLiteral("lunch"));
}

void TestBackupCommand::anExistingTargetIsRefusedAndUntouched()
{
    Household home;
    TfrmMain window(home.c, home.ledger.dataDir(), TestLedger::shareDir());
    QTemporaryDir target;
    const QString earlier = target.filePath("earlier.dat");
    {
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("an earlier backup");
    }
    // Raw bytes of the live file, so that any write to it would show.
    const QByteArray liveBefore = contentOf(home.ledger.databasePath());
    // An earlier backup, and the live ledger itself: both exist, neither is written.
    for (const QString& chosen : {earlier, home.ledger.databasePath()}) {
        // Cleared each round, so texts() holds this choice's messages only.
        home.ledger.prompter().clear();
        home.ledger.prompter().setNextFileName(chosen);
        QVERIFY(window.RunHandler("mmBackupClick"));
        QCOMPARE(home.ledger.prompter().texts(),
                 QStringList{home.formText("BackupForm", "FileExist")});
        // The refusal is shown as a warning.
        QCOMPARE(home.ledger.prompter().shown().first().kind, RecordingPrompter::Kind::Warn);
    }
    QCOMPARE(contentOf(earlier), QByteArray("an earlier backup"));
    QCOMPARE(contentOf(home.ledger.databasePath()), liveBefore);
}

void TestBackupCommand::aFailedCopyIsReported()
{
    Household home;
    TfrmMain window(home.c, home.ledger.dataDir(), TestLedger::shareDir());
    QTemporaryDir target;
    // The folder does not exist, so the copy cannot be written.
    const QString nowhere = target.filePath("no such folder/household.dat");
    home.ledger.prompter().setNextFileName(nowhere);

    QVERIFY(window.RunHandler("mmBackupClick"));

    QCOMPARE(home.ledger.prompter().texts(), QStringList{home.formText("BackupForm", "BackError")});
    QCOMPARE(home.ledger.prompter().shown().first().kind, RecordingPrompter::Kind::Warn);
    QVERIFY(!QFile::exists(nowhere));
    // The failed copy leaves the live ledger readable, with its record as before.
    QCOMPARE(home.liveRemark(), QStringLiteral("lunch"));
}

void TestBackupCommand::cancellingSaysNothing()
{
    Household home;
    TfrmMain window(home.c, home.ledger.dataDir(), TestLedger::shareDir());
    QVERIFY(window.RunHandler("mmBackupClick"));  // no file name: the dialog was cancelled
    QVERIFY(home.ledger.prompter().texts().isEmpty());
}

// Language texts are description|patterns pairs. The dialog wants "description (patterns)" with
// pairs joined by ";;" and patterns separated by spaces. For example, Old data|*.mdb;*.dat gives
// Old data (*.mdb *.dat).
void TestBackupCommand::languageFiltersBecomeDialogFilters_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("built-in default") << "Ledgerwick Database Backup|*.dat"
                                      << "Ledgerwick Database Backup (*.dat)";
    QTest::newRow("patterns shown, two pairs")
        << "Ledgerwick backup (*.dat)|*.dat|All files (*.*)|*.*"
        << "Ledgerwick backup (*.dat);;All files (*.*)";
    QTest::newRow("several patterns") << "Old data|*.mdb;*.dat"
                                      << "Old data (*.mdb *.dat)";
    // A description that already shows its patterns does not get them appended again.
    QTest::newRow("several patterns shown")
        << "Daily expense data (*.mdb;*.dat)|*.mdb;*.dat|All files (*.*)|*.*"
        << "Daily expense data (*.mdb *.dat);;All files (*.*)";
    // Empty text gives an empty filter.
    QTest::newRow("no text") << ""
                             << "";
}

void TestBackupCommand::languageFiltersBecomeDialogFilters()
{
    QFETCH(QString, language);
    QFETCH(QString, dialog);
    QCOMPARE(DialogFilter::FromLanguageText(language), dialog);
}

QTEST_MAIN(TestBackupCommand)
#include "test_backupcommand.moc"
