/*
 * Shows the record report of a stored statement: BuildReport loads the statement's rows and lays
 * them out under the given title, and the window size is kept under frmReportPrint.
 */
#include "stats/ui/tfrmreportprint.h"

#include "stats/recordreport.h"

TfrmReportPrint::TfrmReportPrint(TSystemController& controller, const SqlCondition& statement,
                                 const QString& title, QWidget* parent)
    : TfrmReportPreview(controller, parent), m_statement(statement), m_title(title)
{
    setObjectName(QStringLiteral("TfrmReportPrint"));
    KeepSizeInOptions(QStringLiteral("frmReportPrint"));
}

void TfrmReportPrint::BuildReport(ReportLayout& layout)
{
    const RecordReport report(Controller());
    report.Build(report.Load(m_statement), m_title, layout);
}
