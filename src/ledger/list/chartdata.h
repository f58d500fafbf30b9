#pragma once

#include <QList>
#include <QString>

#include "core/money.h"
#include "ledger/list/recordfilter.h"
#include "ledger/texpensetypeinfo.h"

class TSystemController;

// The figures of the main window's two charts, for the records the list selects.
//
// Proportion chart: for a focused category, two slices (the rest of its type in
// the period, then the category itself); for a top node or none, one slice per
// category name, so equally named categories of different branches share one
// slice, ordered ascending by value. History curve: one point per booking day in
// date order, numbered from 1, so the axis counts booking days, not calendar days.
// Values are absolute. A failing statement throws QueryError.
class ChartData {
public:
    struct Slice {
        QString label;
        Money value;
    };
    struct Point {
        int x = 0;
        QString label;  // the booking date
        Money y;
    };

    explicit ChartData(TSystemController& controller);

    // `focusedNode` is the focused node of the tree the chart follows, or nullptr.
    QList<Slice> ProportionSlices(const RecordFilter& filter, const TExpenseTypeInfo* focusedNode);
    QList<Point> HistoryPoints(const RecordFilter& filter);
    // The label of the rest of a type: ctMainIncomeOther for income, else ctMainPayOutOther.
    QString OtherLabel(const QString& type) const;

private:
    QList<Slice> CategorySlices(const RecordFilter& filter, const TExpenseTypeInfo& category);
    QList<Slice> NameSlices(const RecordFilter& filter);

    TSystemController& m_controller;
};
