#pragma once

#include <QDate>
#include <QString>

#include "ledger/list/sqlcondition.h"

// The nine periods the record list can show, with the names of their entries in
// the status-bar menu and the date condition each appends to a statement.
//
// Dates are compared as "yyyy-mm-dd" texts. The "past n days" periods keep every
// record dated after today minus n days, so they include today and any later date.
class RecordPeriod {
public:
    enum Period {
        ShowAll = 0,
        ShowToday,
        ShowYesterday,
        ShowPastThreeDays,
        ShowOneWeek,
        ShowPastThirtyDays,
        ShowPastOneMonth,  // the previous calendar month
        ShowThisMonth,     // from the first of this month on
        ShowThisYear,
    };
    static constexpr int Count = 9;

    static bool IsValid(int period) { return period >= 0 && period < Count; }
    // The item name of the period's menu entry; empty for an unknown period.
    static QString ItemName(int period);
    // The period of a menu entry; -1 when the name belongs to no period.
    static int FromItemName(const QString& itemName);
    // The stored option cDefaultShow as a period; anything unreadable shows all.
    static int FromOption(const QString& stored);

    // " and dDate ..." with its bound date texts. An unknown period limits nothing.
    static SqlCondition Condition(int period, const QDate& today);
    // The same for the clock's today.
    static SqlCondition Condition(int period);
};
