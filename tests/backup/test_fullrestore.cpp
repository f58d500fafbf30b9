/*
 * Tests staging a backup as the ledger to restore, and the detached swap that replaces the live
 * ledger once the running program has exited. The first test checks that Stage copies a real
 * ledger over a leftover tmp_data.dat, leaves it unreadable to group and others, and refuses other
 * files without touching what was staged. The second builds a data folder whose name holds quotes,
 * blanks and a dollar sign, and passes the id of a short sleep process as the program to wait for.
 * It then checks that the swap waits, keeps the old ledger and journal as backups, moves the
 * staged file in, runs the given command with its arguments and deletes its own script.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "backup/databasebackup.h"
#include "backup/fullrestore.h"
#include "ledgerfixture.h"
#include "support/testledger.h"

// Two independent slots; each builds its own temporary ledger or folder, so they share no state.
class TestFullRestore : public QObject {
    Q_OBJECT

private slots:
    void stageCopiesOnlyALedger();
    void swapWaitsForTheProgramKeepsTheOldLedgerAndStartsItAgain();
};

namespace {

// Polls the condition until it holds or more than the given milliseconds have passed, returning
// false only on timeout; the condition is tested once more before the elapsed check, so a
// condition met right at the deadline still counts.
bool waitFor(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) {
            return false;
        }
        // qWait keeps the event loop running between polls instead of blocking the thread.
        QTest::qWait(50);
    }
    return true;
}

}  // namespace

void TestFullRestore::stageCopiesOnlyALedger()
{
    TestLedger ledger;
    LedgerFixture::AddRecords(ledger.databasePath(), 25);
    QTemporaryDir folder;
    const QString backup = folder.filePath("backup.dat");
    QCOMPARE(DatabaseBackup::Copy(ledger.controller().Connection(), backup),
             DatabaseBackup::Result::Done);
    // A stale staged file is written first so the test shows Stage overwrites it rather than
    // refusing or appending.
    const QString staged = QDir(ledger.dataDir()).filePath("tmp_data.dat");
    LedgerFixture::Write(staged, "left over from an earlier try");

    QVERIFY(FullRestore::Stage(backup, ledger.dataDir()));
    QCOMPARE(LedgerFixture::Content(staged), LedgerFixture::Content(backup));
    // Masks the permissions to the group and other read bits only; an empty result means the
    // staged copy is readable by its owner alone.
    QCOMPARE(QFile::permissions(staged) & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());

    const QString text = folder.filePath("notes.txt");
    LedgerFixture::Write(text, "not a ledger");
    // Three refusals: a plain text file, a path that does not exist, and the live ledger itself.
    QVERIFY(!FullRestore::Stage(text, ledger.dataDir()));
    QVERIFY(!FullRestore::Stage(folder.filePath("missing.dat"), ledger.dataDir()));
    QVERIFY(!FullRestore::Stage(ledger.databasePath(), ledger.dataDir()));
    // A refused file leaves what was staged before as it was.
    QCOMPARE(LedgerFixture::Content(staged), LedgerFixture::Content(backup));
    // Only tmp_data.dat matches the pattern, so the refused attempts left no partly written files
    // beside it.
    QCOMPARE(QDir(ledger.dataDir()).entryList({"tmp_data.dat*"}, QDir::Files),
             QStringList{"tmp_data.dat"});
}

void TestFullRestore::swapWaitsForTheProgramKeepsTheOldLedgerAndStartsItAgain()
{
    QTemporaryDir root;
    // Quotes, blanks and a dollar sign in the path must reach the script unchanged.
    const QString dataDir = root.filePath("it's a \"$HOME\" folder");
    QVERIFY(QDir().mkpath(dataDir));
    const QDir folder(dataDir);
    LedgerFixture::Write(folder.filePath("data.dat"), "the ledger in use");
    LedgerFixture::Write(folder.filePath("data.dat-journal"), "its journal");
    LedgerFixture::Write(folder.filePath("data.dat.bak"), "a ledger kept earlier");
    LedgerFixture::Write(folder.filePath("tmp_data.dat"), "the restored ledger");
    // The dollar sign in the marker name checks that the script passes the name on without shell
    // expansion.
    const QString marker = folder.filePath("started $1.txt");

    // No process number, no script: it would wait for a whole process group.
    QVERIFY(!FullRestore::StartSwap(dataDir, 0, "/bin/true", {}));
    QVERIFY(!QFileInfo::exists(folder.filePath("_deleteme.sh")));

    qint64 program = 0;
    // The detached sleep lasts about a second; its id is the process StartSwap must wait for.
    QVERIFY(QProcess::startDetached("sleep", {"1"}, QString(), &program));
    // The "program" started again writes its arguments into the marker file.
    QVERIFY(FullRestore::StartSwap(
        dataDir, program, "/bin/sh",
        {"-c", "printf '%s\\n' \"$@\" > \"$0\"", marker, "--data-dir", dataDir}));

    // After 300 ms the sleep is still running, so an unchanged data.dat shows the swap has not
    // started early.
    QTest::qWait(300);
    QCOMPARE(LedgerFixture::Content(folder.filePath("data.dat")), "the ledger in use");

    // The long limit covers the wait for the sleep to exit plus the script's own work.
    QVERIFY(waitFor([&] { return QFileInfo::exists(marker); }, 20000));
    QVERIFY(waitFor([&] { return !QFileInfo::exists(folder.filePath("_deleteme.sh")); }, 5000));
    QVERIFY(waitFor([&] { return !LedgerFixture::Content(marker).isEmpty(); }, 5000));
    // With sh -c, the marker path becomes $0 and the remaining arguments become $@, so printf
    // writes "--data-dir" and the data folder, one per line; an exact match proves the quotes,
    // blanks and dollar sign arrived intact.
    QCOMPARE(QString::fromUtf8(LedgerFixture::Content(marker)), "--data-dir\n" + dataDir + "\n");
    QCOMPARE(LedgerFixture::Content(folder.filePath("data.dat")), "the restored ledger");
    // The ledger in use becomes data.dat.bak, and its journal is moved along as
    // data.dat.bak-journal rather than left beside the restored file.
    QCOMPARE(LedgerFixture::Content(folder.filePath("data.dat.bak")), "the ledger in use");
    QCOMPARE(LedgerFixture::Content(folder.filePath("data.dat.bak-journal")), "its journal");
    QVERIFY(!QFileInfo::exists(folder.filePath("data.dat-journal")));
    QVERIFY(!QFileInfo::exists(folder.filePath("tmp_data.dat")));
    // The earlier data.dat.bak is not overwritten but kept under a name starting with
    // data.dat.bak-2; exactly one such file must exist.
    const QStringList older = folder.entryList({"data.dat.bak-2*"}, QDir::Files);
    QCOMPARE(older.size(), 1);
    QCOMPARE(LedgerFixture::Content(folder.filePath(older.first())), "a ledger kept earlier");
}

QTEST_GUILESS_MAIN(TestFullRestore)
#include "test_fullrestore.moc"
