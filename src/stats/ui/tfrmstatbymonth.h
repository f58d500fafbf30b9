#pragma once

#include "stats/ui/tfrmreportpreview.h"

// The monthly statement of one user in a paged preview.
class TfrmStatByMonth : public TfrmReportPreview {
    Q_OBJECT
public:
    TfrmStatByMonth(TSystemController& controller, const QString& userName,
                    QWidget* parent = nullptr);

    // Prepares the user's statement and shows it modally; a failing statement
    // shows its message and no window.
    static void ShowStatByMonth(TSystemController& controller, const QString& userName,
                                QWidget* parent = nullptr);

protected:
    void BuildReport(ReportLayout& layout) override;
    void DoLoadLanguage() override;

private:
    QString m_userName;
};
