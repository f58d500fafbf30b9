// Times the import of a version 2.0 file of 100,000 records (an SQLite source of
// the old tables) into an empty ledger, against the merge's floor: the same
// records bulk-inserted into an empty ledger by plain SQLite in one transaction.
// Prints the median of three runs of each.
#include <sqlite3.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <vector>

#include "backup/legacyimport.h"
#include "benchsupport.h"
#include "core/frmdm.h"
#include "recordcopyfloor.h"

namespace {

// Builds one version 2.0 source file, then runs each measurement Runs times, each run in its own
// files. In a run, the installed empty ledger is copied to a fresh folder and opened through
// TfrmDM with a BenchPrompter on a new controller, and only LegacyImport::Run is timed. Then a
// second fresh copy receives the same source through BulkInsertRecords with RecordsOfSource, and
// that is timed as the floor. The printed figures are the medians of both lists and their ratio.
const int Runs = 3;

// The floor reads the records as the source holds them.
const char* const RecordsOfSource =
    "select Id,cType,'',cExpenseType,cMoneyType,fMoney,dDate,cRemark,cUserName,InputDate,"
    "IsCanBeSeenByOther,cFlag from EXPENSE";

// Five users, fifty categories each, and `records` records spread over them and
// over ten years, as version 2.0 kept them.
bool makeVersion20Source(const QString& path, int records)
{
    sqlite3* db = nullptr;
    // The recursive select counts i from 1 up to the RECORDS placeholder, which is replaced by the
    // record count. For i = 57 the row is id {R00000057}, category code 57 % 50 = 7 written "007",
    // kind (7 % 7 = 0) = 1, amount 57 * 1.25 = 71.25, the day 57 after the start date, and owner
    // 'user' || 57 % 5 = user2.
    const QByteArray fill =
        QByteArray(
            "with recursive n(i) as (select 1 union all select i+1 from n where i<RECORDS) "
            "insert into EXPENSE select printf('{R%08d}',i), (i%50%7=0), printf('%03d',i%50), "
            "'M1', (i%997)*1.25, date('1998-01-01', '+'||(i%3650)||' days'), 'record '||i, "
            "'user'||(i%5), '2007-01-01 10:00:00', '1', '0' from n")
            .replace("RECORDS", QByteArray::number(records));
    // The && chain stops at the first step that fails, so a failure skips the commit, and the
    // close below runs either way. Each user i / 50 (user0 to user4) gets category ids {C0000} to
    // {C0249}, fifty per user, with codes 000 to 049 and the same kind rule as the records. So
    // every record's code and owner match one category.
    const bool done =
        sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK &&
        RunSql(db, "begin") &&
        RunSql(db,
               "create table USERS(cUserName,cName,cPassword,Email,MSN,PhotoFile,IsEnable,"
               "cRemark)") &&
        RunSql(db, "create table CANBESEENBYOTHER(Id,cUserName,cUser)") &&
        RunSql(db, "create table CANSEEOTHERINFO(Id,cUserName,cUser)") &&
        RunSql(db,
               "create table MONEYTYPE(cCode,cName,cType,cFundType,fMoney,cUserName,"
               "cRemark)") &&
        RunSql(db,
               "create table EXPENSETYPE(Id,cCode,cParentCode,cType,cName,cMoneyType,"
               "cFundType,fMoney,cUserName,cRemark)") &&
        RunSql(db,
               "create table EXPENSE(Id,cType,cExpenseType,cMoneyType,fMoney,dDate,cRemark,"
               "cUserName,InputDate,IsCanBeSeenByOther,cFlag)") &&
        RunSql(db,
               "create table FUNDWARNING(Id,cUserName,cType,cOperation,cYear,cMonth,fMoney,"
               "cRemark,cSetUserName)") &&
        RunSql(db,
               "create table FIXEDMONEY(Id,cUserName,cType,cExpenseType,cYear,fMoney,"
               "cRemark,cSetUserName)") &&
        RunSql(db, "create table OPTIONS(cUserName,cLanuage,cSkinFile,cDefaultMoneyType)") &&
        RunSql(db, "create table SYSOPTION(cSynURL,cSynUserName,cSynPwd,LastSynTime)") &&
        RunSql(db,
               "with recursive n(i) as (select 0 union all select i+1 from n where i<4) "
               "insert into USERS select 'user'||i,'User '||i,'','','','','1','' from n") &&
        RunSql(db, "insert into OPTIONS select cUserName,'English','','M1' from USERS") &&
        RunSql(db, "insert into MONEYTYPE values('M1','Cash','0','0',0,'user0','')") &&
        RunSql(db,
               "with recursive n(i) as (select 0 union all select i+1 from n where i<249) "
               "insert into EXPENSETYPE select printf('{C%04d}',i), printf('%03d',i%50), "
               "'0', (i%50%7=0), 'Category '||i, '', '0', 0, 'user'||(i/50), '' from n") &&
        RunSql(db, fill.constData()) && RunSql(db, "commit");
    sqlite3_close(db);
    return done;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int records = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    QTemporaryDir work;
    const QDir folder(work.path());
    const QString source = folder.filePath(QStringLiteral("version20.dat"));
    if (!makeVersion20Source(source, records)) {
        return 1;
    }
    const QString emptyLedger = QStringLiteral(LEDGERWICK_SHARE_DIR "/data.dat");

    std::vector<double> importTimes, floorTimes;
    for (int run = 0; run < Runs; ++run) {
        // Each run has its own folder and file names, so no QFile::copy, which will not overwrite,
        // meets a file that is already there.
        const QString liveDir = folder.filePath(QStringLiteral("live%1").arg(run));
        const QString live = QDir(liveDir).filePath(QStringLiteral("data.dat"));
        QDir().mkpath(liveDir);
        QFile::copy(emptyLedger, live);
        // The copy takes over the installed file's permissions; owner read and write are set so
        // that the ledger can be written.
        QFile::setPermissions(live, QFile::ReadOwner | QFile::WriteOwner);
        {
            BenchPrompter prompter;
            TSystemController controller;
            controller.SetPrompter(&prompter);
            TfrmDM dataModule(controller, prompter);
            if (!dataModule.Open(live)) {
                return 1;
            }
            QElapsedTimer timer;
            timer.start();
            // The timer covers only the import itself, not opening the ledger. The sample is
            // stored before the outcome is checked.
            const auto outcome =
                LegacyImport(controller, liveDir).Run(LegacyImport::Kind::Version20, source);
            importTimes.push_back(timer.nsecsElapsed() / 1.0e6);
            if (outcome != LegacyImport::Outcome::Done) {
                std::fprintf(stderr, "the import failed\n");
                return 1;
            }
            // Printed after the first run only: the total, and how many records were given a
            // category id.
            if (run == 0) {
                out << "imported: "
                    << controller.GetIntValue(QStringLiteral("select count(*) from EXPENSE"))
                    << " records, "
                    << controller.GetIntValue(
                           QStringLiteral("select count(*) from EXPENSE where cExpenseTypeId<>''"))
                    << " of them with their category\n";
            }
        }
        const QString floorTarget = folder.filePath(QStringLiteral("floor%1.dat").arg(run));
        QFile::copy(emptyLedger, floorTarget);
        QFile::setPermissions(floorTarget, QFile::ReadOwner | QFile::WriteOwner);
        QElapsedTimer timer;
        timer.start();
        // The empty string in RecordsOfSource fills the category id column, which the old EXPENSE
        // table lacks.
        if (!BulkInsertRecords(source, RecordsOfSource, floorTarget)) {
            return 1;
        }
        floorTimes.push_back(timer.nsecsElapsed() / 1.0e6);
    }
    const double import = Median(importTimes);
    const double floor = Median(floorTimes);
    out << "median import of version 2.0 (read, checks, safety copy, eight tables, options): "
        << QString::number(import, 'f', 0) << " ms\n";
    out << "median floor (plain SQLite bulk insert of the source's records): "
        << QString::number(floor, 'f', 0) << " ms\n";
    // With three samples each median is the middle value: an import of 900 ms against a floor of
    // 300 ms prints 3.00.
    out << "import / floor: " << QString::number(import / floor, 'f', 2) << " (target: 3)\n";
    return 0;
}
