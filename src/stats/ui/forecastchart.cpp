#include "stats/ui/forecastchart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>

ForecastChart::ForecastChart(QWidget* parent) : StatChartView(parent)
{
    setObjectName(QStringLiteral("chtForecast"));
}

void ForecastChart::ShowLine(const QString& title, const QList<ForecastSeries::Entry>& series,
                             const GreyModel::Result& fit, const Texts& texts)
{
    QChart* chart = NewChart(title);
    const int pastCount = int(series.size());
    if (pastCount == 0) {
        ApplyLook();  // no past to draw: the title says why
        return;
    }
    double low = 0;
    double high = 0;
    auto* past = new QLineSeries;
    past->setName(texts.past);
    for (int i = 0; i < pastCount; ++i) {
        const double amount = series.at(i).amount.toDouble();
        past->append(i + 1, amount);
        low = std::min(low, amount);
        high = std::max(high, amount);
    }
    chart->addSeries(past);

    const int total = std::max(pastCount, int(fit.fitted.size()));
    if (!fit.fitted.isEmpty()) {
        auto* fitted = new QLineSeries;
        fitted->setName(texts.fitted);
        auto* coming = new QScatterSeries;
        coming->setName(texts.forecast);
        coming->setMarkerSize(9);
        for (int k = 0; k < fit.fitted.size(); ++k) {
            fitted->append(k + 1, fit.fitted[k]);
            if (k >= pastCount) {
                coming->append(k + 1, fit.fitted[k]);
            }
            low = std::min(low, fit.fitted[k]);
            high = std::max(high, fit.fitted[k]);
        }
        // Fixed colours that read on a light and on a dark background alike.
        fitted->setPen(QPen(QColor(230, 120, 20), 2, Qt::DashLine));
        coming->setColor(QColor(220, 40, 40));
        coming->setBorderColor(QColor(220, 40, 40));
        chart->addSeries(fitted);
        chart->addSeries(coming);
    }

    // Along the bottom the years, and the coming periods under their own name.
    auto* periods = new QCategoryAxis;
    periods->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    for (int i = 0; i < pastCount; ++i) {
        const bool lastOfYear = i + 1 == pastCount || series.at(i + 1).year != series.at(i).year;
        if (lastOfYear) {
            periods->append(QString::number(series.at(i).year), i + 1.5);
        }
    }
    if (total > pastCount) {
        periods->append(texts.forecast, total + 0.5);
    }
    periods->setRange(0.5, std::max(total, 1) + 0.5);
    chart->addAxis(periods, Qt::AlignBottom);
    auto* amounts = new QValueAxis;
    amounts->setRange(low, high > low ? high : low + 1);
    amounts->applyNiceNumbers();
    // Few labels: a short chart has no room for more, and crowded labels are elided.
    amounts->setTickCount(3);
    // Whole units unless the amounts are too small to tell apart that way.
    amounts->setLabelFormat(amounts->max() - amounts->min() >= 10 ? QStringLiteral("%.0f")
                                                                  : QStringLiteral("%.2f"));
    chart->addAxis(amounts, Qt::AlignLeft);
    for (QAbstractSeries* shown : chart->series()) {
        shown->attachAxis(periods);
        shown->attachAxis(amounts);
    }
    ApplyLook();
}
