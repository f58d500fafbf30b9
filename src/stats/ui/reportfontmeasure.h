#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include "stats/cellmeasure.h"

// Measures cell texts with the reports' font at print resolution, so that the
// layout's line heights are those that the painter will need.
class ReportFontMeasure : public CellMeasure {
public:
    ReportFontMeasure();

    qreal TextHeight(const QString& text, qreal widthMm, bool bold) const override;

    // The reports' font: Arial where installed, with a CJK family behind it so
    // that Chinese texts print (and are embedded in a PDF).
    static QFont ReportFont(bool bold);
    static constexpr qreal PointSize = 9.0;
    static constexpr int Resolution = 300;  // dots per inch of the measuring device

private:
    qreal LineWidth(const QString& text, bool bold) const;

    QImage m_device;
    QFont m_regular;
    QFont m_bold;
    QFontMetricsF m_regularMetrics;
    QFontMetricsF m_boldMetrics;
    // Names, dates and amounts repeat down a report: each is measured once.
    mutable QHash<QString, qreal> m_regularWidths;
    mutable QHash<QString, qreal> m_boldWidths;
};
