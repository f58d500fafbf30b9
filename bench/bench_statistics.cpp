// Times the forecast, the custom statistics and the contrast on a generated
// household ledger of 1,000,000 records (or the count given as the first
// argument; the second sets the runs).
//
// The household is generated once and kept in the temporary folder
// (ledgerwick-bench-statistics/household-N.dat); later runs copy it instead of
// generating it again. Delete the folder to start afresh.
//
// Measured for the administrator (about a quarter of the records), each as the
// median of the runs, and again after every record was given to him (the worst
// case, one user owning the whole ledger):
//   - the forecast by month and by week: the date range, then every category
//     of both kinds and both kinds as a whole, horizon 3;
//   - the custom statistics (both pages);
//   - the contrast of last month with this month, and of two whole years.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include "benchsupport.h"
#include "core/clock.h"
#include "householdledger.h"
#include "stats/contraststatistics.h"
#include "stats/customstatistics.h"
#include "stats/forecastcomputation.h"

namespace {

const QDate lastDay(2026, 12, 12);

class BenchClock : public Clock {
public:
    QDateTime now() const override { return QDateTime(lastDay, QTime(12, 0)); }
};

// The kept household, or a new one that is kept for the next run.
bool OpenHousehold(BenchLedger& ledger, int records, QTextStream& out)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("ledgerwick-bench-statistics"));
    const QString kept = QDir(folder).filePath(QStringLiteral("household-%1.dat").arg(records));
    if (!ledger.Open()) {
        return false;
    }
    if (QFile::exists(kept)) {
        QFile::remove(ledger.Path());
        out << "household: reusing " << kept << "\n";
        return QFile::copy(kept, ledger.Path()) && ledger.Reopen();
    }
    if (!HouseholdLedger(ledger.controller).Generate(records, lastDay)) {
        return false;
    }
    QDir().mkpath(folder);
    QFile::copy(ledger.Path(), kept);
    QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner);
    out << "household: generated and kept in " << kept << "\n";
    return ledger.Reopen();
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int records = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000000;
    const int runs = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 5;
    if (records <= 0 || runs <= 0) {
        out << "usage: bench_statistics [records [runs]]\n";
        return 2;
    }
    BenchClock clock;
    Clock::install(&clock);
    BenchLedger ledger;
    if (!OpenHousehold(ledger, records, out)) {
        return 1;
    }
    const QString admin = QStringLiteral("admin");
    ledger.LogIn(admin);
    TSystemController& controller = ledger.controller;

    const auto forecast = [&](ForecastSeries::Mode mode) {
        int lines = 0;
        const double time = MedianMs(runs, [&] {
            ForecastComputation::Settings settings;
            settings.mode = mode;
            settings.horizon = 3;
            const auto range = ForecastSeries(controller).LoadRange(admin);
            lines = 0;
            for (const char* kind : {"0", "1"}) {
                const auto result =
                    ForecastComputation(controller)
                        .Compute(admin, QString::fromLatin1(kind), range, settings, lastDay);
                lines += int(result.categories.size()) + 1;
            }
        });
        out << "  forecast " << (mode == ForecastSeries::Mode::ByMonth ? "by month" : "by week ")
            << ": " << lines << " series, " << QString::number(time, 'f', 1) << " ms\n";
    };
    const auto measure = [&](const char* label) {
        const int owned = controller.GetIntValue(
            QStringLiteral("select count(*) from EXPENSE where cUserName=?"), {admin});
        out << label << ": " << owned << " records\n";
        forecast(ForecastSeries::Mode::ByMonth);
        forecast(ForecastSeries::Mode::ByWeek);
        int lines = 0;
        double time = MedianMs(runs, [&] {
            CustomStatistics::Pages pages;
            CustomStatistics(controller).Compute(admin, pages);
            lines = int(pages.income.size() + pages.payout.size());
        });
        out << "  custom statistics: " << lines << " lines, " << QString::number(time, 'f', 1)
            << " ms\n";
        const auto contrast = [&](const char* what, const ContrastStatistics::Period& first,
                                  const ContrastStatistics::Period& second) {
            const double taken = MedianMs(runs, [&] {
                for (const char* kind : {"0", "1"}) {
                    ContrastStatistics(controller).Compute(admin, QString::fromLatin1(kind), first);
                    ContrastStatistics(controller)
                        .Compute(admin, QString::fromLatin1(kind), second);
                }
            });
            out << "  contrast, " << what << ": " << QString::number(taken, 'f', 1) << " ms\n";
        };
        const auto [lastMonth, thisMonth] = ContrastStatistics::DefaultPeriods(lastDay);
        contrast("last month and this month", lastMonth, thisMonth);
        contrast("two whole years", {QDate(2024, 1, 1), QDate(2024, 12, 31)},
                 {QDate(2025, 1, 1), QDate(2025, 12, 31)});
        out.flush();
    };
    measure("administrator");
    controller.ExecuteSQL(QStringLiteral("update EXPENSE set cUserName=?"), {admin});
    measure("one user owns every record");
    Clock::install(nullptr);
    return 0;
}
