// Merges a backup into a ledger and stops half-way through the records, waiting to
// be killed: the crash test's stand-in for a program that dies during a merge.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>

#include "backup/mergeengine.h"
#include "core/systemcontroller.h"

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: merge_victim LEDGER BACKUP ROWS\n");
        return 2;
    }
    const int stopAfter = QString::fromLocal8Bit(argv[3]).toInt();
    TSystemController controller;
    QSqlDatabase ledger = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    ledger.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    if (!ledger.open()) {
        return 2;
    }
    // A small page cache makes SQLite write changed pages into the file during the
    // transaction, as a large merge does.
    QSqlQuery(QStringLiteral("pragma cache_size=4"), ledger);
    controller.SetConnection(ledger);

    MergeProgress progress;
    progress.rowDone = [stopAfter](int done) {
        if (done == stopAfter) {
            std::printf("merging\n");
            std::fflush(stdout);
            QThread::sleep(60);
        }
    };
    MergeEngine engine(controller);
    engine.Merge(QString::fromLocal8Bit(argv[2]), MergeEngine::RestoreRules(), progress);
    return 1;
}
