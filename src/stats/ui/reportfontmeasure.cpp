#include "stats/ui/reportfontmeasure.h"

#include <QFontMetricsF>
#include <QStringList>

namespace {
constexpr qreal mmPerInch = 25.4;
}

ReportFontMeasure::ReportFontMeasure()
    : m_device(1, 1, QImage::Format_RGB32), m_regular(ReportFont(false)), m_bold(ReportFont(true))
{
    const int dotsPerMeter = qRound(Resolution / mmPerInch * 1000.0);
    m_device.setDotsPerMeterX(dotsPerMeter);
    m_device.setDotsPerMeterY(dotsPerMeter);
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

qreal ReportFontMeasure::TextHeight(const QString& text, qreal widthMm, bool bold) const
{
    const QFontMetricsF metrics(bold ? m_bold : m_regular, &m_device);
    const qreal dotsPerMm = Resolution / mmPerInch;
    const qreal width = qMax<qreal>(widthMm, 1.0) * dotsPerMm;
    // Most cells hold one short line; only those that do not fit are wrapped.
    if (!text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(text) <= width) {
        return metrics.height() / dotsPerMm;
    }
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, width, 1e6),
                                               Qt::TextWordWrap | Qt::TextWrapAnywhere, text);
    return needed.height() / dotsPerMm;
}
