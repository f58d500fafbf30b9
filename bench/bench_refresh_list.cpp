// Times the main window's record list on a generated household ledger of
// 100,000 records (or the count given as the first argument, e.g. 1000000;
// the second argument sets the number of runs).
//
// Measured, each as the median of the runs, all for the administrator and the
// period "all":
//   - RecordListPanel::RefreshList on a top node (all payouts), on a top-level
//     payout category alone and on that category with its subtree;
//   - the floor: the list statement alone, every row read into memory as the
//     list's records (RecordListQuery::ReadRecords: no sorting, no totals, no
//     window).
//   - the summary strip's statements alone (the user's whole ledger, the same
//     for every list). The panel keeps these figures while the ledger is
//     unchanged, as when the user clicks through categories and periods: after
//     the first run its refreshes read them from the kept summary.
// The ratio panel / floor shows what the panel adds to reading the rows.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeView>
#include <functional>

#include "benchsupport.h"
#include "core/frmdm.h"
#include "core/languagefile.h"
#include "core/systemcontroller.h"
#include "householdledger.h"
#include "ledger/list/recordlistquery.h"
#include "ledger/list/recordsort.h"
#include "ui/main/list/recordlistpanel.h"
#include "users/tuser.h"
#include "users/tuseroption.h"

namespace {

QString ms(double value)
{
    return QString::number(value, 'f', 1) + QStringLiteral(" ms");
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int records = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    const int runs = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : (records > 300000 ? 5 : 15);
    if (records <= 0 || runs <= 0) {
        out << "usage: bench_refresh_list [records [runs]]\n";
        return 2;
    }

    BenchLedger ledger;
    if (!ledger.Open()) {
        return 1;
    }
    TSystemController& controller = ledger.controller;

    QElapsedTimer filling;
    filling.start();
    if (!HouseholdLedger(controller).Generate(records, QDate(2008, 12, 12))) {
        return 1;
    }
    out << "ledger: " << controller.GetIntValue(QStringLiteral("select count(*) from EXPENSE"))
        << " records of " << HouseholdLedger::UserNames().size() << " users, generated in "
        << filling.elapsed() << " ms; " << runs << " runs each\n";

    if (!ledger.Reopen()) {
        return 1;
    }
    ledger.LogIn(QStringLiteral("admin"));

    RecordListPanel panel(controller);
    panel.resize(1000, 600);
    panel.show();
    auto* list = panel.findChild<QTreeView*>(QStringLiteral("vtMain"));
    RecordFilter& filter = panel.Filter();
    filter.userName = QStringLiteral("admin");
    filter.period = RecordPeriod::ShowAll;
    filter.type = QStringLiteral("1");

    struct Case {
        const char* name;
        QString categoryCode;
        bool withSubcategories;
    };
    const Case cases[] = {
        {"top node (all payouts)", QString(), false},
        {"top-level payout category", HouseholdLedger::TopPayoutCode(), false},
        {"same category with subtree", HouseholdLedger::TopPayoutCode(), true},
    };
    for (const Case& c : cases) {
        filter.categoryCode = c.categoryCode;
        filter.withSubcategories = c.withSubcategories;

        bool refreshed = true;
        const double panelMs =
            MedianMs(runs, [&] { refreshed = panel.RefreshList() && refreshed; });
        const int listed = list->model()->rowCount();
        // Each click turns the direction round, so the runs alternate between
        // both orders, as a user clicking twice would see.
        const double amountClickMs =
            MedianMs(runs, [&] { emit list->header()->sectionClicked(RecordSort::Amount); });
        std::vector<double> lastLineSamples;
        for (int run = 0; run < runs; ++run) {
            // A fresh list each time, so that the last page was never read.
            panel.RefreshList();
            list->viewport()->repaint();
            QElapsedTimer timer;
            timer.start();
            list->scrollToBottom();
            list->viewport()->repaint();
            lastLineSamples.push_back(timer.nsecsElapsed() / 1.0e6);
        }
        const double lastLineMs = Median(lastLineSamples);
        // The header clicks leave the order chosen; the next case starts as filled.
        emit list->header()->sectionClicked(RecordSort::TypeName);
        if (list->header()->sortIndicatorOrder() != Qt::AscendingOrder) {
            emit list->header()->sectionClicked(RecordSort::TypeName);
        }

        int read = 0;
        const double floorMs = MedianMs(runs, [&] {
            // Read as cheaply as the program can: the list's own reader, nothing else.
            read = RecordListQuery(controller).ReadRecords(filter).size();
        });
        // The summary strip's figures over the user's whole ledger: the part of
        // every refresh that does not depend on how many lines are listed.
        const double summaryMs =
            MedianMs(runs, [&] { RecordListQuery(controller).UserSummary(filter.userName); });
        if (!refreshed || read != listed) {
            out << c.name << ": FAILED (refresh " << (refreshed ? "ran" : "failed") << ", listed "
                << listed << ", statement read " << read << ")\n";
            return 1;
        }
        out << c.name << ": " << listed << " lines\n"
            << "  RefreshList median      " << ms(panelMs) << '\n'
            << "  statement alone median  " << ms(floorMs) << '\n'
            << "  summary alone median    " << ms(summaryMs) << '\n'
            << "  amount header click     " << ms(amountClickMs) << '\n'
            << "  to the last line        " << ms(lastLineMs) << '\n'
            << "  ratio RefreshList/floor " << QString::number(panelMs / floorMs, 'f', 2) << "\n";
    }
    return 0;
}
