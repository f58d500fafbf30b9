#pragma once

#include <QPointer>
#include <QWidget>

#include "stats/reportpresenter.h"

class TSystemController;

// The report windows behind the controller's PrintQuery.
class ReportPreviewPresenter : public ReportPresenter {
public:
    explicit ReportPreviewPresenter(TSystemController& controller);

    // The window the reports open over; none by default.
    void SetParentWindow(QWidget* parent) { m_parent = parent; }
    void ShowRecordReport(const SqlCondition& statement, const QString& title) override;

private:
    TSystemController& m_controller;
    QPointer<QWidget> m_parent;
};
