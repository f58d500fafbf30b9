/*
 * Turns laid-out report pages, whose cell rectangles are in millimetres, into painting on a paged
 * device. Paint opens one QPainter and derives dots per millimetre from the device's horizontal
 * logical DPI. It sets a pen of fixed millimetre width and builds the two report fonts once. It
 * then requests a new page before each page after the first and passes every placed cell to
 * paintCell, which draws the cell's frame and then its clipped, wrapped text.
 */
#include "stats/ui/reportpainter.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include "stats/ui/reportfontmeasure.h"

namespace {

constexpr qreal mmPerInch = 25.4;
constexpr qreal lineWidthMm = 0.2;

// Scales a millimetre rectangle to device dots. At 300 dpi dotsPerMm is 300 / 25.4 ≈ 11.81, so a
// 10 mm wide cell becomes about 118 dots wide.
QRectF onDevice(const QRectF& mm, qreal dotsPerMm)
{
    return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm,
                  mm.height() * dotsPerMm);
}

struct Fonts {
    QFont regular = ReportFontMeasure::ReportFont(false);
    QFont bold = ReportFontMeasure::ReportFont(true);
};

void paintCell(QPainter& painter, const ReportLayout::PlacedCell& cell, qreal dotsPerMm,
               const Fonts& fonts)
{
    const QRectF rect = onDevice(cell.rect, dotsPerMm);
    if (cell.frame == ReportLayout::Frame::Box) {
        painter.drawRect(rect);
    } else if (cell.frame == ReportLayout::Frame::TopLine) {
        // A TopLine frame is a single horizontal line through the vertical middle of the cell, not
        // along its upper edge.
        const qreal middle = rect.top() + rect.height() / 2;
        painter.drawLine(QPointF(rect.left(), middle), QPointF(rect.right(), middle));
    }
    if (cell.text.isEmpty()) {
        return;
    }
    // A text never leaves its cell: what does not fit is cut at the frame.
    const qreal padding = ReportLayout::CellPadding * dotsPerMm;
    const QRectF inside = rect.adjusted(padding, 0, -padding, 0);
    painter.setClipRect(inside);
    painter.setFont(cell.bold ? fonts.bold : fonts.regular);
    painter.drawText(inside, int(cell.alignment) | Qt::TextWordWrap | Qt::TextWrapAnywhere,
                     cell.text);
    // Clipping is switched off again so that the next cell's frame is not cut by this cell's clip
    // rectangle.
    painter.setClipping(false);
}

}  // namespace

bool ReportPainter::Paint(QPagedPaintDevice& device, const QList<ReportLayout::Page>& pages)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    const qreal dotsPerMm = device.logicalDpiX() / mmPerInch;
    QPen pen(Qt::black);
    pen.setWidthF(lineWidthMm * dotsPerMm);
    painter.setPen(pen);
    const Fonts fonts;
    for (int at = 0; at < pages.size(); ++at) {
        if (at > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        for (const ReportLayout::PlacedCell& cell : pages.at(at).cells) {
            paintCell(painter, cell, dotsPerMm, fonts);
        }
    }
    return painter.end();
}
