// Times the monthly statement on a generated household ledger of 1,000,000
// records (or the count given as the first argument; the second sets the runs).
//
// Measured, each as the median of the runs:
//   - MonthlyStatement::Load for the administrator (about a quarter of the
//     records, as the household shares them out);
//   - the same after every record was given to the administrator: the worst
//     case, one user owning the whole ledger.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <functional>

#include "benchsupport.h"
#include "householdledger.h"
#include "stats/monthlystatement.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int records = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000000;
    const int runs = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 5;
    if (records <= 0 || runs <= 0) {
        out << "usage: bench_statement [records [runs]]\n";
        return 2;
    }
    BenchLedger ledger;
    if (!ledger.Open() ||
        !HouseholdLedger(ledger.controller).Generate(records, QDate(2008, 12, 12))) {
        return 1;
    }
    const QString admin = QStringLiteral("admin");
    const MonthlyStatement statement(ledger.controller);
    const auto measure = [&](const char* label) {
        int rows = 0;
        const int owned = ledger.controller.GetIntValue(
            QStringLiteral("select count(*) from EXPENSE where cUserName=?"), {admin});
        const double time = MedianMs(runs, [&] { rows = int(statement.Load(admin).size()); });
        out << label << ": " << owned << " records, " << rows
            << " months: " << QString::number(time, 'f', 1) << " ms\n";
        out.flush();
    };
    measure("statement, administrator");
    ledger.controller.ExecuteSQL(QStringLiteral("update EXPENSE set cUserName=?"), {admin});
    measure("statement, one user owns every record");
    return 0;
}
