#pragma once

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <memory>

#include "core/money.h"
#include "ledger/list/recordlistselection.h"
#include "ledger/list/sqlcondition.h"
#include "ledger/texpenseinfo.h"
#include "stats/customqueryconditions.h"

class PagedRecordList;
class RecordSort;
class TSystemController;

// The custom query: the statement of a set of conditions, its records and their
// totals.
//
// Every value is bound, and the texts of a remark or a category code match
// literally: a quote, "%", "_" or "\" in them is just that character. The records
// come ordered by kind, then date. The all-data choice counts only for an
// administrator; everybody else always gets the shown user's records.
//
// Conditions that cannot be run (an amount that is no number, a range whose
// first end lies beyond its second) show their warning and throw SilentAbort
// before any statement runs. A failing statement throws QueryError.
class CustomQuery {
public:
    struct Totals {
        int count = 0;
        Money income;
        Money payout;
        Money total;  // of every record listed
        // Only one kind can match, so the panel shows one sum instead of the
        // income, the payout and the balance.
        bool singleKind = false;
        Money Balance() const { return income - payout; }
    };
    struct Result {
        QList<TExpenseInfo> records;
        Totals totals;
    };

    explicit CustomQuery(TSystemController& controller);

    // The list statement: the records' fields with the kind, owner, category and
    // money type names, ordered by kind then date.
    SqlCondition Statement(const CustomQueryConditions& conditions) const;
    // " from <joins> where <joins><conditions>".
    SqlCondition Body(const CustomQueryConditions& conditions) const;

    // What the list reads: the records' keys through an index, without joins,
    // and a page of whole records through the body.
    RecordListSelection ListSelection(const CustomQueryConditions& conditions) const;

    // Shows the warning of conditions that cannot be run and throws SilentAbort;
    // returns quietly for conditions that can.
    void Check(const CustomQueryConditions& conditions) const;
    // The lines the conditions find, ordered by kind name, then date (oldest
    // first, a day's lines as entered), or by the sort when it is another; only
    // a page of them read whole.
    PagedRecordList Lines(const CustomQueryConditions& conditions, const RecordSort& sort);
    // Every record found, in the list's order, and their totals.
    Result Run(const CustomQueryConditions& conditions);
    // The statement on a new query, for the export.
    std::unique_ptr<QSqlQuery> Open(const CustomQueryConditions& conditions);

    static Totals TotalsOf(const PagedRecordList& lines, bool singleKind);
    // The status bar's two panels: the number of records, and the sum or the
    // income, payout and balance.
    QStringList StatusTexts(const Totals& totals) const;

    // Whose ledger deleting these lines changes: the first owner other than the
    // logged-in user, or the logged-in user when every line is his.
    static QString LedgerOfLines(const QList<TExpenseInfo>& lines, const QString& loggedIn);

    // "%", "_" and "\" preceded by "\", for a LIKE pattern with ESCAPE '\'.
    static QString EscapeLike(const QString& text);

private:
    // "<conditions>": each " and ..." with its values, on the records' own columns.
    SqlCondition Conditions(const CustomQueryConditions& conditions) const;
    SqlCondition KindCondition(const CustomQueryConditions& conditions) const;
    SqlCondition CategoryCondition(const CustomQueryConditions& conditions) const;
    SqlCondition AmountCondition(const CustomQueryConditions& conditions) const;
    SqlCondition DateCondition(const CustomQueryConditions& conditions) const;
    SqlCondition RemarkCondition(const CustomQueryConditions& conditions) const;
    SqlCondition UserCondition(const CustomQueryConditions& conditions) const;
    Money CheckedAmount(const QString& text) const;
    bool SeesAllUsers(const CustomQueryConditions& conditions) const;
    // The user whose records the query lists unless it lists everybody's.
    QString ShownUser(const CustomQueryConditions& conditions) const;
    [[noreturn]] void Refuse(const char* element) const;
    QString Text(const char* section, const char* element) const;

    TSystemController& m_controller;
};
