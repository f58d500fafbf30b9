#pragma once

#include <QString>

#include "ledger/list/sqlcondition.h"

// Shows the printed reports. The controller hands reports over through this
// seam so that it links no windows; the application installs the window version.
class ReportPresenter {
public:
    virtual ~ReportPresenter() = default;
    // The record report of the statement's rows, modal; returns when it closed.
    virtual void ShowRecordReport(const SqlCondition& statement, const QString& title) = 0;
};
