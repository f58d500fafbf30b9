#pragma once

#include "ledger/list/sqlcondition.h"
#include "stats/ui/tfrmreportpreview.h"

// The record report of a record statement's rows in a paged preview.
class TfrmReportPrint : public TfrmReportPreview {
    Q_OBJECT
public:
    TfrmReportPrint(TSystemController& controller, const SqlCondition& statement,
                    const QString& title, QWidget* parent = nullptr);

protected:
    void BuildReport(ReportLayout& layout) override;

private:
    SqlCondition m_statement;
    QString m_title;
};
