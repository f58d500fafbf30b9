#pragma once

#include <QList>

#include "stats/contraststatistics.h"
#include "stats/ui/statchartview.h"

// The category totals of two periods as pairs of bars, one bar of each period
// per category, the largest category on top.
class ContrastChart : public StatChartView {
    Q_OBJECT
public:
    explicit ContrastChart(QWidget* parent = nullptr);

    void ShowPairs(const QString& title, const QString& firstPeriod, const QString& secondPeriod,
                   const QList<ContrastStatistics::CategoryPair>& pairs);
};
