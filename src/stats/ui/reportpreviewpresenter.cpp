/*
 * Opens the record-report window over the parent window, if that window still exists, and runs it
 * modally only when Prepare succeeds.
 */
#include "stats/ui/reportpreviewpresenter.h"

#include "stats/ui/tfrmreportprint.h"

ReportPreviewPresenter::ReportPreviewPresenter(TSystemController& controller)
    : m_controller(controller)
{
}

void ReportPreviewPresenter::ShowRecordReport(const SqlCondition& statement, const QString& title)
{
    auto form =
        TfrmBaseForm::Create<TfrmReportPrint>(m_controller, statement, title, m_parent.data());
    if (form->Prepare()) {
        form->exec();
    }
}
