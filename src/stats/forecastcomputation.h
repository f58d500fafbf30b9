#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

#include "core/money.h"
#include "stats/forecastseries.h"
#include "stats/greymodel.h"

class TSystemController;

// The forecast of one user's income or payout: for every category of the kind
// in which he has records, in code order, and for the whole kind, the series of
// past totals fitted with the grey model and summed over the coming periods.
//
// A series that fails - its statement or its fit - ends in a forecast of 0 and
// an error code; the other categories are computed all the same. Only a failure
// of the list of categories stops the computation (QueryError).
class ForecastComputation {
public:
    struct Settings {
        ForecastSeries::Mode mode = ForecastSeries::Mode::ByMonth;
        int horizon = 1;
        Money defaultIncome;
        Money defaultPayout;
    };

    struct Line {
        QString categoryId;  // empty for the whole kind
        QString name;
        QList<ForecastSeries::Entry> series;
        GreyModel::Result fit;
        // The forecast as an amount: 0 whenever the fit failed.
        Money Forecast() const;
    };

    struct KindResult {
        QList<Line> categories;
        Line overall;
        // The categories' forecasts added up.
        Money CategorySum() const;
    };

    // Told before each category's series: its name, its position from 1 and the count.
    using Progress = std::function<void(const QString& name, int position, int count)>;

    explicit ForecastComputation(TSystemController& controller);

    KindResult Compute(const QString& userName, const QString& kind,
                       const ForecastSeries::Range& range, const Settings& settings,
                       const QDate& today, const Progress& progress = {}) const;

    // The grade of a fit as the window shows it: its text of the section
    // ForecastForm, or NoPrecision followed by "(E00n)".
    static QString GradeText(const TSystemController& controller, const GreyModel::Result& fit);

private:
    Line Forecast(const QString& userName, const QString& kind, const QString& categoryId,
                  const ForecastSeries::Range& range, const Settings& settings,
                  const QDate& today) const;

    TSystemController& m_controller;
};
