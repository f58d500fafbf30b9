#pragma once

#include <QDate>
#include <QString>

#include "ledger/list/recordlistselection.h"
#include "ledger/list/recordperiod.h"
#include "ledger/list/sqlcondition.h"
#include "ledger/texpensetypeinfo.h"

// What the record list shows: the shown user's records of one period, narrowed
// to a type and a category by the focused node of a category tree.
//
// The list, its totals and both charts select through the same from-clause and
// conditions, so they always agree on which records count. Every value is bound.
class RecordFilter {
public:
    QString userName;                    // the shown user
    int period = RecordPeriod::ShowAll;  // RecordPeriod::Period
    QString type;                        // "0" or "1"; empty before a node was focused
    QString categoryCode;                // empty for a top node
    bool withSubcategories = false;      // the category's whole subtree counts

    // Narrows to the node's type, and to its category unless it is a top node.
    // The subtree counts when the option cShowChildRecords is "1".
    void FocusNode(const TExpenseTypeInfo& node, const QString& showChildRecordsOption);

    // Whether a new record of this type belongs to the listed type, so that the
    // list has to be rebuilt; otherwise the summary alone changes.
    bool ListsType(const QString& recordType) const;

    // " from <joins> where <joins><period><type>[<category>] and a.cUserName=?".
    // The joins drop records whose category or money type no longer exists.
    SqlCondition Selection(bool withCategory, const QDate& today) const;
    SqlCondition Selection(bool withCategory) const;  // today from the clock
    // " from EXPENSE a where a.cUserName=?<period><type><category>": the same
    // records without the joins, for reading the list's keys from an index alone.
    SqlCondition KeySelection(const QDate& today) const;
    SqlCondition KeySelection() const;  // today from the clock
    // What the paged list reads: the key selection and, for its pages, Selection.
    RecordListSelection ListSelection() const;
    // The records of Selection, with the joins' tests as lookups in the user's
    // few categories and money types: for sums, which need no names, so that a
    // covering index answers them without a join per record.
    SqlCondition SumSelection(bool withCategory) const;
    // " from <joins> where <joins> ": the records whose category and money type
    // still exist, with the owner's display name, category and money type rows.
    static QString FromClause();

private:
    // "<period><type>[<category>]", each with its values.
    SqlCondition Narrowing(bool withCategory, const QDate& today) const;
    // " from EXPENSE a where a.cUserName=?" and the narrowing, without joins.
    SqlCondition OwnRecords(bool withCategory, const QDate& today) const;
    SqlCondition TypeCondition() const;
    SqlCondition CategoryCondition() const;
};
