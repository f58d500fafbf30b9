// Times the merge of a backup of 100,000 records into a ledger of 100,000 records
// of which half are the same rows, against the floor: the backup's records
// bulk-inserted into an empty ledger by plain SQLite in one transaction.
// The merge of a copy downloaded from the synchronisation service (eleven tables,
// the records written collected for the window's list) is timed on the same data.
// Prints the median of three runs of each.
#include <sqlite3.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <vector>

#include "backup/databasebackup.h"
#include "backup/mergeengine.h"
#include "benchsupport.h"
#include "core/frmdm.h"
#include "core/queryerror.h"
#include "householdledger.h"
#include "recordcopyfloor.h"

namespace {

const int Runs = 3;

// The floor reads the records as the backup holds them.
const char* const RecordsOfBackup =
    "select Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,fMoney,dDate,cRemark,"
    "cUserName,InputDate,IsCanBeSeenByOther,cFlag from EXPENSE";

// Half of the backup's records stay as they are; the other half are replaced by
// records of the same shape under other ids, which only the live ledger has.
bool makeHalfTheSame(const QString& path)
{
    sqlite3* db = nullptr;
    const bool done =
        sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK &&
        RunSql(db, "begin") &&
        RunSql(db, "create temp table other as select * from EXPENSE where rowid % 2 = 0") &&
        RunSql(db, "delete from EXPENSE where rowid % 2 = 0") &&
        RunSql(db, "update temp.other set Id = '{LIVE-' || substr(Id, 2)") &&
        RunSql(db, "insert into EXPENSE select * from temp.other") && RunSql(db, "commit");
    sqlite3_close(db);
    return done;
}

// The synchronisation's merge of `backup` into a fresh copy of the live template.
bool timeSyncMerge(const QString& liveTemplate, const QString& backup, const QString& liveDir,
                   std::vector<double>& times, int& written)
{
    const QString live = QDir(liveDir).filePath(QStringLiteral("data.dat"));
    QDir().mkpath(liveDir);
    QFile::copy(liveTemplate, live);
    BenchPrompter prompter;
    TSystemController controller;
    controller.SetPrompter(&prompter);
    TfrmDM dataModule(controller, prompter);
    if (!dataModule.Open(live)) {
        return false;
    }
    QStringList ids;
    QElapsedTimer timer;
    timer.start();
    try {
        MergeEngine(controller).Merge(backup, MergeEngine::SyncRules([&ids](const QString& id) {
                                          ids << id;
                                      }));
    } catch (const QueryError& error) {
        std::fprintf(stderr, "synchronisation merge failed: %s\n", qPrintable(error.message()));
        return false;
    }
    times.push_back(timer.nsecsElapsed() / 1.0e6);
    written = int(ids.size());
    return true;
}

int count(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_prepare_v2(db, "select count(*) from EXPENSE", -1, &statement, nullptr);
    const int rows = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int records = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    QTemporaryDir work;
    const QDir folder(work.path());
    const QString backup = folder.filePath(QStringLiteral("backup.dat"));
    const QString liveTemplate = folder.filePath(QStringLiteral("live-template.dat"));

    {
        BenchLedger household;
        if (!household.Open() ||
            !HouseholdLedger(household.controller).Generate(records, QDate(2008, 12, 12)) ||
            DatabaseBackup::Copy(household.controller.Connection(), backup) !=
                DatabaseBackup::Result::Done ||
            !QFile::copy(backup, liveTemplate) || !makeHalfTheSame(liveTemplate)) {
            return 1;
        }
    }
    out << "backup: " << count(backup) << " records; live ledger: " << count(liveTemplate)
        << " records, half of them the backup's\n";

    std::vector<double> mergeTimes, safetyCopyTimes, floorTimes, syncTimes;
    int syncWritten = 0;
    for (int run = 0; run < Runs; ++run) {
        const QString liveDir = folder.filePath(QStringLiteral("live%1").arg(run));
        const QString live = QDir(liveDir).filePath(QStringLiteral("data.dat"));
        QDir().mkpath(liveDir);
        QFile::copy(liveTemplate, live);
        BenchPrompter prompter;
        TSystemController controller;
        controller.SetPrompter(&prompter);
        TfrmDM dataModule(controller, prompter);
        if (!dataModule.Open(live)) {
            return 1;
        }
        QElapsedTimer timer;
        timer.start();
        DatabaseBackup::SafetyCopy(controller.Connection(),
                                   folder.filePath(QStringLiteral("copies")),
                                   QDateTime::currentDateTime());
        safetyCopyTimes.push_back(timer.nsecsElapsed() / 1.0e6);
        try {
            timer.restart();
            MergeEngine(controller).Merge(backup, MergeEngine::RestoreRules());
            mergeTimes.push_back(timer.nsecsElapsed() / 1.0e6);
        } catch (const QueryError& error) {
            std::fprintf(stderr, "merge failed: %s\n", qPrintable(error.message()));
            return 1;
        }
        if (run == 0) {
            out << "after the merge: " << count(live) << " records\n";
        }

        const QString floorTarget = folder.filePath(QStringLiteral("floor%1.dat").arg(run));
        QFile::copy(QStringLiteral(LEDGERWICK_SHARE_DIR "/data.dat"), floorTarget);
        QFile::setPermissions(floorTarget, QFile::ReadOwner | QFile::WriteOwner);
        timer.restart();
        if (!BulkInsertRecords(backup, RecordsOfBackup, floorTarget)) {
            return 1;
        }
        floorTimes.push_back(timer.nsecsElapsed() / 1.0e6);
    }
    // Each on a connection of its own, once the restore's runs have let theirs go.
    for (int run = 0; run < Runs; ++run) {
        if (!timeSyncMerge(liveTemplate, backup, folder.filePath(QStringLiteral("sync%1").arg(run)),
                           syncTimes, syncWritten)) {
            return 1;
        }
    }
    const double merge = Median(mergeTimes);
    const double floor = Median(floorTimes);
    out << "median merge (safety copy, checks and all nine tables): "
        << QString::number(merge, 'f', 0) << " ms\n";
    out << "  of which its safety copy (online backup of the ledger) takes about: "
        << QString::number(Median(safetyCopyTimes), 'f', 0) << " ms\n";
    out << "median floor (plain SQLite bulk insert of the backup's records): "
        << QString::number(floor, 'f', 0) << " ms\n";
    out << "merge / floor: " << QString::number(merge / floor, 'f', 2) << "\n";
    const double sync = Median(syncTimes);
    out << "median synchronisation merge (eleven tables, " << syncWritten
        << " records written and listed): " << QString::number(sync, 'f', 0) << " ms\n";
    out << "synchronisation merge / floor: " << QString::number(sync / floor, 'f', 2) << "\n";
    return 0;
}
