#pragma once

#include <QMap>

#include "core/ui/tfrmbasestat.h"
#include "stats/forecastcomputation.h"
#include "stats/forecastseries.h"

class ForecastChart;
class MoneyEdit;
class QDateEdit;
class QGroupBox;
class QLabel;
class QRadioButton;
class WholeNumberEdit;

// The forecast of the shown user's income and payout (ForecastComputation):
// one line per category with its forecast and grade, a totals line per kind,
// and a chart of the line whose amount has the focus - its past and the
// model's values with the coming periods marked.
//
// The mode, the horizon and the default amounts come from the logged-in user's
// options and are stored back after every forecast.
class TfrmForecast : public TfrmBaseStat {
    Q_OBJECT
public:
    explicit TfrmForecast(TSystemController& controller, QWidget* parent = nullptr);

    static void ShowForecast(TSystemController& controller, QWidget* parent = nullptr);

protected:
    void DoLoadLanguage() override;
    void DoStat() override;
    void ShownUserChanged() override;
    bool StatWhenShown() const override { return false; }
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void LoadOptions();
    void SaveOptions(const ForecastComputation::Settings& settings);
    ForecastComputation::Settings Settings() const;
    void ModeChanged();
    void ReadRange();
    void PlaceKind(const QString& kind, const ForecastComputation::KindResult& result);
    void PlaceLine(QWidget* box, int top, const QString& kind, int index,
                   const ForecastComputation::Line& line);
    void FocusChanged(QWidget* now);
    void ShowChart(const QString& kind, int index);
    QString Text(const char* element) const;

    QGroupBox* gbOther = nullptr;
    QRadioButton* rbByWeek = nullptr;
    QRadioButton* rbByMonth = nullptr;
    QLabel* lbForecastType = nullptr;
    WholeNumberEdit* edtDays = nullptr;
    QLabel* lbDefault = nullptr;
    QLabel* lbIncome = nullptr;
    MoneyEdit* edtIncome = nullptr;
    QLabel* lbPayout = nullptr;
    MoneyEdit* edtPayout = nullptr;
    QLabel* lbDateRange = nullptr;
    QLabel* lbFrom = nullptr;
    QLabel* lbTo = nullptr;
    QDateEdit* dtpFrom = nullptr;
    QDateEdit* dtpTo = nullptr;
    ForecastChart* m_chart = nullptr;

    ForecastSeries::Range m_range;
    QMap<QString, ForecastComputation::KindResult> m_results;  // by kind, as last computed
    int m_labelWidth = 180;
    bool m_optionsLoaded = false;
};
