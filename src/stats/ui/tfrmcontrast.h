#pragma once

#include "core/ui/tfrmbasestat.h"
#include "stats/contraststatistics.h"

class ContrastChart;
class QDateEdit;
class QLabel;

// Two periods of one user's book side by side (ContrastStatistics): on each
// page the first period in the left half and the second in the right, and a
// chart of the page's largest categories in both.
class TfrmContrast : public TfrmBaseStat {
    Q_OBJECT
public:
    explicit TfrmContrast(TSystemController& controller, QWidget* parent = nullptr);

    static void ShowContrast(TSystemController& controller, QWidget* parent = nullptr);

protected:
    void DoLoadLanguage() override;
    void DoStat() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct KindHalves {
        ContrastStatistics::Half first;
        ContrastStatistics::Half second;
    };

    void BuildControls();
    void SplitPage(QWidget* page, QScrollArea* left, const QString& rightName,
                   const QString& leftHeader, const QString& rightHeader);
    void SplitHalves();
    void ShowChart();
    ContrastStatistics::Period FirstPeriod() const;
    ContrastStatistics::Period SecondPeriod() const;
    QString AndText() const;

    QLabel* lbStart = nullptr;
    QLabel* lbEnd = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QDateEdit* dtpStart1 = nullptr;
    QDateEdit* dtpEnd1 = nullptr;
    QDateEdit* dtpStart2 = nullptr;
    QDateEdit* dtpEnd2 = nullptr;
    QScrollArea* ScrollBox3 = nullptr;
    QScrollArea* ScrollBox4 = nullptr;
    ContrastChart* m_chart = nullptr;
    QMap<QString, KindHalves> m_halves;  // by kind, as last computed
    bool m_periodsSet = false;
};
