// Times the custom query window on a generated household ledger of 1,000,000
// records (or the count given as the first argument; the second sets the number
// of runs): from a click on Query to the filled list and status bar, for the
// administrator's own tab and for the all-data tab. Instead of a count, the
// first argument may name the data folder of a household made before
// (make_household), which saves generating one.
//
// Cases: no condition; a top-level payout category with its subtree; a remark
// text found anywhere in the remark; an amount range. For each, the median of
// the window's run, and for comparison the whole result's statement read row by
// row (what a list that reads every record at once would wait for at least).
#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTextStream>
#include <ctime>
#include <functional>

#include "benchsupport.h"
#include "core/sqlrowreader.h"
#include "householdledger.h"
#include "ledger/ui/recordlistview.h"
#include "stats/customquery.h"
#include "stats/ui/tfrmcustomquery.h"

namespace {

QString ms(double value)
{
    return QString::number(value, 'f', 1) + QStringLiteral(" ms");
}

// The processor time of the program per run, in milliseconds: on a machine
// shared with other work the wall time says how long the user waits, this
// how much of it is the program's own.
double CpuMsPerRun(int runs, const std::function<void()>& step)
{
    const std::clock_t start = std::clock();
    for (int i = 0; i < runs; ++i) {
        step();
    }
    return double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC / runs;
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QString first = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool kept = QFileInfo(first).isDir();
    const int records = kept ? 0 : (first.isEmpty() ? 1000000 : first.toInt());
    const int runs = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 5;
    if ((!kept && records <= 0) || runs <= 0) {
        out << "usage: bench_custom_query [records|household folder [runs]]\n";
        return 2;
    }

    BenchLedger ledger;
    // A kept household takes the place of the installation's empty ledger.
    if (kept && !QFile::copy(QDir(first).filePath(QStringLiteral("data.dat")), ledger.Path())) {
        out << "no data.dat in " << first << "\n";
        return 1;
    }
    if (!ledger.Open()) {
        return 1;
    }
    TSystemController& controller = ledger.controller;
    if (!kept && !HouseholdLedger(controller).Generate(records, QDate(2008, 12, 12))) {
        return 1;
    }
    if (!ledger.Reopen()) {
        return 1;
    }
    ledger.LogIn(QStringLiteral("admin"));
    out << "ledger: " << controller.GetIntValue(QStringLiteral("select count(*) from EXPENSE"))
        << " records; " << runs << " runs each\n";

    auto form = TfrmBaseForm::Create<TfrmCustomQuery>(controller);
    form->resize(1000, 650);
    form->show();
    auto* query = form->findChild<QPushButton*>(QStringLiteral("btnQuery"));
    const auto* list = form->findChild<RecordListView*>(QStringLiteral("vtMain"));

    using C = CustomQueryConditions;
    struct Case {
        const char* name;
        std::function<void(C&)> set;
    };
    const Case cases[] = {
        {"no condition", [](C&) {}},
        {"payout category 001 with its subtree",
         [](C& c) {
             c.categoryCode = HouseholdLedger::TopPayoutCode();
             c.categoryKind = QStringLiteral("1");
             c.categoryName = QStringLiteral("Food");
         }},
        {"remark text \"friends\"", [](C& c) { c.remark = QStringLiteral("friends"); }},
        {"amount between 100 and 200",
         [](C& c) {
             c.amountComparison = C::Between;
             c.amount = QStringLiteral("100");
             c.amount2 = QStringLiteral("200");
         }},
    };
    for (const bool allUsers : {false, true}) {
        for (const Case& each : cases) {
            C conditions;
            conditions.shownUser = QStringLiteral("admin");
            conditions.allUsers = allUsers;
            each.set(conditions);
            form->ShowConditions(conditions);
            const double windowMs = MedianMs(runs, [&] { query->click(); });
            const double windowCpuMs = CpuMsPerRun(runs, [&] { query->click(); });
            const int listed = list->RowCount();
            int read = 0;
            const double floorMs = MedianMs(runs, [&] {
                const SqlCondition statement = CustomQuery(controller).Statement(conditions);
                const auto rows = controller.ReadRows(statement.sql, statement.values);
                for (read = 0; rows->Next(); ++read) {
                }
            });
            if (read != listed) {
                out << each.name << ": FAILED (listed " << listed << ", read " << read << ")\n";
                return 1;
            }
            out << (allUsers ? "all data, " : "admin's tab, ") << each.name << ": " << listed
                << " lines\n"
                << "  Run to filled list median  " << ms(windowMs) << " (processor time "
                << ms(windowCpuMs) << ")\n"
                << "  whole result read median   " << ms(floorMs) << '\n';
        }
    }
    return 0;
}
