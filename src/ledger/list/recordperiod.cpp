/*
 * Turns a RecordPeriod value into the name of its status-bar menu entry and into an " and dDate
 * ..." condition with its dates bound as text. A period's position in itemNames is its enum value,
 * and each condition is computed from the today it is given.
 */
#include "ledger/list/recordperiod.h"

#include <QStringList>

#include "core/clock.h"
#include "core/datetext.h"

namespace {

// Indexed by period, so the order must match the Period enum.
const QStringList itemNames = {
    QStringLiteral("popSbMmShowAll"),          QStringLiteral("popSbMmShowToday"),
    QStringLiteral("popSbMmShowYesterday"),    QStringLiteral("popSbMmShowPastThreeDays"),
    QStringLiteral("popSbMmShowOneWeek"),      QStringLiteral("popSbMmShowPastThirtyDays"),
    QStringLiteral("popSbMmShowPastOneMonth"), QStringLiteral("popSbMmShowThisMonth"),
    QStringLiteral("popSbMmShowThisYear"),
};

SqlCondition on(const QDate& day)
{
    return {QStringLiteral(" and dDate=? "), {DateText::fromDate(day)}};
}

SqlCondition after(const QDate& day)
{
    return {QStringLiteral(" and dDate>? "), {DateText::fromDate(day)}};
}

SqlCondition previousMonth(const QDate& today)
{
    // The first of this month is stepped back one month and then carried to that month's last day;
    // in March this covers all of February.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    const QDate last = first.addDays(first.daysInMonth() - 1);
    return {QStringLiteral(" and dDate between ? and ? "),
            {DateText::fromDate(first), DateText::fromDate(last)}};
}

}  // namespace

QString RecordPeriod::ItemName(int period)
{
    return IsValid(period) ? itemNames.at(period) : QString();
}

int RecordPeriod::FromItemName(const QString& itemName)
{
    // indexOf gives -1 for a name that is not in the list.
    return int(itemNames.indexOf(itemName));
}

int RecordPeriod::FromOption(const QString& stored)
{
    bool ok = false;
    const int period = stored.trimmed().toInt(&ok);
    // Whitespace is trimmed; unparsable or out-of-range text falls back to showing all.
    return ok && IsValid(period) ? period : ShowAll;
}

SqlCondition RecordPeriod::Condition(int period, const QDate& today)
{
    switch (period) {
        case ShowToday:
            return on(today);
        case ShowYesterday:
            return on(today.addDays(-1));
        case ShowPastThreeDays:
            // Strictly after today minus 3, so the two previous days and today count.
            return after(today.addDays(-3));
        case ShowOneWeek:
            return after(today.addDays(-7));
        case ShowPastThirtyDays:
            return after(today.addDays(-30));
        case ShowPastOneMonth:
            return previousMonth(today);
        case ShowThisMonth:
            // Today minus its day number is the previous month's last day, so on the 15th, records
            // from the 1st onward are kept.
            return after(today.addDays(-today.day()));
        case ShowThisYear:
            // The year is the first four characters of the date text.
            return {QStringLiteral(" and substr(dDate,1,4)=?"),
                    {DateText::fromDate(today).left(4)}};
        default:
            // A condition that always holds keeps the " and ..." shape that callers append to.
            return {QStringLiteral(" and 1=1 "), {}};
    }
}

SqlCondition RecordPeriod::Condition(int period)
{
    return Condition(period, Clock::current().today());
}
