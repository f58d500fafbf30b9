/*
 * Shows one user's monthly statement in the report preview. ShowStatByMonth creates the window and
 * calls Prepare, which runs BuildReport: it loads the user's monthly rows and lays them out. The
 * window opens modally only when preparation succeeded.
 */
#include "stats/ui/tfrmstatbymonth.h"

#include "core/systemcontroller.h"
#include "stats/monthlystatement.h"
#include "stats/statementreport.h"

TfrmStatByMonth::TfrmStatByMonth(TSystemController& controller, const QString& userName,
                                 QWidget* parent)
    : TfrmReportPreview(controller, parent), m_userName(userName)
{
    setObjectName(QStringLiteral("TfrmStatByMonth"));
    KeepSizeInOptions(QStringLiteral("frmStatByMonth"));
}

void TfrmStatByMonth::ShowStatByMonth(TSystemController& controller, const QString& userName,
                                      QWidget* parent)
{
    auto form = Create<TfrmStatByMonth>(controller, userName, parent);
    if (form->Prepare()) {
        form->exec();
    }
}

void TfrmStatByMonth::DoLoadLanguage()
{
    // The base sets the button texts and its own title first; this form's caption then replaces
    // that title.
    TfrmReportPreview::DoLoadLanguage();
    setWindowTitle(Controller().Text(QStringLiteral("StatByMonthForm"), QStringLiteral("Caption")));
}

void TfrmStatByMonth::BuildReport(ReportLayout& layout)
{
    const auto rows = MonthlyStatement(Controller()).Load(m_userName);
    StatementReport(Controller()).Build(rows, layout);
}
