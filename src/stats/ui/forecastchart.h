#pragma once

#include <QList>

#include "stats/forecastseries.h"
#include "stats/greymodel.h"
#include "stats/ui/statchartview.h"

// The past totals of one forecast line and the model's values over them and
// over the coming periods, which are marked as the forecast.
class ForecastChart : public StatChartView {
    Q_OBJECT
public:
    struct Texts {
        QString past;
        QString fitted;
        QString forecast;
    };

    explicit ForecastChart(QWidget* parent = nullptr);

    // Without a fit (an error code) only the past is drawn.
    void ShowLine(const QString& title, const QList<ForecastSeries::Entry>& series,
                  const GreyModel::Result& fit, const Texts& texts);
};
