/*
 * Tests the backup layer against a real ledger from TestLedger. DatabaseBackup::Copy writes a new
 * file from the live connection and answers Done, TargetExists or Failed. SafetyCopy writes
 * timestamped copies into the data folder's backups folder and keeps ten of them.
 * BackupFile::IsLedger tells a ledger from other files without touching it, and IsLiveLedger
 * recognises the live data.dat under other paths and links. Results are read back through
 * LedgerFixture's separate connections, so each check sees what reached the file. POSIX geteuid
 * and link are used directly.
 */
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "backup/backupfile.h"
#include "backup/databasebackup.h"
#include "core/queryerror.h"
#include "ledgerfixture.h"
#include "support/testledger.h"

class TestDatabaseBackup : public QObject {
    Q_OBJECT

private slots:
    void copyListsTheSameRowsAndIsOwnerOnly();
    void copyNeverReplacesAnExistingFile_data();
    void copyNeverReplacesAnExistingFile();
    void copyIntoAnUnusableFolderFails_data();
    void copyIntoAnUnusableFolderFails();
    void safetyCopiesKeepTheNewestTen();
    void safetyCopyThatCannotBeWrittenThrows();
    void isLedgerTellsOurDatabasesFromOtherFiles_data();
    void isLedgerTellsOurDatabasesFromOtherFiles();
    void isLedgerNeverChangesTheFile();
    void isLiveLedgerInEveryForm();
};

namespace {

// An effective user id of 0 ignores folder permissions, so the read-only case is skipped then.
bool runningAsRoot()
{
    return ::geteuid() == 0;
}

}  // namespace

void TestDatabaseBackup::copyListsTheSameRowsAndIsOwnerOnly()
{
    TestLedger ledger;
    // 300 generated records plus one whose remark holds both quote kinds. The target name contains
    // a space.
    LedgerFixture::AddRecords(ledger.databasePath(), 300);
    LedgerFixture::AddRecord(ledger.databasePath(), QStringLiteral("{QUOTE}"),
                             QStringLiteral("admin"), QStringLiteral("1.50"),
                             QStringLiteral("it's \"fine\""));
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("my backup.dat"));

    QString error;
    QCOMPARE(DatabaseBackup::Copy(ledger.controller().Connection(), target, &error),
             DatabaseBackup::Result::Done);
    // error stays empty on success.
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QCOMPARE(LedgerFixture::Dump(target), LedgerFixture::Dump(ledger.databasePath()));
    QVERIFY(BackupFile::IsLedger(target));
    QCOMPARE(QFile::permissions(target) &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    // Nothing but the copy is left in the folder: no temporary file, no journal.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("my backup.dat")});
}

void TestDatabaseBackup::copyNeverReplacesAnExistingFile_data()
{
    QTest::addColumn<bool>("theLiveLedger");
    QTest::newRow("another file") << false;
    QTest::newRow("the live data.dat") << true;
}

void TestDatabaseBackup::copyNeverReplacesAnExistingFile()
{
    QFETCH(bool, theLiveLedger);
    TestLedger ledger;
    QTemporaryDir folder;
    // In the "live data.dat" row the target is the ledger's own file.
    const QString target =
        theLiveLedger ? ledger.databasePath() : folder.filePath(QStringLiteral("old.dat"));
    if (!theLiveLedger) {
        LedgerFixture::Write(target, "an earlier backup");
    }
    const QByteArray before = LedgerFixture::Content(target);
    LedgerFixture::AddRecord(ledger.databasePath(), QStringLiteral("{NEW}"),
                             QStringLiteral("admin"), QStringLiteral("3.00"), QString());

    QCOMPARE(DatabaseBackup::Copy(ledger.controller().Connection(), target),
             DatabaseBackup::Result::TargetExists);
    // The live file's bytes changed with the added record, so only the other file is compared byte
    // for byte.
    if (!theLiveLedger) {
        QCOMPARE(LedgerFixture::Content(target), before);
    }
    // One EXPENSE row, the one just added: the refused copy left the live ledger's data as it was.
    QCOMPARE(
        LedgerFixture::Value(ledger.databasePath(), QStringLiteral("select count(*) from EXPENSE"))
            .toInt(),
        1);
}

void TestDatabaseBackup::copyIntoAnUnusableFolderFails_data()
{
    QTest::addColumn<QString>("folderState");
    QTest::newRow("folder does not exist") << "missing";
    QTest::newRow("read-only folder") << "read-only";
}

void TestDatabaseBackup::copyIntoAnUnusableFolderFails()
{
    QFETCH(QString, folderState);
    if (folderState == QLatin1String("read-only") && runningAsRoot()) {
        QSKIP("the superuser writes into read-only folders");
    }
    TestLedger ledger;
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("target"));
    if (folderState == QLatin1String("read-only")) {
        QVERIFY(QDir().mkdir(folder));
        // Owner read and execute only: the folder can be listed but no file can be created in it.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    const QString target = QDir(folder).filePath(QStringLiteral("backup.dat"));
    const QString liveBefore = LedgerFixture::Dump(ledger.databasePath());

    QString error;
    QCOMPARE(DatabaseBackup::Copy(ledger.controller().Connection(), target, &error),
             DatabaseBackup::Result::Failed);
    QVERIFY(!error.isEmpty());
    // No partial target is left, and the live ledger keeps every row.
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(LedgerFixture::Dump(ledger.databasePath()), liveBefore);
    // Write permission is restored so that QTemporaryDir can delete the folder at the end.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestDatabaseBackup::safetyCopiesKeepTheNewestTen()
{
    TestLedger ledger;
    const QDir backups(QDir(ledger.dataDir()).filePath(QStringLiteral("backups")));
    const QDateTime first(QDate(2026, 3, 5), QTime(9, 0, 0));
    // Twelve copies within one second, then one a day later: the names tell their order.
    QString path;
    // All twelve share one timestamp. The first is ledger-20260305-090000.dat and the later ones
    // get a numeric suffix, the twelfth being -12.
    for (int i = 0; i < 12; ++i) {
        path =
            DatabaseBackup::SafetyCopy(ledger.controller().Connection(), ledger.dataDir(), first);
    }
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("ledger-20260305-090000-12.dat"));
    const QString later = DatabaseBackup::SafetyCopy(ledger.controller().Connection(),
                                                     ledger.dataDir(), first.addDays(1));
    QCOMPARE(later, backups.filePath(QStringLiteral("ledger-20260306-090000.dat")));
    QVERIFY(BackupFile::IsLedger(later));

    // Thirteen copies with ten kept means three went: the unsuffixed one, -2 and -3, while -4
    // stays, as the checks below show.
    const QStringList kept = backups.entryList(QDir::Files, QDir::Name);
    QCOMPARE(kept.size(), 10);
    QVERIFY(kept.contains(QStringLiteral("ledger-20260306-090000.dat")));
    QVERIFY(kept.contains(QStringLiteral("ledger-20260305-090000-12.dat")));
    QVERIFY(kept.contains(QStringLiteral("ledger-20260305-090000-4.dat")));
    QVERIFY(!kept.contains(QStringLiteral("ledger-20260305-090000-3.dat")));
    QVERIFY(!kept.contains(QStringLiteral("ledger-20260305-090000.dat")));

    // A clock set back: the copy just made still stays.
    const QString earlier = DatabaseBackup::SafetyCopy(ledger.controller().Connection(),
                                                       ledger.dataDir(), first.addYears(-1));
    QVERIFY(QFileInfo::exists(earlier));
    QCOMPARE(backups.entryList(QDir::Files).size(), 10);
}

void TestDatabaseBackup::safetyCopyThatCannotBeWrittenThrows()
{
    TestLedger ledger;
    // A file where the folder of the copies belongs.
    LedgerFixture::Write(QDir(ledger.dataDir()).filePath(QStringLiteral("backups")), "in the way");
    QVERIFY_THROWS_EXCEPTION(
        QueryError, DatabaseBackup::SafetyCopy(ledger.controller().Connection(), ledger.dataDir(),
                                               QDateTime::currentDateTime()));
}

void TestDatabaseBackup::isLedgerTellsOurDatabasesFromOtherFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("isLedger");
    QTest::newRow("a backup of ours") << "backup" << true;
    QTest::newRow("a text file") << "text" << false;
    QTest::newRow("an empty file") << "empty" << false;
    QTest::newRow("no file at all") << "missing" << false;
    QTest::newRow("another program's database") << "foreign" << false;
    QTest::newRow("a backup missing a column") << "missing column" << false;
    QTest::newRow("a truncated backup") << "truncated" << false;
}

void TestDatabaseBackup::isLedgerTellsOurDatabasesFromOtherFiles()
{
    QFETCH(QString, kind);
    QFETCH(bool, isLedger);
    TestLedger ledger;
    // 2000 records make the copies large, so the "truncated" row cuts deep into their data.
    LedgerFixture::AddRecords(ledger.databasePath(), 2000);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chosen.dat"));
    const QSqlDatabase live = ledger.controller().Connection();
    // These three start from a real backup; "missing column" and "truncated" then damage it.
    if (kind == QLatin1String("backup") || kind == QLatin1String("missing column") ||
        kind == QLatin1String("truncated")) {
        QCOMPARE(DatabaseBackup::Copy(live, path), DatabaseBackup::Result::Done);
    }
    if (kind == QLatin1String("text")) {
        LedgerFixture::Write(path, "Date,Amount\n2026-03-05,12.50\n");
    } else if (kind == QLatin1String("empty")) {
        LedgerFixture::Write(path, QByteArray());
    } else if (kind == QLatin1String("foreign")) {
        // execOn on a path that does not exist yet makes a new SQLite file holding only an
        // unrelated table.
        TestLedger::execOn(path, QStringLiteral("create table songs(title text, artist text)"));
    } else if (kind == QLatin1String("missing column")) {
        // One dropped column is enough for the file to be refused.
        TestLedger::execOn(path, QStringLiteral("alter table EXPENSE drop column cFlag"));
    } else if (kind == QLatin1String("truncated")) {
        const QByteArray whole = LedgerFixture::Content(path);
        LedgerFixture::Write(path, whole.left(whole.size() / 2));
    }
    QCOMPARE(BackupFile::IsLedger(path), isLedger);
}

void TestDatabaseBackup::isLedgerNeverChangesTheFile()
{
    TestLedger ledger;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("backup.dat"));
    QCOMPARE(DatabaseBackup::Copy(ledger.controller().Connection(), path),
             DatabaseBackup::Result::Done);
    const QByteArray before = LedgerFixture::Content(path);
    // The modification time is compared too, so even a write of unchanged bytes would fail. The
    // folder listing catches any journal or lock file.
    const QDateTime modified = QFileInfo(path).lastModified();
    QVERIFY(BackupFile::IsLedger(path));
    QCOMPARE(LedgerFixture::Content(path), before);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("backup.dat")});
}

void TestDatabaseBackup::isLiveLedgerInEveryForm()
{
    TestLedger ledger;
    const QString dataDir = ledger.dataDir();
    const QDir folder(dataDir);
    // Accepted: the path itself, other letter cases of the name, a path through "..", a relative
    // path, a symbolic link and a hard link.
    QVERIFY(BackupFile::IsLiveLedger(ledger.databasePath(), dataDir));
    QVERIFY(BackupFile::IsLiveLedger(folder.filePath(QStringLiteral("DATA.DAT")), dataDir));
    QVERIFY(BackupFile::IsLiveLedger(folder.filePath(QStringLiteral("Data.Dat")), dataDir));
    QVERIFY(BackupFile::IsLiveLedger(dataDir + QStringLiteral("/backups/../data.dat"), dataDir));
    QVERIFY(
        BackupFile::IsLiveLedger(QDir::current().relativeFilePath(ledger.databasePath()), dataDir));

    QTemporaryDir elsewhere;
    const QString link = elsewhere.filePath(QStringLiteral("shortcut.dat"));
    QVERIFY(QFile::link(ledger.databasePath(), link));
    QVERIFY(BackupFile::IsLiveLedger(link, dataDir));
    const QString hardLink = elsewhere.filePath(QStringLiteral("same.dat"));
    QCOMPARE(::link(QFile::encodeName(ledger.databasePath()).constData(),
                    QFile::encodeName(hardLink).constData()),
             0);
    QVERIFY(BackupFile::IsLiveLedger(hardLink, dataDir));

    const QString copy = elsewhere.filePath(QStringLiteral("data.dat"));
    QVERIFY(QFile::copy(ledger.databasePath(), copy));
    // A byte-identical copy elsewhere is another file; so is a similar name beside the ledger, and
    // so is an empty path.
    QVERIFY(!BackupFile::IsLiveLedger(copy, dataDir));
    QVERIFY(!BackupFile::IsLiveLedger(folder.filePath(QStringLiteral("data.dat.bak")), dataDir));
    QVERIFY(!BackupFile::IsLiveLedger(QString(), dataDir));
}

QTEST_GUILESS_MAIN(TestDatabaseBackup)
#include "test_databasebackup.moc"
