#pragma once

class QChartView;
class QPalette;

// Charts draw themselves, so the skin's style sheet does not reach them. They
// take the colours of the widget they sit on instead: its background, its text,
// and a faint line for the grid, so that a dark skin gets dark charts.
class ChartSkin {
public:
    static void Apply(QChartView* view, const QPalette& palette);
};
