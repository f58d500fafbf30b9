/*
 * Measures cell texts in millimetres with the report font. Font metrics are bound to a 1 by 1
 * image set to 300 dpi, and each result in dots is divided by dots per millimetre. Widths of short
 * texts are remembered per weight. Only texts holding a line break or wider than their cell are
 * wrapped.
 */
#include "stats/ui/reportfontmeasure.h"

#include <QFontMetricsF>
#include <QStringList>

namespace {

constexpr qreal mmPerInch = 25.4;
// Above this length a text is unlikely to come again and is not remembered.
constexpr int rememberedLength = 40;

QImage measuringDevice()
{
    QImage device(1, 1, QImage::Format_RGB32);
    // The resolution works out as 300 / 25.4 * 1000 = 11811.02, stored as 11811 dots per metre;
    // the image serves only to give the metrics that resolution.
    const int dotsPerMeter = qRound(ReportFontMeasure::Resolution / mmPerInch * 1000.0);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    return device;
}

}  // namespace

// Members initialise in declaration order, so the device and both fonts exist before the metrics
// that refer to them.
ReportFontMeasure::ReportFontMeasure()
    : m_device(measuringDevice()),
      m_regular(ReportFont(false)),
      m_bold(ReportFont(true)),
      m_regularMetrics(m_regular, &m_device),
      m_boldMetrics(m_bold, &m_device)
{
}

QFont ReportFontMeasure::ReportFont(bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSizeF(PointSize);
    font.setBold(bold);
    return font;
}

qreal ReportFontMeasure::LineWidth(const QString& text, bool bold) const
{
    const QFontMetricsF& metrics = bold ? m_boldMetrics : m_regularMetrics;
    // Texts longer than 40 characters are measured every time and never stored.
    if (text.size() > rememberedLength) {
        return metrics.horizontalAdvance(text);
    }
    QHash<QString, qreal>& widths = bold ? m_boldWidths : m_regularWidths;
    const auto known = widths.constFind(text);
    if (known != widths.constEnd()) {
        return *known;
    }
    const qreal width = metrics.horizontalAdvance(text);
    widths.insert(text, width);
    return width;
}

qreal ReportFontMeasure::TextHeight(const QString& text, qreal widthMm, bool bold) const
{
    const QFontMetricsF& metrics = bold ? m_boldMetrics : m_regularMetrics;
    const qreal dotsPerMm = Resolution / mmPerInch;
    // Widths under 1 mm are raised to 1 mm, about 11.8 dots, so wrapping always has some room.
    const qreal width = qMax<qreal>(widthMm, 1.0) * dotsPerMm;
    // Most cells hold one short line; only those that do not fit are wrapped.
    if (!text.contains(QLatin1Char('\n')) && LineWidth(text, bold) <= width) {
        return metrics.height() / dotsPerMm;
    }
    // The 1e6-dot-high box leaves the height unbounded, and TextWrapAnywhere also breaks words
    // longer than the cell.
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, width, 1e6),
                                               Qt::TextWordWrap | Qt::TextWrapAnywhere, text);
    return needed.height() / dotsPerMm;
}
