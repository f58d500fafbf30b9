// Times the spreadsheet export of a record list on a generated household ledger:
// 100,000 records of the administrator (or the count given as the first
// argument; the second sets the number of runs) written as .xls, .xlsx and .csv.
// "--chinese" generates a Chinese household; "--keep DIR" leaves the files in
// DIR to be opened in a spreadsheet program.
//
// Each figure is the median of the runs and covers what the export command does
// after the dialog: running the list statement, reading every row and writing
// the whole file under its name. The .xls file stops at 65535 records, as its
// format does; its line says how many it wrote. The floor is the statement
// alone with every cell read, no file written.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>

#include "benchsupport.h"
#include "core/languagefile.h"
#include "householdledger.h"
#include "ledger/list/recordfilter.h"
#include "ledger/list/recordlistquery.h"
#include "stats/exportcommand.h"
#include "stats/exporterror.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QStringList arguments = app.arguments().mid(1);
    const bool chinese = arguments.removeAll(QStringLiteral("--chinese")) > 0;
    QString keep;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--keep"));
        at >= 0 && at + 1 < arguments.size()) {
        keep = arguments.at(at + 1);
        arguments.remove(at, 2);
    }
    const int records = arguments.size() > 0 ? arguments.at(0).toInt() : 100000;
    const int runs = arguments.size() > 1 ? arguments.at(1).toInt() : 5;
    if (records <= 0 || runs <= 0) {
        out << "usage: bench_export [records [runs]] [--chinese] [--keep DIR]\n";
        return 2;
    }

    BenchLedger ledger;
    if (!ledger.Open()) {
        return 1;
    }
    TSystemController& controller = ledger.controller;
    // The household spreads its records over four users; the administrator's
    // list is cut to the wanted count.
    if (!HouseholdLedger(controller)
             .Generate(
                 records * 4 + 1000, QDate(2008, 12, 12),
                 chinese ? HouseholdNames::Language::Chinese : HouseholdNames::Language::English)) {
        return 1;
    }
    if (!ledger.Reopen()) {
        return 1;
    }
    ledger.LogIn(QStringLiteral("admin"));
    if (chinese) {
        controller.SetLanguageRoot(
            LanguageFile::load(QStringLiteral(LEDGERWICK_SHARE_DIR "/Language/Chinese.lan")));
    }

    RecordFilter filter;
    filter.userName = QStringLiteral("admin");
    const SqlCondition statement =
        RecordListQuery(controller).Statement(filter, Qt::DescendingOrder);
    QVariantList values = statement.values;
    values.append(records);
    const QString sql = statement.sql + QStringLiteral(" limit ?");
    auto openList = [&] {
        std::unique_ptr<QSqlQuery> query = controller.GetQuery(QString());
        query->setForwardOnly(true);
        controller.RefreshQuery(query.get(), sql, values);
        return query;
    };

    int listed = 0;
    const double floorMs = MedianMs(runs, [&] {
        auto query = openList();
        listed = 0;
        const int fields = query->record().count();
        while (query->next()) {
            for (int column = 0; column < fields; ++column) {
                query->value(column);
            }
            ++listed;
        }
    });
    out << "list of " << listed << " records; " << runs << " runs each\n"
        << "  statement, every cell read   " << QString::number(floorMs, 'f', 1) << " ms\n";

    QTemporaryDir temporary;
    const QDir dir(keep.isEmpty() ? temporary.path() : keep);
    const QList<ExportColumn> columns = ExportCommand(controller).RecordColumns();
    for (const char* name : {"list.xls", "list.xlsx", "list.csv"}) {
        const QString fileName = dir.filePath(QString::fromLatin1(name));
        bool failed = false;
        const double exportMs = MedianMs(runs, [&] {
            auto query = openList();
            query->next();
            try {
                ExportCommand::Write(*query, fileName, -1, columns);
            } catch (const ExportError& error) {
                out << name << ": FAILED: " << error.Reason() << '\n';
                failed = true;
            }
        });
        if (failed) {
            return 1;
        }
        out << "  " << qSetFieldWidth(28) << Qt::left << name << qSetFieldWidth(0)
            << QString::number(exportMs, 'f', 1) << " ms, " << QFileInfo(fileName).size() / 1024
            << " KiB\n";
    }
    return 0;
}
