#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "backup/databasebackup.h"
#include "ledgerfixture.h"
#include "support/testledger.h"

// A program killed in the middle of a merge leaves the ledger whole and as it was.
class TestMergeCrash : public QObject {
    Q_OBJECT

private slots:
    void aMergeKilledHalfWayLeavesTheLedgerUnchanged();
};

void TestMergeCrash::aMergeKilledHalfWayLeavesTheLedgerUnchanged()
{
    TestLedger ledger;
    LedgerFixture::AddRecords(ledger.databasePath(), 2000);
    QTemporaryDir folder;
    const QString backup = folder.filePath("backup.dat");
    QCOMPARE(DatabaseBackup::Copy(ledger.controller().Connection(), backup),
             DatabaseBackup::Result::Done);
    // Every record of the backup differs, and it has twice as many more.
    TestLedger::execOn(backup, "update EXPENSE set fMoney=fMoney+1, cRemark=cRemark||' changed'");
    TestLedger::execOn(
        backup,
        "with recursive n(i) as (select 2001 union all select i+1 from n where i<6000) "
        "insert into EXPENSE(Id,cType,cMoneyType,fMoney,dDate,cRemark,cUserName) "
        "select printf('{R%06d}',i),'1','CASH',i,'2026-03-06','more '||i,'admin' "
        "from n");
    const QString before = LedgerFixture::Dump(ledger.databasePath());

    QProcess victim;
    victim.start(MERGE_VICTIM, {ledger.databasePath(), backup, "4000"});
    QVERIFY(victim.waitForStarted());
    QVERIFY2(victim.waitForReadyRead(60000), qPrintable(victim.readAllStandardError()));
    QCOMPARE(victim.readAllStandardOutput(), QByteArray("merging\n"));
    // Killed inside the merge's transaction: its journal is there.
    QVERIFY(QFileInfo::exists(ledger.databasePath() + "-journal"));
    victim.kill();
    QVERIFY(victim.waitForFinished());

    QCOMPARE(LedgerFixture::Value(ledger.databasePath(), "pragma integrity_check").toString(),
             "ok");
    QCOMPARE(LedgerFixture::Dump(ledger.databasePath()), before);
}

QTEST_GUILESS_MAIN(TestMergeCrash)
#include "test_mergecrash.moc"
