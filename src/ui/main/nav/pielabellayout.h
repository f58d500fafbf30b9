#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Which slices of a pie may show their mark without two marks overlapping.
//
// The chart draws a mark outside its slice: an arm from the middle of the slice's
// arc, then the text beside the arm's end, to the right on the right half of the
// pie and to the left on the left half. Marks are granted from the largest slice
// down; a mark that would touch one already granted stays hidden (its slice is
// still named in the legend and in its tool tip).
class PieLabelLayout {
public:
    // How far the arm reaches beyond the pie, as a share of the radius.
    static constexpr double ArmShare = 0.15;

    // The room the chart takes for a mark of the given text size: a little more than
    // the bare text, and enough that the chart never has to shorten it to "34....".
    static QSizeF MarkSize(const QSizeF& textSize) { return textSize + QSizeF(12, 4); }

    // `values` in the pie's order (clockwise from twelve o'clock), `markSizes` the
    // size of each mark's text; true for each slice that may show its mark. A mark
    // must lie within `room` (relative to the pie's centre) when that is given:
    // the chart would cut it otherwise.
    static QList<bool> VisibleMarks(const QList<double>& values, const QList<QSizeF>& markSizes,
                                    double radius, const QRectF& room = QRectF());
    // Where a slice's mark is drawn, relative to the pie's centre.
    static QRectF MarkRect(double startAngle, double span, const QSizeF& size, double radius);
};
