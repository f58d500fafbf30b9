#include "stats/ui/contrastchart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QValueAxis>
#include <algorithm>

ContrastChart::ContrastChart(QWidget* parent) : StatChartView(parent)
{
    setObjectName(QStringLiteral("chtContrast"));
}

void ContrastChart::ShowPairs(const QString& title, const QString& firstPeriod,
                              const QString& secondPeriod,
                              const QList<ContrastStatistics::CategoryPair>& pairs)
{
    QChart* chart = NewChart(title);
    auto* first = new QBarSet(firstPeriod);
    auto* second = new QBarSet(secondPeriod);
    QStringList names;
    double high = 0;
    // Horizontal bars run from the bottom up: the largest goes last to stand on top.
    for (auto pair = pairs.crbegin(); pair != pairs.crend(); ++pair) {
        names.append(pair->name);
        *first << pair->first.toDouble();
        *second << pair->second.toDouble();
        high = std::max({high, pair->first.toDouble(), pair->second.toDouble()});
    }
    auto* bars = new QHorizontalBarSeries;
    bars->append(first);
    bars->append(second);
    chart->addSeries(bars);
    auto* categories = new QBarCategoryAxis;
    categories->append(names);
    chart->addAxis(categories, Qt::AlignLeft);
    bars->attachAxis(categories);
    auto* amounts = new QValueAxis;
    amounts->setRange(0, high > 0 ? high : 1);
    amounts->applyNiceNumbers();
    amounts->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(amounts, Qt::AlignBottom);
    bars->attachAxis(amounts);
    ApplyPalette();
}
