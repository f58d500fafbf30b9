// Times the record report on a generated household ledger of 100,000 records
// (or the count given as the first argument; the second sets the runs), every
// record of every user in one report, as the record list would list them.
//
// Measured, each as the median of the runs:
//   - reading the rows (RecordReport::Load);
//   - laying them out: cell heights measured with the report's font, bands
//     built, pages broken and numbered (RecordReport::Build + Pages);
//   - painting every page into a PDF file, once, for comparison.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>

#include "benchsupport.h"
#include "householdledger.h"
#include "stats/recordreport.h"
#include "stats/reportlayout.h"
#include "stats/ui/reportfontmeasure.h"
#include "stats/ui/reportpdffile.h"

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int records = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    const int runs = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 5;
    if (records <= 0 || runs <= 0) {
        out << "usage: bench_report_layout [records [runs]]\n";
        return 2;
    }
    BenchLedger ledger;
    if (!ledger.Open() ||
        !HouseholdLedger(ledger.controller).Generate(records, QDate(2008, 12, 12))) {
        return 1;
    }
    ledger.LogIn(QStringLiteral("admin"));
    const SqlCondition statement{
        QStringLiteral("select a.*, case when a.cType='0' then 'Income' else 'Payout' end as "
                       "cTypeName, c.cName as ExpenseTypeName, d.cName as MoneyTypeName "
                       "from EXPENSE a, EXPENSETYPE c, MONEYTYPE d "
                       "where a.cUserName=c.cUserName and a.cUserName=d.cUserName "
                       "and a.cType=c.cType and a.cExpenseTypeId=c.Id and a.cMoneyType=d.cCode "
                       "order by a.cType, a.dDate asc"),
        {}};
    const RecordReport report(ledger.controller);
    QList<RecordReport::Line> lines;
    const double reading = MedianMs(runs, [&] { lines = report.Load(statement); });
    QList<ReportLayout::Page> pages;
    const double layingOut = MedianMs(runs, [&] {
        const ReportFontMeasure measure;
        ReportLayout layout(measure);
        report.Build(lines, QString(), layout);
        pages = layout.Pages({QStringLiteral("User: Administrator"), QStringLiteral("2008-12-12")});
    });
    QTemporaryDir folder;
    QElapsedTimer painting;
    painting.start();
    const QString failure =
        ReportPdfFile::Write(folder.filePath(QStringLiteral("report.pdf")), pages);
    const double painted = painting.nsecsElapsed() / 1.0e6;
    out << "record report: " << lines.size() << " rows, " << pages.size() << " pages\n"
        << "  reading the rows: " << QString::number(reading, 'f', 1) << " ms\n"
        << "  layout (measure, bands, pages): " << QString::number(layingOut, 'f', 1) << " ms\n"
        << "  painting a PDF of every page: " << QString::number(painted, 'f', 1) << " ms"
        << (failure.isEmpty() ? QString() : QStringLiteral(" (failed: %1)").arg(failure)) << "\n";
    return failure.isEmpty() ? 0 : 1;
}
