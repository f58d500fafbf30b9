// Times the entry of one payout with its full budget check on a ledger of
// 100,000 records, and the budget check on its own. Prints the medians.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <vector>

#include "benchsupport.h"
#include "householdgenerator.h"
#include "ledger/texpense.h"

// Opens a bench ledger, logs in as admin and fills it through HouseholdGenerator, then makes 200
// payouts, each timed twice on fresh TExpense objects over the same controller: first
// CheckFundWarning alone, then Add. Because the check is timed before Add, it sees the ledger as
// it stood before that payout, and each Add grows the ledger by one record, so the last runs work
// on the generated count plus 199. Each sample is taken with nsecsElapsed and scaled to fractional
// milliseconds, and only the median of each list is printed.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // A first argument replaces the default record count; text that is not a number gives toInt's
    // 0.
    const int records = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    const int runs = 200;

    BenchLedger ledger;
    if (!ledger.Open()) {
        return 1;
    }
    ledger.LogIn(QStringLiteral("admin"));
    TSystemController& controller = ledger.controller;

    const QDate today(2008, 12, 12);
    HouseholdGenerator household(controller, QStringLiteral("admin"));
    QElapsedTimer filling;
    filling.start();
    household.Generate(records, today);
    out << "ledger: " << controller.GetIntValue(QStringLiteral("select count(*) from EXPENSE"))
        << " records, filled in " << filling.elapsed() << " ms\n";

    const QStringList categories = household.PayoutCategoryIds();
    std::vector<double> addTimes;
    std::vector<double> checkTimes;
    for (int i = 0; i < runs; ++i) {
        TExpenseInfo info;
        info.Id = TSystemController::NewId();
        // Runs take the payout categories in turn: with 12 categories, run 13 uses the second
        // again.
        info.cExpenseTypeId = categories.at(i % categories.size());
        info.cExpenseTypeCode = TExpense(controller).GetExpenseTypeCode(info.cExpenseTypeId);
        info.cMoneyType = household.MoneyTypeCode();
        info.fMoney = Money::fromCents(1234);
        // The day runs from 1 to 28 and is padded to two digits: run 30 gives 1 + 30 % 28 = 3,
        // written "03".
        info.dDate = QStringLiteral("2008-12-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        info.InputDate = QStringLiteral("2008-12-12 12:00:00");

        QElapsedTimer timer;
        timer.start();
        TExpense(controller)
            .CheckFundWarning(QStringLiteral("1"), QStringLiteral("admin"), true, info);
        checkTimes.push_back(timer.nsecsElapsed() / 1.0e6);

        timer.restart();
        TExpense(controller).Add(QStringLiteral("1"), QStringLiteral("admin"), info);
        addTimes.push_back(timer.nsecsElapsed() / 1.0e6);
    }
    out << "median budget check: " << QString::number(Median(checkTimes), 'f', 3) << " ms\n";
    out << "median Add with its check: " << QString::number(Median(addTimes), 'f', 3) << " ms\n";
    return 0;
}
