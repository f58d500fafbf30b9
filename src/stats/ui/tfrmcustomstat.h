#pragma once

#include "core/ui/tfrmbasestat.h"

// One user's book at a glance (CustomStatistics): totals, the categories, the
// fixed amounts and the limits, on the income and the payout page.
class TfrmCustomStat : public TfrmBaseStat {
    Q_OBJECT
public:
    explicit TfrmCustomStat(TSystemController& controller, QWidget* parent = nullptr);

    static void ShowCustomStat(TSystemController& controller, QWidget* parent = nullptr);

protected:
    void DoLoadLanguage() override;
    void DoStat() override;
};
