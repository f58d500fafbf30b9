/*
 * Colours a chart view from a palette. The window colour goes to the backgrounds and slice
 * borders, the text colour to titles, labels and legend, and the text colour at a quarter opacity
 * to axis lines and grids.
 */
#include "ui/main/nav/chartskin.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QPalette>
#include <QPieSeries>
#include <QPieSlice>

void ChartSkin::Apply(QChartView* view, const QPalette& palette)
{
    const QColor background = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    QColor grid = text;
    // An alpha of 0.25 on the text colour makes, for example, black text give a faint grey line on
    // a light background.
    grid.setAlphaF(0.25);
    QChart* chart = view->chart();
    view->setBackgroundBrush(background);
    chart->setBackgroundBrush(background);
    chart->setBackgroundPen(Qt::NoPen);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setTitleBrush(text);
    chart->legend()->setLabelColor(text);
    for (QAbstractAxis* axis : chart->axes()) {
        axis->setLabelsColor(text);
        axis->setLinePenColor(grid);
        axis->setGridLineColor(grid);
        axis->setTitleBrush(text);
    }
    // Only pie series are recoloured; their borders in the background colour set adjacent slices
    // apart, and other series keep their own colours.
    for (QAbstractSeries* series : chart->series()) {
        if (auto* pie = qobject_cast<QPieSeries*>(series)) {
            for (QPieSlice* slice : pie->slices()) {
                slice->setLabelColor(text);
                slice->setBorderColor(background);
            }
        }
    }
}
