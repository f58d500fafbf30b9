#pragma once

#include <QChartView>

// A chart of the statistics windows. Charts paint themselves, so neither a
// skin's style sheet nor the window's font reach them: after each rebuild the
// chart takes the colours of the window it sits in (background, text, a faint
// grid), so that a dark skin gets a dark chart, and its font, so that Chinese
// names are measured in the font that draws them.
class StatChartView : public QChartView {
    Q_OBJECT
public:
    explicit StatChartView(QWidget* parent = nullptr);

    // An empty chart: nothing computed yet, or nothing to show.
    void Clear();

protected:
    // A new, empty chart in place of the shown one.
    QChart* NewChart(const QString& title);
    void ApplyLook();
};
