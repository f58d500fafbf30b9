// Times the import of a bank CSV of 100,000 lines into a household ledger of
// 100,000 records: the file read and mapped, the lines mapped to the books (the
// mapping remembered from an earlier import), duplicates found against the ledger
// and within the file, and every line booked in one transaction after the safety
// copy. One in ten lines repeats a record of the ledger. Prints the median of three
// runs, each on a fresh copy of the same ledger, and its phases.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <vector>

#include "backup/databasebackup.h"
#include "bankimport/statementimport.h"
#include "bankimport/statementmappingstore.h"
#include "bankimport/statementreader.h"
#include "benchsupport.h"
#include "core/queryerror.h"
#include "householdledger.h"

namespace {

const int Runs = 3;
const QDate LastDay(2024, 12, 31);

// The statement: lines spread over the ledger's last ten years on the
// administrator's payout categories (by the names a bank would use), every tenth a
// copy of one of his records.
bool writeStatement(TSystemController& controller, const QString& path, int lines,
                    QStringList& sources, QStringList& codes)
{
    auto categories = controller.GetQuery(QStringLiteral(
        "select cCode from EXPENSETYPE where cUserName='admin' and cType='1' order by cCode"));
    while (categories->next()) {
        codes.append(categories->value(0).toString());
        sources.append(QStringLiteral("Shop category %1").arg(codes.size()));
    }
    auto records = controller.GetQuery(
        QStringLiteral("select dDate,fMoney,cRemark from EXPENSE where cUserName='admin' and "
                       "cType='1' limit ?"),
        {lines / 10});
    QFile file(path);
    if (codes.isEmpty() || !file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QTextStream out(&file);
    out << "Date,Amount,Category,Account,Description\n";
    for (int i = 0; i < lines; ++i) {
        const QString category = sources.at(i % sources.size());
        if (i % 10 == 0 && records->next()) {
            out << records->value(0).toString() << ",-"
                << Money::fromVariant(records->value(1)).toText(2) << ',' << category
                << ",Current account,\"" << records->value(2).toString().replace('"', "\"\"")
                << "\"\n";
            continue;
        }
        out << LastDay.addDays(-(i % 3650)).toString(Qt::ISODate) << ",-"
            << QString::number(1 + i % 500) << '.' << QString::number(10 + i % 90) << ','
            << category << ",Current account,Card payment " << i << '\n';
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int records = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    const int lines = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 100000;
    QTemporaryDir work;
    const QDir folder(work.path());
    const QString ledgerTemplate = folder.filePath(QStringLiteral("template.dat"));
    const QString statement = folder.filePath(QStringLiteral("statement.csv"));
    QStringList sources, codes;
    {
        BenchLedger household;
        if (!household.Open() ||
            !HouseholdLedger(household.controller).Generate(records, LastDay) ||
            !writeStatement(household.controller, statement, lines, sources, codes)) {
            return 1;
        }
        // What an earlier import left: every bank category and the account mapped.
        StatementMappingStore store(household.controller);
        store.EnsureTables();
        for (int i = 0; i < sources.size(); ++i) {
            store.RememberCategory(QStringLiteral("admin"), sources.at(i), QStringLiteral("1"),
                                   codes.at(i));
        }
        const QString moneyType = household.controller.GetTextValue(
            QStringLiteral("select cCode from MONEYTYPE where cUserName='admin' limit 1"));
        store.RememberAccount(QStringLiteral("admin"), QStringLiteral("Current account"),
                              moneyType);
        if (DatabaseBackup::Copy(household.controller.Connection(), ledgerTemplate) !=
            DatabaseBackup::Result::Done) {
            return 1;
        }
    }
    out << "ledger: " << records << " records; statement: " << lines << " lines, "
        << QFileInfo(statement).size() / 1024 << " KiB\n";

    std::vector<double> totals, reads, loads, books;
    for (int run = 0; run < Runs; ++run) {
        const QString dataDir = folder.filePath(QStringLiteral("run%1").arg(run));
        QDir().mkpath(dataDir);
        const QString live = QDir(dataDir).filePath(QStringLiteral("data.dat"));
        QFile::copy(ledgerTemplate, live);
        BenchPrompter prompter;
        TSystemController controller;
        controller.SetPrompter(&prompter);
        TfrmDM dataModule(controller, prompter);
        if (!dataModule.Open(live)) {
            return 1;
        }
        controller.CurrentUser = std::make_unique<TUser>(controller, QStringLiteral("admin"));
        controller.CurrentUser->Load();

        QElapsedTimer total;
        total.start();
        QElapsedTimer phase;
        phase.start();
        const StatementFile file = StatementReader::Read(statement);
        reads.push_back(phase.nsecsElapsed() / 1.0e6);
        if (!file.error.isEmpty()) {
            std::fprintf(stderr, "read failed: %s\n", qPrintable(file.error));
            return 1;
        }
        phase.restart();
        StatementImport import(controller, dataDir);
        import.Load(QStringLiteral("admin"), file.lines);
        loads.push_back(phase.nsecsElapsed() / 1.0e6);
        phase.restart();
        StatementImport::Summary summary;
        try {
            summary = import.Book();
        } catch (const QueryError& error) {
            std::fprintf(stderr, "booking failed: %s\n", qPrintable(error.message()));
            return 1;
        }
        books.push_back(phase.nsecsElapsed() / 1.0e6);
        totals.push_back(total.nsecsElapsed() / 1.0e6);
        if (run == 0) {
            out << "booked " << summary.booked << ", duplicates " << summary.duplicates
                << ", skipped " << summary.skipped << ", categories created "
                << summary.categoriesCreated << '\n';
        }
    }
    out << "statement import (median of " << Runs << "): " << Median(totals) << " ms  (read "
        << Median(reads) << " ms, map and duplicates " << Median(loads)
        << " ms, safety copy and booking " << Median(books) << " ms); target 5000 ms\n";
    return 0;
}
