/*
 * Tests the restore merge, MergeEngine driven by RestoreRules, against a live ledger seeded with
 * 40 records and a copy of it that DatabaseBackup::Copy writes into a temporary folder. init
 * builds the clock, the ledger, the records, the folder and the backup in that order, and cleanup
 * releases them. Each test edits the backup, the live file or both, either directly through
 * TestLedger::execOn or through LedgerFixture helpers. It then calls merge() and checks the result
 * with liveValue or by comparing LedgerFixture::Dump snapshots taken before. A refused or failed
 * merge comes back as a thrown QueryError, which the tests catch.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "backup/databasebackup.h"
#include "backup/mergeengine.h"
#include "core/queryerror.h"
#include "ledgerfixture.h"
#include "support/fixedclock.h"
#include "support/testledger.h"

// Each test starts from a live ledger and a backup of it in a folder of its own;
// then the two are made to differ as the case needs.
class TestMergeEngine : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test. The fixed time 2026-03-05 21:30:00 is the one the safety copy's file
    // name must show, as ledger-20260305-213000.dat.
    void init();
    void cleanup();

    void mergeOfItsOwnBackupTouchesNoRecord();
    void recordsAreComparedBeforeTheyAreUpdated();
    void usersKeepTheirAdministratorFlagAndNewOnesGetDefaultOptions();
    void categoriesFromTheBackupGetNoShortKey();
    void plainTablesInsertAndUpdate_data();
    void plainTablesInsertAndUpdate();
    void notesAndSystemOptionsAreNeverMerged();
    void aFailingStatementLeavesTheLedgerAsItWas();
    void aFileThatIsNoLedgerIsRefusedBeforeAnythingChanges_data();
    void aFileThatIsNoLedgerIsRefusedBeforeAnythingChanges();
    void theLiveLedgerMergedIntoItselfChangesNothing();
    void aSafetyCopyOfTheLedgerBeforeTheMergeIsKept();
    void noSafetyCopyNoMerge();

private:
    // Path of the live ledger's database file. Tests both write it directly and read it through
    // LedgerFixture.
    QString live() const { return m_ledger->databasePath(); }
    // Builds a new MergeEngine on the ledger's controller for each call and merges m_backup under
    // the restore rules. It returns Merge's result, and any QueryError reaches the caller.
    bool merge(const MergeProgress& progress = {});
    // Reads one value from the live file through LedgerFixture rather than through the ledger's
    // own controller.
    QVariant liveValue(const QString& sql, const QVariantList& values = {}) const
    {
        return LedgerFixture::Value(live(), sql, values);
    }

    std::unique_ptr<TestLedger> m_ledger;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<FixedClock> m_clock;
    // Normally the backup.dat file in m_folder. theLiveLedgerMergedIntoItselfChangesNothing points
    // it at a link to the live file instead.
    QString m_backup;
};

void TestMergeEngine::init()
{
    m_clock = std::make_unique<FixedClock>(2026, 3, 5, 21, 30, 0);
    m_ledger = std::make_unique<TestLedger>();
    // These 40 records are the EXPENSE row count that the progress test expects.
    // recordsAreComparedBeforeTheyAreUpdated builds its total of 44 on them.
    LedgerFixture::AddRecords(live(), 40);
    m_folder = std::make_unique<QTemporaryDir>();
    m_backup = m_folder->filePath(QStringLiteral("backup.dat"));
    // QCOMPARE returns from init on a mismatch, so a failed copy fails the test before its body
    // runs.
    QCOMPARE(DatabaseBackup::Copy(m_ledger->controller().Connection(), m_backup),
             DatabaseBackup::Result::Done);
}

void TestMergeEngine::cleanup()
{
    // The ledger is released while the folder and the clock still exist.
    m_ledger.reset();
    m_folder.reset();
    m_clock.reset();
}

bool TestMergeEngine::merge(const MergeProgress& progress)
{
    MergeEngine engine(m_ledger->controller());
    return engine.Merge(m_backup, MergeEngine::RestoreRules(), progress);
}

void TestMergeEngine::mergeOfItsOwnBackupTouchesNoRecord()
{
    // The side table and its two triggers log every UPDATE that runs on EXPENSE and USERS. A dump
    // comparison cannot see an update that rewrites the same values; the log can.
    m_ledger->exec(QStringLiteral("create table seen_updates(tableName text)"));
    m_ledger->exec(
        QStringLiteral("create trigger expense_updated after update on EXPENSE "
                       "begin insert into seen_updates values('EXPENSE'); end"));
    m_ledger->exec(
        QStringLiteral("create trigger users_updated after update on USERS "
                       "begin insert into seen_updates values('USERS'); end"));
    const QString before = LedgerFixture::Dump(live());
    QStringList tables;
    QList<int> rowCounts;
    QList<int> rowsDone;
    MergeProgress progress;
    // The index must equal the number of tables reported so far, so tables arrive in order from 0.
    // The restore rules merge 9 tables. Each new table pushes a 0 so that rowDone writes into that
    // table's slot.
    progress.tableStarted = [&](int index, int count, const QString& table, int rows) {
        QCOMPARE(index, tables.size());
        QCOMPARE(count, 9);
        tables << table;
        rowCounts << rows;
        rowsDone << 0;
    };
    // rowDone carries the running count for the current table, so the slot ends on the last value
    // reported.
    progress.rowDone = [&](int done) { rowsDone.last() = done; };

    // The other tables' rows are written again, so the merge did change something.
    QVERIFY(merge(progress));

    // No UPDATE reached EXPENSE, because records equal to the backup's are not rewritten.
    QCOMPARE(
        liveValue(QStringLiteral("select count(*) from seen_updates where tableName='EXPENSE'"))
            .toInt(),
        0);
    // USERS is updated once even though nothing differs.
    QCOMPARE(liveValue(QStringLiteral("select count(*) from seen_updates where tableName='USERS'"))
                 .toInt(),
             1);
    // Empties the log so the table again holds no rows, as it did when the snapshot was taken.
    // After that, any other difference in the dump is a real change.
    m_ledger->exec(QStringLiteral("delete from seen_updates"));
    QCOMPARE(LedgerFixture::Dump(live()), before);
    // The restore order: users and their options come first, then the visibility tables, money
    // types and categories, and records before fund warnings and fixed amounts.
    QCOMPARE(tables,
             (QStringList{"USERS", "OPTIONS", "CANBESEENBYOTHER", "CANSEEOTHERINFO", "MONEYTYPE",
                          "EXPENSETYPE", "EXPENSE", "FUNDWARNING", "FIXEDMONEY"}));
    // Index 6 is EXPENSE, with the 40 rows added in init.
    QCOMPARE(rowCounts[6], 40);
    // Every table's last rowDone value equals the row count announced for it in tableStarted.
    QCOMPARE(rowsDone, rowCounts);
}

void TestMergeEngine::recordsAreComparedBeforeTheyAreUpdated()
{
    // {R000001}: only the category code differs: the same record, left alone.
    TestLedger::execOn(m_backup, "update EXPENSE set cExpenseTypeCode='999' where Id='{R000001}'");
    // {R000002}: the amount differs: every column is written, the code included.
    TestLedger::execOn(m_backup,
                       "update EXPENSE set fMoney=77.125, cExpenseTypeCode='999' "
                       "where Id='{R000002}'");
    // {R000003}: the same amount written another way is the same amount.
    TestLedger::execOn(live(), "update EXPENSE set fMoney='4.50' where Id='{R000003}'");
    // The live row holds the text '4.50' and the backup holds the number 4.5. The merge must treat
    // these as the same amount, so the code 999 stays out.
    TestLedger::execOn(m_backup,
                       "update EXPENSE set fMoney=4.5, cExpenseTypeCode='999' "
                       "where Id='{R000003}'");
    // {R000004}: the remark differs only in letter case: texts compare exactly.
    TestLedger::execOn(m_backup, "update EXPENSE set cRemark='GROCERIES 4' where Id='{R000004}'");
    // The backup spells the key of {R000005} in small letters.
    TestLedger::execOn(m_backup,
                       "update EXPENSE set Id='{r000005}', cRemark='renamed' "
                       "where Id='{R000005}'");
    // One key exists only in the backup and one only in the live file: the first is inserted and
    // the second is kept.
    LedgerFixture::AddRecord(m_backup, "{ONLY-IN-BACKUP}", "admin", "9.99", "new one");
    LedgerFixture::AddRecord(live(), "{ONLY-LIVE}", "admin", "1.00", "stays");
    // A ledger holding one key in two spellings: the exact one is updated.
    LedgerFixture::AddRecord(live(), "{Twice}", "admin", "1.00", "first spelling");
    LedgerFixture::AddRecord(live(), "{TWICE}", "admin", "1.00", "second spelling");
    LedgerFixture::AddRecord(m_backup, "{TWICE}", "admin", "1.00", "from the backup");

    // From here on, each check reads one cell of the live EXPENSE table, as text, by its exact Id.
    QVERIFY(merge());

    auto cell = [this](const QString& column, const QString& id) {
        return liveValue(QStringLiteral("select %1 from EXPENSE where Id=?").arg(column), {id})
            .toString();
    };
    // A difference in the category code alone does not make the record differ, so the live code
    // 001 stays.
    QCOMPARE(cell("cExpenseTypeCode", "{R000001}"), QStringLiteral("001"));
    QCOMPARE(cell("cExpenseTypeCode", "{R000002}"), QStringLiteral("999"));
    // The backup's 77.125 is read back as 77.13.
    QCOMPARE(cell("fMoney", "{R000002}"), QStringLiteral("77.13"));
    QCOMPARE(cell("cExpenseTypeCode", "{R000003}"), QStringLiteral("001"));
    QCOMPARE(cell("cRemark", "{R000004}"), QStringLiteral("GROCERIES 4"));
    // The backup's key {r000005} matched the live key {R000005} regardless of letter case. The row
    // keeps the live spelling and takes the backup's remark.
    QCOMPARE(cell("cRemark", "{R000005}"), QStringLiteral("renamed"));
    QCOMPARE(cell("cRemark", "{ONLY-IN-BACKUP}"), QStringLiteral("new one"));
    QCOMPARE(cell("cRemark", "{ONLY-LIVE}"), QStringLiteral("stays"));
    // Where the live file holds both {Twice} and {TWICE}, only the exact spelling {TWICE} takes
    // the backup's row.
    QCOMPARE(cell("cRemark", "{Twice}"), QStringLiteral("first spelling"));
    QCOMPARE(cell("cRemark", "{TWICE}"), QStringLiteral("from the backup"));
    // The count is 40 + {ONLY-IN-BACKUP} + {ONLY-LIVE} + {Twice} + {TWICE} = 44. {r000005} adds no
    // row.
    QCOMPARE(liveValue("select count(*) from EXPENSE").toInt(), 44);
}

void TestMergeEngine::usersKeepTheirAdministratorFlagAndNewOnesGetDefaultOptions()
{
    LedgerFixture::AddUser(live(), "bob", false);
    LedgerFixture::AddUser(m_backup, "bob", false);
    // The backup demotes admin and renames it. The merge takes the name but not the flag.
    TestLedger::execOn(m_backup,
                       "update USERS set IsAdmin='0', cName='The Admin' "
                       "where cUserName='admin'");
    // The backup promotes bob, who exists in both files and must stay a plain user.
    TestLedger::execOn(m_backup, "update USERS set IsAdmin='1' where cUserName='bob'");
    TestLedger::execOn(m_backup,
                       "update OPTIONS set cLanuage='Chinese', cSkinFile='dark.qss' "
                       "where cUserName='bob'");
    // A user who exists only in the backup, and who is an administrator there.
    LedgerFixture::AddUser(m_backup, "ann", true);
    // A user whose options row the backup lacks still gets one.
    TestLedger::execOn(m_backup,
                       "insert into USERS(cUserName,cName,IsAdmin) "
                       "values('carl','Carl','0')");

    QVERIFY(merge());

    // Admin keeps IsAdmin 1 from the live file, while cName is taken from the backup.
    QCOMPARE(liveValue("select IsAdmin from USERS where cUserName='admin'").toString(), "1");
    QCOMPARE(liveValue("select cName from USERS where cUserName='admin'").toString(), "The Admin");
    QCOMPARE(liveValue("select IsAdmin from USERS where cUserName='bob'").toString(), "0");
    // Bob already exists live, so his options stay English/blue.qss, and the backup's
    // Chinese/dark.qss is ignored.
    QCOMPARE(
        liveValue("select cLanuage||'/'||cSkinFile from OPTIONS where cUserName='bob'").toString(),
        "English/blue.qss");
    // A new user takes the administrator flag from the backup.
    QCOMPARE(liveValue("select IsAdmin from USERS where cUserName='ann'").toString(), "1");
    // Ann has an options row in the backup and carl has none, yet both end with the same Chinese
    // language and empty skin. New users' options are not copied from the backup.
    for (const QString user : {"ann", "carl"}) {
        QCOMPARE(liveValue("select cLanuage||'/'||cSkinFile from OPTIONS where cUserName=?", {user})
                     .toString(),
                 "Chinese/");
    }
}

void TestMergeEngine::categoriesFromTheBackupGetNoShortKey()
{
    // Inserts a category with a given Id, code, name and PY. The other columns are fixed.
    const QString insert =
        "insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,PY,fMoney,"
        "cUserName) values(?,?,'','1',?,?,0,'admin')";
    TestLedger::execOn(live(), insert, {"{FOOD}", "001", "Food", "FD"});
    TestLedger::execOn(m_backup, insert, {"{FOOD}", "001", "Meals", "ML"});
    TestLedger::execOn(m_backup, insert, {"{RENT}", "002", "Rent", "RT"});

    QVERIFY(merge());

    // The existing category takes the backup's name, Meals, but keeps the live PY, FD, rather than
    // ML.
    QCOMPARE(liveValue("select cName||'/'||PY from EXPENSETYPE where Id='{FOOD}'").toString(),
             "Meals/FD");
    QCOMPARE(liveValue("select cName from EXPENSETYPE where Id='{RENT}'").toString(), "Rent");
    // A category that is new from the backup is inserted with a null PY, although the backup held
    // RT.
    QVERIFY(liveValue("select PY from EXPENSETYPE where Id='{RENT}'").isNull());
}

// Five tables merged without special rules, each with its key column and one text column to
// compare.
void TestMergeEngine::plainTablesInsertAndUpdate_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("column");
    QTest::newRow("visibility grants") << "CANBESEENBYOTHER"
                                       << "Id"
                                       << "cUser";
    QTest::newRow("seen users") << "CANSEEOTHERINFO"
                                << "Id"
                                << "cUser";
    QTest::newRow("money types") << "MONEYTYPE"
                                 << "cCode"
                                 << "cName";
    QTest::newRow("fund warnings") << "FUNDWARNING"
                                   << "Id"
                                   << "cRemark";
    QTest::newRow("fixed amounts") << "FIXEDMONEY"
                                   << "Id"
                                   << "cRemark";
}

void TestMergeEngine::plainTablesInsertAndUpdate()
{
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, column);
    // For example, for MONEYTYPE this gives insert into MONEYTYPE(cCode,cName) values(?,?).
    const QString insert =
        QStringLiteral("insert into %1(%2,%3) values(?,?)").arg(table, key, column);
    TestLedger::execOn(live(), insert, {"{BOTH}", "live's"});
    TestLedger::execOn(live(), insert, {"{LIVE}", "live only"});
    // The backup spells the shared key in small letters, so matching must ignore case.
    TestLedger::execOn(m_backup, insert, {"{both}", "backup's"});
    TestLedger::execOn(m_backup, insert, {"{NEW}", "backup only"});

    QVERIFY(merge());

    // Joins key=value pairs in key order, for example {BOTH}=backup's;{LIVE}=live
    // only;{NEW}=backup only.
    const QString select = QStringLiteral(
                               "select group_concat(%2||'='||%3, ';') from "
                               "(select * from %1 order by %2)")
                               .arg(table, key, column);
    // The shared row keeps the live spelling {BOTH} and takes the backup's value. The live-only
    // row stays, and the backup-only row is added.
    QCOMPARE(liveValue(select).toString(), "{BOTH}=backup's;{LIVE}=live only;{NEW}=backup only");
}

void TestMergeEngine::notesAndSystemOptionsAreNeverMerged()
{
    // The backup gains a note and changed system options. Neither may reach the live file.
    TestLedger::execOn(m_backup,
                       "insert into NOTES(Notes,dDate,cUserName) "
                       "values('a note','2026-03-05','admin')");
    TestLedger::execOn(m_backup,
                       "update SYSOPTION set cSynUserName='someone', "
                       "EnableAccessNetwork='0'");
    const QString notesBefore = liveValue("select count(*) from NOTES").toString();
    const QString sysBefore = liveValue(
                                  "select cSynUserName||'/'||EnableAccessNetwork "
                                  "from SYSOPTION")
                                  .toString();

    // The merge's result is not checked. Only the two tables matter here.
    merge();

    QCOMPARE(liveValue("select count(*) from NOTES").toString(), notesBefore);
    QCOMPARE(liveValue("select cSynUserName||'/'||EnableAccessNetwork from SYSOPTION").toString(),
             sysBefore);
}

void TestMergeEngine::aFailingStatementLeavesTheLedgerAsItWas()
{
    // The new user, the new record, the changed record and the new fixed amount all have to be
    // undone together with the failing insert.
    LedgerFixture::AddUser(m_backup, "ann", false);
    LedgerFixture::AddRecord(m_backup, "{NEW}", "ann", "5.00", "new");
    TestLedger::execOn(m_backup, "update EXPENSE set fMoney=1 where Id='{R000007}'");
    TestLedger::execOn(m_backup,
                       "insert into FIXEDMONEY(Id,cUserName,cRemark,fMoney) "
                       "values('{FIX-1}','ann','it''s fixed',12.5)");
    // The last table cannot be written: everything before it must go as well.
    m_ledger->exec(
        "create trigger no_fixed before insert on FIXEDMONEY "
        "begin select raise(abort, 'fixed amounts are closed'); end");
    // The snapshot includes the trigger, so the dump comparison after the failure checks only what
    // the merge wrote.
    const QString before = LedgerFixture::Dump(live());

    // Merge has to throw a QueryError here. A return of either value counts as a failure.
    try {
        merge();
        QFAIL("the merge reported success");
    } catch (const QueryError& error) {
        const QString message = error.message();
        // The message is the database's error text, then CRLF, then the failing statement with its
        // values written in.
        QVERIFY2(message.startsWith("fixed amounts are closed\r\ninsert into FIXEDMONEY("),
                 qPrintable(message));
        // The apostrophe in the remark is doubled inside the written statement. Three empty
        // strings stand between the user and the amount.
        QVERIFY2(message.contains("'{FIX-1}','ann','','','',12.5,'it''s fixed'"),
                 qPrintable(message));
    }

    // The rows written to EXPENSE and USERS earlier in the same merge are gone too.
    QCOMPARE(LedgerFixture::Dump(live()), before);
    // The connection is out of the merge's transaction and takes the next change.
    m_ledger->exec("drop trigger no_fixed");
    // A plain insert and a delete through the controller both succeed after the failed merge.
    LedgerFixture::AddRecord(live(), "{AFTER}", "admin", "1.00", QString());
    QVERIFY(m_ledger->controller().ExecuteSQL("delete from EXPENSE where Id='{AFTER}'"));
    // The same backup now merges, and the one fixed amount, {FIX-1}, arrives.
    QVERIFY(merge());
    QCOMPARE(liveValue("select count(*) from FIXEDMONEY").toInt(), 1);
}

// Three sources that are not ledgers: a text file, a ledger lacking a column, and a path with no
// file at all.
void TestMergeEngine::aFileThatIsNoLedgerIsRefusedBeforeAnythingChanges_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a text file") << "text";
    QTest::newRow("a backup missing a column") << "missing column";
    QTest::newRow("no file") << "missing";
}

void TestMergeEngine::aFileThatIsNoLedgerIsRefusedBeforeAnythingChanges()
{
    QFETCH(QString, kind);
    // Gives the backup something new, so a merge that went ahead would show in the dump.
    LedgerFixture::AddRecord(m_backup, "{NEW}", "admin", "5.00", "new");
    if (kind == "text") {
        LedgerFixture::Write(m_backup, "not a database at all");
    } else if (kind == "missing column") {
        // Removes cRemark from EXPENSE, a column the merge reads.
        TestLedger::execOn(m_backup, "alter table EXPENSE drop column cRemark");
    } else {
        QFile::remove(m_backup);
    }
    const QString before = LedgerFixture::Dump(live());

    try {
        merge();
        QFAIL("the merge reported success");
    } catch (const QueryError& error) {
        // In all three cases the message begins with the RestoreDB_DataFileFormatError system
        // text.
        QVERIFY2(error.message().startsWith(
                     m_ledger->controller().SystemMessage("RestoreDB_DataFileFormatError")),
                 qPrintable(error.message()));
    }
    QCOMPARE(LedgerFixture::Dump(live()), before);
    // No backups folder exists, so the refusal came before the safety copy was made.
    QVERIFY(!QFileInfo::exists(QDir(m_ledger->dataDir()).filePath("backups")));
}

void TestMergeEngine::theLiveLedgerMergedIntoItselfChangesNothing()
{
    const QString before = LedgerFixture::Dump(live());
    // DATA.DAT in the data folder, made a link to the live file. The merge must see that the
    // source is the ledger itself.
    m_backup = QDir(m_ledger->dataDir()).filePath("DATA.DAT");
    QFile::link(live(), m_backup);
    // Merging the ledger into itself returns false without throwing, and writes nothing.
    QVERIFY(!merge());
    QCOMPARE(LedgerFixture::Dump(live()), before);
}

void TestMergeEngine::aSafetyCopyOfTheLedgerBeforeTheMergeIsKept()
{
    LedgerFixture::AddRecord(m_backup, "{NEW}", "admin", "5.00", "new");
    const QString before = LedgerFixture::Dump(live());

    QVERIFY(merge());

    // The safety copy is named from the fixed clock: 2026-03-05 21:30:00 gives
    // backups/ledger-20260305-213000.dat.
    const QString copy = QDir(m_ledger->dataDir()).filePath("backups/ledger-20260305-213000.dat");
    QVERIFY(QFileInfo::exists(copy));
    // The copy holds the ledger as it was before the merge, while the live file gained {NEW}.
    QCOMPARE(LedgerFixture::Dump(copy), before);
    QVERIFY(LedgerFixture::Dump(live()) != before);
}

void TestMergeEngine::noSafetyCopyNoMerge()
{
    LedgerFixture::AddRecord(m_backup, "{NEW}", "admin", "5.00", "new");
    // A file where the folder of the safety copies belongs.
    LedgerFixture::Write(QDir(m_ledger->dataDir()).filePath("backups"), "in the way");
    const QString before = LedgerFixture::Dump(live());

    // Without a safety copy the merge throws, and it leaves the ledger as it was.
    QVERIFY_THROWS_EXCEPTION(QueryError, merge());
    QCOMPARE(LedgerFixture::Dump(live()), before);
}

QTEST_GUILESS_MAIN(TestMergeEngine)
#include "test_mergeengine.moc"
