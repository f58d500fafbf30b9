// Times the entry of one payout with its full budget check on a ledger of
// 100,000 records, and the budget check on its own. Prints the medians.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

#include "core/frmdm.h"
#include "core/languagefile.h"
#include "core/prompter.h"
#include "core/systemcontroller.h"
#include "householdgenerator.h"
#include "ledger/texpense.h"
#include "users/tuser.h"
#include "users/tuseroption.h"

namespace {

// Answers nothing and shows nothing: the measured payouts stay below every limit.
class QuietPrompter : public Prompter {
public:
    bool showYesNo(const QString&) override { return true; }
    void showOk(const QString&) override {}
    void showOkTitled(const QString&, const QString&) override {}
    void showWarn(const QString&) override {}
    void showError(const QString&) override {}
    void showSystemMessage(SystemIcon, const QString&, const QString&) override {}
    void showNotice(const QString&, NoticeColour, const QString&) override {}
    void showProcessing(const QString&, int) override {}
    void hideProcessing() override {}
    QString getOpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString getSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
};

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int records = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    const int runs = 200;

    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("data.dat"));
    QFile::copy(QStringLiteral(LEDGERWICK_SHARE_DIR "/data.dat"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    QuietPrompter prompter;
    TSystemController controller;
    controller.SetPrompter(&prompter);
    TfrmDM dataModule(controller, prompter);
    if (!dataModule.Open(path)) {
        return 1;
    }
    controller.SetLanguageRoot(
        LanguageFile::load(QStringLiteral(LEDGERWICK_SHARE_DIR "/Language/English.lan")));
    controller.CurrentUser = std::make_unique<TUser>(controller, QStringLiteral("admin"));
    controller.CurrentUser->Load();
    controller.UserOption = std::make_unique<TUserOption>(controller, QStringLiteral("admin"));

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
        info.cExpenseTypeId = categories.at(i % categories.size());
        info.cExpenseTypeCode = TExpense(controller).GetExpenseTypeCode(info.cExpenseTypeId);
        info.cMoneyType = household.MoneyTypeCode();
        info.fMoney = Money::fromCents(1234);
        info.dDate = QStringLiteral("2008-12-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        info.InputDate = QStringLiteral("2008-12-12 12:00:00");

        QElapsedTimer timer;
        timer.start();
        TExpense(controller).CheckFundWarning(QStringLiteral("1"), QStringLiteral("admin"), true, info);
        checkTimes.push_back(timer.nsecsElapsed() / 1.0e6);

        timer.restart();
        TExpense(controller).Add(QStringLiteral("1"), QStringLiteral("admin"), info);
        addTimes.push_back(timer.nsecsElapsed() / 1.0e6);
    }
    out << "median budget check: " << QString::number(median(checkTimes), 'f', 3) << " ms\n";
    out << "median Add with its check: " << QString::number(median(addTimes), 'f', 3) << " ms\n";
    return 0;
}
