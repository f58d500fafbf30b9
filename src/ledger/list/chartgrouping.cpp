/*
 * Regroups the figures ChartData produced. The smallest pie slices are folded into one summed
 * slice that remembers its parts. Booking-day points are merged into weeks or months once the span
 * from first to last date passes the daily or weekly threshold.
 */
#include "ledger/list/chartgrouping.h"

#include <algorithm>

namespace {

const QString dayFormat = QStringLiteral("yyyy-MM-dd");

QString groupLabel(const QDate& day, ChartGrouping::Step step)
{
    switch (step) {
        case ChartGrouping::Step::Week:
            // dayOfWeek runs from 1 for Monday to 7 for Sunday, so adding 1 - dayOfWeek steps back
            // to that week's Monday: a Thursday moves back 3 days.
            return day.addDays(1 - day.dayOfWeek()).toString(dayFormat);
        case ChartGrouping::Step::Month:
            return day.toString(QStringLiteral("yyyy-MM"));
        case ChartGrouping::Step::Day:
        default:
            return day.toString(dayFormat);
    }
}

}  // namespace

ChartGrouping::GroupedSlices ChartGrouping::LargestSlices(const QList<ChartData::Slice>& ascending,
                                                          int most, const QString& otherLabel)
{
    GroupedSlices grouped;
    // A negative most keeps every slice unchanged.
    if (most < 0 || ascending.size() <= most) {
        grouped.slices = ascending;
        return grouped;
    }
    const qsizetype summed = ascending.size() - most;
    ChartData::Slice other{otherLabel, Money()};
    // Walks down from the largest summed slice, so otherParts comes out largest first. With five
    // slices and most 2, positions 2, 1 and 0 are summed.
    for (qsizetype position = summed - 1; position >= 0; --position) {
        other.value += ascending.at(position).value;
        grouped.otherParts.append(ascending.at(position));
    }
    grouped.slices.append(other);
    grouped.slices.append(ascending.mid(summed));
    return grouped;
}

ChartGrouping::Step ChartGrouping::StepFor(const QDate& first, const QDate& last)
{
    if (!first.isValid() || !last.isValid()) {
        return Step::Day;
    }
    const qint64 span = first.daysTo(last);
    // A span of 92 days stays daily; 93 to 731 days go weekly, and longer spans go monthly.
    if (span <= LongestDailySpan) {
        return Step::Day;
    }
    return span <= LongestWeeklySpan ? Step::Week : Step::Month;
}

QList<ChartData::Point> ChartGrouping::SummedCurve(const QList<ChartData::Point>& days)
{
    if (days.isEmpty()) {
        return {};
    }
    const Step step = StepFor(QDate::fromString(days.first().label, dayFormat),
                              QDate::fromString(days.last().label, dayFormat));
    QList<ChartData::Point> summed;
    for (const ChartData::Point& day : days) {
        const QDate date = QDate::fromString(day.label, dayFormat);
        const QString label = date.isValid() ? groupLabel(date, step) : day.label;
        // Points arrive in date order, so equal group labels are adjacent, and merging into the
        // last point is enough.
        if (!summed.isEmpty() && summed.last().label == label) {
            summed.last().y += day.y;
        } else {
            summed.append({int(summed.size()) + 1, label, day.y});
        }
    }
    return summed;
}
