/*
 * Tests the synchronisation merge, MergeEngine driven by SyncRules, on a copy named LWTemp.dat
 * made from a ledger with 5 records. merge() passes SyncRules a callback that collects the Id of
 * every record written, and a tableStarted callback that checks the table count and records table
 * names. The tests check which records are reported and that categories bring their PY. They also
 * check that notes replace the live note of the same date and that SYSOPTION is written only when
 * its service settings differ.
 */
#include <QTemporaryDir>
#include <QTest>

#include "backup/databasebackup.h"
#include "backup/mergeengine.h"
#include "ledgerfixture.h"
#include "support/fixedclock.h"
#include "support/testledger.h"

// The merge of a copy downloaded from the synchronisation service: the restore's
// tables, with short keys, the records written reported, then notes and the
// system options.
class TestSyncMerge : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void recordsWrittenAreReportedAndShortKeysCome();
    void aNoteOfTheCopyReplacesTheLiveNoteOfItsDate();
    void serviceSettingsComeOnlyWhenTheyDiffer();

private:
    QString live() const { return m_ledger->databasePath(); }
    // Both lists are optional. Without written, ids go to a local list and are dropped.
    bool merge(QStringList* written = nullptr, QStringList* tables = nullptr);
    QVariant liveValue(const QString& sql, const QVariantList& values = {}) const
    {
        return LedgerFixture::Value(live(), sql, values);
    }

    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<TestLedger> m_ledger;
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_copy;
};

void TestSyncMerge::init()
{
    m_clock = std::make_unique<FixedClock>(2026, 3, 5, 21, 30, 0);
    m_ledger = std::make_unique<TestLedger>();
    LedgerFixture::AddRecords(live(), 5);
    m_folder = std::make_unique<QTemporaryDir>();
    m_copy = m_folder->filePath(QStringLiteral("LWTemp.dat"));
    QCOMPARE(DatabaseBackup::Copy(m_ledger->controller().Connection(), m_copy),
             DatabaseBackup::Result::Done);
}

void TestSyncMerge::cleanup()
{
    m_ledger.reset();
    m_folder.reset();
    m_clock.reset();
}

bool TestSyncMerge::merge(QStringList* written, QStringList* tables)
{
    QStringList ignored;
    // The SyncRules callback needs a list to write into in every case, hence the local fallback.
    QStringList* ids = written ? written : &ignored;
    MergeProgress progress;
    progress.tableStarted = [tables](int, int count, const QString& table, int) {
        // 11 tables: the restore's 9 plus NOTES and SYSOPTION.
        QCOMPARE(count, 11);
        if (tables) {
            *tables << table;
        }
    };
    MergeEngine engine(m_ledger->controller());
    // SyncRules calls this callback once for each record Id the merge writes.
    return engine.Merge(m_copy, MergeEngine::SyncRules([ids](const QString& id) { *ids << id; }),
                        progress);
}

void TestSyncMerge::recordsWrittenAreReportedAndShortKeysCome()
{
    // A copy of the ledger itself writes no record.
    QStringList written;
    QStringList tables;
    merge(&written, &tables);
    // Merging an unchanged copy reports no record.
    QVERIFY(written.isEmpty());
    // From the sixth table on, the order is the restore's, with NOTES and SYSOPTION added at the
    // end.
    QCOMPARE(tables.mid(5), (QStringList{"EXPENSETYPE", "EXPENSE", "FUNDWARNING", "FIXEDMONEY",
                                         "NOTES", "SYSOPTION"}));

    TestLedger::execOn(m_copy, "update EXPENSE set fMoney=8.5 where Id='{R000002}'");
    // A category code change alone does not make the record differ, so {R000003} is not written.
    TestLedger::execOn(m_copy, "update EXPENSE set cExpenseTypeCode='9' where Id='{R000003}'");
    LedgerFixture::AddRecord(m_copy, "{NEW}", "admin", "3.00", "from the laptop");
    const QString category =
        "insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,PY,fMoney,cUserName) "
        "values(?,'077','','1',?,?,0,'admin')";
    TestLedger::execOn(live(), category, {"{CAT}", "Meals", "ML"});
    // The copy renames the live category {CAT} and changes its PY. A second category {CAT2} exists
    // only in the copy.
    TestLedger::execOn(m_copy, category, {"{CAT}", "Food", "FD"});
    TestLedger::execOn(m_copy, category, {"{CAT2}", "Rent", "RT"});

    written.clear();
    QVERIFY(merge(&written));

    written.sort();
    // Sorted, the list is {NEW} and {R000002}: the new record and the one whose amount changed.
    QCOMPARE(written, (QStringList{"{NEW}", "{R000002}"}));
    // Unlike a restore, both name and PY come from the copy.
    QCOMPARE(liveValue("select cName||'/'||PY from EXPENSETYPE where Id='{CAT}'").toString(),
             "Food/FD");
    // A new category keeps its PY, RT.
    QCOMPARE(liveValue("select PY from EXPENSETYPE where Id='{CAT2}'").toString(), "RT");
}

void TestSyncMerge::aNoteOfTheCopyReplacesTheLiveNoteOfItsDate()
{
    const QString note =
        "insert into NOTES(Notes,dDate,cType,IsAlarm,AlarmStart,AlarmEnd,cUserName) "
        "values(?,?,'0',?,?,?,'admin')";
    m_ledger->exec(note, {"dentist", "2026-03-01 10:00:00", "0", "", ""});
    m_ledger->exec(note, {"only here", "2026-03-02 10:00:00", "0", "", ""});
    TestLedger::execOn(m_copy, "delete from NOTES");
    // The same date in other letters (as a date-time with a zone may be spelled).
    TestLedger::execOn(m_copy, note, {"dentist at 11", "2026-03-01 10:00:00", "0", "x", "y"});
    TestLedger::execOn(m_copy, note,
                       {"pay rent", "2026-03-03 08:00:00", "1", "2026-03-04", "2026-03-05"});
    // The live date becomes '2026-03-01 10:00:00t' and the copy's becomes '2026-03-01 10:00:00T'.
    // They differ only in letter case, so they must match.
    TestLedger::execOn(live(), "update NOTES set dDate=upper(dDate)||'t' where Notes='dentist'");
    TestLedger::execOn(m_copy,
                       "update NOTES set dDate=lower(dDate)||'T' where Notes='dentist at 11'");

    QVERIFY(merge());

    // Three notes: only here, dentist at 11 and pay rent. The live dentist note was replaced.
    QCOMPARE(liveValue("select count(*) from NOTES").toInt(), 3);
    QCOMPARE(liveValue("select count(*) from NOTES where Notes='dentist'").toInt(), 0);
    QCOMPARE(liveValue("select count(*) from NOTES where Notes='only here'").toInt(), 1);
    // Alarm times come only with an alarm note.
    QCOMPARE(liveValue("select ifnull(AlarmStart,'-') from NOTES where Notes='dentist at 11'")
                 .toString(),
             "-");
    // The alarm note keeps both its times.
    QCOMPARE(
        liveValue("select AlarmStart||'/'||AlarmEnd from NOTES where Notes='pay rent'").toString(),
        "2026-03-04/2026-03-05");

    // Merged again, the copy's notes replace themselves: nothing doubles.
    QVERIFY(merge());
    // The second merge replaces the same notes again, so the count stays 3.
    QCOMPARE(liveValue("select count(*) from NOTES").toInt(), 3);
}

void TestSyncMerge::serviceSettingsComeOnlyWhenTheyDiffer()
{
    // The side table and its trigger count the UPDATEs that run on SYSOPTION.
    m_ledger->exec("create table seen(x text)");
    m_ledger->exec(
        "create trigger sysoption_updated after update on SYSOPTION "
        "begin insert into seen values('1'); end");
    // Only the last sync time and the sync user name differ. That is not enough to write
    // SYSOPTION.
    TestLedger::execOn(m_copy, "update SYSOPTION set LastSynTime='copy', cSynUserName='other'");
    merge();
    QCOMPARE(liveValue("select count(*) from seen").toInt(), 0);

    // The address and the network switch differ, so the row is written.
    TestLedger::execOn(m_copy,
                       "update SYSOPTION set cSynURL='http://kitchen:8080/x', "
                       "EnableAccessNetwork='0'");
    merge();
    QCOMPARE(liveValue("select cSynURL||'/'||EnableAccessNetwork from SYSOPTION").toString(),
             "http://kitchen:8080/x/0");
    // The copy's LastSynTime and cSynUserName still did not come across with the other settings.
    QCOMPARE(liveValue("select count(*) from SYSOPTION where LastSynTime='copy' "
                       "or cSynUserName='other'")
                 .toInt(),
             0);
}

QTEST_GUILESS_MAIN(TestSyncMerge)
#include "test_syncmerge.moc"
