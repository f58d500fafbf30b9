// The import of earlier versions and of the daily-expense program into a fresh
// ledger: the guard, the three kinds of source, the refusals that leave the ledger
// untouched, and the one transaction a failing statement rolls back.
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "backup/importsource.h"
#include "backup/legacyimport.h"
#include "backup/mdbimportsource.h"
#include "ledgerfixture.h"
#include "legacysource.h"
#include "support/fixedclock.h"
#include "support/testledger.h"
#include "users/passworddigest.h"

using Kind = LegacyImport::Kind;
using SourceKind = LegacySource::Kind;

// Each slot runs against a fresh ledger, temporary folder and fixed clock that init builds and
// cleanup destroys.
class TestLegacyImport : public QObject {
    Q_OBJECT

private slots:
    // Runs before every slot, so no slot sees rows, files or prompts left by another.
    void init();
    // The ledger is released first and the clock last, so the clock outlives the ledger that may
    // read it.
    void cleanup();

    void oneLiveRecordRefusesTheImport();
    void version20AdministratorIsTheUserNamedAdmin();
    void version10ReplacesMoneyTypesCategoriesAndOptions();
    void version10SynchronisationAccountArrivesDigested();
    void dailyExpenseRecordsArrivePositiveUnderTopLevelCategoriesOfAdmin();
    void dailyExpenseNeedsAMoneyType();
    void badSourcesAreRefusedWithNothingChanged_data();
    void badSourcesAreRefusedWithNothingChanged();
    void aFailingStatementLeavesTheLedgerAsItWas();
    void jetReaderRefusesWhatItCannotRead_data();
    void jetReaderRefusesWhatItCannotRead();
    void brokenHelperStreamsAreRefused();

private:
    // Path of the live ledger's database file, read directly by the LedgerFixture helpers rather
    // than through the controller.
    QString live() const { return m_ledger->databasePath(); }
    // Source files are created inside the per-slot temporary folder, so they vanish with it in
    // cleanup.
    QString sourcePath(const char* name) const { return m_folder->filePath(QLatin1String(name)); }
    // Runs one query on the live ledger file and returns the first column of the first row.
    QVariant liveValue(const QString& sql, const QVariantList& values = {}) const
    {
        return LedgerFixture::Value(live(), sql, values);
    }
    // Builds a new importer for each call and points it at the helper that reads Jet files, then
    // returns the outcome of one run.
    LegacyImport::Outcome import(Kind kind, const QString& path)
    {
        LegacyImport importer(m_ledger->controller(), m_ledger->dataDir());
        importer.MdbHelper = QStringLiteral(MDB_HELPER);
        return importer.Run(kind, path);
    }
    // Looks up the message text for a key, so prompt checks compare against the ledger's own
    // wording rather than literal strings.
    QString message(const char* key) const
    {
        return m_ledger->controller().SystemMessage(QString::fromLatin1(key));
    }
    // A version 2.0 source with one user, money type, category and record.
    LegacySource smallVersion20(const char* name) const
    {
        LegacySource source(sourcePath(name), SourceKind::Version20);
        source.addUser("bob");
        source.addOptions("bob", "English", "blue.qss", "M1");
        source.addMoneyType("M1", "Cash", "bob");
        source.addCategory("{C1}", "001", "1", "Food", "bob");
        source.addRecord("{R1}", "1", "001", "bob", 12.5, "2007-03-04");
        return source;
    }

    // The fixed clock is set to 21:30 on 5 March 2026 in init.
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<TestLedger> m_ledger;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestLegacyImport::init()
{
    m_clock = std::make_unique<FixedClock>(2026, 3, 5, 21, 30, 0);
    m_ledger = std::make_unique<TestLedger>();
    m_folder = std::make_unique<QTemporaryDir>();
}

void TestLegacyImport::cleanup()
{
    m_ledger.reset();
    m_folder.reset();
    m_clock.reset();
}

// An empty ledger may import with no prompt; a single live record is enough to refuse, and exactly
// one message, Import_HasDataInDB, is shown.
void TestLegacyImport::oneLiveRecordRefusesTheImport()
{
    QVERIFY(LegacyImport::MayImport(m_ledger->controller()));
    QVERIFY(m_ledger->prompter().shown().isEmpty());

    LedgerFixture::AddRecord(live(), "{LIVE}", "admin", "1.00", "");
    QVERIFY(!LegacyImport::MayImport(m_ledger->controller()));
    QCOMPARE(m_ledger->prompter().texts(), QStringList{message("Import_HasDataInDB")});
}

void TestLegacyImport::version20AdministratorIsTheUserNamedAdmin()
{
    LegacySource source(sourcePath("v20.dat"), SourceKind::Version20);
    // Names with leading or trailing blanks or tabs and any letter case of "admin" are the
    // administrator; "administrator" is not, so the match is on the trimmed name and not on a
    // prefix.
    const QStringList users{" Admin ", "ADMIN\t", "bob", "administrator", "ADMIN"};
    for (const QString& user : users) {
        source.addUser(user);
        source.addOptions(user, "English", "green.qss", "M1");
    }
    source.addMoneyType("M1", "Cash", "bob");
    source.addCategory("{C1}", "001", "1", "餐饮", "bob");
    // The amount -3.456 is rounded to two places, giving -3.46, and the time part of the date is
    // dropped, as the checks below show.
    source.addRecord("{R1}", "1", "001", "bob", -3.456, "2007-03-04 00:00:00");

    QCOMPARE(import(Kind::Version20, source.path()), LegacyImport::Outcome::Done);
    QCOMPARE(m_ledger->prompter().texts(), QStringList{message("Import_Succ")});

    QCOMPARE(liveValue("select IsAdmin from USERS where cUserName=' Admin '").toString(), "1");
    QCOMPARE(liveValue("select IsAdmin from USERS where cUserName='ADMIN\t'").toString(), "1");
    QCOMPARE(liveValue("select IsAdmin from USERS where cUserName='bob'").toString(), "0");
    QCOMPARE(liveValue("select IsAdmin from USERS where cUserName='administrator'").toString(),
             "0");
    // "ADMIN" is the live administrator under another letter case: he is updated, not added.
    QCOMPARE(liveValue("select count(*) from USERS where upper(cUserName)='ADMIN'").toInt(), 1);
    // The update replaces the live admin's name with the source's, which here is "ADMIN name".
    QCOMPARE(liveValue("select cName from USERS where cUserName='admin'").toString(), "ADMIN name");

    // The source's language never reaches the options; every options row is the source's.
    QCOMPARE(liveValue("select count(*) from OPTIONS").toInt(), users.size());
    QCOMPARE(liveValue("select count(*) from OPTIONS where cLanuage='Chinese' and "
                       "cSkinFile='green.qss' and cDefaultMoneyType='M1'")
                 .toInt(),
             users.size());
    // Categories get their short key; records their category's live Id and code.
    QCOMPARE(liveValue("select PY from EXPENSETYPE where Id='{C1}'").toString(), "CY");
    QCOMPARE(liveValue("select cExpenseTypeId||'|'||cExpenseTypeCode||'|'||dDate from EXPENSE")
                 .toString(),
             "{C1}|001|2007-03-04");
    QCOMPARE(liveValue("select fMoney from EXPENSE").toDouble(), -3.46);
}

// Version 1.0 sources replace the live money types and categories wholesale, while a live user the
// source lacks is kept but loses its options.
void TestLegacyImport::version10ReplacesMoneyTypesCategoriesAndOptions()
{
    // The live ledger has a money type, a category and a user the source lacks.
    m_ledger->exec(
        "insert into MONEYTYPE(cCode,cName,cType,cFundType,fMoney,cUserName) "
        "values('LIVE','Live money','0','0',0,'admin')");
    m_ledger->exec(
        "insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,cUserName) "
        "values('{LIVECAT}','009','0','1','Live category','admin')");
    LedgerFixture::AddUser(live(), "carol", false);

    LegacySource source(sourcePath("v10.dat"), SourceKind::Version10);
    source.addUser("admin", "1");
    source.addUser("bob", "1");
    source.addOptions("admin", "English", "", "M1");
    source.addOptions("bob", "English", "", "M1");
    source.addMoneyType("M1", "Cash", "bob");
    source.addCategory("{C1}", "001", "1", "Food", "bob");
    source.addCategory("{C2}", "001", "1", "Food of admin", "admin");
    source.addRecord("{R1}", "1", "001", "bob", 10, "2007-03-04");
    source.addRecord("{R2}", "1", "001", "ADMIN", 11, "2007-03-05");
    source.addRecord("{R3}", "0", "001", "bob", 12, "2007-03-06");  // no income category 001

    QCOMPARE(import(Kind::Version10, source.path()), LegacyImport::Outcome::Done);

    // Only the source's M1 remains; the live money type LIVE was deleted, not merged.
    QCOMPARE(liveValue("select group_concat(cCode) from MONEYTYPE").toString(), "M1");
    QCOMPARE(liveValue("select group_concat(Id) from (select Id from EXPENSETYPE order by Id)")
                 .toString(),
             "{C1},{C2}");
    // Version 1.0 kept its administrator mark.
    QCOMPARE(liveValue("select IsAdmin from USERS where cUserName='bob'").toString(), "1");
    QCOMPARE(liveValue("select count(*) from USERS where cUserName='carol'").toInt(), 1);
    QCOMPARE(liveValue("select count(*) from OPTIONS where cUserName='carol'").toInt(), 0);
    // The source's English is again replaced by Chinese in every options row.
    QCOMPARE(liveValue("select group_concat(cLanuage) from OPTIONS").toString(), "Chinese,Chinese");
    // A record finds its category by code, type and user, the user in any letter case.
    QCOMPARE(liveValue("select cExpenseTypeId from EXPENSE where Id='{R1}'").toString(), "{C1}");
    QCOMPARE(liveValue("select cExpenseTypeId from EXPENSE where Id='{R2}'").toString(), "{C2}");
    // Record R3 is of type 0 and no income category has code 001, so it gets an empty category Id
    // but keeps its code.
    QCOMPARE(liveValue("select cExpenseTypeId||'|'||cExpenseTypeCode from EXPENSE where Id='{R3}'")
                 .toString(),
             "|001");
}

// The synchronisation name and time are copied as they are, while the password is stored only as
// its digest.
void TestLegacyImport::version10SynchronisationAccountArrivesDigested()
{
    LegacySource source(sourcePath("v10.dat"), SourceKind::Version10);
    source.addUser("admin", "1");
    source.exec(
        "insert into OPTIONS values('admin','English','','','family','secret',"
        "'2007-01-01 08:00:00')");

    QCOMPARE(import(Kind::Version10, source.path()), LegacyImport::Outcome::Done);
    QCOMPARE(
        liveValue("select cSynUserName||'|'||cSynPwd||'|'||LastSynTime from SYSOPTION").toString(),
        "family|" + PasswordDigest::of("secret") + "|2007-01-01 08:00:00");
}

// Daily-expense records become positive amounts of the source type, filed under new top-level
// categories owned by admin, in the live money type A1.
void TestLegacyImport::dailyExpenseRecordsArrivePositiveUnderTopLevelCategoriesOfAdmin()
{
    m_ledger->exec(
        "insert into MONEYTYPE(cCode,cName,cType,cFundType,fMoney,cUserName) "
        "values('B2','Bank','0','0',0,'admin'),('A1','Cash','0','0',0,'admin')");
    m_ledger->exec(
        "insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,cUserName) "
        "values('{OLD}','009','0','1','Old','admin')");
    LegacySource source(sourcePath("daily.mdb"), SourceKind::DailyExpense);
    source.addDailyCategory("01", "1", "交通");
    source.addDailyCategory("02", "0", "Salary");
    source.addDailyRecord("01", -25.5, "2006-05-06");
    source.addDailyRecord("02", 1000, "2006-05-07 00:00:00");
    source.addDailyRecord("77", 3, "2006-05-08");  // a code without category

    QCOMPARE(import(Kind::DailyExpense, source.path()), LegacyImport::Outcome::Done);
    QCOMPARE(m_ledger->prompter().texts(), QStringList{message("Import_Succ")});

    // The live category {OLD} is gone; only the two source categories remain, each with a newly
    // generated Id of 38 characters.
    QCOMPARE(liveValue("select count(*) from EXPENSETYPE").toInt(), 2);
    QCOMPARE(liveValue("select count(*) from EXPENSETYPE where cParentCode='0' and "
                       "cUserName='admin' and length(Id)=38")
                 .toInt(),
             2);
    QCOMPARE(liveValue("select PY from EXPENSETYPE where cCode='01'").toString(), "JT");
    const QString record =
        "select E.cType||'|'||E.fMoney||'|'||E.cMoneyType||'|'||E.dDate||'|'||"
        "E.cUserName||'|'||E.InputDate||'|'||ifnull(T.cName,'') from EXPENSE E "
        "left join EXPENSETYPE T on T.Id=E.cExpenseTypeId where E.cExpenseTypeCode=?";
    // The amount -25.5 arrives as 25.5, in money type A1 rather than B2, with the time part of the
    // date dropped.
    QCOMPARE(liveValue(record, {"01"}).toString(),
             "1|25.5|A1|2006-05-06|admin|2006-05-06 07:08:09|交通");
    // Every record carries the same InputDate, 2006-05-06 07:08:09.
    QCOMPARE(liveValue(record, {"02"}).toString(),
             "0|1000|A1|2006-05-07|admin|2006-05-06 07:08:09|Salary");
    // Code 77 has no source category, so the record keeps its code but gets an empty type and no
    // category name.
    QCOMPARE(liveValue(record, {"77"}).toString(), "|3|A1|2006-05-08|admin|2006-05-06 07:08:09|");
}

// A daily-expense source brings no money type, so with none in the live ledger the import is
// refused before anything is written.
void TestLegacyImport::dailyExpenseNeedsAMoneyType()
{
    LegacySource source(sourcePath("daily.mdb"), SourceKind::DailyExpense);
    source.addDailyCategory("01", "1", "Food");
    source.addDailyRecord("01", -5, "2006-05-06");
    const QString before = LedgerFixture::Dump(live());

    QCOMPARE(import(Kind::DailyExpense, source.path()), LegacyImport::Outcome::Refused);
    QCOMPARE(m_ledger->prompter().texts(), QStringList{message("Import_NeedMoneyType")});
    QCOMPARE(LedgerFixture::Dump(live()), before);
}

// Each row names a way of building the source file and the key of the warning expected for it.
void TestLegacyImport::badSourcesAreRefusedWithNothingChanged_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");  // the message's key

    QTest::newRow("a text file") << "text"
                                 << "Import_OpenSourceDBError";
    QTest::newRow("an empty file") << "empty"
                                   << "Import_OpenSourceDBError";
    QTest::newRow("a truncated database") << "truncated"
                                          << "Import_OpenSourceDBError";
    QTest::newRow("a database of another program") << "other"
                                                   << "Import_SourceTablesMissing";
    QTest::newRow("a daily-expense file as version 2.0") << "daily"
                                                         << "Import_SourceTablesMissing";
    QTest::newRow("text in an amount") << "amount"
                                       << "Import_SourceValueError";
    QTest::newRow("a date that is no date") << "date"
                                            << "Import_SourceValueError";
    QTest::newRow("a missing date") << "nodate"
                                    << "Import_SourceValueError";
}

// Every bad source gets a single warning and leaves both the ledger dump and the data folder
// untouched.
void TestLegacyImport::badSourcesAreRefusedWithNothingChanged()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    const QString path = sourcePath("source.dat");
    if (file == "text") {
        LedgerFixture::Write(path, "date;amount\n2007-01-01;12.50\n");
    } else if (file == "empty") {
        LedgerFixture::Write(path, QByteArray());
    } else if (file == "truncated") {
        smallVersion20("whole.dat");
        // Only the first 3000 bytes of a valid version 2.0 source are kept, so the file starts
        // like a database but cannot be opened whole.
        LedgerFixture::Write(path, LedgerFixture::Content(sourcePath("whole.dat")).left(3000));
    } else if (file == "other") {
        // A database with a USERS table and none of the other tables is opened but rejected for
        // missing tables.
        TestLedger::execOn(path, "create table USERS(cUserName text, cName text)");
    } else if (file == "daily") {
        LegacySource(path, SourceKind::DailyExpense).addDailyCategory("01", "1", "Food");
    } else {
        // The remaining three rows start from a valid source and break one EXPENSE value, which is
        // caught while reading values.
        const LegacySource source = smallVersion20("source.dat");
        if (file == "amount") {
            source.exec("update EXPENSE set fMoney='twelve'");
        } else if (file == "date") {
            source.exec("update EXPENSE set dDate='2007-02-30'");
        } else {
            source.exec("update EXPENSE set dDate=null");
        }
    }
    const QString before = LedgerFixture::Dump(live());

    QCOMPARE(import(Kind::Version20, path), LegacyImport::Outcome::Refused);
    QCOMPARE(m_ledger->prompter().shown().size(), 1);
    QCOMPARE(m_ledger->prompter().shown().front().kind, RecordingPrompter::Kind::Warn);
    const QString text = m_ledger->prompter().shown().front().text;
    // Only the part of the message before its first %s is compared, since the rest is filled with
    // details of the failure.
    QVERIFY2(text.startsWith(message(qPrintable(expected)).section("%s", 0, 0)), qPrintable(text));
    QCOMPARE(LedgerFixture::Dump(live()), before);
    // No backups folder means refusals happen before the safety copy is taken.
    QVERIFY(!QDir(m_ledger->dataDir() + "/backups").exists());
}

// A statement failing midway through the import returns Failed, shows one error naming the table,
// and rolls every change back.
void TestLegacyImport::aFailingStatementLeavesTheLedgerAsItWas()
{
    m_ledger->exec(
        "insert into MONEYTYPE(cCode,cName,cType,cFundType,fMoney,cUserName) "
        "values('LIVE','Live money','0','0',0,'admin')");
    // Two options rows of one user: the second insert fails after the deletions,
    // the merge of every table and the first options row.
    LegacySource source(sourcePath("v10.dat"), SourceKind::Version10);
    source.addUser("bob", "0");
    source.addOptions("bob", "English", "", "");
    source.addOptions("bob", "English", "", "");
    source.addMoneyType("M1", "Cash", "bob");
    source.addRecord("{R1}", "1", "001", "bob", 10, "2007-03-04");
    const QString before = LedgerFixture::Dump(live());

    // The second options row for bob collides with the first, so the failure comes late, after
    // deletions and merges have run.
    QCOMPARE(import(Kind::Version10, source.path()), LegacyImport::Outcome::Failed);
    QCOMPARE(m_ledger->prompter().shown().size(), 1);
    QCOMPARE(m_ledger->prompter().shown().front().kind, RecordingPrompter::Kind::Error);
    QVERIFY2(m_ledger->prompter().shown().front().text.contains("OPTIONS"),
             qPrintable(m_ledger->prompter().shown().front().text));
    // An identical dump, LIVE money type included, shows that the deletions and merges ran in one
    // transaction that was rolled back.
    QCOMPARE(LedgerFixture::Dump(live()), before);
    // The safety copy was taken before anything was written.
    QCOMPARE(QDir(m_ledger->dataDir() + "/backups").entryList(QDir::Files).size(), 1);
}

// Two inputs that start like a Jet file: the first cut to 256 bytes, the second whole with every
// byte from offset 32 on overwritten by a fixed arithmetic pattern, so each run sees the same
// bytes.
void TestLegacyImport::jetReaderRefusesWhatItCannotRead_data()
{
    QTest::addColumn<QByteArray>("content");
    // A Jet header with nothing sound behind it: libmdb reads it in the helper, which
    // fails or dies there; the program only hears that the file cannot be read.
    QByteArray header(4096, '\0');
    header.replace(0, 19, QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20));
    QTest::newRow("a Jet header only") << header.left(256);
    QByteArray garbage = header;
    for (int i = 32; i < garbage.size(); ++i) {
        garbage[i] = char((i * 131) ^ (i >> 3));
    }
    QTest::newRow("a Jet header and garbage") << garbage;
}

// Open either fails with a non-empty error text or yields a source without an EXPENSE table; both
// count as a refusal.
void TestLegacyImport::jetReaderRefusesWhatItCannotRead()
{
    QFETCH(QByteArray, content);
    const QString path = sourcePath("old.mdb");
    LedgerFixture::Write(path, content);
    ImportSource::OpenOptions options;
    options.mdbHelper = QStringLiteral(MDB_HELPER);
    QString error;
    const std::unique_ptr<ImportSource> source = ImportSource::Open(path, options, &error);
    // Whatever the helper made of it, no table of an earlier version comes out.
    if (source) {
        QVERIFY(source->FindTable("EXPENSE").isEmpty());
    } else {
        QVERIFY(!error.isEmpty());
    }
}

// Builds helper streams by hand: a tag, then 1 before a table's name and column list and 1 before
// each row, with 0 ending the rows and 0 ending the tables.
void TestLegacyImport::brokenHelperStreamsAreRefused()
{
    QString error;
    QVERIFY(!MdbImportSource::FromDump(QByteArray("nonsense"), &error));
    QVERIFY(!error.isEmpty());
    // A table cut short, and a row of the wrong width.
    QByteArray cut;
    {
        QDataStream out(&cut, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out.writeRawData("LWMDB1", 6);
        out << quint8(1) << QString("EXPENSE") << QStringList{"Id", "fMoney"};
        out << quint8(1) << QVariantList{QString("{R1}"), QString("1.5")};
    }
    // The stream stops after the first row with no end markers, so the reader must reject a table
    // cut short.
    QVERIFY(!MdbImportSource::FromDump(cut, &error));
    QByteArray wide = cut;
    {
        QDataStream out(&wide, QIODevice::Append);
        out.setVersion(QDataStream::Qt_6_0);
        // A row of one value under two columns, followed by the end markers, must be rejected for
        // its width.
        out << quint8(1) << QVariantList{QString("{R2}")} << quint8(0) << quint8(0);
    }
    QVERIFY(!MdbImportSource::FromDump(wide, &error));
    // The same stream whole is read.
    QByteArray whole = cut;
    {
        QDataStream out(&whole, QIODevice::Append);
        out.setVersion(QDataStream::Qt_6_0);
        out << quint8(0) << quint8(0);
    }
    const auto source = MdbImportSource::FromDump(whole, &error);
    QVERIFY(source);
    // Table and column names match in any letter case, and ReadRows returns the values in the
    // order of the requested columns, here fMoney before Id.
    QCOMPARE(source->Columns("expense"), (QStringList{"Id", "fMoney"}));
    QList<QVariantList> rows;
    source->ReadRows("Expense", {"FMONEY", "Id"},
                     [&rows](const QVariantList& row) { rows << row; });
    QCOMPARE(rows, (QList<QVariantList>{{QString("1.5"), QString("{R1}")}}));
}

QTEST_GUILESS_MAIN(TestLegacyImport)
#include "test_legacyimport.moc"
