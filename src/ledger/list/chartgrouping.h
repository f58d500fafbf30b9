#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "ledger/list/chartdata.h"

// How the charts keep many figures readable.
//
// A pie of sixty slivers says nothing: the largest slices are kept and the rest
// is summed into one slice, whose parts stay known so that the chart can name
// them. A curve of thousands of booking days is a scribble: over a long period
// the days are summed per week (Monday to Sunday) or per month, so the curve
// shows the household's shape. Both rules only regroup what ChartData computed.
class ChartGrouping {
public:
    // The longest span (first to last booking day, in days) still drawn per day,
    // and the longest still drawn per week; anything longer is drawn per month.
    static constexpr int LongestDailySpan = 92;
    static constexpr int LongestWeeklySpan = 731;

    enum class Step { Day, Week, Month };

    struct GroupedSlices {
        // Ascending by value as the pie draws them; the summed slice, when there
        // is one, comes first, so that a legend read from the largest down ends on it.
        QList<ChartData::Slice> slices;
        // The slices summed into the first one, largest first; empty without one.
        QList<ChartData::Slice> otherParts;
        bool HasOther() const { return !otherParts.isEmpty(); }
    };

    // Keeps the `most` largest of the ascending slices and sums the rest into one
    // slice labelled `otherLabel`. With `most` or fewer slices nothing changes.
    static GroupedSlices LargestSlices(const QList<ChartData::Slice>& ascending, int most,
                                       const QString& otherLabel);

    // The step the curve of booking days from `first` to `last` is drawn in.
    static Step StepFor(const QDate& first, const QDate& last);
    // The booking-day points (labels "yyyy-MM-dd", in date order) summed per the
    // step their span calls for, numbered from 1. A week is labelled with its
    // Monday, a month "yyyy-MM". Points whose label is no date are kept per day.
    static QList<ChartData::Point> SummedCurve(const QList<ChartData::Point>& days);
};
