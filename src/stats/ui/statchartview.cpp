/*
 * Keeps one chart in the view and replaces it wholesale on each rebuild. NewChart swaps in a fresh
 * QChart and deletes the old one. ApplyLook then copies the widget's palette colours and font onto
 * the chart, its legend and the axes it holds at that moment. Clear does both steps with no title.
 */
#include "stats/ui/statchartview.h"

#include <QAbstractAxis>
#include <QChart>
#include <QLegend>

StatChartView::StatChartView(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    setMinimumHeight(160);
    Clear();
}

QChart* StatChartView::NewChart(const QString& title)
{
    QChart* old = chart();
    auto* fresh = new QChart;
    fresh->setTitle(title);
    fresh->legend()->setAlignment(Qt::AlignBottom);
    fresh->setMargins(QMargins(4, 4, 4, 4));
    setChart(fresh);
    delete old;  // setChart leaves the old chart to its caller
    return fresh;
}

void StatChartView::ApplyLook()
{
    const QColor background = palette().color(QPalette::Window);
    const QColor text = palette().color(QPalette::WindowText);
    QColor grid = text;
    // The grid is the text colour at a quarter opacity, so it follows a dark or light palette.
    grid.setAlphaF(0.25);
    QChart* shown = chart();
    setBackgroundBrush(background);
    shown->setBackgroundBrush(background);
    shown->setBackgroundPen(Qt::NoPen);
    shown->setPlotAreaBackgroundVisible(false);
    shown->setTitleBrush(text);
    shown->legend()->setLabelColor(text);
    QFont title = font();
    title.setBold(true);
    shown->setTitleFont(title);
    shown->legend()->setFont(font());
    // Only axes already attached get the look; axes added after this call keep the chart's
    // defaults.
    for (QAbstractAxis* axis : shown->axes()) {
        axis->setLabelsFont(font());
        axis->setLabelsColor(text);
        axis->setLinePenColor(grid);
        axis->setGridLineColor(grid);
    }
}

void StatChartView::Clear()
{
    NewChart(QString());
    ApplyLook();
}
