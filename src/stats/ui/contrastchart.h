#pragma once

#include <QList>

#include "stats/contraststatistics.h"
#include "stats/ui/statchartview.h"

// The category totals of two periods as pairs of bars, one bar of each period
// per category, the largest category first. Only as many categories are drawn
// as their names have room for under the bars (ten at most); the chart redraws
// when that room changes.
class ContrastChart : public StatChartView {
    Q_OBJECT
public:
    explicit ContrastChart(QWidget* parent = nullptr);

    // The pairs largest first; the smallest go first when room is short.
    void ShowPairs(const QString& title, const QString& firstPeriod, const QString& secondPeriod,
                   const QList<ContrastStatistics::CategoryPair>& pairs);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int RoomForCategories() const;
    void Draw();

    QString m_title;
    QString m_firstPeriod;
    QString m_secondPeriod;
    QList<ContrastStatistics::CategoryPair> m_pairs;
    int m_drawn = -1;
};
