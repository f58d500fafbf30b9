/*
 * Works out where each pie slice's mark would sit and which marks may be shown. VisibleMarks gives
 * each slice a span proportional to its absolute share of 360 degrees and asks MarkRect for its
 * mark's rectangle. It then grants marks from the largest slice down, checking each against the
 * rectangles already granted after padding it by gap. The sort is stable, so slices of equal size
 * are tried in pie order.
 */
#include "ui/main/nav/pielabellayout.h"

#include <QtMath>
#include <algorithm>
#include <numeric>

namespace {

// Marks closer than this are hard to tell apart.
constexpr double gap = 2.0;

}  // namespace

QRectF PieLabelLayout::MarkRect(double startAngle, double span, const QSizeF& size, double radius)
{
    // The arm leaves from the middle of the arc, in degrees clockwise from twelve o'clock: start
    // 90 and span 40 give 110.
    double angle = startAngle + span / 2;
    // The chart bends arms that would point straight down a little aside.
    if (angle > 170 && angle < 180) {
        angle = 170;
    } else if (angle > 180 && angle < 190) {
        angle = 190;
    }
    // With radius 100 the arm ends 115 from the centre.
    const double reach = radius * (1.0 + ArmShare);
    // y is negated because screen y grows downward, so 0 degrees points up and 90 points right:
    // angle 90 and reach 115 give about (115, 0).
    const QPointF armEnd(reach * qSin(qDegreesToRadians(angle)),
                         -reach * qCos(qDegreesToRadians(angle)));
    // On the right half the text starts at the arm's end; on the left half it ends there.
    const double left = angle < 180 ? armEnd.x() : armEnd.x() - size.width();
    // The mark's bottom edge lies on the arm end's y.
    return QRectF(left, armEnd.y() - size.height(), size.width(), size.height());
}

QList<bool> PieLabelLayout::VisibleMarks(const QList<double>& values,
                                         const QList<QSizeF>& markSizes, double radius,
                                         const QRectF& room)
{
    QList<bool> visible(values.size(), false);
    double total = 0;
    for (double value : values) {
        total += std::abs(value);
    }
    // Empty values, all-zero values or a non-positive radius leave every mark hidden.
    if (total <= 0 || radius <= 0) {
        return visible;
    }
    QList<QRectF> rects;
    double start = 0;
    for (qsizetype slice = 0; slice < values.size(); ++slice) {
        // Values 3, -1 and 0 give a total of 4 and spans of 270, 90 and 0.
        const double span = 360.0 * std::abs(values[slice]) / total;
        // A slice without a given size gets an empty one.
        const QSizeF size = slice < markSizes.size() ? markSizes[slice] : QSizeF();
        rects.append(MarkRect(start, span, size, radius));
        start += span;
    }
    QList<qsizetype> largestFirst(values.size());
    std::iota(largestFirst.begin(), largestFirst.end(), 0);
    std::stable_sort(largestFirst.begin(), largestFirst.end(), [&values](qsizetype a, qsizetype b) {
        return std::abs(values[a]) > std::abs(values[b]);
    });
    QList<QRectF> granted;
    for (qsizetype slice : largestFirst) {
        // A zero slice never shows its mark, and `room` is checked only when it is valid.
        if (values[slice] == 0 || (room.isValid() && !room.contains(rects[slice]))) {
            continue;
        }
        // Only the candidate is padded, so a new mark must keep at least gap away from every
        // granted one.
        const QRectF padded = rects[slice].adjusted(-gap, -gap, gap, gap);
        const bool free = std::none_of(granted.cbegin(), granted.cend(),
                                       [&padded](const QRectF& r) { return r.intersects(padded); });
        if (free) {
            granted.append(rects[slice]);
            visible[slice] = true;
        }
    }
    return visible;
}
